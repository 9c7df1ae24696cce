/*
 * Writes export files to disk and reports each as written, skipped or failed. Replace hands the
 * target to WriteOutputFile and works back from its text to an error number; Skip and KeepBoth
 * create new files only and act on "already exists". A failure also tells whether the destination
 * itself failed, not just this one file.
 */
#include "tools/ExportWriter.h"

#include "tools/Console.h"
#include "tools/ExportName.h"
#include "tools/OutputFile.h"

#include <cerrno>
#include <sys/stat.h>

namespace morvane::tools {

namespace {

// Numbers tried for KeepBoth before the file counts as a problem.
constexpr int kMaxNumbered = 9999;

// Errors that the next file in the same folder would probably meet too.
bool DestinationError(int error) {
    return error == ENOSPC || error == EDQUOT || error == EROFS || error == ENOENT ||
           error == EACCES || error == EPERM || error == ENOTDIR;
}

WriteOutcome Failed(const std::filesystem::path& target, int error) {
    std::string text = ErrnoText(error);
    // Takes a copy of the text, which is still needed for the outcome below.
    ExportReason why{ExportReasonKind::WriteFailed, {text}, error};
    return {WriteOutcome::Kind::Failed, target, std::move(text), DestinationError(error),
            std::move(why)};
}

} // namespace

bool DiskWriter::Exists(const std::filesystem::path& target) {
    // lstat does not follow links, so a dangling link counts as existing.
    struct stat status {};
    return lstat(target.c_str(), &status) == 0;
}

std::string DiskWriter::MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return error.message();
    }
    // Success is confirmed by looking: something other than a folder at that path is reported as
    // ENOTDIR.
    return std::filesystem::is_directory(folder, error) ? std::string() : ErrnoText(ENOTDIR);
}

WriteOutcome DiskWriter::Write(const std::filesystem::path& target,
                               std::span<const std::uint8_t> bytes, ExistingFiles existing,
                               const std::optional<FileIdentity>& source) {
    if (existing == ExistingFiles::Replace) {
        // The tool's own rules: a link followed, a device written into, the
        // source refused.
        const std::string why = WriteOutputFile(target, bytes, OutputRules{source, false});
        if (why.empty()) {
            return {WriteOutcome::Kind::Written, target, {}, false, {}};
        }
        ExportReason reason = SystemReason(ExportReasonKind::WriteFailed, why);
        const int error = reason.error;
        // EACCES and EPERM are left out, unlike in DestinationError: when replacing, they may
        // concern just the one existing file. The writer's own refusals have error 0 and so never
        // count.
        const bool full = error == ENOSPC || error == EDQUOT || error == EROFS || error == ENOENT;
        return {WriteOutcome::Kind::Failed, target, why, full, std::move(reason)};
    }
    const int tries = existing == ExistingFiles::KeepBoth ? kMaxNumbered : 1;
    // The first try is the plain name, so KeepBoth goes "a.png", "a (2).png", up to "a
    // (9999).png".
    for (int n = 1; n <= tries; ++n) {
        const std::filesystem::path path =
            n == 1 ? target : target.parent_path() / NumberedName(target.filename().string(), n);
        // The added number can push a name that fitted past the length limit.
        if (n > 1) {
            if (ExportReason why = FileNameReason(path.filename().string()); !why.Empty()) {
                return {WriteOutcome::Kind::Failed, path, EnglishText(why), false, std::move(why)};
            }
        }
        const int error = WriteNewOutputFile(path, bytes);
        if (error == 0) {
            return {WriteOutcome::Kind::Written, path, {}, false, {}};
        }
        // Only a taken name is worth another number; any other error ends the search.
        if (error != EEXIST) {
            return Failed(path, error);
        }
        if (existing == ExistingFiles::Skip) {
            return {WriteOutcome::Kind::Skipped, path, {}, false, {}};
        }
    }
    ExportReason taken{ExportReasonKind::AllNumbersTaken,
                       {NumberedName(target.filename().string(), kMaxNumbered)},
                       0};
    return {WriteOutcome::Kind::Failed, target, EnglishText(taken), false, std::move(taken)};
}

} // namespace morvane::tools
