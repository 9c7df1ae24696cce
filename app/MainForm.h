// The main window: built from its form description (MainForm.dfm, a Qt
// resource) with every control, and the handlers of its events. The
// catalogue itself is the global IconItems; the window only shows it.
//
// Started plainly it browses the system directory. It can also browse
// folders and files the user chose (arguments, the Open button, a drop, a
// place of the settings panel), narrow the tiles to file names containing a
// text, and it remembers its place, options and geometry between runs.
#pragma once

#include "app/PlaceText.h"
#include "app/catalogue/Catalogue.h"
#include "app/catalogue/CatalogueFilter.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ControlList.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Forms.h"
#include "platform/controls/Image.h"
#include "platform/controls/Label.h"
#include "platform/controls/OpenDialog.h"
#include "platform/controls/SaveDialog.h"
#include "platform/controls/Splitter.h"
#include "platform/controls/Timer.h"
#include "platform/host/WinePlaces.h"

#include <QByteArray>
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace morvane {

class CButton;
class CPanel;
class CProgress;
class InputBarrier;
struct WindowSettings;

class TForm1 : public TForm {
    Q_OBJECT
public:
    // Reads the form description and the remembered settings; the start-up
    // timer runs from here on.
    explicit TForm1(QObject* AOwner = nullptr);
    ~TForm1() override;

    // The resource the window is read from.
    static QString FormDescription();

    // Throws the old catalogue away and builds it again from the place being
    // browsed, advancing the progress bar file by file; the tile list then
    // shows every entry the filter leaves. After an error the list is brought
    // in line with what the catalogue holds before the error goes on to the
    // report. Input that queues up meanwhile is dropped, so clicks made
    // during a load start no other load.
    void LoadIcons();

    // Where LoadIcons lists the system directory's files: by default the
    // system directory as mapped at each load; benchmarks point it elsewhere.
    void SetSystemDirectory(std::optional<SystemDirectory> directory) {
        FSystemDirectory = std::move(directory);
    }

    // The folders and files browsed (local paths as bytes); empty for the
    // system directory. SetPlaces only changes where the next load looks.
    const std::vector<QByteArray>& Places() const { return FPlaces; }
    void SetPlaces(std::vector<QByteArray> places);
    // Browses these places (empty: the system directory) and loads them now,
    // unless a load is running.
    void OpenPlaces(std::vector<QByteArray> places);

    // The tiles shown: the catalogue entry of tile `tile`, and back.
    int ShownCount() const;
    std::optional<std::size_t> EntryOfTile(int tile) const;
    int TileOfEntry(std::size_t entry) const;
    // The tooltip of tile `tile`: file name, icon index, the sizes in its group.
    QString TileHint(int tile) const;
    // The places found on this machine, as the settings panel lists them.
    const std::vector<WinePlace>& FoundPlaces() const { return FFoundPlaces; }

    // Writes what the window remembers (done when it is closed).
    void SaveSettings() const;

    CPanel* CPanel1;
    TLabel* Label6;
    TLabel* Label1;
    CButton* CButton4;
    CButton* CButton5;
    TEdit* Edit1;
    TLabel* Label10;
    TLabel* Label11;
    CPanel* CPanel2;
    CPanel* CPanel6;
    CButton* CButton1;
    CProgress* CProgress1;
    CPanel* CPanel7;
    TLabel* Label7;
    TLabel* Label8;
    TLabel* Label9;
    TCheckBox* CheckBox2;
    TCheckBox* CheckBox3;
    TLabel* Label12;
    TControlList* ControlList2;
    TLabel* Label13;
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
    TOpenPlaceDialog* OpenPlace;

public slots:
    void DelayLoadTimer(QObject* Sender);
    void CButton1Click(QObject* Sender);
    void CButton4Click(QObject* Sender);
    void CButton5Click(QObject* Sender);
    void Edit1Change(QObject* Sender);
    void ControlList1BeforeDrawItem(int AIndex, morvane::Canvas* ACanvas, morvane::TRect ARect,
                                    morvane::TOwnerDrawState AState);
    void ControlList1ItemClick(QObject* Sender);
    void ControlList2BeforeDrawItem(int AIndex, morvane::Canvas* ACanvas, morvane::TRect ARect,
                                    morvane::TOwnerDrawState AState);
    void ControlList2ItemClick(QObject* Sender);
    void CheckBox1Click(QObject* Sender);
    void CButton2Click(QObject* Sender);
    void CButton3Click(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    template <typename T> T* Member(const char* name) const;
    void ApplySettings(const WindowSettings& settings);
    void CreateShortcuts();
    // The system directory a load of it reads.
    SystemDirectory CurrentSystemDirectory() const;
    // The header's place caption and tooltip for the place about to be read.
    void ShowPlace(const SystemDirectory& system);
    // Gives the tile list the catalogue's length (as filtered) and draws it
    // again; a selection past the new end is cleared with the details it showed.
    void ShowCatalogue();
    // Recomputes the shown entries from the filter text.
    void RefreshShown();
    // The count in the header and the message of an empty tile area.
    void ShowCountAndEmptyText();
    // The preview, detail labels and Save buttons as before the first click.
    void ClearSelectionDetails();
    // The selected tile's catalogue entry, or nothing.
    const TDataItems* SelectedEntry() const;

    std::optional<SystemDirectory> FSystemDirectory;
    std::vector<QByteArray> FPlaces;
    std::vector<WinePlace> FFoundPlaces;
    CatalogueFilter FFilter;
    // Catalogue positions of the tiles while a filter text is set.
    std::vector<std::size_t> FShown;
    bool FFiltered = false;
    EmptyReason FEmptyReason = EmptyReason::None;
    InputBarrier* FBarrier;
    // The detail labels' captions from the form description.
    std::array<QString, 4> FDetailCaptions;
};

// Registers the window's resources (form description, application icon).
void InitAppResources();

// The program's one main window while it runs.
extern TForm1* Form1;

} // namespace morvane
