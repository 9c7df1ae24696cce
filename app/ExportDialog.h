// The Export dialog: which icons (the selected, all shown, all loaded), the
// formats and sizes, the file name pattern, one folder per source file, the
// destination folder and what to do about existing files. Read from its form
// description (ExportDialog.dfm) and drawn with the pack's controls. It only
// asks: the window checks the choices and runs the export.
#pragma once

#include "platform/controls/CheckBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Label.h"
#include "tools/ExportWriter.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace morvane {

class CButton;
class CPanel;
class CSizeRow;

enum class ExportWhat { Selected, Shown, Loaded };

struct ExportChoices {
    ExportWhat what = ExportWhat::Selected;
    bool png = true;
    bool icoOfSizes = false;
    bool icoAsStored = false;
    std::vector<int> sizes{16, 32, 48, 256};
    bool eachStoredSize = false;
    QString pattern = QStringLiteral("{file}-{index}-{size}");
    bool perFileFolders = false;
    QString folder;
    tools::ExistingFiles existing = tools::ExistingFiles::KeepBoth;
};

class TExportDialog : public TForm {
    Q_OBJECT
public:
    // Owned by `owner` and shown over it, its own window (and tab chain).
    explicit TExportDialog(TForm* owner);

    // The captions of the form description the translations know.
    static std::span<const char* const> FormCaptionTexts();

    // The counts each choice of icons names; a choice of none is not offered.
    void SetCounts(int selected, int shown, int loaded);
    void SetChoices(const ExportChoices& choices);
    ExportChoices Choices() const;
    // Why the choices cannot be exported, shown under them ("" hides it).
    void ShowProblem(const QString& text);
    QString Problem() const { return Label8->Caption(); }

    // Asks for a folder (tests answer it without a window).
    std::function<std::optional<QString>(const QString& current)> ChooseFolder;
    // The example name under the pattern, for the current choices.
    std::function<QString(const ExportChoices&)> ExampleName;
    // Export was clicked: the window checks and starts, or says why not.
    std::function<void(const ExportChoices&)> OnExport;

    CPanel* CPanel1;
    TLabel* Label1;
    TLabel* Label5;
    TLabel* Label8;
    CSizeRow* CSizeRow1;
    CSizeRow* CSizeRow2;
    TCheckBox* CheckBox1;
    TCheckBox* CheckBox2;
    TCheckBox* CheckBox3;
    std::array<TCheckBox*, 10> SizeBoxes;
    TCheckBox* CheckBox14;
    TCheckBox* CheckBox15;
    TEdit* Edit1;
    TEdit* Edit2;
    CButton* CButton1;
    CButton* CButton2;
    CButton* CButton3;

public slots:
    void OptionClick(QObject* Sender);
    void OptionChange(QObject* Sender);
    void ChooseClick(QObject* Sender);
    void ExportClick(QObject* Sender);
    void CancelClick(QObject* Sender);

private:
    template <typename T> T* Member(const char* name) const;
    // A caption wider than its button (a translation's) widens the button to
    // the left, Export keeping its place beside Cancel; the problem line
    // beside them gives way.
    void FitButtonsToCaptions();
    void ShowExample();
    std::array<int, 3> FCounts{};
    std::vector<ExportWhat> FOffered;
};

} // namespace morvane
