/*
 * Turns a reason into English and a plain error text back into a reason. The two directions fit
 * together: a text SystemReason recognises as one of the reader's or writer's own refusals becomes
 * a kind without parts, and EnglishText gives the same constant back for that kind. Other texts
 * travel as the reason's one part and are printed unchanged. The error number is only added beside
 * the text, so the English wording does not depend on it.
 */
#include "tools/ExportReason.h"

#include "tools/Console.h"
#include "tools/InputFile.h"
#include "tools/OutputFile.h"

#include <cerrno>

namespace morvane::tools {

namespace {

// The errors reading a source or writing a file may meet: a text that is
// one of theirs gets its number, for the window to say it in its language.
constexpr int kKnownErrors[] = {ENOENT, EACCES,       EPERM, ENOSPC, EDQUOT,  EROFS,  ENOTDIR,
                                EISDIR, ENAMETOOLONG, EIO,   EFBIG,  ENOMEM,  ELOOP,  EEXIST,
                                EMFILE, ENFILE,       EXDEV, EBUSY,  ETXTBSY, EINVAL, ESTALE};

// The texts the reader's and writer's own refusals give, each with its kind.
struct OwnText {
    // The kind the caller passed in; the text alone is not enough for a match.
    ExportReasonKind given;
    std::string_view text;
    // The more exact kind that replaces it.
    ExportReasonKind kind;
};
// Each text here is also returned by EnglishText for the kind on the right, so a new row needs its
// case there too, or the reason would print as empty.
constexpr OwnText kOwnTexts[] = {
    {ExportReasonKind::SourceUnreadable, kNotARegularFile, ExportReasonKind::SourceNotRegular},
    {ExportReasonKind::WriteFailed, kDanglingLink, ExportReasonKind::WriteThroughDanglingLink},
    {ExportReasonKind::WriteFailed, kIsTheInput, ExportReasonKind::WriteOverTheInput},
    {ExportReasonKind::WriteFailed, kNotAFileDeviceOrFifo, ExportReasonKind::WriteOverOtherKind},
};

} // namespace

// Reasons found before the start are whole sentences; those about a name, a source or the
// destination are lower-case fragments without a full stop, so that they can follow other text.
std::string EnglishText(const ExportReason& reason) {
    // A part the reason lacks reads as empty, so a reason built with too few parts gives a gap in
    // the text instead of a read past the end.
    const auto part = [&](std::size_t i) {
        return i < reason.parts.size() ? reason.parts[i] : std::string();
    };
    using Kind = ExportReasonKind;
    switch (reason.kind) {
    case Kind::None:
        return {};
    case Kind::NoIcons:
        return "There are no icons to export.";
    case Kind::NoFormat:
        return "Choose a format.";
    case Kind::NoSize:
        return "Choose a size.";
    case Kind::NoIcoSize:
        return "Choose a size of at most " + part(0) + " for the ICO files.";
    case Kind::NoFolder:
        return "Choose a folder.";
    case Kind::PatternEmpty:
        return "The name pattern is empty.";
    case Kind::PatternSlash:
        return "The name pattern holds \"/\": files go only into the chosen folder.";
    case Kind::PatternNul:
        return "The name pattern holds a NUL character.";
    case Kind::PatternBrace:
        return "The name pattern has an unmatched brace.";
    case Kind::PatternUnknownField:
        return "The name pattern has an unknown field {" + part(0) + "}.";
    case Kind::PatternFolder:
        return "The name pattern names a folder (\"" + part(0) + "\"), not a file.";
    case Kind::PatternNeedsFile:
        return "The name pattern needs {file} or {name}: icons of different files would get "
               "one name (or choose one folder per file).";
    case Kind::PatternNeedsIndex:
        return "The name pattern needs {index} or {id}: the icons of a file would get one name.";
    case Kind::PatternNeedsSize:
        return "The name pattern needs {size}: the sizes of an icon would get one name.";
    case Kind::NameEmpty:
        return "the name is empty";
    case Kind::NameIsFolder:
        return "\"" + part(0) + "\" names a folder, not a file";
    case Kind::NameSlash:
        return "a name cannot hold \"/\"";
    case Kind::NameTooLong:
        return "the name is too long (" + part(0) + " bytes, at most " + part(1) + ")";
    case Kind::PatternGives:
        return "the name pattern gives \"" + part(0) + "\"";
    case Kind::NameTaken:
        return "another file of this export has that name";
    case Kind::AllNumbersTaken:
        return "every name up to \"" + part(0) + "\" is taken";
    case Kind::SourceGone:
        return "the file is no longer there";
    case Kind::SourceChanged:
        return "the file changed since it was loaded";
    case Kind::SourceUnreadable:
    // The text is the whole message for both kinds, with nothing put around it.
    case Kind::WriteFailed:
        return part(0);
    case Kind::SourceNotRegular:
        return std::string(kNotARegularFile);
    case Kind::WriteThroughDanglingLink:
        return std::string(kDanglingLink);
    case Kind::WriteOverTheInput:
        return std::string(kIsTheInput);
    case Kind::WriteOverOtherKind:
        return std::string(kNotAFileDeviceOrFifo);
    case Kind::NoSuchIcon:
        return "it has no icon " + part(0) + " (it has " + part(1) + ")";
    case Kind::GroupsTooLarge:
        return "stopped before icon " + part(0) +
               ": its icon groups name more image data than the file could hold";
    case Kind::GroupUnreadable:
        return "icon " + part(0) + ": the icon group cannot be read";
    case Kind::NoImageAtSize:
        return "icon " + part(0) + " has no usable image at that size";
    case Kind::OutputBounded:
        return "stopped: one file may write at most " + part(0) + " bytes";
    case Kind::OutOfMemory:
        return "out of memory";
    case Kind::FolderNotMade:
        return "cannot make the folder: " + part(0);
    }
    // Reached only by a value outside the enum, since every kind has a case above.
    return {};
}

// Works by comparing texts, because the caller has only a text and no error number. The text of
// ENOSPC given with WriteFailed comes back as WriteFailed with that text as its part and `error`
// set to ENOSPC.
ExportReason SystemReason(ExportReasonKind kind, std::string text) {
    for (const OwnText& own : kOwnTexts) {
        // Own refusals are looked up first and return at once: they carry no part and error 0, as
        // no system error lies behind them.
        if (own.given == kind && own.text == text) {
            return {own.kind, {}, 0};
        }
    }
    // The number stays 0 when no known error has this text; the reason is still usable, as the
    // text is kept.
    ExportReason reason{kind, {}, 0};
    for (const int error : kKnownErrors) {
        if (text == ErrnoText(error)) {
            reason.error = error;
            break;
        }
    }
    // Moved only now, since the loops above compare against it.
    reason.parts.push_back(std::move(text));
    return reason;
}

} // namespace morvane::tools
