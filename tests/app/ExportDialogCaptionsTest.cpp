// The Export dialog's own captions: as its form writes them in English, in
// German under the German translation, and whole in their boxes either way.
#include "SizedIcons.h"
#include "app/ExportReasonText.h"
#include "app/FormCaptions.h"
#include "app/Translation.h"
#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"

#include <QFontMetrics>

namespace morvane::test {
namespace {

QRect Bounds(const TControl* control) {
    return {control->Left(), control->Top(), control->Width(), control->Height()};
}

QStringList KnownCaptions() {
    QStringList known;
    for (const char* text : TExportDialog::FormCaptionTexts()) {
        known << QString::fromUtf8(text);
    }
    return known;
}

class ExportDialogCaptions : public SizedWindow {
protected:
    void TearDown() override {
        RemoveTranslation();
        SizedWindow::TearDown();
    }
    TExportDialog* Dialog() {
        form->ShowExportDialog();
        return form->ExportDialog();
    }
    // Every caption is drawn whole: a check box's beside its box, a label's
    // unshortened and inside the dialog's margin, a button's inside its
    // edges' spacing.
    static void ExpectWhole(TExportDialog& dialog) {
        const int right = dialog.CPanel1->Width() - 20;
        for (const TCheckBox* box : dialog.findChildren<TCheckBox*>()) {
            const QFontMetrics metrics(box->Font().ToQFont());
            EXPECT_LE(metrics.horizontalAdvance(box->Caption()), box->CaptionRect().width())
                << box->Caption().toStdString();
            EXPECT_LE(box->Left() + box->Width(), right + 2) << box->Caption().toStdString();
        }
        for (const TLabel* label : dialog.findChildren<TLabel*>()) {
            if (label->Caption().isEmpty()) {
                continue;
            }
            EXPECT_EQ(label->ShownText(), label->Caption());
            EXPECT_LE(label->Left() + label->Width(), right) << label->Caption().toStdString();
        }
        for (const CButton* button : dialog.findChildren<CButton*>()) {
            const QFontMetrics metrics(button->Font().ToQFont());
            EXPECT_LE(metrics.horizontalAdvance(button->Text()),
                      button->Width() - 2 * button->TextWallSpacing())
                << button->Text().toStdString();
            EXPECT_GE(button->Left(), 20) << button->Text().toStdString();
            EXPECT_LE(button->Left() + button->Width(), right) << button->Text().toStdString();
        }
        // No control lies over another.
        const QList<TControl*> controls =
            dialog.CPanel1->findChildren<TControl*>(QString(), Qt::FindDirectChildrenOnly);
        for (qsizetype i = 0; i < controls.size(); ++i) {
            for (qsizetype j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(Bounds(controls[i]).intersects(Bounds(controls[j])))
                    << controls[i]->Name().toStdString() << " and "
                    << controls[j]->Name().toStdString();
            }
        }
        // The problem line holds every reason the dialog may give.
        const QFontMetrics metrics(dialog.Label8->Font().ToQFont());
        using Kind = tools::ExportReasonKind;
        for (int k = static_cast<int>(Kind::NoIcons); k <= static_cast<int>(Kind::PatternNeedsSize);
             ++k) {
            const QString text = ExportReasonText(
                {static_cast<Kind>(k), {QStringLiteral("colour").toStdString()}, 0});
            const QRect needed = metrics.boundingRect(QRect(0, 0, dialog.Label8->Width(), 1 << 20),
                                                      Qt::TextWordWrap, text);
            EXPECT_LE(needed.height(), dialog.Label8->Height()) << text.toStdString();
        }
    }
};

TEST_F(ExportDialogCaptions, EnglishAsTheFormWritesThemEveryOneKnownToTheTranslations) {
    TExportDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // Placed as the form places them.
    EXPECT_EQ(Bounds(dialog->CButton2), QRect(400, 520, 104, 31));
    EXPECT_EQ(Bounds(dialog->CButton3), QRect(516, 520, 104, 31));
    EXPECT_EQ(Bounds(dialog->Label8), QRect(20, 520, 360, 58));
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Export icons"));
    EXPECT_EQ(dialog->CheckBox2->Caption(), QStringLiteral("ICO of the chosen sizes"));
    EXPECT_EQ(dialog->CheckBox14->Caption(), QStringLiteral("Each stored size"));
    EXPECT_EQ(dialog->CButton1->Text(), QStringLiteral("Choose\u2026"));
    EXPECT_EQ(dialog->CButton2->Text(), QStringLiteral("Export"));
    EXPECT_EQ(dialog->SizeBoxes[0]->Caption(), QStringLiteral("16"));
    const QStringList known = KnownCaptions();
    // The form's own, before the window puts an example name beside the pattern.
    const TExportDialog bare(form.get());
    const QStringList captions = FormWordCaptions(bare);
    EXPECT_EQ(captions.size(), 16) << "the title and 15 controls";
    for (const QString& caption : captions) {
        EXPECT_TRUE(known.contains(caption)) << caption.toStdString();
    }
    ExpectWhole(*dialog);
}

TEST_F(ExportDialogCaptions, GermanUnderTheGermanTranslationAndWhole) {
    ASSERT_TRUE(InstallTranslation(QLocale(QLocale::German, QLocale::Germany)));
    TExportDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Caption(), QStringLiteral("Symbole exportieren"));
    EXPECT_EQ(dialog->Label1->Caption(), QStringLiteral("Symbole"));
    EXPECT_EQ(dialog->CheckBox2->Caption(), QStringLiteral("ICO in gewählten Größen"));
    EXPECT_EQ(dialog->CButton2->Text(), QStringLiteral("Exportieren"));
    EXPECT_EQ(dialog->CheckBox15->Caption(), QStringLiteral("Ein Ordner je Quelldatei"));
    EXPECT_EQ(dialog->CButton3->Text(), QStringLiteral("Abbrechen"));
    EXPECT_EQ(dialog->SizeBoxes[9]->Caption(), QStringLiteral("256")) << "numbers stay";
    // Every caption with words is said in German (PNG is PNG in German too).
    for (const QString& caption : FormWordCaptions(*dialog)) {
        if (caption != QLatin1String("PNG")) {
            EXPECT_FALSE(KnownCaptions().contains(caption)) << caption.toStdString();
        }
    }
    ExpectWhole(*dialog);
}

} // namespace
} // namespace morvane::test
