#include "tools/ExportName.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace morvane::tools {

namespace {

enum class Field { File, Name, Ext, Index, Id, Size };

constexpr std::array<std::pair<std::string_view, Field>, 6> kFields{{
    {"file", Field::File},
    {"name", Field::Name},
    {"ext", Field::Ext},
    {"index", Field::Index},
    {"id", Field::Id},
    {"size", Field::Size},
}};

std::optional<Field> FieldNamed(std::string_view name) {
    for (const auto& [text, field] : kFields) {
        if (text == name) {
            return field;
        }
    }
    return std::nullopt;
}

// A value as it may stand in a file name: no separator, no control character.
std::string Safe(std::string_view value) {
    std::string out(value);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || u < 0x20 || u == 0x7F) {
            c = '_';
        }
    }
    return out;
}

std::string ValueOf(Field field, const ExportNameFields& fields) {
    switch (field) {
    case Field::File:
        return Safe(fields.file);
    case Field::Name:
        return Safe(NameWithoutExtension(fields.file));
    case Field::Ext:
        return Safe(ExtensionOf(fields.file));
    case Field::Index:
        return std::to_string(fields.index);
    case Field::Id:
        return Safe(fields.id);
    case Field::Size:
        return Safe(fields.size);
    }
    return {};
}

// Calls `literal(text)` and `field(f)` along the pattern; false at an
// unmatched brace or an unknown field, with `bad` naming it.
template <typename Literal, typename OnField>
bool Walk(std::string_view pattern, Literal&& literal, OnField&& field, std::string* bad) {
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find_first_of("{}", at);
        if (open == std::string_view::npos) {
            literal(pattern.substr(at));
            break;
        }
        literal(pattern.substr(at, open - at));
        const std::size_t close = pattern[open] == '{' ? pattern.find('}', open) : open;
        if (pattern[open] == '}' || close == std::string_view::npos) {
            if (bad != nullptr) {
                *bad = "an unmatched brace";
            }
            return false;
        }
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        const std::optional<Field> known = FieldNamed(name);
        if (!known) {
            if (bad != nullptr) {
                *bad = "an unknown field {" + std::string(name) + "}";
            }
            return false;
        }
        field(*known);
        at = close + 1;
    }
    return true;
}

} // namespace

std::string NameWithoutExtension(std::string_view file) {
    const std::size_t dot = file.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string(file)
                                                     : std::string(file.substr(0, dot));
}

std::string ExtensionOf(std::string_view file) {
    const std::size_t dot = file.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string()
                                                     : std::string(file.substr(dot + 1));
}

std::string NumberedName(std::string_view name, int n) {
    const std::size_t dot = name.rfind('.');
    const std::size_t cut = dot == std::string_view::npos || dot == 0 ? name.size() : dot;
    return std::string(name.substr(0, cut)) + " (" + std::to_string(n) + ")" +
           std::string(name.substr(cut));
}

std::string FileNameProblem(std::string_view name) {
    if (name.empty()) {
        return "the name is empty";
    }
    if (name == "." || name == "..") {
        return "\"" + std::string(name) + "\" names a folder, not a file";
    }
    if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return "a name cannot hold \"/\"";
    }
    if (name.size() > NAME_MAX) {
        return "the name is too long (" + std::to_string(name.size()) + " bytes, at most " +
               std::to_string(NAME_MAX) + ")";
    }
    return {};
}

std::string PatternProblem(std::string_view pattern, const ExportShape& shape) {
    if (pattern.empty()) {
        return "The name pattern is empty.";
    }
    if (pattern.find('/') != std::string_view::npos) {
        return "The name pattern holds \"/\": files go only into the chosen folder.";
    }
    if (pattern.find('\0') != std::string_view::npos) {
        return "The name pattern holds a NUL character.";
    }
    std::string bad;
    std::string literal;
    std::array<bool, kFields.size()> used{};
    const bool walked = Walk(
        pattern, [&](std::string_view text) { literal += text; },
        [&](Field field) { used[static_cast<std::size_t>(field)] = true; }, &bad);
    if (!walked) {
        return "The name pattern has " + bad + ".";
    }
    const auto uses = [&](Field field) { return used[static_cast<std::size_t>(field)]; };
    const bool anyField = std::find(used.begin(), used.end(), true) != used.end();
    if (!anyField && (literal == "." || literal == "..")) {
        return "The name pattern names a folder (\"" + literal + "\"), not a file.";
    }
    if (shape.severalFiles && !uses(Field::File) && !uses(Field::Name)) {
        return "The name pattern needs {file} or {name}: icons of different files would get "
               "one name (or choose one folder per file).";
    }
    if (shape.severalIcons && !uses(Field::Index) && !uses(Field::Id)) {
        return "The name pattern needs {index} or {id}: the icons of a file would get one name.";
    }
    if (shape.severalSizes && !uses(Field::Size)) {
        return "The name pattern needs {size}: the sizes of an icon would get one name.";
    }
    return {};
}

std::string ExpandPattern(std::string_view pattern, const ExportNameFields& fields) {
    std::string out;
    Walk(
        pattern, [&](std::string_view text) { out += text; },
        [&](Field field) { out += ValueOf(field, fields); }, nullptr);
    return out;
}

} // namespace morvane::tools
