// File-name rules: the extension of a name (shown for an entry, deciding
// which files are libraries) and the completion of a name chosen in a save
// dialog.
#pragma once

#include <QString>

namespace morvane {

// The extension of a file name: from its last dot to the end, dot included,
// in the case the name has; empty when the last dot lies in a folder name
// (before the last '\' or '/') or there is none.
QString FileExtension(const QString& fileName);

// A name without an extension gets `extension` (".png") appended; a name
// with one, even a lone trailing dot, is returned unchanged.
QString CompleteFileName(const QString& fileName, const QString& extension);

} // namespace morvane
