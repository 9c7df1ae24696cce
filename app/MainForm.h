// The main window: built from its form description (MainForm.dfm, a Qt
// resource) with every control, and the handlers of its events. The
// catalogue itself is the global IconItems; the window only shows it.
//
// Started plainly it browses the system directory. It can also browse
// folders and files the user chose (arguments, the Open button, a drop, a
// place of the settings panel), narrow the tiles to file names containing a
// text, and it remembers its place, options and geometry between runs. The
// selected icon is previewed from the group entry that fits the preview and
// can leave the window at any of its group's sizes: saved, copied, dragged.
#pragma once

#include "app/DetailsView.h"
#include "app/ExportDialog.h"
#include "app/PlaceText.h"
#include "app/SharpTiles.h"
#include "app/TileImages.h"
#include "app/ZoomTiles.h"
#include "app/catalogue/Catalogue.h"
#include "app/catalogue/CatalogueFilter.h"
#include "app/catalogue/CatalogueFolding.h"
#include "app/catalogue/CatalogueGroups.h"
#include "core/Launcher.h"
#include "pe/AniFile.h"
#include "pe/CursorReader.h"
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
#include "tools/ExportJob.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QDialog;
class QMenu;
class QMimeData;
class QTimer;

namespace morvane {

class CButton;
class CChoiceList;
class CPanel;
class CProgress;
class CSizeRow;
class InputBarrier;
class SourceFile;
class TViewSwitch;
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
    // Places another start handed over ("Open with"): loaded now, in place of
    // the start-up load still to come, and the window brought to the front.
    void OpenHandedPlaces(std::vector<QByteArray> places);

    // The tiles shown: the catalogue entry of tile `tile`, and back.
    int ShownCount() const;
    std::optional<std::size_t> EntryOfTile(int tile) const;
    int TileOfEntry(std::size_t entry) const;
    // The tooltip of tile `tile`: file name, icon index, the sizes in its
    // group; folded, the other files and indices holding the same icon.
    QString TileHint(int tile) const;
    // Header rows above each file's tiles while "Group by file" is on.
    void ShowGroups();
    // The shown tiles' files while grouped (empty otherwise).
    const std::vector<FileGroup>& ShownGroups() const { return FGroups; }
    // The tiles' picture width: 32, or a zoom step (48, 64, 96, 128), the
    // tile 18 pixels wider and taller. Steps outside the range are ignored.
    int TilePictureSize() const;
    void SetZoomStep(int step);
    int ZoomStep() const { return FZoomStep; }
    // Waits for the tile pictures being read and shows them (for tests).
    void FinishTileReads();
    // Bytes of the tile pictures read beside the catalogue's (for tests).
    std::size_t LargeTilePictureBytes() const { return FZoomTiles->KeptBytes(); }
    // How many catalogue entries tile `tile` stands for: 1 unless folded.
    std::uint32_t TileCopies(int tile) const;
    // Below the preview while a folded tile is selected: every file and index
    // holding its picture, the one described marked. Choosing one makes it
    // what the labels, the preview and the saves describe.
    CChoiceList* CopyList() const { return FCopyList; }
    // The catalogue entries the copy list shows, in catalogue order.
    const std::vector<std::size_t>& ShownCopies() const { return FCopies; }
    // Describes copy `row` of the list instead of the tile's own icon.
    void PickCopy(int row);
    // The details view (Ctrl+2, the header's switch) in place of the tiles
    // (Ctrl+1); both show the same icons and share one selection.
    bool DetailsShown() const;
    void ShowDetails(bool details);
    TDetailsView* DetailsView() const { return FDetailsView; }
    TViewSwitch* ViewSwitch() const { return FViewSwitch; }
    // The places found on this machine, as the settings panel lists them.
    const std::vector<WinePlace>& FoundPlaces() const { return FFoundPlaces; }

    // Where the save dialogs start while nothing was saved yet: the user's
    // pictures folder (as xdg-user-dir names it) when it exists, else home,
    // never the folder the program happened to be started from.
    static QString FirstSaveFolder();

    // Writes what the window remembers (done when it is closed).
    void SaveSettings() const;

    // The size Save PNG, Copy and a drag of the selected tile use: 32, the
    // catalogue's own image, after every click on a tile, until one of the
    // size row's choices is clicked.
    int ChosenSize() const { return FChosenSize; }
    // The width Save PNG, copy and drag really write, which the size row
    // highlights: the chosen size, or after a tile click the catalogue's
    // image's own (16 for a small exe icon); 0 with nothing selected.
    int SavedSize() const;
    // The width of the group entry the preview draws from; 0 while it shows
    // the catalogue's image (nothing selected, the option off, a shell icon).
    int PreviewSourceSize() const { return FSelected ? FSelected->previewSource : 0; }
    // The size the preview names while it shows a size chosen in the row
    // (its hint: "Shown at 16 × 16, as Save PNG writes it"); 0 otherwise.
    int PreviewChosenSize() const;

    // Copies the selected icon at the chosen size to the clipboard, as PNG
    // data and as an image.
    void CopySelectedIcon();
    // Tile `tile`'s icon as a dragged object gives it: a PNG file named as a
    // save suggests (in a folder of the window's own), the same PNG data and
    // the image. The selected tile goes at the chosen size, any other at 32.
    // A tile of several selected gives ManyIconsData: empty while they are
    // being prepared, and no drag starts.
    std::unique_ptr<QMimeData> TileDragData(int tile);
    // The selected icon's location as a shortcut names it ("FILE,K").
    QString SelectedIconLocation() const;
    // Saves the selected icon's whole group as an ICO file, every entry as stored.
    void SaveAllSizes();
    // The selected cursor as an X cursor file (as `extract --xcursor` writes it).
    void ExportSelectedXcursor();
    // The cursors of the selected cursor's folder as an X cursor theme (as
    // `cursor-theme` writes it).
    void ExportCursorTheme();
    // Whether the selected cursor's folder holds cursor files of Windows roles.
    bool SelectedFolderIsCursorTheme() const;
    // Copies the selected icon's location; opens the folder holding its file.
    void CopyIconLocation();
    void OpenContainingFolder();
    // What the last load could not read, one line each ("FILE: reason"):
    // files skipped or unreadable, icons that could not be read.
    const QStringList& Problems() const { return FProblems; }
    // Shows the problems as copyable text in a window of their own, which
    // deletes itself when closed.
    QDialog* ShowProblems();
    // Icons of the catalogue that could not be read.
    std::size_t UnreadableCount() const { return FUnreadable; }
    // Whether a load runs, and asks it to stop after the file it takes (the
    // Cancel button beside the bar and Esc while loading); outside a load it
    // does nothing.
    bool LoadRunning() const { return FLoadRunning; }
    void CancelLoad();
    // The last load was cancelled: the tiles are the files read before it.
    bool LoadIsPartial() const { return FLoadPartial; }

    // The right-click menu of the selected tile, shown at `globalPos`; it
    // deletes itself when closed.
    QMenu* ShowTileMenu(QPoint globalPos);
    // A menu entry starting the selected icon's program with Wine, under that
    // icon; the icon given to a desktop entry the user chooses.
    void MakeLauncher();
    void SetIconOfLauncher();

    // The catalogue entries of the selected tiles, in catalogue order.
    std::vector<std::size_t> SelectedEntries() const;
    // Opens the Export dialog (Ctrl+E, the header's and the tile menu's
    // Export…); while an export runs it says so instead.
    void ShowExportDialog();
    TExportDialog* ExportDialog() const { return FExportDialog; }
    // Starts an export on worker threads; false with the reason (the
    // pattern, no size, one running already) when it cannot start.
    bool StartExport(const ExportChoices& choices, QString* why);
    bool ExportRunning() const { return FExport != nullptr; }
    // Asks the running export to stop after the file it writes.
    void CancelExport();
    // Waits for the running export and shows its end (for tests).
    void WaitForExport();
    // The end of the last export: its line, and its problems.
    QString ExportEndLine() const;
    QStringList ExportProblems() const;
    // What several selected icons are written as files for.
    enum class ManyIconsUse { Copy, Drag };
    // The files several selected icons are copied or dragged as (the chosen
    // size, in a folder of the window's own), with the names as text. A few
    // are written at once; more are prepared beside the window with the bar
    // and Cancel, and this is empty meanwhile: a copy reaches the clipboard
    // when they are done, a drag takes them once they are ready.
    std::unique_ptr<QMimeData> ManyIconsData(ManyIconsUse use);
    // The most icons written at once for a copy or a drag.
    static constexpr std::size_t kManyIconsAtOnce = 32;
    // Whether icons are being prepared for a copy or a drag.
    bool PreparingManyIcons() const;

    // The form's controls by their names in MainForm.dfm, each with what it is for.
    CPanel* CPanel1;             // the title bar across the top
    TLabel* Label6;              // the title bar's glyph
    TLabel* Label1;              // the title "Morvane"
    CButton* CButton4;           // "Settings": shows or hides the settings pane
    CButton* CButton5;           // "Open": folders or files to show instead
    TEdit* Edit1;                // "Filter by name"
    TLabel* Label10;             // the icon count ("1,234 icons", what is shown and selected)
    TLabel* Label11;             // the place being shown, its paths in the hint
    TLabel* Label14;             // "N problems": lists what the load could not read
    CPanel* CPanel2;             // everything below the title bar
    CPanel* CPanel6;             // the load bar: Reload, the progress, Cancel
    CButton* CButton1;           // "Reload"
    CProgress* CProgress1;       // the progress of a load ("Loading") or an export
    CButton* CButton6;           // "Cancel": stops the running export
    CPanel* CPanel8;             // the export's end line, shown after an export
    TLabel* Label15;             // what the export wrote
    CButton* CButton7;           // "Show folder": opens the export's folder
    CButton* CButton8;           // "Problems…": what the export could not write
    CButton* CButton9;           // "Export…": the export dialog
    CButton* CButton10;          // "Close": hides the export's end line
    CPanel* CPanel7;             // the settings pane
    TLabel* Label7;              // its heading "Settings"
    TLabel* Label8;              // the heading "Icons"
    TLabel* Label9;              // the copyright line
    TCheckBox* CheckBox2;        // "Load small exe icons (needs reload)"
    TCheckBox* CheckBox3;        // "Include subfolders"
    TCheckBox* CheckBox4;        // "High-resolution preview"
    TCheckBox* CheckBox5;        // "Save ICO with every size"
    TCheckBox* CheckBox9;        // "Play": an animated cursor's preview plays at its rates
    TCheckBox* CheckBox8;        // "Hot spot": a cursor's preview marks its hot spot
    TCheckBox* CheckBox7;        // "Show cursors": each file's cursors follow its icons
    TCheckBox* CheckBox10;       // "Group by file": a header row above each file's tiles
    TCheckBox* CheckBox6;        // "Fold identical icons": identical icons show as one tile
    TLabel* Label12;             // the heading "Places"
    TControlList* ControlList2;  // the Wine prefixes found, one per row ("No Wine prefix found")
    TLabel* Label13;             // a prefix row's name
    CPanel* CPanel3;             // the preview and the tiles
    CPanel* CPanel4;             // the preview pane (its width is remembered)
    TImage* Image2;              // the preview of the selected icon
    CPanel* CPanel5;             // the selected icon's details and saves
    TLabel* Label2;              // "File Name: "
    TLabel* Label3;              // "Icon Index:"
    TLabel* Label4;              // "File Type:"
    TLabel* Label5;              // "No.": the icon's number in the catalogue
    TCheckBox* CheckBox1;        // "Stretch": the preview fills its pane
    CButton* CButton2;           // "Save PNG"
    CButton* CButton3;           // "Save ICO"
    CSizeRow* CSizeRow1;         // the preview and save sizes
    TSplitter* Splitter1;        // between the preview and the tiles
    TControlList* ControlList1;  // the tiles, one per icon
    TImage* Image1;              // a tile's picture
    TTimer* DelayLoad;           // loads the icons a moment after the window shows
    TSavePictureDialog* SavePNG; // where "Save PNG" writes
    TSavePictureDialog* SaveICO; // where "Save ICO" writes
    TSavePictureDialog* SaveXcursor;     // where "Export as X cursor…" writes
    TSavePictureDialog* SaveCursorTheme; // the theme's name and its folder
    TOpenPlaceDialog* OpenPlace;         // what "Open" asks for

public slots:
    void DelayLoadTimer(QObject* Sender);
    void CButton1Click(QObject* Sender);
    void CButton4Click(QObject* Sender);
    void CButton5Click(QObject* Sender);
    void Edit1Change(QObject* Sender);
    void Label14Click(QObject* Sender);
    void ControlList1BeforeDrawItem(int AIndex, morvane::Canvas* ACanvas, morvane::TRect ARect,
                                    morvane::TOwnerDrawState AState);
    void ControlList1ItemClick(QObject* Sender);
    void ControlList2BeforeDrawItem(int AIndex, morvane::Canvas* ACanvas, morvane::TRect ARect,
                                    morvane::TOwnerDrawState AState);
    void ControlList2ItemClick(QObject* Sender);
    void CheckBox1Click(QObject* Sender);
    void CheckBox4Click(QObject* Sender);
    void CheckBox6Click(QObject* Sender);
    void CheckBox10Click(QObject* Sender);
    void CheckBox7Click(QObject* Sender);
    void CheckBox8Click(QObject* Sender);
    void CheckBox9Click(QObject* Sender);
    void CButton2Click(QObject* Sender);
    void CButton3Click(QObject* Sender);
    void CButton6Click(QObject* Sender);
    void CButton7Click(QObject* Sender);
    void CButton8Click(QObject* Sender);
    void CButton9Click(QObject* Sender);
    void CButton10Click(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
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
    // After a load: selects the icon selected before where it is still
    // shown, else the tile at the number selected before, and describes it
    // afresh; clears the selection when neither is there.
    void ReselectAfterLoad(int previousTile);
    // The catalogue entry of the selected icon's file and index, if any.
    std::optional<std::size_t> EntryOfSelectedIcon() const;
    // A zoomed tile's picture: the group's entry for its size once read.
    void DrawZoomedTile(std::size_t entry, const TDataItems& e, qreal ratio);
    // Whether the tiles show identical icons once (the option on, and the
    // catalogue built knowing which are identical).
    bool Folding() const;
    // The tooltip's lines naming the other files and indices of a folded icon.
    QString AlsoInText(std::size_t entry) const;
    // The count in the header and the message of an empty tile area.
    void ShowCountAndEmptyText();
    // Draws the filter box in red while its text holds a word it does not know.
    void MarkFilterBox(bool unknownWord);
    // The header's "N problems" link, shown while there are any.
    void ShowProblemCount();
    // Why the icon of entry `e` cannot be read (it is Unreadable).
    static QString UnreadableReason(const TDataItems& e);
    // Throws, naming the icon and why, when the selected icon cannot be read.
    void ThrowIfSelectedUnreadable() const;
    // The preview, detail labels and Save buttons as before the first click.
    void ClearSelectionDetails();
    // The catalogue entry the details describe: the selected tile's, or the
    // copy picked from its list; nothing without a selection.
    const TDataItems* SelectedEntry() const;
    std::optional<std::size_t> DescribedEntry() const;
    // The labels, preview and size row for catalogue entry `entry`.
    void DescribeEntry(std::size_t entry);
    // The copy list under the preview for the selected tile (hidden unless
    // it stands for several icons).
    void CreateCopyList();
    void ShowCopies();

    // The icon the preview, the size row and the exports describe, as it was
    // when its tile was clicked or a load selected it again.
    struct SelectedIcon {
        QString fileName;
        QByteArray localPath;
        std::uint16_t index = 0;
        bool shellIcon = false;
        // A cursor (the preview may mark its hot spot).
        bool cursor = false;
        // The file gave no picture for it; `problem` says why.
        bool unreadable = false;
        QString problem;
        // The catalogue's image: what the standard size exports.
        std::shared_ptr<const PngImage> image;
        // The group's entries as stored (no images).
        std::vector<pe::IconEntryInfo> entries;
        // The width of the entry the preview shows; 0: the catalogue's image.
        int previewSource = 0;
        // The entry width last asked for (-1: none yet).
        int previewRequest = -1;
        // A size was chosen in the size row: the preview shows the icon at
        // that size, as Save PNG, copy and drag write it.
        bool atChosenSize = false;
    };
    // Reads the selected icon's entries and shows the preview and size row.
    void SelectIcon(const TDataItems& entry);
    // The preview from the entry best fitting its size, or the catalogue's
    // image; `opened` is the icon's file when it is open already.
    void ShowPreview(const SourceFile* opened = nullptr);
    // The icon at the size chosen in the row; false when the file no longer gives it.
    bool ShowChosenSize(SelectedIcon& icon, const SourceFile* opened);
    // The size row from the selected icon's entries, its chosen size marked.
    void ShowSizeRow();
    void SizeRowChoose(int index);
    // Chooses `size` in the size row when the selected icon's group offers it.
    void SizeRowChooseSize(int size);
    // A cursor's preview with a crosshair through its hot spot; false when
    // its file no longer gives it.
    bool ShowCursorHotSpot(SelectedIcon& icon);

public:
    // The preview shows the step of the selected animation due `elapsedMs`
    // after it started (what the timer does when a step is due); the step
    // shown, or -1 when no animation plays.
    int ShowAnimationAt(std::uint64_t elapsedMs);
    // Bytes of the pictures the selected animation keeps (for tests).
    std::size_t AnimationBytes() const;

private:
    // The pixel size the preview shows a picture at (its shorter side on the display).
    int PreviewPixels() const;
    // The selected icon at `size`: the catalogue's image at the standard size,
    // otherwise its group's entry read again from the file. Throws with a
    // message ending in `outcome` ("nothing was saved.") when the file is gone
    // or no longer gives the icon.
    std::shared_ptr<const PngImage> IconAtSize(const SelectedIcon& icon, int size,
                                               const QString& outcome) const;
    // Asks `dialog` for a name, suggesting NAME-K with `extension` in the
    // folder last used (the name last chosen when the same icon is saved
    // again); the completed name, or nothing when cancelled.
    std::optional<QString> AskSaveName(TSavePictureDialog* dialog, const QString& fileName,
                                       const QByteArray& localPath, std::uint16_t index,
                                       const QString& extension);
    // Writes the whole group of the catalogue entry as stored.
    void SaveGroupAsIco(const TDataItems& entry, const QString& fileName) const;
    // Writes the cursor of the catalogue entry as a file of its own (.cur, or
    // the .ani as stored), the extension put right in `fileName`.
    void SaveCursorFile(const TDataItems& entry, const QString& fileName) const;
    // The details view and the header's switch to it.
    void CreateDetailsView();
    // The shown tiles changed: the details view orders its rows again.
    void ShownChanged();
    // The shown tiles in the order of a details column.
    std::vector<int> DetailsOrder(std::optional<DetailsColumn> column, bool descending) const;
    // The picture of a plain tile or a details row on a display of pixel
    // ratio `ratio` above 1: the group's entry of the device size, else one
    // made from its best larger entry, read on the zoomed tiles' worker.
    // nullptr at 1x, while that one is read (the caller shows the 32 px
    // image) and when nothing sharper can be had.
    std::shared_ptr<const PngImage> DevicePicture(std::size_t entry, const TDataItems& e,
                                                  qreal ratio);
    // A details row's picture for a display of pixel ratio `ratio`.
    QImage DetailsPicture(std::size_t entry, qreal ratio);
    // Gives the tile list its drag and menu functions.
    void CreateTileMenuAndDrag();
    // Several selected tiles, the Export dialog and the export's timer.
    void CreateSelectionAndExport();
    // The header's "N selected" and its Export… button.
    void ShowSelectionCount();
    // The export's sources for a choice of icons.
    std::vector<tools::ExportSource> ExportSources(ExportWhat what) const;
    void ExportTick();
    void FinishExport();
    // The end line and the problems of an export, a copy or a drag.
    void ShowExportEnd(const QString& line, const tools::ExportReport& report, bool showFolder);
    // Icons for a copy or a drag on the export's threads, and their end.
    void StartManyIcons(ManyIconsUse use);
    void FinishManyIcons();
    // Why nothing more can start while files are being written.
    QString BusyText() const;
    // A new folder of the window's own for the files of a copy or a drag.
    QString NewCopyFolder();
    // Cancels a running export and waits for it (the window closing).
    void StopExport();
    // Remembers how each file was when loaded, so an export can tell it changed.
    void StampLoadedFiles();
    // The selected icon as a launcher's pictures: its stored sizes and the
    // usual ones, each exactly square.
    std::vector<core::LauncherIcon> SelectedLauncherIcons(const QString& outcome) const;
    // Says what a launcher did, in a box that closes itself when dismissed.
    void ShowLauncherMessage(const QString& text);

    std::optional<SystemDirectory> FSystemDirectory;
    std::vector<QByteArray> FPlaces;
    // What the next start browses: places only once they loaded.
    std::vector<QByteArray> FRememberedPlaces;
    // After a load of the places: remembers those that could be read.
    void RememberLoadedPlaces(const std::vector<QByteArray>& readPlaces);
    std::vector<WinePlace> FFoundPlaces;
    CatalogueFilter FFilter;
    // The filter box's border and focus colours as the form gives them.
    std::optional<std::pair<TColor, TColor>> FFilterBoxColors;
    // Catalogue positions of the tiles while a filter text is set.
    std::vector<std::size_t> FShown;
    // Identical icons of the catalogue, when it was built identifying them;
    // the tiles show each once while the fold option is on.
    std::optional<CatalogueFolds> FFolds;
    // The shown tiles' files while grouped by file (empty otherwise).
    std::vector<FileGroup> FGroups;
    // The selected folded tile's copies, and the one picked from them.
    CChoiceList* FCopyList = nullptr;
    std::vector<std::size_t> FCopies;
    std::optional<std::size_t> FPickedCopy;
    bool FFiltered = false;
    EmptyReason FEmptyReason = EmptyReason::None;
    InputBarrier* FBarrier;
    // The detail labels' captions from the form description.
    std::array<QString, 4> FDetailCaptions;

    QStringList FProblems;
    std::size_t FUnreadable = 0;
    bool FLoadRunning = false;
    bool FLoadCancelAsked = false;
    bool FLoadPartial = false;
    // The window was asked to close during a load: it closes once it ended.
    bool FCloseAfterLoad = false;

    std::optional<SelectedIcon> FSelected;
    int FChosenSize = pe::kLargeIconSize;
    // The folder a save went to last, and what each dialog saved last.
    QString FSaveFolder;
    struct LastSaved {
        QByteArray localPath;
        std::uint16_t index = 0;
        QString fileName;
    };
    std::map<const TSavePictureDialog*, LastSaved> FLastSaved;
    // Sharp tiles on displays of a higher pixel ratio.
    SharpTiles FSharpTiles;
    TileImages FTileImages;
    // Larger tile pictures while zoomed, read on a worker thread.
    std::unique_ptr<ZoomTiles> FZoomTiles;
    // Pictures read meanwhile, not drawn yet: one repaint takes them all.
    bool FArrivedPicturesPending = false;
    void ShowArrivedPictures();
    int FZoomStep = 0;
    TDetailsView* FDetailsView = nullptr;
    TViewSwitch* FViewSwitch = nullptr;
    // Where dragged icons are written as files.
    std::unique_ptr<QTemporaryDir> FDragFolder;

    ExportChoices FExportChoices;
    TExportDialog* FExportDialog = nullptr;
    // An export on its worker threads; the window only reads its progress.
    struct RunningExport {
        // A copy or a drag of several icons, not the Export dialog's.
        std::optional<ManyIconsUse> forUse;
        // The selected entries and the size a copy or drag was asked for.
        std::vector<std::size_t> entries;
        int size = 0;
        // The files it should give, for its bar.
        std::uint64_t outputs = 0;
        // Cancel was pressed: whatever the workers had finished is dropped.
        bool cancelled = false;
        // The files the copy or drag wrote, listed by its thread.
        std::vector<std::string> files;
        tools::ExportSettings settings;
        std::vector<tools::ExportSource> sources;
        tools::ExportProgress progress;
        tools::DiskWriter writer;
        tools::ExportReport report;
        std::atomic<bool> finished{false};
        std::thread thread;
    };
    std::unique_ptr<RunningExport> FExport;
    // Starts `run` on its threads, with the bar and Cancel.
    void LaunchExport(std::unique_ptr<RunningExport> run);
    // The selected icons as PNG files at the chosen size into `folder`.
    std::unique_ptr<RunningExport> ManyIconsRun(const QString& folder) const;
    // On the run's thread once it ended: the files a copy or a drag wrote,
    // or none left of a cancelled one.
    static void ListOrRemoveFiles(RunningExport& run);
    QTimer* FExportTimer = nullptr;
    // The selected animated cursor's frames as the preview shows them, its
    // steps, and when it started playing; the timer fires when a step is due.
    struct CursorAnimation {
        // As read, inverted pixels shown as over white; std::nullopt: not readable.
        std::vector<std::optional<pe::CursorImage>> frames;
        std::vector<pe::CursorStep> steps;
        QElapsedTimer started;
        std::size_t shownStep = 0;
    };
    std::optional<CursorAnimation> FAnimation;
    // The frame of the playing (or paused) animation in view, if one is.
    std::optional<std::uint32_t> ShownAnimationFrame() const;
    // That frame of the selected cursor at a size, as Save PNG writes it:
    // without the hot spot's mark the preview may draw over it.
    std::shared_ptr<const PngImage> CursorFrameAtSize(const SelectedIcon& icon, std::uint32_t frame,
                                                      int size, const QString& outcome) const;
    QTimer* FAnimationTimer = nullptr;
    // Reads the selected cursor's frames when it is an animation, and plays it.
    void StartCursorAnimation();
    void StopCursorAnimation();
    // Draws the animation's step in view (its frames, marked or not, as read).
    void ShowAnimationStep();
    QString FExportEndLine;
    QStringList FExportProblems;
    QString FExportFolder;
    std::map<QByteArray, tools::FileStamp> FLoadStamps;
    int FCopyNumber = 0;
    // The files last prepared for a drag of many, for that selection and
    // size, until the next load.
    struct PreparedIcons {
        std::vector<std::size_t> entries;
        int size = 0;
        QString folder;
        std::vector<std::string> files;
    };
    std::optional<PreparedIcons> FPrepared;
};

// Registers the window's resources (form description, application icon).
void InitAppResources();

// The program's one main window while it runs.
extern TForm1* Form1;

} // namespace morvane
