// The main window: built from its form description (MainForm.dfm, a Qt
// resource) with every control, and the handlers of its events. The
// catalogue itself is the global IconItems; the window only shows it.
#pragma once

#include "app/catalogue/Catalogue.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ControlList.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/SaveDialog.h"
#include "platform/controls/Splitter.h"
#include "platform/controls/Timer.h"

#include <array>
#include <optional>

namespace morvane {

class CButton;
class CPanel;
class CProgress;

class TForm1 : public TForm {
    Q_OBJECT
public:
    // Reads the form description; the start-up timer runs from here on.
    explicit TForm1(QObject* AOwner = nullptr);
    ~TForm1() override;

    // The resource the window is read from.
    static QString FormDescription();

    // Throws the old catalogue away and builds it again from the system
    // directory, advancing the progress bar file by file; the tile list then
    // shows every entry. After an error the list is brought in line with what
    // the catalogue holds before the error goes on to the report.
    void LoadIcons();

    // Where LoadIcons lists the files: by default the system directory as
    // mapped at each load; benchmarks point it elsewhere.
    void SetSystemDirectory(std::optional<SystemDirectory> directory) {
        FSystemDirectory = std::move(directory);
    }

    CPanel* CPanel1;
    TLabel* Label6;
    TLabel* Label1;
    CButton* CButton4;
    CPanel* CPanel2;
    CPanel* CPanel6;
    CButton* CButton1;
    CProgress* CProgress1;
    CPanel* CPanel7;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TCheckBox* CheckBox2;
    CPanel* CPanel3;
    CPanel* CPanel4;
    TImage* Image2;
    CPanel* CPanel5;
    TLabel* Label2;
    TLabel* Label3;
    TLabel* Label4;
    TLabel* Label5;
    TCheckBox* CheckBox1;
    CButton* CButton2;
    CButton* CButton3;
    TSplitter* Splitter1;
    TControlList* ControlList1;
    TImage* Image1;
    TTimer* DelayLoad;
    TSavePictureDialog* SavePNG;
    TSavePictureDialog* SaveICO;

public slots:
    void DelayLoadTimer(QObject* Sender);
    void CButton1Click(QObject* Sender);
    void CButton4Click(QObject* Sender);
    void ControlList1BeforeDrawItem(int AIndex, morvane::Canvas* ACanvas, morvane::TRect ARect,
                                    morvane::TOwnerDrawState AState);
    void ControlList1ItemClick(QObject* Sender);
    void CheckBox1Click(QObject* Sender);
    void CButton2Click(QObject* Sender);
    void CButton3Click(QObject* Sender);

private:
    template <typename T> T* Member(const char* name) const;
    // Gives the tile list the catalogue's length and draws it again; a
    // selection past the new end is cleared with the details it showed.
    void ShowCatalogue();
    // The preview, detail labels and Save buttons as before the first click.
    void ClearSelectionDetails();

    std::optional<SystemDirectory> FSystemDirectory;
    // The detail labels' captions from the form description.
    std::array<QString, 4> FDetailCaptions;
};

// Registers the window's resources (form description, application icon).
void InitAppResources();

// The program's one main window while it runs.
extern TForm1* Form1;

} // namespace morvane
