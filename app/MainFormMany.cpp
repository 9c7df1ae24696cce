// Many icons at once: several selected tiles, the Export dialog, the export
// run on worker threads beside the window with its bar, Cancel and end line,
// and copying or dragging several icons as files.
#include "app/ExportReasonText.h"
#include "app/MainForm.h"
#include "pack/Zorq.Visual.Button.h"
#include "pack/Zorq.Visual.Panels.h"
#include "pack/Zorq.Visual.Progress.h"
#include "platform/base/Errors.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace morvane {

namespace {

// How often the window looks at a running export: often enough for the bar
// to move smoothly, rarely enough to cost nothing.
constexpr int kExportTickMs = 50;
// How far below the window the export's threads run.
constexpr int kExportNice = 10;
// The export's workers, one a core: the window's thread only looks in on them.
int ExportThreads() {
    // hardware_concurrency() may return 0 when the core count is unknown; the clamp makes that one
    // worker, and 16 cores still give 8.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

std::string FileNameOf(const QByteArray& localPath) {
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole path is the name.
    const qsizetype slash = localPath.lastIndexOf('/');
    return localPath.mid(slash + 1).toStdString();
}

// "~/icons" for a folder below the home folder.
QString ShownFolder(const QString& folder) {
    const QString home = QDir::homePath();
    const QString clean = QDir::cleanPath(folder);
    if (clean == home) {
        return QStringLiteral("~");
    }
    // The slash after the home path matters: with a home of /home/me, /home/mesa/icons stays as it
    // is, while /home/me/icons loses its first 8 characters and becomes ~/icons.
    return clean.startsWith(home + '/') ? QStringLiteral("~") + clean.mid(home.size()) : clean;
}

QString Number(std::uint64_t n) {
    // The fixed English locale writes 1234567 as 1,234,567 whatever the system's language is.
    return QLocale(QLocale::English).toString(static_cast<qulonglong>(n));
}

// ", 3 problems" at the end of an end line; nothing when there were none.
QString ProblemsEnding(std::uint64_t count) {
    if (count == 0) {
        return {};
    }
    return count == 1 ? TForm1::tr(", 1 problem") : TForm1::tr(", %1 problems").arg(Number(count));
}

// Carries the dialog's choices over to the export's own settings. The choice of which icons to
// export is not among them: ExportSources turns that into the list of sources.
tools::ExportSettings SettingsOf(const ExportChoices& choices) {
    tools::ExportSettings settings;
    settings.png = choices.png;
    settings.icoOfSizes = choices.icoOfSizes;
    settings.icoAsStored = choices.icoAsStored;
    settings.sizes = choices.sizes;
    settings.eachStoredSize = choices.eachStoredSize;
    settings.pattern = choices.pattern.toStdString();
    settings.perFileFolders = choices.perFileFolders;
    settings.existing = choices.existing;
    // The folder is held as the file system's own bytes; code that needs it as a QString again
    // goes through QFile::decodeName.
    settings.folder = QFile::encodeName(choices.folder).toStdString();
    return settings;
}

} // namespace

void TForm1::CreateSelectionAndExport() {
    ControlList1->SetMultiSelect(true);
    ControlList1->SetOnSelectionChange([this] { ShowCountAndEmptyText(); });
    // The timer belongs to the window and is only set up here. LaunchExport starts it and
    // FinishExport stops it, so this must have run before the first export.
    FExportTimer = new QTimer(this);
    FExportTimer->setInterval(kExportTickMs);
    connect(FExportTimer, &QTimer::timeout, this, [this] { ExportTick(); });
}

std::vector<std::size_t> TForm1::SelectedEntries() const {
    std::vector<std::size_t> entries;
    const int current = ControlList1->ItemIndex();
    for (const int tile : ControlList1->SelectedItems()) {
        // The current tile acts as the copy its details describe.
        if (const auto entry = tile == current ? DescribedEntry() : EntryOfTile(tile)) {
            entries.push_back(*entry);
        }
    }
    // Ascending order makes two equal selections compare equal however they were clicked together;
    // ManyIconsData relies on that to recognise files it has already prepared.
    std::sort(entries.begin(), entries.end());
    return entries;
}

void TForm1::ShowSelectionCount() {
    const int selected = ControlList1->SelectedCount();
    // The count is appended to the caption already there, so the caption must be set afresh before
    // each call or the counts would pile up.
    if (selected > 1) {
        Label10->SetCaption(
            Label10->Caption() +
            tr(" \u00B7 %1 selected").arg(Number(static_cast<std::uint64_t>(selected))));
    }
    CButton9->SetVisible(selected > 1);
}

void TForm1::StampLoadedFiles() {
    // Notes the state of each loaded file, which ExportSources later hands to the export with the
    // file's icons. It must run once IconItems holds the new load. A file that gives no stamp
    // simply has no entry.
    FLoadStamps.clear();
    FPrepared.reset(); // its entries are the last load's
    const QByteArray* last = nullptr;
    for (const TDataItems& e : IconItems) {
        if (last != nullptr && *last == e.LocalPath) {
            continue; // a file's icons follow each other
        }
        last = &e.LocalPath;
        if (const auto stamp = tools::StampOf(e.LocalPath.toStdString())) {
            // emplace keeps the first stamp if a path turns up again later in the list.
            FLoadStamps.emplace(e.LocalPath, *stamp);
        }
    }
}

// Gathers the wanted icons by file, so that a file is one source however many of its icons are
// taken. Files keep the order of their first icon: entries a.dll 1, b.dll 1, a.dll 2 give two
// sources, a.dll with icons 1 and 2, then b.dll with 1.
std::vector<tools::ExportSource> TForm1::ExportSources(ExportWhat what) const {
    std::vector<std::size_t> entries;
    if (what == ExportWhat::Selected) {
        entries = SelectedEntries();
    } else {
        // Shown tiles are counted by position and mapped to their entries; otherwise the position
        // is itself the entry's number.
        const int count =
            what == ExportWhat::Shown ? ShownCount() : static_cast<int>(IconItems.size());
        entries.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const auto entry = what == ExportWhat::Shown
                                   ? EntryOfTile(i)
                                   : std::optional(static_cast<std::size_t>(i));
            if (entry) {
                entries.push_back(*entry);
            }
        }
    }
    std::vector<tools::ExportSource> sources;
    std::map<QByteArray, std::size_t> byPath;
    for (const std::size_t entry : entries) {
        const TDataItems& e = IconItems[entry];
        // sources.size() is read before the new source is added, so it is that source's index. An
        // index stays right when the vector grows and moves its elements, where a pointer would
        // not.
        auto [at, added] = byPath.try_emplace(e.LocalPath, sources.size());
        if (added) {
            tools::ExportSource& source = sources.emplace_back();
            source.path = e.LocalPath.toStdString();
            source.fileName = FileNameOf(e.LocalPath);
            if (const auto stamp = FLoadStamps.find(e.LocalPath); stamp != FLoadStamps.end()) {
                source.loaded = stamp->second;
            }
        }
        sources[at->second].icons.push_back(e.Index);
    }
    return sources;
}

void TForm1::ShowExportDialog() {
    // During a run the dialog stays closed and the panel says why.
    if (FExport) {
        CPanel8->SetVisible(true);
        Label15->SetCaption(BusyText());
        return;
    }
    // The dialog is built at first use and kept, so its callbacks are set once and read the
    // window's state anew at each call.
    if (!FExportDialog) {
        FExportDialog = new TExportDialog(this);
        FExportDialog->ChooseFolder = [this](const QString& current) -> std::optional<QString> {
            const QString folder =
                QFileDialog::getExistingDirectory(FExportDialog, tr("Export to"), current);
            // A cancelled folder dialog returns an empty string; it is passed on as no choice, so
            // the folder already entered can stay.
            return folder.isEmpty() ? std::nullopt : std::optional(folder);
        };
        FExportDialog->ExampleName = [this](const ExportChoices& choices) {
            const auto sources = ExportSources(choices.what);
            // No example of a name that would not be written.
            if (sources.empty() || sources[0].icons.empty() ||
                !tools::PatternProblem(choices.pattern.toStdString(), {}).empty()) {
                return QString();
            }
            // The example names the first icon of the first source, at the first chosen size, or
            // 32 when no size is chosen.
            tools::ExportNameFields fields;
            fields.file = sources[0].fileName;
            fields.index = sources[0].icons[0];
            fields.id = std::to_string(fields.index);
            fields.size =
                choices.sizes.empty() ? std::string("32") : std::to_string(choices.sizes.front());
            // PNG comes first when several formats are chosen, and also stands in when none is;
            // .ico appears only for ICO output without PNG.
            const std::string extension =
                choices.png || !(choices.icoOfSizes || choices.icoAsStored) ? ".png" : ".ico";
            return QString::fromStdString(
                tools::ExpandPattern(choices.pattern.toStdString(), fields) + extension);
        };
        // A refused start leaves the dialog open with the reason in it, so the choices can be
        // corrected.
        FExportDialog->OnExport = [this](const ExportChoices& choices) {
            QString why;
            if (StartExport(choices, &why)) {
                FExportDialog->Close();
            } else {
                FExportDialog->ShowProblem(why);
            }
        };
    }
    // Starts from the choices of the last export that was accepted. Without a folder among them,
    // the save folder is offered, and failing that "icons" in the home folder.
    ExportChoices choices = FExportChoices;
    if (choices.folder.isEmpty()) {
        choices.folder =
            FSaveFolder.isEmpty() ? QDir::home().filePath(QStringLiteral("icons")) : FSaveFolder;
    }
    const int selected = static_cast<int>(SelectedEntries().size());
    // What to export is not remembered: a selection takes precedence each time the dialog opens,
    // else the shown tiles are offered.
    choices.what = selected > 0 ? ExportWhat::Selected : ExportWhat::Shown;
    FExportDialog->SetCounts(selected, ShownCount(), static_cast<int>(IconItems.size()));
    FExportDialog->SetChoices(choices);
    FExportDialog->SetVisible(true);
    FExportDialog->raise();
}

// Checks everything before changing anything: on false the remembered choices and folder are as
// before and why holds the reason. On true why is left untouched.
bool TForm1::StartExport(const ExportChoices& choices, QString* why) {
    if (FExport) {
        *why = FExport->forUse ? BusyText() : tr("An export is running already.");
        return false;
    }
    if (choices.folder.trimmed().isEmpty()) {
        *why = tr("Choose a folder.");
        return false;
    }
    // Settings and sources are gathered on the window's thread into an object of the run's own, so
    // the export's thread need not read the catalogue while the window goes on using it.
    auto run = std::make_unique<RunningExport>();
    run->settings = SettingsOf(choices);
    run->sources = ExportSources(choices.what);
    if (const tools::ExportReason problem = tools::SettingsReason(run->settings, run->sources);
        !problem.Empty()) {
        *why = ExportReasonText(problem);
        return false;
    }
    FExportChoices = choices;
    // Kept apart from the run, which is gone by the time the end line, its hint and the folder
    // button need the path.
    FExportFolder = QFileInfo(choices.folder).absoluteFilePath();
    LaunchExport(std::move(run));
    return true;
}

// Takes over the run and starts its thread. The caller must have seen that FExport is empty:
// replacing a run whose thread is not yet joined would end the program.
void TForm1::LaunchExport(std::unique_ptr<RunningExport> run) {
    // The thread works through this plain pointer while FExport owns the object, so the thread
    // must be joined before FExport is reset.
    RunningExport* raw = run.get();
    FExport = std::move(run);
    raw->thread = std::thread([raw] {
        // Below the window's own thread, and so are the workers this thread
        // starts (a thread's nice value is passed on): on a busy machine the
        // event loop never waits for a core the export holds.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kExportNice);
        raw->report = tools::RunExport(raw->settings, raw->sources, raw->writer, raw->progress,
                                       ExportThreads());
        // Listing or removing the files happens on this thread too, so a large folder does not
        // hold up the window.
        if (raw->forUse) {
            ListOrRemoveFiles(*raw);
        }
        // Set last: once ExportTick sees it, the report and the list of files are complete.
        raw->finished.store(true);
    });
    CPanel8->SetVisible(false);
    CButton6->SetVisible(true);
    CProgress1->SetPosition(0);
    FExportTimer->start();
}

QString TForm1::BusyText() const {
    if (FExport && FExport->forUse) {
        return tr("Icons are being written as files; they must be done, or cancelled, before "
                  "the next copy, drag or export.");
    }
    return tr("An export is running; it must end, or be cancelled, before the next one.");
}

void TForm1::ExportTick() {
    if (!FExport) {
        FExportTimer->stop();
        return;
    }
    // Looked at before the counts, so the tick that finds the run ended goes straight to the end
    // line.
    if (FExport->finished.load()) {
        FinishExport();
        return;
    }
    const tools::ExportProgress& progress = FExport->progress;
    // A copy's icons are often of one file: counted by the file.
    const auto done = FExport->forUse ? progress.written.load(std::memory_order_relaxed) +
                                            progress.skipped.load(std::memory_order_relaxed) +
                                            progress.problems.load(std::memory_order_relaxed)
                                      : progress.sourcesDone.load(std::memory_order_relaxed);
    // At least 1, so that a run without sources or outputs does not divide by zero.
    const std::uint64_t total =
        std::max<std::uint64_t>(1, FExport->forUse ? FExport->outputs : FExport->sources.size());
    // Done is capped at the total before the division, which rounds down: 7 of 20 gives 35, and
    // 199 of 200 gives 99, so 100 means that everything is counted.
    CProgress1->SetPosition(static_cast<int>(std::min<std::uint64_t>(done, total) * 100 / total));
}

void TForm1::CancelExport() {
    // Only asks the run to stop; it ends later through ExportTick. Of the two flags,
    // progress.cancel is the one the export's thread reads, while cancelled tells FinishManyIcons
    // to discard files even if they were complete when the request came.
    if (FExport) {
        FExport->cancelled = true;
        FExport->progress.cancel.store(true);
    }
}

void TForm1::WaitForExport() {
    // Blocks the calling thread until the run is over, then ends it as a tick would. FinishExport
    // tests joinable() because the thread has already been joined here.
    if (FExport) {
        FExport->thread.join();
        FinishExport();
    }
}

// Ends a run without an end line: cancel, wait for the thread, drop the run. A tick that still
// comes finds FExport empty and stops the timer.
void TForm1::StopExport() {
    if (FExport) {
        CancelExport();
        if (FExport->thread.joinable()) {
            FExport->thread.join();
        }
        FExport.reset();
    }
}

void TForm1::FinishExport() {
    FExportTimer->stop();
    if (FExport->thread.joinable()) {
        FExport->thread.join();
    }
    // Files for a copy or drag have their own ending, which takes what it needs from the run, so
    // this branch comes before the reset.
    if (FExport->forUse) {
        FinishManyIcons();
        return;
    }
    // The report is moved out because the reset destroys the run. From then on FExport is empty
    // and a new export can start.
    const tools::ExportReport report = std::move(FExport->report);
    FExport.reset();
    // Built up in pieces, for example "Cancelled: 12 files written to ~/icons, 3 skipped, 1
    // problem".
    QString line =
        tr("%1 written to %2")
            .arg(report.written == 1 ? tr("1 file") : tr("%1 files").arg(Number(report.written)),
                 ShownFolder(FExportFolder));
    if (report.cancelled) {
        line = tr("Cancelled: ") + line;
    }
    if (report.skipped > 0) {
        line += tr(", %1 skipped").arg(Number(report.skipped));
    }
    line += ProblemsEnding(report.problemCount);
    ShowExportEnd(line, report, true);
}

// The common ending of exports and of copies and drags. The line and the problems stay in fields,
// so they can still be asked for after the panel is closed.
void TForm1::ShowExportEnd(const QString& line, const tools::ExportReport& report,
                           bool showFolder) {
    FExportEndLine = line;
    FExportProblems.clear();
    // A problem reads "source: target's file name: reason"; an empty source or target drops out
    // together with its colon.
    for (const tools::ExportProblem& problem : report.problems) {
        QString text = QString::fromStdString(problem.source);
        if (!problem.target.empty()) {
            text += (text.isEmpty() ? QString() : QStringLiteral(": ")) +
                    QFileInfo(QString::fromStdString(problem.target)).fileName();
        }
        FExportProblems << QStringLiteral("%1: %2").arg(text, ExportProblemReason(problem));
    }
    // The report may count more problems than it lists: with 250 counted and 100 listed, the last
    // line says "and 150 more".
    if (report.problemCount > report.problems.size()) {
        FExportProblems << tr("and %1 more").arg(report.problemCount - report.problems.size());
    }
    CButton6->SetVisible(false);
    CProgress1->SetPosition(100);
    Label15->SetCaption(line);
    // The hint gives the full path that the line may have shortened with ~; for a copy or drag it
    // is emptied, so no earlier folder lingers.
    Label15->SetHint(showFolder ? FExportFolder : QString());
    CButton7->SetVisible(showFolder);
    CButton8->SetVisible(!FExportProblems.isEmpty());
    CPanel8->SetVisible(true);
}

QString TForm1::ExportEndLine() const {
    return FExportEndLine;
}

QStringList TForm1::ExportProblems() const {
    return FExportProblems;
}

void TForm1::CButton6Click(QObject*) {
    // The button serves loading as well as exporting; while a load runs, a click cancels that and
    // leaves an export alone.
    if (FLoadRunning) {
        CancelLoad();
        return;
    }
    CancelExport();
}

void TForm1::CButton7Click(QObject*) {
    // Tested at the click, since the folder may have been removed or renamed after the export
    // ended.
    if (FExportFolder.isEmpty() || !QFileInfo(FExportFolder).isDir()) {
        throw EMorvaneError(tr("The folder \"%1\" is no longer there.").arg(FExportFolder));
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(FExportFolder))) {
        throw EMorvaneError(tr("Cannot open the folder \"%1\".").arg(FExportFolder));
    }
}

void TForm1::CButton8Click(QObject*) {
    // Each click opens a new window with the problems as they are then. It deletes itself when
    // closed, or goes with the main window.
    auto* list = new TForm(this);
    list->setWindowFlag(Qt::Dialog, true);
    list->setAttribute(Qt::WA_DeleteOnClose);
    list->SetCaption(tr("Export problems"));
    auto* text = new QPlainTextEdit(list);
    text->setObjectName(QStringLiteral("ProblemList"));
    text->setReadOnly(true);
    text->setPlainText(FExportProblems.join('\n'));
    auto* layout = new QVBoxLayout(list);
    layout->addWidget(text);
    list->resize(640, 320);
    list->SetVisible(true);
}

void TForm1::CButton9Click(QObject*) {
    ShowExportDialog();
}

void TForm1::CButton10Click(QObject*) {
    CPanel8->SetVisible(false);
}

QString TForm1::NewCopyFolder() {
    // One temporary folder is made at first use and holds the folders of later copies as well.
    // QTemporaryDir removes it with its contents when destroyed, so it has to outlive the
    // clipboard's and drags' use of the files.
    if (!FDragFolder) {
        FDragFolder = std::make_unique<QTemporaryDir>();
    }
    if (!FDragFolder->isValid()) {
        throw EMorvaneError(tr("No folder for the icons' files; nothing was copied."));
    }
    // A folder of its own each time: names of an earlier copy never mix in.
    return FDragFolder->filePath(QStringLiteral("copy-%1").arg(++FCopyNumber));
}

// Prepares a run for the selected icons at the chosen size but does not start it. The use is left
// unset, which is how LaunchExport's thread tells an ordinary export; StartManyIcons sets it.
std::unique_ptr<TForm1::RunningExport> TForm1::ManyIconsRun(const QString& folder) const {
    ExportChoices choices;
    choices.what = ExportWhat::Selected;
    choices.sizes = {FChosenSize};
    choices.pattern = QStringLiteral("{file}-{index}");
    choices.folder = folder;
    // Icons from equally named files in different folders can get the same name, such as two of
    // app.dll-1, and both are wanted.
    choices.existing = tools::ExistingFiles::KeepBoth;
    auto run = std::make_unique<RunningExport>();
    run->settings = SettingsOf(choices);
    run->sources = ExportSources(ExportWhat::Selected);
    // The entries and the size are what ManyIconsData later compares to see whether prepared files
    // still match.
    run->entries = SelectedEntries();
    run->size = FChosenSize;
    // One file is expected for each entry, as there is one size; ExportTick takes this as the
    // bar's total.
    run->outputs = run->entries.size();
    return run;
}

// Works on the run alone, as it is called on the export's thread as well as directly. The file
// system calls report through error instead of throwing, since an exception leaving the thread
// would end the program.
void TForm1::ListOrRemoveFiles(RunningExport& run) {
    const std::filesystem::path folder = run.settings.folder;
    std::error_code error;
    if (run.progress.cancel.load() && !run.report.stopped) {
        std::filesystem::remove_all(folder, error);
        return;
    }
    for (std::filesystem::directory_iterator at(folder, error), end; !error && at != end;
         at.increment(error)) {
        if (at->is_regular_file(error)) {
            run.files.push_back(at->path().filename().string());
        }
    }
    // A folder is listed in no fixed order. Sorting is by bytes, so app-10.png comes before
    // app-2.png.
    std::sort(run.files.begin(), run.files.end());
}

namespace {

// The files as a file manager takes them, and their names as text.
std::unique_ptr<QMimeData> FilesData(const QString& folder, const std::vector<std::string>& files) {
    QList<QUrl> urls;
    QStringList names;
    for (const std::string& file : files) {
        // The URL is built from the same decoded name that goes into the text, so the two lists
        // match item for item.
        names << QFile::decodeName(file.c_str());
        urls << QUrl::fromLocalFile(folder + '/' + names.back());
    }
    auto data = std::make_unique<QMimeData>();
    data->setUrls(urls);
    data->setText(names.join('\n'));
    return data;
}

} // namespace

bool TForm1::PreparingManyIcons() const {
    return FExport && FExport->forUse;
}

// Returns the files at once when they are ready or few. Null means that a background run was
// started, or that another is in the way; the panel tells the user, and the caller has nothing to
// copy or drag yet.
std::unique_ptr<QMimeData> TForm1::ManyIconsData(ManyIconsUse use) {
    const std::vector<std::size_t> entries = SelectedEntries();
    // Entry numbers mean something only within one load, which is why StampLoadedFiles drops the
    // prepared files.
    if (FPrepared && FPrepared->entries == entries && FPrepared->size == FChosenSize) {
        return FilesData(FPrepared->folder, FPrepared->files);
    }
    if (entries.size() > kManyIconsAtOnce) {
        StartManyIcons(use);
        return nullptr;
    }
    // A few: written here, as quickly as the files of one icon.
    const std::unique_ptr<RunningExport> run = ManyIconsRun(NewCopyFolder());
    // Runs to its end before returning and leaves FExport alone, so a few icons can be copied even
    // beside a running export.
    tools::RunExport(run->settings, run->sources, run->writer, run->progress, ExportThreads());
    ListOrRemoveFiles(*run);
    if (run->files.empty()) {
        throw EMorvaneError(tr("The selected icons have no pictures; nothing was copied."));
    }
    return FilesData(QFile::decodeName(run->settings.folder.c_str()), run->files);
}

void TForm1::StartManyIcons(ManyIconsUse use) {
    if (FExport) {
        // The panel now carries a notice instead of an end line, so the buttons for the folder and
        // the problems are hidden.
        CButton7->SetVisible(false);
        CButton8->SetVisible(false);
        Label15->SetCaption(BusyText());
        CPanel8->SetVisible(true);
        return;
    }
    std::unique_ptr<RunningExport> run = ManyIconsRun(NewCopyFolder());
    // Must be set before the launch: the thread reads it to decide whether to list the files.
    run->forUse = use;
    LaunchExport(std::move(run));
}

// Called from FinishExport once the thread is joined, with forUse set. Everything needed is taken
// out first, because the reset leaves the reference run dangling.
void TForm1::FinishManyIcons() {
    RunningExport& run = *FExport;
    const ManyIconsUse use = *run.forUse;
    const tools::ExportReport report = std::move(run.report);
    const QString folder = QFile::decodeName(run.settings.folder.c_str());
    std::vector<std::string> files = std::move(run.files);
    std::vector<std::size_t> entries = std::move(run.entries);
    const int size = run.size;
    const bool cancelled = run.cancelled;
    FExport.reset();
    if (cancelled || files.empty()) {
        // Cancelled after the workers ended: what they wrote goes too.
        QDir(folder).removeRecursively();
    }
    QString line;
    if (cancelled) {
        line = use == ManyIconsUse::Copy ? tr("Cancelled: nothing was copied.")
                                         : tr("Cancelled: nothing to drag.");
    } else if (files.empty()) {
        line = tr("The selected icons have no pictures; nothing was copied.");
    } else if (use == ManyIconsUse::Copy) {
        // The clipboard takes ownership of the data, hence release().
        QGuiApplication::clipboard()->setMimeData(FilesData(folder, files).release());
        line = files.size() == 1 ? tr("1 file copied")
                                 : tr("%1 files copied").arg(Number(files.size()));
    } else {
        line = files.size() == 1
                   ? tr("1 file ready: drag the selected icons again.")
                   : tr("%1 files ready: drag the selected icons again.").arg(Number(files.size()));
        // The drag that asked for these files got no data, so they are kept for the next one, as
        // long as the selection and size are the same. The line above reads files.size() before
        // the list is moved away.
        FPrepared = PreparedIcons{std::move(entries), size, folder, std::move(files)};
    }
    if (!cancelled) {
        line += ProblemsEnding(report.problemCount);
    }
    // No folder is offered, as these files lie in the temporary folder.
    ShowExportEnd(line, report, false);
}

} // namespace morvane
