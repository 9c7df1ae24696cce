// The names an export gives its files: a pattern of fields such as
// {file}-{index}-{size}, checked before anything is written so no name can
// leave the chosen folder, then filled in for each file.
#pragma once

#include "tools/ExportReason.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane::tools {

inline constexpr std::string_view kDefaultExportPattern = "{file}-{index}-{size}";

// What one file's name is made of.
struct ExportNameFields {
    std::string file; // the source's file name with its extension
    std::uint16_t index = 0;
    std::string id;   // the group's resource ID or name
    std::string size; // "48", "32x48" (a stored size), "16+32" or "stored" (ICO files)
};

// What the export holds, for telling which fields a pattern needs so that two
// files never get one name.
struct ExportShape {
    bool severalFiles = false; // more than one source file, in one folder
    bool severalIcons = false; // more than one icon of a file
    bool severalSizes = false; // more than one PNG size of an icon
};

// Why `pattern` cannot be used, or an empty string: it is empty, holds "/"
// or a NUL, names an unknown field, has an unmatched brace, gives "." or
// ".." or an empty name, or lacks a field the shape needs.
ExportReason PatternReason(std::string_view pattern, const ExportShape& shape);
// The same in English.
std::string PatternProblem(std::string_view pattern, const ExportShape& shape);

// The pattern filled in (a checked pattern: unknown fields stay as written).
// A field's value never brings a "/" or a control character into the name:
// a resource name may hold anything.
std::string ExpandPattern(std::string_view pattern, const ExportNameFields& fields);

// The name of `file` without its extension, and its extension without the
// dot ("shell32", "dll"); a name starting with its only dot has none.
std::string NameWithoutExtension(std::string_view file);
std::string ExtensionOf(std::string_view file);

// `name` with " (n)" before its extension: "a.png" → "a (2).png".
std::string NumberedName(std::string_view name, int n);

// Why a finished file name cannot be used ("." or "..", empty, longer than a
// name may be), or an empty string.
ExportReason FileNameReason(std::string_view name);
std::string FileNameProblem(std::string_view name);

} // namespace morvane::tools
