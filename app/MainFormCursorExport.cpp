// The selected cursor leaving the window as X cursors: its own Xcursor file,
// or its folder's cursors of the Windows roles as an X cursor theme. The
// bytes are the command-line tool's, written by the same core writers.
#include "app/IconNames.h"
#include "app/MainForm.h"
#include "app/catalogue/SourceFile.h"
#include "core/CursorTheme.h"
#include "core/XcursorFile.h"
#include "pe/CursorReader.h"
#include "platform/base/Errors.h"
#include "platform/base/FileBytes.h"
#include "platform/base/FileNames.h"
#include "tools/OutputLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>

namespace morvane {

namespace {

const QString kXcursorExtension = QStringLiteral(".xcursor");

QString FromStd(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::uint64_t FileSizeOf(const std::filesystem::path& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// A cursor of its own file, not one inside a program or library: only such
// files make up a theme folder.
bool IsCursorFile(const QByteArray& localPath) {
    const QString suffix = QFileInfo(QFile::decodeName(localPath)).suffix().toLower();
    return suffix == QLatin1String("cur") || suffix == QLatin1String("ani");
}

} // namespace

void TForm1::ExportSelectedXcursor() {
    const TDataItems* selected = SelectedEntry();
    if (selected == nullptr || !selected->Cursor) {
        return;
    }
    ThrowIfSelectedUnreadable();
    const auto fileName = AskSaveName(SaveXcursor, selected->FileName, selected->LocalPath,
                                      selected->Index, kXcursorExtension);
    // The selection is read again: the dialog may have run the event loop.
    selected = SelectedEntry();
    if (!fileName || selected == nullptr || !selected->Cursor) {
        return;
    }
    const TDataItems& e = *selected;
    const std::filesystem::path path = FileSystemPath(e.LocalPath);
    if (!LocalPathExists(e.LocalPath)) {
        throw EMorvaneError(
            tr("The file \"%1\" is no longer there; nothing was saved.").arg(e.FileName));
    }
    const pe::CursorResources cursors = pe::CursorResources::Open(path);
    const core::XcursorResult x =
        core::CursorToXcursor(cursors, e.Index, tools::OutputLimitFor(FileSizeOf(path)));
    if (!x.problem.empty()) {
        throw EMorvaneError(tr("Cursor %1 of \"%2\" cannot be converted: %3; nothing was saved.")
                                .arg(QString::number(e.Index), e.FileName, FromStd(x.problem)));
    }
    WriteFileBytes(*fileName, x.bytes);
}

bool TForm1::SelectedFolderIsCursorTheme() const {
    const TDataItems* selected = SelectedEntry();
    if (selected == nullptr || !selected->Cursor || !IsCursorFile(selected->LocalPath)) {
        return false;
    }
    const core::ThemeFiles files =
        core::FindThemeFiles(FileSystemPath(selected->LocalPath).parent_path());
    return std::any_of(files.byRole.begin(), files.byRole.end(),
                       [](const std::filesystem::path& file) { return !file.empty(); });
}

void TForm1::ExportCursorTheme() {
    if (!SelectedFolderIsCursorTheme()) {
        return;
    }
    const std::filesystem::path folder = FileSystemPath(SelectedEntry()->LocalPath).parent_path();
    // The theme is named by install.inf's scheme or else by its folder; the
    // dialog's last part is the name, the rest where the theme goes.
    const core::ThemeFiles files = core::FindThemeFiles(folder);
    std::string suggested = core::ThemeDirectoryName(files.schemeName);
    if (suggested.empty()) {
        suggested = core::ThemeDirectoryName(folder.filename().string());
    }
    const QString start = FSaveFolder.isEmpty() ? FirstSaveFolder() : FSaveFolder;
    SaveCursorTheme->SetFileName(QDir(start).filePath(FromStd(suggested)));
    if (!SaveCursorTheme->Execute()) {
        return;
    }
    const QFileInfo chosen(SaveCursorTheme->FileName());
    // The writer makes the name one plain directory name, as for the tool.
    const std::string name = chosen.fileName().toStdString();
    const QString destination = chosen.absolutePath();
    FSaveFolder = destination;
    const core::ThemeReport report = core::WriteCursorTheme(
        folder, std::filesystem::path(QFile::encodeName(destination).toStdString()), name,
        [](std::uint64_t inputBytes) { return tools::OutputLimitFor(inputBytes); });
    if (!report.problem.empty()) {
        throw EMorvaneError(tr("The cursor theme could not be written: %1; nothing was saved.")
                                .arg(FromStd(report.problem)));
    }
}

} // namespace morvane
