#include "app/MainForm.h"

#include "app/CursorBadge.h"
#include "app/FoldBadge.h"
#include "app/InputBarrier.h"
#include "app/WindowSettings.h"
#include "app/catalogue/SourceFile.h"
#include "core/FilterQuery.h"
#include "imaging/IconSources.h"
#include "pack/PackClasses.h"
#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"
#include "pack/Zorq.Visual.Progress.h"
#include "pack/Zorq.Visual.SizeRow.h"
#include "platform/base/Errors.h"
#include "platform/base/FileNames.h"
#include "platform/controls/ErrorReport.h"
#include "platform/streaming/FormReader.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <utility>

// Resources of a static library are registered by hand.
static void InitResources() {
    Q_INIT_RESOURCE(Resources);
}

namespace morvane {

TForm1* Form1 = nullptr;

void InitAppResources() {
    static const bool done = (::InitResources(), true);
    (void)done;
}

QString TForm1::FormDescription() {
    InitAppResources();
    QFile file(QStringLiteral(":/forms/MainForm.dfm"));
    if (!file.open(QIODevice::ReadOnly)) {
        throw EMorvaneError(QStringLiteral("The main window's form description is missing"));
    }
    return QString::fromUtf8(file.readAll());
}

template <typename T> T* TForm1::Member(const char* name) const {
    T* member = Find<T>(QString::fromLatin1(name));
    if (member == nullptr) {
        throw EMorvaneError(
            QStringLiteral("The form description has no %1 of the expected kind").arg(name));
    }
    return member;
}

TForm1::TForm1(QObject* AOwner) : TForm(AOwner), FBarrier(new InputBarrier(this)) {
    RegisterPackClasses();
    ReadFormDescription(this, FormDescription());
    // The description's (0, 0) is no chosen place: the first position is the
    // window manager's to pick (a title bar at the screen's very corner may
    // sit under a panel). The size stays the description's.
    setAttribute(Qt::WA_Moved, false);
    CPanel1 = Member<CPanel>("CPanel1");
    Label6 = Member<TLabel>("Label6");
    Label1 = Member<TLabel>("Label1");
    CButton4 = Member<CButton>("CButton4");
    CButton5 = Member<CButton>("CButton5");
    CButton9 = Member<CButton>("CButton9");
    Edit1 = Member<TEdit>("Edit1");
    Label10 = Member<TLabel>("Label10");
    Label11 = Member<TLabel>("Label11");
    Label14 = Member<TLabel>("Label14");
    CPanel2 = Member<CPanel>("CPanel2");
    CPanel6 = Member<CPanel>("CPanel6");
    CButton1 = Member<CButton>("CButton1");
    CProgress1 = Member<CProgress>("CProgress1");
    CButton6 = Member<CButton>("CButton6");
    // A load holds the window's input; its Cancel button and Esc still reach it.
    FBarrier->SetPassage(CButton6, [this] { CancelLoad(); });
    CPanel8 = Member<CPanel>("CPanel8");
    Label15 = Member<TLabel>("Label15");
    CButton7 = Member<CButton>("CButton7");
    CButton8 = Member<CButton>("CButton8");
    CButton10 = Member<CButton>("CButton10");
    CPanel7 = Member<CPanel>("CPanel7");
    Label7 = Member<TLabel>("Label7");
    Label8 = Member<TLabel>("Label8");
    Label9 = Member<TLabel>("Label9");
    CheckBox2 = Member<TCheckBox>("CheckBox2");
    CheckBox3 = Member<TCheckBox>("CheckBox3");
    CheckBox4 = Member<TCheckBox>("CheckBox4");
    CheckBox5 = Member<TCheckBox>("CheckBox5");
    CheckBox6 = Member<TCheckBox>("CheckBox6");
    CheckBox7 = Member<TCheckBox>("CheckBox7");
    CheckBox10 = Member<TCheckBox>("CheckBox10");
    CheckBox8 = Member<TCheckBox>("CheckBox8");
    CheckBox9 = Member<TCheckBox>("CheckBox9");
    FAnimationTimer = new QTimer(this);
    FAnimationTimer->setSingleShot(true);
    FAnimationTimer->setTimerType(Qt::PreciseTimer);
    connect(FAnimationTimer, &QTimer::timeout, this, [this] {
        if (FAnimation) {
            ShowAnimationAt(static_cast<std::uint64_t>(FAnimation->started.elapsed()));
        }
    });
    Label12 = Member<TLabel>("Label12");
    ControlList2 = Member<TControlList>("ControlList2");
    Label13 = Member<TLabel>("Label13");
    CPanel3 = Member<CPanel>("CPanel3");
    CPanel4 = Member<CPanel>("CPanel4");
    Image2 = Member<TImage>("Image2");
    CPanel5 = Member<CPanel>("CPanel5");
    Label2 = Member<TLabel>("Label2");
    Label3 = Member<TLabel>("Label3");
    Label4 = Member<TLabel>("Label4");
    Label5 = Member<TLabel>("Label5");
    CheckBox1 = Member<TCheckBox>("CheckBox1");
    CButton2 = Member<CButton>("CButton2");
    CButton3 = Member<CButton>("CButton3");
    CSizeRow1 = Member<CSizeRow>("CSizeRow1");
    Splitter1 = Member<TSplitter>("Splitter1");
    ControlList1 = Member<TControlList>("ControlList1");
    Image1 = Member<TImage>("Image1");
    DelayLoad = Member<TTimer>("DelayLoad");
    SavePNG = Member<TSavePictureDialog>("SavePNG");
    SaveICO = Member<TSavePictureDialog>("SaveICO");
    SaveXcursor = Member<TSavePictureDialog>("SaveXcursor");
    SaveCursorTheme = Member<TSavePictureDialog>("SaveCursorTheme");
    OpenPlace = Member<TOpenPlaceDialog>("OpenPlace");
    FDetailCaptions = {Label2->Caption(), Label3->Caption(), Label4->Caption(), Label5->Caption()};

    Label14->setCursor(Qt::PointingHandCursor);
    ControlList1->SetItemHint([this](int tile) { return TileHint(tile); });
    ControlList1->SetItemBadge(
        [this](int tile, QRect rect) -> std::optional<TControlList::ItemBadge> {
            const auto entry = EntryOfTile(tile);
            if (entry && IconItems[*entry].Cursor) {
                QImage arrow = CursorBadgeImage(ControlList1->devicePixelRatioF());
                const QRect dest = CursorBadgeRect(rect, arrow);
                return TControlList::ItemBadge{dest, std::move(arrow)};
            }
            const std::uint32_t copies = TileCopies(tile);
            if (copies < 2) {
                return std::nullopt;
            }
            QImage badge = FoldBadgeImage(copies, ControlList1->devicePixelRatioF());
            const QRect dest = FoldBadgeRect(rect, badge);
            return TControlList::ItemBadge{dest, std::move(badge)};
        });
    ControlList2->SetItemHint([this](int index) {
        return index >= 0 && static_cast<std::size_t>(index) < FFoundPlaces.size()
                   ? FFoundPlaces[static_cast<std::size_t>(index)].tooltip
                   : QString();
    });
    FFoundPlaces = FindWinePlaces(CurrentWinePlaceRoots());
    ControlList2->SetItemCount(static_cast<int>(FFoundPlaces.size()));
    setAcceptDrops(true);
    CSizeRow1->OnChoose = [this](CSizeRow*, int index) { SizeRowChoose(index); };
    // The preview picks its entry by its size, which a splitter or the size
    // row changes.
    Image2->installEventFilter(this);
    // Pictures arrive one at a time, up to one per tile in view: drawn once
    // per pass of the event loop rather than a whole list repainted for each.
    FZoomTiles = std::make_unique<ZoomTiles>(this, [this] {
        if (!std::exchange(FArrivedPicturesPending, true)) {
            QTimer::singleShot(0, this, [this] { ShowArrivedPictures(); });
        }
    });
    // Ctrl and the wheel zoom the tiles; Esc from the tiles clears a filter.
    ControlList1->installEventFilter(this);
    CreateTileMenuAndDrag();
    CreateSelectionAndExport();
    CreateDetailsView();
    CreateCopyList();
    CreateShortcuts();
    // The filter's words, where the mouse rests on the box.
    Edit1->SetHint(QString::fromUtf8(core::FilterSyntaxHelp().data(),
                                     static_cast<qsizetype>(core::FilterSyntaxHelp().size())));
    Edit1->SetShowHint(true);
    if (const auto settings = ReadWindowSettings(WindowSettingsFile())) {
        ApplySettings(*settings);
    }
    ShowPlace(CurrentSystemDirectory());
}

TForm1::~TForm1() {
    StopExport();
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

// Shortcuts, drops and what is remembered -----------------------------------------

void TForm1::CreateShortcuts() {
    auto* open = new QShortcut(QKeySequence::Open, this);
    connect(open, &QShortcut::activated, this, [this] { CButton5Click(CButton5); });
    const auto addShortcut = [this](const QKeySequence& keys, auto action) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    addShortcut(QKeySequence(Qt::Key_F5), [this] { CButton1Click(CButton1); });
    // Saving needs a selection, as the buttons do.
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        if (CButton2->Enabled()) {
            CButton2Click(CButton2);
        }
    });
    addShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] {
        if (CButton3->Enabled()) {
            CButton3Click(CButton3);
        }
    });
    // A text box with the focus copies its own text first.
    addShortcut(QKeySequence::Copy, [this] {
        if (FSelected) {
            CopySelectedIcon();
        }
    });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), [this] { ShowExportDialog(); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_1), [this] { ShowDetails(false); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_2), [this] { ShowDetails(true); });
    addShortcut(QKeySequence::ZoomIn, [this] { SetZoomStep(FZoomStep + 1); });
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { SetZoomStep(FZoomStep + 1); });
    addShortcut(QKeySequence::ZoomOut, [this] { SetZoomStep(FZoomStep - 1); });
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        Edit1->SetFocus();
        Edit1->Editor()->selectAll();
    });
}

namespace {

// A dropped URL's local path with the bytes it names (the URL's percent
// escapes, not a decoded string: a name need not be UTF-8).
QByteArray LocalPathBytes(const QUrl& url) {
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

std::vector<QByteArray> DroppedPlaces(const QMimeData* data) {
    std::vector<QByteArray> places;
    if (data == nullptr || !data->hasUrls()) {
        return places;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            places.push_back(LocalPathBytes(url));
        }
    }
    return places;
}

// Room for a window on `screen` and the screens beside it; empty without one.
QSize DesktopRoom(const QScreen* screen) {
    return screen != nullptr ? screen->availableVirtualGeometry().size() : QSize();
}

// Qt takes a stored size as it is, however big, and a window's buffers grow
// with it: a size the desktop cannot hold leaves the designed placement.
void RestoreGeometryWithinScreen(QWidget& window, const QByteArray& geometry) {
    const QRect designed = window.geometry();
    const Qt::WindowStates designedStates = window.windowState();
    const bool designedMoved = window.testAttribute(Qt::WA_Moved);
    if (!window.restoreGeometry(geometry)) {
        return;
    }
    const QSize room = DesktopRoom(window.screen());
    const auto fits = [&](QSize size) {
        return size.width() <= room.width() && size.height() <= room.height();
    };
    // A maximised window is as big as its normal geometry while not shown.
    if (fits(window.geometry().size()) && fits(window.normalGeometry().size())) {
        return;
    }
    window.setWindowState(designedStates);
    window.setGeometry(designed);
    window.setAttribute(Qt::WA_Moved, designedMoved);
}

// The widths the splitter gives the preview pane: shut when it snaps, or at
// least its minimum while the tiles keep theirs on the widest the desktop is.
bool PreviewWidthFits(int width, const TSplitter& splitter, const QScreen* screen) {
    if (width == 0) {
        return splitter.AutoSnap();
    }
    const int widest = DesktopRoom(screen).width() - splitter.Width() - splitter.MinSize();
    return width >= splitter.MinSize() && width <= widest;
}

} // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    // A tile dragged out of this window is no place to open.
    if (event->source() == nullptr && !DroppedPlaces(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    std::vector<QByteArray> places = DroppedPlaces(event->mimeData());
    if (places.empty()) {
        return;
    }
    event->acceptProposedAction();
    OpenPlaces(std::move(places));
}

void TForm1::ApplySettings(const WindowSettings& settings) {
    FPlaces = settings.places;
    FRememberedPlaces = settings.places;
    CheckBox2->SetChecked(settings.smallExeIcons);
    CheckBox3->SetChecked(settings.includeSubfolders);
    CheckBox1->SetChecked(settings.stretch);
    CheckBox4->SetChecked(settings.highResolutionPreview);
    CheckBox5->SetChecked(settings.saveIcoAllSizes);
    CheckBox6->SetChecked(settings.foldIdentical);
    CheckBox7->SetChecked(settings.showCursors);
    CheckBox10->SetChecked(settings.groupByFile);
    FSaveFolder = settings.saveFolder;
    if (!settings.exportSizes.empty()) {
        FExportChoices.sizes = settings.exportSizes;
    }
    FExportChoices.eachStoredSize = settings.exportStoredSizes;
    FExportChoices.folder = settings.exportFolder;
    CPanel7->SetVisible(settings.settingsPanelVisible);
    // The geometry first: it decides the screen the preview's width must fit.
    if (!settings.geometry.isEmpty()) {
        RestoreGeometryWithinScreen(*this, settings.geometry);
    }
    for (int step = 0; step < ZoomTiles::kStepCount; ++step) {
        if (ZoomTiles::kSteps[step] == settings.tilePictureSize) {
            SetZoomStep(step);
        }
    }
    if (settings.detailsColumnWidths.size() == kDetailsColumnCount) {
        std::array<int, kDetailsColumnCount> widths{};
        std::copy(settings.detailsColumnWidths.begin(), settings.detailsColumnWidths.end(),
                  widths.begin());
        FDetailsView->SetGivenColumnWidths(widths);
    }
    if (PreviewWidthFits(settings.previewWidth, *Splitter1, screen())) {
        CPanel4->SetWidth(settings.previewWidth);
    }
}

void TForm1::SaveSettings() const {
    WindowSettings settings;
    settings.places = FRememberedPlaces;
    settings.smallExeIcons = CheckBox2->Checked();
    settings.includeSubfolders = CheckBox3->Checked();
    settings.stretch = CheckBox1->Checked();
    settings.highResolutionPreview = CheckBox4->Checked();
    settings.saveIcoAllSizes = CheckBox5->Checked();
    settings.foldIdentical = CheckBox6->Checked();
    settings.showCursors = CheckBox7->Checked();
    settings.groupByFile = CheckBox10->Checked();
    settings.saveFolder = FSaveFolder;
    settings.settingsPanelVisible = CPanel7->Visible();
    settings.geometry = saveGeometry();
    settings.previewWidth = CPanel4->Width();
    settings.tilePictureSize = TilePictureSize();
    const auto widths = FDetailsView->GivenColumnWidths();
    settings.detailsColumnWidths.assign(widths.begin(), widths.end());
    settings.exportSizes = FExportChoices.sizes;
    settings.exportStoredSizes = FExportChoices.eachStoredSize;
    settings.exportFolder = FExportChoices.folder;
    WriteWindowSettings(WindowSettingsFile(), settings);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (FLoadRunning) {
        // The load's frame is below this event: stop it, close after it.
        CancelLoad();
        FCloseAfterLoad = true;
        event->ignore();
        return;
    }
    // Closing must never fail: a settings file that cannot be written is said.
    HandleExceptions([this] { SaveSettings(); });
    TForm::closeEvent(event);
}

} // namespace morvane
