#include "app/ExportDialog.h"

#include "pack/PackClasses.h"
#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"
#include "pack/Zorq.Visual.SizeRow.h"
#include "platform/base/Errors.h"
#include "platform/streaming/FormReader.h"
#include "tools/ExportJob.h"

#include <QFile>
#include <QLocale>
#include <QWindow>
#include <algorithm>

namespace morvane {

namespace {

QString FormText() {
    QFile file(QStringLiteral(":/forms/ExportDialog.dfm"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw EMorvaneError(QStringLiteral("The export dialog's form description is missing"));
    }
    return QString::fromUtf8(file.readAll());
}

constexpr std::array kExisting{tools::ExistingFiles::Replace, tools::ExistingFiles::Skip,
                               tools::ExistingFiles::KeepBoth};

} // namespace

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
    winId();
    if (owner != nullptr && owner->windowHandle() != nullptr) {
        windowHandle()->setTransientParent(owner->windowHandle());
    }
    RegisterPackClasses();
    ReadFormDescription(this, FormText());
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
        SizeBoxes[i] = Member<TCheckBox>(QStringLiteral("CheckBox%1").arg(4 + i).toLatin1());
    }
    CheckBox14 = Member<TCheckBox>("CheckBox14");
    CheckBox15 = Member<TCheckBox>("CheckBox15");
    Edit1 = Member<TEdit>("Edit1");
    Edit2 = Member<TEdit>("Edit2");
    CButton1 = Member<CButton>("CButton1");
    CButton2 = Member<CButton>("CButton2");
    CButton3 = Member<CButton>("CButton3");
    CSizeRow2->SetItems(
        {{tr("Replace all"), tr("Existing files are replaced"), false},
         {tr("Skip existing"), tr("Existing files are kept; the new ones are not written"), false},
         {tr("Keep both"), tr("A new file gets \" (2)\" before its extension"), false}});
    CSizeRow1->OnChoose = [this](CSizeRow*, int index) {
        CSizeRow1->SetItemIndex(index);
        ShowExample();
    };
    CSizeRow2->OnChoose = [this](CSizeRow*, int index) { CSizeRow2->SetItemIndex(index); };
    SetChoices(ExportChoices{});
}

void TExportDialog::SetCounts(int selected, int shown, int loaded) {
    FCounts = {selected, shown, loaded};
    const QLocale locale(QLocale::English);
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
    const int existing = std::clamp(CSizeRow2->ItemIndex(), 0, 2);
    choices.existing = kExisting[static_cast<std::size_t>(existing)];
    return choices;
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
    if (const auto folder = ChooseFolder(Edit2->Text())) {
        Edit2->SetText(*folder);
    }
}

void TExportDialog::ExportClick(QObject*) {
    if (OnExport) {
        OnExport(Choices());
    }
}

void TExportDialog::CancelClick(QObject*) {
    Close();
}

} // namespace morvane
