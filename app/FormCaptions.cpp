/*
 * Walks a form's title and the captions of its labels, check boxes and buttons, either to replace
 * each by its translation or to list them. Both jobs share one walk and one test for letters, so a
 * caption missing from the list is also one the translation never looks up. The caption itself is
 * the lookup key.
 */
#include "app/FormCaptions.h"

#include "pack/Zorq.Visual.Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Label.h"

#include <QCoreApplication>
#include <algorithm>

namespace morvane {

namespace {

// An empty text or "100%" has no letter and gives false; "64 px" gives true.
bool HoldsAWord(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
}

// Calls `visit` with the caption of each of the form's controls and how to
// set it.
template <typename Visit> void EachControlCaption(const TForm& form, Visit visit) {
    for (TLabel* label : form.findChildren<TLabel*>()) {
        visit(label->Caption(), [label](const QString& text) { label->SetCaption(text); });
    }
    for (TCheckBox* box : form.findChildren<TCheckBox*>()) {
        visit(box->Caption(), [box](const QString& text) { box->SetCaption(text); });
    }
    for (CButton* button : form.findChildren<CButton*>()) {
        visit(button->Text(), [button](const QString& text) { button->SetText(text); });
    }
}

} // namespace

// Looks up whatever the controls show now, so a second call would search for text already
// translated.
void TranslateFormCaptions(TForm* form, const char* context) {
    const auto translate = [context](const QString& caption, auto set) {
        if (HoldsAWord(caption)) {
            const QString said = QCoreApplication::translate(context, caption.toUtf8().constData());
            // Qt hands back the source text when it finds no translation; equal texts therefore
            // leave the control untouched.
            if (said != caption) {
                set(said);
            }
        }
    };
    translate(form->Caption(), [form](const QString& text) { form->SetCaption(text); });
    EachControlCaption(*form, translate);
}

QStringList FormWordCaptions(const TForm& form) {
    QStringList captions;
    if (HoldsAWord(form.Caption())) {
        captions << form.Caption();
    }
    EachControlCaption(form, [&captions](const QString& caption, auto) {
        if (HoldsAWord(caption)) {
            captions << caption;
        }
    });
    return captions;
}

} // namespace morvane
