/*
 * Builds the export dialog from its form resource and moves ExportChoices in and out of its
 * controls. The constructor reads the form, translates it, binds the controls by name and puts in
 * the default choices. After that the controls hold the state: SetChoices writes them and Choices
 * reads them back, also for the example name and for OnExport. FOffered links the positions in the
 * icons row to ExportWhat, so SetCounts, which fills it, has to run before SetChoices can select a
 * kind of icons.
 */
#include "app/ExportDialog.h"

#include "app/FormCaptions.h"
#include "pack/PackClasses.h"
#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"
#include "pack/Zorq.Visual.SizeRow.h"
#include "platform/base/Errors.h"
#include "platform/streaming/FormReader.h"
#include "tools/ExportJob.h"

#include <QFile>
#include <QFontMetrics>
#include <QLocale>
#include <QWindow>
#include <algorithm>

namespace morvane {

namespace {

// Throws when the resource cannot be opened, so the constructor fails early instead of going on
// with an empty form.
QString FormText() {
    QFile file(QStringLiteral(":/forms/ExportDialog.dfm"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw EMorvaneError(QStringLiteral("The export dialog's form description is missing"));
    }
    return QString::fromUtf8(file.readAll());
}

// The form description's own captions, named here for the translations to
// hold them (a test holds this list to the form).
constexpr std::array kFormCaptions{
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "Export icons"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "Icons"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "Formats"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "PNG"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "ICO of the chosen sizes"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "ICO of the group as stored"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "Sizes"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "Each stored size"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "File names"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "One folder per source file"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "Folder"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "Choose…"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "Existing files"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "Export"),
    QT_TRANSLATE_NOOP("morvane::TExportDialog", "Cancel"),
};

// In the order of CSizeRow2's items: 0 replaces, 1 skips, 2 keeps both. SetChoices and Choices
// convert by position, so a reordering here needs the same one in the constructor's item list.
constexpr std::array kExisting{tools::ExistingFiles::Replace, tools::ExistingFiles::Skip,
                               tools::ExistingFiles::KeepBoth};

} // namespace

// Looks through the whole tree of children for this name and type. A missing name and a control of
// another class both throw, so a finished constructor leaves no control bound this way null.
template <typename T> T* TExportDialog::Member(const char* name) const {
    T* member = findChild<T*>(QString::fromLatin1(name));
    if (member == nullptr) {
        throw EMorvaneError(
            QStringLiteral("The export dialog has no %1 of the expected kind").arg(name));
    }
    return member;
}

TExportDialog::TExportDialog(TForm* owner) : TForm(owner) {
    setWindowFlag(Qt::Dialog, true);
    setWindowModality(Qt::ApplicationModal);
    // Asking for the id creates the native window; before that windowHandle() is null and could
    // not take a transient parent.
    winId();
    if (owner != nullptr && owner->windowHandle() != nullptr) {
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    RegisterPackClasses();
    ReadFormDescription(this, FormText());
    TranslateFormCaptions(this, "morvane::TExportDialog");
    CPanel1 = Member<CPanel>("CPanel1");
    Label1 = Member<TLabel>("Label1");
    Label5 = Member<TLabel>("Label5");
    Label8 = Member<TLabel>("Label8");
    CSizeRow1 = Member<CSizeRow>("CSizeRow1");
    CSizeRow2 = Member<CSizeRow>("CSizeRow2");
    CheckBox1 = Member<TCheckBox>("CheckBox1");
    CheckBox2 = Member<TCheckBox>("CheckBox2");
    CheckBox3 = Member<TCheckBox>("CheckBox3");
    for (std::size_t i = 0; i < SizeBoxes.size(); ++i) {
        // These boxes fill the numbers between CheckBox3 and CheckBox14: index 0 is CheckBox4 and
        // index 9 is CheckBox13.
        SizeBoxes[i] = Member<TCheckBox>(QStringLiteral("CheckBox%1").arg(4 + i).toLatin1());
    }
    CheckBox14 = Member<TCheckBox>("CheckBox14");
    CheckBox15 = Member<TCheckBox>("CheckBox15");
    Edit1 = Member<TEdit>("Edit1");
    Edit2 = Member<TEdit>("Edit2");
    // Esc leaves the dialog (Cancel is its cancel button) from its fields too,
    // rather than emptying them.
    Edit1->SetEscapeClears(false);
    Edit2->SetEscapeClears(false);
    CButton1 = Member<CButton>("CButton1");
    CButton2 = Member<CButton>("CButton2");
    CButton3 = Member<CButton>("CButton3");
    FitButtonsToCaptions();
    CSizeRow2->SetItems(
        {{tr("Replace all"), tr("Existing files are replaced"), false},
         {tr("Skip existing"), tr("Existing files are kept; the new ones are not written"), false},
         {tr("Keep both"), tr("A new file gets \" (2)\" before its extension"), false}});
    CSizeRow1->OnChoose = [this](CSizeRow*, int index) {
        // Set before ShowExample, which reads the chosen index back through Choices.
        CSizeRow1->SetItemIndex(index);
        ShowExample();
    };
    CSizeRow2->OnChoose = [this](CSizeRow*, int index) { CSizeRow2->SetItemIndex(index); };
    // FOffered is still empty here, so this leaves the icons row untouched.
    SetChoices(ExportChoices{});
}

std::span<const char* const> TExportDialog::FormCaptionTexts() {
    return kFormCaptions;
}

// Rebuilds the icons row, keeping the earlier kind where it is still offered. With 0 selected, 120
// shown and 4500 loaded the row holds "All shown (120)" and "All loaded (4,500)"; a kept Selected
// is not among them, so index 0, All shown, is chosen.
void TExportDialog::SetCounts(int selected, int shown, int loaded) {
    FCounts = {selected, shown, loaded};
    const QLocale locale(QLocale::English);
    // Taken before FOffered is cleared, since Choices needs it to turn the index into a kind.
    const ExportChoices kept = Choices();
    std::vector<CSizeRowItem> items;
    FOffered.clear();
    const auto offer = [&](ExportWhat what, const QString& text, int count) {
        if (count > 0) {
            FOffered.push_back(what);
            items.push_back({tr("%1 (%2)").arg(text, locale.toString(count)), QString(), false});
        }
    };
    offer(ExportWhat::Selected, tr("Selected"), selected);
    offer(ExportWhat::Shown, tr("All shown"), shown);
    offer(ExportWhat::Loaded, tr("All loaded"), loaded);
    CSizeRow1->SetItems(std::move(items));
    const auto at = std::find(FOffered.begin(), FOffered.end(), kept.what);
    // -1 when no count is above zero; Choices then answers Selected.
    CSizeRow1->SetItemIndex(FOffered.empty()       ? -1
                            : at != FOffered.end() ? static_cast<int>(at - FOffered.begin())
                                                   : 0);
    ShowExample();
}

void TExportDialog::SetChoices(const ExportChoices& choices) {
    const auto at = std::find(FOffered.begin(), FOffered.end(), choices.what);
    if (at != FOffered.end()) {
        CSizeRow1->SetItemIndex(static_cast<int>(at - FOffered.begin()));
    }
    CheckBox1->SetChecked(choices.png);
    CheckBox2->SetChecked(choices.icoOfSizes);
    CheckBox3->SetChecked(choices.icoAsStored);
    // Boxes and kExportSizeChoices pair up by position. A size without a box is dropped here, so
    // Choices will not give it back.
    for (std::size_t i = 0; i < SizeBoxes.size(); ++i) {
        const int size = tools::kExportSizeChoices[i];
        SizeBoxes[i]->SetChecked(std::find(choices.sizes.begin(), choices.sizes.end(), size) !=
                                 choices.sizes.end());
    }
    CheckBox14->SetChecked(choices.eachStoredSize);
    Edit1->SetText(choices.pattern);
    CheckBox15->SetChecked(choices.perFileFolders);
    Edit2->SetText(choices.folder);
    const auto existing = std::find(kExisting.begin(), kExisting.end(), choices.existing);
    CSizeRow2->SetItemIndex(static_cast<int>(existing - kExisting.begin()));
    ShowProblem(QString());
    ShowExample();
}

ExportChoices TExportDialog::Choices() const {
    ExportChoices choices;
    const int what = CSizeRow1->ItemIndex();
    choices.what = what >= 0 && static_cast<std::size_t>(what) < FOffered.size()
                       ? FOffered[static_cast<std::size_t>(what)]
                       : ExportWhat::Selected;
    choices.png = CheckBox1->Checked();
    choices.icoOfSizes = CheckBox2->Checked();
    choices.icoAsStored = CheckBox3->Checked();
    // A new ExportChoices starts with 16, 32, 48 and 256, which would otherwise be added to the
    // ticked sizes.
    choices.sizes.clear();
    for (std::size_t i = 0; i < SizeBoxes.size(); ++i) {
        if (SizeBoxes[i]->Checked()) {
            choices.sizes.push_back(tools::kExportSizeChoices[i]);
        }
    }
    choices.eachStoredSize = CheckBox14->Checked();
    choices.pattern = Edit1->Text();
    choices.perFileFolders = CheckBox15->Checked();
    choices.folder = Edit2->Text();
    // No chosen item (-1) counts as 0, Replace all; 2 is the last index of kExisting.
    const int existing = std::clamp(CSizeRow2->ItemIndex(), 0, 2);
    choices.existing = kExisting[static_cast<std::size_t>(existing)];
    return choices;
}

// Widens leftwards from Cancel's fixed right edge. With Label8 at 10 and 210 wide, Export at 230
// and Cancel at 320, both 80 wide, a Cancel caption needing 100 moves Cancel to 300 and Export to
// 210, and the label shrinks to 190, so both gaps of 10 stay.
void TExportDialog::FitButtonsToCaptions() {
    const auto needed = [](const CButton* button) {
        return std::max(button->Width(),
                        QFontMetrics(button->Font().ToQFont()).horizontalAdvance(button->Text()) +
                            2 * button->TextWallSpacing());
    };
    // The right edge and both gaps are measured before any SetBounds, which would change them.
    const int right = CButton3->Left() + CButton3->Width();
    const int between = CButton3->Left() - (CButton2->Left() + CButton2->Width());
    const int beside = CButton2->Left() - (Label8->Left() + Label8->Width());
    const int cancel = needed(CButton3);
    const int exporting = needed(CButton2);
    CButton3->SetBounds(right - cancel, CButton3->Top(), cancel, CButton3->Height());
    CButton2->SetBounds(CButton3->Left() - between - exporting, CButton2->Top(), exporting,
                        CButton2->Height());
    Label8->SetWidth(std::min(Label8->Width(), CButton2->Left() - beside - Label8->Left()));
}

void TExportDialog::ShowProblem(const QString& text) {
    Label8->SetCaption(text);
    Label8->SetHint(text);
}

void TExportDialog::ShowExample() {
    const QString example = ExampleName ? ExampleName(Choices()) : QString();
    Label5->SetCaption(example);
    Label5->SetHint(example);
}

void TExportDialog::OptionClick(QObject*) {
    ShowProblem(QString());
    ShowExample();
}

void TExportDialog::OptionChange(QObject*) {
    OptionClick(nullptr);
}

void TExportDialog::ChooseClick(QObject*) {
    if (!ChooseFolder) {
        return;
    }
    // No folder returned leaves the field as it was.
    if (const auto folder = ChooseFolder(Edit2->Text())) {
        Edit2->SetText(*folder);
    }
}

// Hands over the choices as they stand and leaves the dialog open, so the handler can answer with
// ShowProblem.
void TExportDialog::ExportClick(QObject*) {
    if (OnExport) {
        OnExport(Choices());
    }
}

void TExportDialog::CancelClick(QObject*) {
    Close();
}

} // namespace morvane
