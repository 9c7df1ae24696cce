// A form's own captions in the window's language. The form reader sets them
// as its description writes them; afterwards the form's title and the
// captions of its labels, check boxes and buttons go through the
// translations of one context, and a caption without a translation stays
// exactly as written.
#pragma once

#include <QStringList>

namespace morvane {

class TForm;

void TranslateFormCaptions(TForm* form, const char* context);

// The captions holding a word (a letter), the form's title first: what the
// translations must know for the form to be said in another language.
QStringList FormWordCaptions(const TForm& form);

} // namespace morvane
