// The window's texts in the user's language: the translation for `locale`
// built into the program, when there is one. The main window's form
// captions are not translated (the Export dialog's are, see FormCaptions.h);
// without a translation every text stays as written.
#pragma once

#include <QLocale>

namespace morvane {

// Installs the translation for `locale` (replacing one installed before);
// false when the program has none for it.
bool InstallTranslation(const QLocale& locale = QLocale());
// Removes the installed translation.
void RemoveTranslation();

} // namespace morvane
