/*
 * Turns the kind and parts of an export reason into one text in the window's language.
 * ExportReasonText picks the text by kind and puts the parts into its places; kinds that carry a
 * system error go through SystemText, which looks the error number up in kSystemErrors and falls
 * back to the wording it was handed. ExportProblemReason builds on both: it uses the writer's
 * plain text when there is no kind, and can add that the export stopped.
 */
#include "app/ExportReasonText.h"

#include <QCoreApplication>
#include <cerrno>

namespace morvane {

namespace {

// An errno value and its English text. QT_TRANSLATE_NOOP only marks the text for the translation
// files, so the table keeps plain English and SystemText does the lookup when a reason is shown.
struct SystemError {
    int error;
    const char* text;
};

// The system's errors a source or a destination meets most.
constexpr SystemError kSystemErrors[] = {
    {ENOENT, QT_TRANSLATE_NOOP("Morvane", "No such file or directory")},
    {EACCES, QT_TRANSLATE_NOOP("Morvane", "Permission denied")},
    {EPERM, QT_TRANSLATE_NOOP("Morvane", "Operation not permitted")},
    {ENOSPC, QT_TRANSLATE_NOOP("Morvane", "No space left on device")},
    {EDQUOT, QT_TRANSLATE_NOOP("Morvane", "Disk quota exceeded")},
    {EROFS, QT_TRANSLATE_NOOP("Morvane", "Read-only file system")},
    {ENOTDIR, QT_TRANSLATE_NOOP("Morvane", "Not a directory")},
    {EISDIR, QT_TRANSLATE_NOOP("Morvane", "Is a directory")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("Morvane", "File name too long")},
    {EIO, QT_TRANSLATE_NOOP("Morvane", "Input/output error")},
    {EFBIG, QT_TRANSLATE_NOOP("Morvane", "File too large")},
    {ENOMEM, QT_TRANSLATE_NOOP("Morvane", "Cannot allocate memory")},
    {ELOOP, QT_TRANSLATE_NOOP("Morvane", "Too many levels of symbolic links")},
    {EEXIST, QT_TRANSLATE_NOOP("Morvane", "File exists")},
};

// A system error in the window's language where it has a translation; as
// the system says it otherwise (in English, as the tool says it).
QString SystemText(const tools::ExportReason& reason, const QString& systemsOwn) {
    for (const SystemError& known : kSystemErrors) {
        if (known.error == reason.error) {
            const QString said = QCoreApplication::translate("Morvane", known.text);
            // translate() gives its source text back when it finds no translation, so an equal
            // text is taken as none found and the system's own wording is kept. With ENOSPC and no
            // translation the answer is systemsOwn, not the table's "No space left on device".
            return said == QLatin1String(known.text) ? systemsOwn : said;
        }
    }
    return systemsOwn;
}

} // namespace

// The %1 and %2 stay in the source texts and are filled after translate(), so a translation can
// put them elsewhere in the sentence.
QString ExportReasonText(const tools::ExportReason& reason) {
    // A part the reason lacks reads as an empty text, so a reason with too few parts leaves a gap
    // in its sentence instead of reading past the end of parts.
    const auto part = [&](std::size_t i) {
        return i < reason.parts.size() ? QString::fromStdString(reason.parts[i]) : QString();
    };
    using Kind = tools::ExportReasonKind;
    // Has no default, so a compiler that checks switches over enums can point out a new kind
    // without a case.
    switch (reason.kind) {
    case Kind::None:
        return {};
    case Kind::NoIcons:
        return QCoreApplication::translate("Morvane", "There are no icons to export.");
    case Kind::NoFormat:
        return QCoreApplication::translate("Morvane", "Choose a format.");
    case Kind::NoSize:
        return QCoreApplication::translate("Morvane", "Choose a size.");
    case Kind::NoIcoSize:
        return QCoreApplication::translate("Morvane",
                                           "Choose a size of at most %1 for the ICO files.")
            .arg(part(0));
    case Kind::NoFolder:
        return QCoreApplication::translate("Morvane", "Choose a folder.");
    case Kind::PatternEmpty:
        return QCoreApplication::translate("Morvane", "The name pattern is empty.");
    case Kind::PatternSlash:
        return QCoreApplication::translate(
            "Morvane", "The name pattern holds \"/\": files go only into the chosen folder.");
    case Kind::PatternNul:
        return QCoreApplication::translate("Morvane", "The name pattern holds a NUL character.");
    case Kind::PatternBrace:
        return QCoreApplication::translate("Morvane", "The name pattern has an unmatched brace.");
    case Kind::PatternUnknownField:
        return QCoreApplication::translate("Morvane", "The name pattern has an unknown field {%1}.")
            .arg(part(0));
    case Kind::PatternFolder:
        return QCoreApplication::translate("Morvane",
                                           "The name pattern names a folder (\"%1\"), not a file.")
            .arg(part(0));
    case Kind::PatternNeedsFile:
        return QCoreApplication::translate(
            "Morvane",
            "The name pattern needs {file} or {name}: icons of different files would get "
            "one name (or choose one folder per file).");
    case Kind::PatternNeedsIndex:
        return QCoreApplication::translate(
            "Morvane", "The name pattern needs {index} or {id}: the icons of a file would get one "
                       "name.");
    case Kind::PatternNeedsSize:
        return QCoreApplication::translate(
            "Morvane", "The name pattern needs {size}: the sizes of an icon would get one name.");
    case Kind::NameEmpty:
        // The texts above are whole sentences; the fixed ones from here on have no full stop, so
        // ExportProblemReason can join "; the export stopped here" to them.
        return QCoreApplication::translate("Morvane", "the name is empty");
    case Kind::NameIsFolder:
        return QCoreApplication::translate("Morvane", "\"%1\" names a folder, not a file")
            .arg(part(0));
    case Kind::NameSlash:
        return QCoreApplication::translate("Morvane", "a name cannot hold \"/\"");
    case Kind::NameTooLong:
        // Both places are filled in one call, part 0 as the length and part 1 as the limit: 300
        // and 255 give "the name is too long (300 bytes, at most 255)".
        return QCoreApplication::translate("Morvane", "the name is too long (%1 bytes, at most %2)")
            .arg(part(0), part(1));
    case Kind::PatternGives:
        return QCoreApplication::translate("Morvane", "the name pattern gives \"%1\"").arg(part(0));
    case Kind::NameTaken:
        return QCoreApplication::translate("Morvane", "another file of this export has that name");
    case Kind::AllNumbersTaken:
        return QCoreApplication::translate("Morvane", "every name up to \"%1\" is taken")
            .arg(part(0));
    case Kind::SourceGone:
        return QCoreApplication::translate("Morvane", "the file is no longer there");
    case Kind::SourceChanged:
        return QCoreApplication::translate("Morvane", "the file changed since it was loaded");
    case Kind::SourceUnreadable:
    case Kind::WriteFailed:
        // Part 0 is the wording SystemText falls back to when the error number has no translation.
        return SystemText(reason, part(0));
    case Kind::SourceNotRegular:
        return QCoreApplication::translate("Morvane", "Not a regular file");
    case Kind::WriteThroughDanglingLink:
        return QCoreApplication::translate("Morvane",
                                           "not writing through a dangling symbolic link");
    case Kind::WriteOverTheInput:
        return QCoreApplication::translate("Morvane", "it is the input file");
    case Kind::WriteOverOtherKind:
        return QCoreApplication::translate("Morvane",
                                           "not a regular file, a character device or a FIFO");
    case Kind::NoSuchIcon:
        // Part 0 is the icon asked for and part 1 the count: 12 and 5 give "it has no icon 12 (it
        // has 5)".
        return QCoreApplication::translate("Morvane", "it has no icon %1 (it has %2)")
            .arg(part(0), part(1));
    case Kind::GroupsTooLarge:
        return QCoreApplication::translate(
                   "Morvane",
                   "stopped before icon %1: its icon groups name more image data than the file "
                   "could hold")
            .arg(part(0));
    case Kind::GroupUnreadable:
        return QCoreApplication::translate("Morvane", "icon %1: the icon group cannot be read")
            .arg(part(0));
    case Kind::NoImageAtSize:
        return QCoreApplication::translate("Morvane", "icon %1 has no usable image at that size")
            .arg(part(0));
    case Kind::OutputBounded:
        return QCoreApplication::translate("Morvane",
                                           "stopped: one file may write at most %1 bytes")
            .arg(part(0));
    case Kind::OutOfMemory:
        return QCoreApplication::translate("Morvane", "out of memory");
    case Kind::FolderNotMade:
        return QCoreApplication::translate("Morvane", "cannot make the folder: %1")
            .arg(SystemText(reason, part(0)));
    }
    // Every case ends in a return, so only a kind without one gets here; its first part is shown,
    // or nothing when it has no parts.
    return part(0);
}

QString ExportProblemReason(const tools::ExportProblem& problem) {
    // A writer that gave no kind still gave its text.
    QString text = problem.why.Empty() ? QString::fromStdString(problem.reason)
                                       : ExportReasonText(problem.why);
    // The note goes only onto texts made from a kind: SourceGone with stoppedExport gives "the
    // file is no longer there; the export stopped here", while a plain reason is passed on as the
    // writer gave it.
    if (problem.stoppedExport && !problem.why.Empty()) {
        text = QCoreApplication::translate("Morvane", "%1; the export stopped here").arg(text);
    }
    return text;
}

} // namespace morvane
