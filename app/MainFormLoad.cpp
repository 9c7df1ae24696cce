// Loading: where the window looks, the load itself, and the handlers that
// start one (the start-up timer, Reload, Open, a place of the settings panel).
#include "app/InputBarrier.h"
#include "app/MainForm.h"
#include "app/catalogue/PlaceFiles.h"
#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"
#include "pack/Zorq.Visual.Progress.h"
#include "platform/base/Errors.h"
#include "platform/controls/ErrorReport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTimer>

namespace morvane {

namespace {

// How often a load lets the window breathe (paint, the Cancel button, Esc):
// often enough to answer at once, seldom enough to cost nothing.
constexpr qint64 kLoadInputEveryMs = 30;

} // namespace

void TForm1::CancelLoad() {
    if (FLoadRunning) {
        FLoadCancelAsked = true;
    }
}

SystemDirectory TForm1::CurrentSystemDirectory() const {
    return FSystemDirectory ? *FSystemDirectory : MappedSystemDirectory();
}

void TForm1::ShowPlace(const SystemDirectory& system) {
    Label11->SetCaption(PlaceCaption(FPlaces, system));
    Label11->SetHint(PlaceTooltip(FPlaces, system));
}

void TForm1::SetPlaces(std::vector<QByteArray> places) {
    FPlaces = std::move(places);
    ShowPlace(CurrentSystemDirectory());
}

void TForm1::OpenPlaces(std::vector<QByteArray> places) {
    if (FBarrier->Raised()) {
        return; // one load at a time
    }
    SetPlaces(std::move(places));
    // Another catalogue: nothing of the old selection carries over.
    ControlList1->SetItemIndex(-1);
    ClearSelectionDetails();
    ControlList1->SetScrollTop(0);
    LoadIcons();
}

void TForm1::OpenHandedPlaces(std::vector<QByteArray> places) {
    DelayLoad->SetEnabled(false);
    OpenPlaces(std::move(places));
    raise();
    activateWindow();
}

void TForm1::LoadIcons() {
    if (FBarrier->Raised()) {
        return; // never inside another load
    }
    const SystemDirectory system = CurrentSystemDirectory();
    ShowPlace(system);
    // Entry numbers change meaning with the new catalogue.
    FSharpTiles.Clear();
    FZoomTiles->Clear();
    FTileImages.Clear();
    PlaceListing listing;
    FProblems.clear();
    bool listed = false;
    std::size_t listedFiles = 0;
    FLoadPartial = false;
    {
        const InputBarrier::Scope barrier(*FBarrier);
        // While the load runs, only the Cancel button and Esc get through;
        // a cancel after its end finds FLoadRunning false and does nothing.
        FLoadRunning = true;
        FLoadCancelAsked = false;
        CButton6->SetVisible(true);
        const auto loadEnded = qScopeGuard([this] {
            FLoadRunning = false;
            if (FExport == nullptr && CButton6->hasFocus()) {
                // Hiding a focused button passes focus on as Tab would, which
                // would ring the next button; the tiles take it instead.
                ControlList1->setFocus(Qt::OtherFocusReason);
            }
            CButton6->SetVisible(FExport != nullptr);
        });
        QElapsedTimer sinceInput;
        CatalogueTouchPoints touchPoints;
        touchPoints.cancelled = [this, &sinceInput] {
            if (!sinceInput.isValid() || sinceInput.elapsed() >= kLoadInputEveryMs) {
                QCoreApplication::processEvents();
                sinceInput.start();
            }
            return FLoadCancelAsked;
        };
        touchPoints.smallExeIcons = [this] { return CheckBox2->Checked(); };
        touchPoints.position = [this] { return CProgress1->Position(); };
        touchPoints.setPosition = [this](int value) { CProgress1->SetPosition(value); };
        touchPoints.systemDirectory = system;
        touchPoints.identifyIcons = CheckBox6->Checked();
        touchPoints.showCursors = CheckBox7->Checked();
        FFolds.reset();
        if (!FPlaces.empty()) {
            touchPoints.listFiles = [this, &listing, &listed, &listedFiles] {
                listing = ListPlaces(FPlaces, CheckBox3->Checked(), CheckBox7->Checked());
                listed = true;
                listedFiles = listing.files.size();
                return std::move(listing.files);
            };
        }
        CatalogueLoadReport report;
        try {
            report = LoadIconCatalogue(touchPoints);
        } catch (...) {
            // No tile may stand for an entry the failed load did not make.
            FEmptyReason = EmptyReason::LoadFailed;
            FProblems = listing.problems + listing.skipped;
            ShowCatalogue();
            if (FPlaces.empty() && system.localPath.isEmpty()) {
                throw EMorvaneError(MissingSystemDirectoryMessage(WinePrefix()));
            }
            throw;
        }
        FProblems = listing.problems + listing.skipped + report.problems;
        FLoadPartial = report.cancelled;
        if (report.cancelled) {
            FProblems << tr("Loading was cancelled after %1 of %2 files: the list is partial.")
                             .arg(report.filesRead)
                             .arg(report.files);
        }
        if (touchPoints.identifyIcons) {
            FFolds = FoldCatalogue(IconItems);
        }
        StampLoadedFiles();
        if (listed || FPlaces.empty()) {
            RememberLoadedPlaces(listing.readPlaces);
        }
        FEmptyReason = EmptyReason::None;
        if (IconItems.empty()) {
            const bool unreadable = listed && listedFiles == 0 && !listing.problems.isEmpty();
            const bool nothingThere = listed && listing.entriesSeen == 0;
            FEmptyReason = unreadable     ? EmptyReason::Unreadable
                           : nothingThere ? EmptyReason::NoFiles
                                          : EmptyReason::NoIcons;
        }
        ShowCatalogue();
    }
    if (FCloseAfterLoad) {
        FCloseAfterLoad = false;
        QTimer::singleShot(0, this, [this] { close(); });
        return;
    }
    if (!listing.problems.isEmpty()) {
        ShowErrorMessage(listing.problems.join(u'\n'));
    }
}

void TForm1::RememberLoadedPlaces(const std::vector<QByteArray>& readPlaces) {
    if (FPlaces.empty() || !readPlaces.empty()) {
        FRememberedPlaces = readPlaces;
    } else if (FPlaces == FRememberedPlaces) {
        // What was remembered is gone: the next start browses the system
        // directory instead of saying so again.
        FRememberedPlaces.clear();
    }
    // Otherwise none of the new places loaded (a mistyped path): what was
    // remembered before stays.
}

// Handlers -------------------------------------------------------------------------

void TForm1::DelayLoadTimer(QObject*) {
    DelayLoad->SetEnabled(false);
    if (FBarrier->Raised()) {
        // Fired while a load hands back the input it held: load right after.
        QTimer::singleShot(0, this, [this] { LoadIcons(); });
        return;
    }
    LoadIcons();
}

void TForm1::CButton1Click(QObject*) {
    LoadIcons();
}

void TForm1::CButton4Click(QObject*) {
    if (!CPanel7->Visible()) {
        // Prefixes come and go while the program runs: looked for again.
        FFoundPlaces = FindWinePlaces(CurrentWinePlaceRoots());
        ControlList2->SetItemCount(static_cast<int>(FFoundPlaces.size()));
        ControlList2->Invalidate();
    }
    CPanel7->SetVisible(!CPanel7->Visible());
}

void TForm1::CButton5Click(QObject*) {
    if (FBarrier->Raised()) {
        return;
    }
    if (OpenPlace->InitialDir().isEmpty() && !FPlaces.empty()) {
        OpenPlace->SetInitialDir(QFile::decodeName(FPlaces.front()));
    }
    if (!OpenPlace->Execute()) {
        return;
    }
    std::vector<QByteArray> places;
    for (const QString& path : OpenPlace->Paths()) {
        places.push_back(QFile::encodeName(path));
    }
    OpenPlaces(std::move(places));
}

void TForm1::ControlList2BeforeDrawItem(int AIndex, Canvas*, TRect, TOwnerDrawState) {
    const bool valid = AIndex >= 0 && static_cast<std::size_t>(AIndex) < FFoundPlaces.size();
    Label13->SetCaption(valid ? FFoundPlaces[static_cast<std::size_t>(AIndex)].name : QString());
}

void TForm1::ControlList2ItemClick(QObject*) {
    const int i = ControlList2->ItemIndex();
    if (i < 0 || static_cast<std::size_t>(i) >= FFoundPlaces.size()) {
        return;
    }
    const QByteArray& path = FFoundPlaces[static_cast<std::size_t>(i)].path;
    OpenPlaces(path.isEmpty() ? std::vector<QByteArray>{} : std::vector<QByteArray>{path});
}

} // namespace morvane
