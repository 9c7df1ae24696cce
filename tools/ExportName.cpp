/*
 * Checks the patterns that name exported files, fills them in, and checks finished names. One
 * walker splits a pattern into literal text and fields: the pattern check uses it to note which
 * fields occur, the expansion to append each piece to the name. A pattern is checked against the
 * shape of the export, and a finished name needs its own check, because field values can still
 * make it empty, "..", or too long. Nothing is kept between calls.
 */
#include "tools/ExportName.h"

#include <algorithm>
#include <array>
#include <climits>
#include <optional>

namespace morvane::tools {

namespace {

// The values also index the `used` array in PatternReason, which has as many entries as kFields,
// so each field needs exactly one entry there and the values must run from 0 without gaps.
enum class Field { File, Name, Ext, Index, Id, Size };

constexpr std::array<std::pair<std::string_view, Field>, 6> kFields{{
    {"file", Field::File},
    {"name", Field::Name},
    {"ext", Field::Ext},
    {"index", Field::Index},
    {"id", Field::Id},
    {"size", Field::Size},
}};

// The match is exact and case-sensitive: "File", " file" and the empty name of "{}" all give none.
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
        // Where char is signed, a UTF-8 byte such as 0xC3 would compare as negative and so as
        // below 0x20; the cast keeps such bytes in the name.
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
    // Digits alone, so this value needs no replacing.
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
bool Walk(std::string_view pattern, Literal&& literal, OnField&& field, ExportReason* bad) {
    // Everything before `at` has already been handed to a callback. "{file}-{index}" gives literal
    // "", field File, literal "-", field Index.
    std::size_t at = 0;
    while (at < pattern.size()) {
        const std::size_t open = pattern.find_first_of("{}", at);
        if (open == std::string_view::npos) {
            literal(pattern.substr(at));
            break;
        }
        literal(pattern.substr(at, open - at));
        // For a stray "}" `close` is just set to `open`; the next test rejects that case before it
        // is used.
        const std::size_t close = pattern[open] == '{' ? pattern.find('}', open) : open;
        if (pattern[open] == '}' || close == std::string_view::npos) {
            if (bad != nullptr) {
                *bad = {ExportReasonKind::PatternBrace, {}, 0};
            }
            return false;
        }
        // The name runs to the first "}", so "{a{b}" asks for a field "a{b" and is reported as
        // unknown, not as an unmatched brace.
        const std::string_view name = pattern.substr(open + 1, close - open - 1);
        const std::optional<Field> known = FieldNamed(name);
        if (!known) {
            if (bad != nullptr) {
                *bad = {ExportReasonKind::PatternUnknownField, {std::string(name)}, 0};
            }
            return false;
        }
        field(*known);
        at = close + 1;
    }
    return true;
}

} // namespace

// Only the last dot counts: "a.tar.gz" gives "a.tar", and ".profile" stays whole.
std::string NameWithoutExtension(std::string_view file) {
    const std::size_t dot = file.rfind('.');
    return dot == std::string_view::npos || dot == 0 ? std::string(file)
                                                     : std::string(file.substr(0, dot));
}

// Splits at the same dot as NameWithoutExtension; "a." gives an empty extension, just as "a" does.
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

ExportReason FileNameReason(std::string_view name) {
    using Kind = ExportReasonKind;
    if (name.empty()) {
        return {Kind::NameEmpty, {}, 0};
    }
    if (name == "." || name == "..") {
        return {Kind::NameIsFolder, {std::string(name)}, 0};
    }
    if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos) {
        return {Kind::NameSlash, {}, 0};
    }
    // Counted in bytes, not characters, so accented letters use up the limit sooner; a name of
    // exactly NAME_MAX bytes passes.
    if (name.size() > NAME_MAX) {
        return {Kind::NameTooLong, {std::to_string(name.size()), std::to_string(NAME_MAX)}, 0};
    }
    return {};
}

std::string FileNameProblem(std::string_view name) {
    return EnglishText(FileNameReason(name));
}

// The first reason found is returned, so the order decides what is reported: the raw text first,
// then braces and fields, then what the shape needs.
ExportReason PatternReason(std::string_view pattern, const ExportShape& shape) {
    using Kind = ExportReasonKind;
    if (pattern.empty()) {
        return {Kind::PatternEmpty, {}, 0};
    }
    if (pattern.find('/') != std::string_view::npos) {
        return {Kind::PatternSlash, {}, 0};
    }
    if (pattern.find('\0') != std::string_view::npos) {
        return {Kind::PatternNul, {}, 0};
    }
    ExportReason bad;
    std::string literal;
    std::array<bool, kFields.size()> used{};
    const bool walked = Walk(
        pattern, [&](std::string_view text) { literal += text; },
        [&](Field field) { used[static_cast<std::size_t>(field)] = true; }, &bad);
    if (!walked) {
        return bad;
    }
    const auto uses = [&](Field field) { return used[static_cast<std::size_t>(field)]; };
    const bool anyField = std::find(used.begin(), used.end(), true) != used.end();
    // Only a pattern without fields is certain to give this literal as its name; with a field the
    // result depends on the values and is left to FileNameReason.
    if (!anyField && (literal == "." || literal == "..")) {
        return {Kind::PatternFolder, {literal}, 0};
    }
    if (shape.severalFiles && !uses(Field::File) && !uses(Field::Name)) {
        return {Kind::PatternNeedsFile, {}, 0};
    }
    if (shape.severalIcons && !uses(Field::Index) && !uses(Field::Id)) {
        return {Kind::PatternNeedsIndex, {}, 0};
    }
    if (shape.severalSizes && !uses(Field::Size)) {
        return {Kind::PatternNeedsSize, {}, 0};
    }
    return {};
}

std::string PatternProblem(std::string_view pattern, const ExportShape& shape) {
    return EnglishText(PatternReason(pattern, shape));
}

// Values are appended, not walked again, so a resource named "{index}" keeps its braces. With file
// "shell32.dll", index 3 and size "48", "{file}-{index}-{size}" gives "shell32.dll-3-48"; no
// extension is added here.
std::string ExpandPattern(std::string_view pattern, const ExportNameFields& fields) {
    std::string out;
    Walk(
        pattern, [&](std::string_view text) { out += text; },
        [&](Field field) { out += ValueOf(field, fields); }, nullptr);
    return out;
}

} // namespace morvane::tools
