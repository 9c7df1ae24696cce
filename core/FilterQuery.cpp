/*
 * Turns the filter box's text into tokens and name text, and tests an icon's facts against the
 * tokens. ParseFilterQuery cuts the text at ASCII whitespace and hands each word to ParseToken,
 * which either fills a FilterToken or leaves the word to the name text. MatchesTokens then asks
 * Matches about the tokens, and one that fails rejects the icon; the name text is not tested here.
 * Parsing reports no errors: a malformed token stays in the query as kUnknown, which Matches
 * refuses.
 */
#include "core/FilterQuery.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

namespace morvane::core {

namespace {

// None of these four bytes occurs inside a multi-byte UTF-8 character, so cutting words here
// cannot split one.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char16_t AsciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The sizes are compared first because std::equal reads as many characters from `b` as `a` holds.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// A whole decimal number in 0..65535 (sizes, depths and ids all fit).
bool ParseNumber(std::string_view text, int& value) {
    // Five digits at most keep the parse far from int overflow. "99999" still parses and is
    // refused by the range test, as is "-5"; "12a" is refused because parsing stops before its
    // end. `value` may have been overwritten even when the result is false.
    if (text.empty() || text.size() > 5)
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0 && value <= 65535;
}

// "256", ">=128", "<48": a comparison and its number.
bool ParseComparison(std::string_view text, FilterToken& token) {
    // The two-character operators must come first: if ">" were tried before ">=", ">=128" would
    // leave "=128", which is no number. In this order it gives kGreaterOrEqual and 128.
    static constexpr std::pair<std::string_view, FilterCompare> kOperators[] = {
        {">=", FilterCompare::kGreaterOrEqual}, {"<=", FilterCompare::kLessOrEqual},
        {">", FilterCompare::kGreater},         {"<", FilterCompare::kLess},
        {"=", FilterCompare::kEqual},
    };
    // A bare number means equality, so "256" and "=256" give the same token.
    token.compare = FilterCompare::kEqual;
    for (const auto& [symbol, compare] : kOperators) {
        if (text.starts_with(symbol)) {
            token.compare = compare;
            text.remove_prefix(symbol.size());
            break;
        }
    }
    return ParseNumber(text, token.value);
}

// The name after "id:" as UTF-16, or false when it is not valid UTF-8.
bool Utf8ToUtf16(std::string_view text, std::u16string& out) {
    // The lead byte gives the length and the top bits, and each following byte adds six more. For
    // C3 A9 the lead leaves 3, and (3 << 6) | 0x29 is 0xE9. Units are appended as they are
    // decoded, so `out` can hold a partial name when the result is false.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t code = 0;
        std::size_t length = 0;
        if (c < 0x80) {
            code = c;
            length = 1;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F;
            length = 2;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F;
            length = 3;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07;
            length = 4;
        } else {
            return false;
        }
        // A character cut off by the end of the text is refused before its missing bytes would be
        // read.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Four-byte forms have 21 bits of room, which reaches past the last Unicode code point.
        if (code > 0x10FFFF)
            return false;
        // Code points above 0xFFFF need a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose
        // upper ten bits give 0xD83D and lower ten 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return true;
}

// The token a word is; kName words that are no token give false.
bool ParseToken(std::string_view word, FilterToken& token) {
    // Words that are a token by themselves.
    static constexpr std::pair<std::string_view, FilterToken::Kind> kWords[] = {
        {"png", FilterToken::Kind::kPng},
        {"bmp", FilterToken::Kind::kBmp},
        {"cursor", FilterToken::Kind::kCursor},
        {"icon", FilterToken::Kind::kIcon},
    };
    for (const auto& [name, kind] : kWords) {
        if (EqualsIgnoringCase(word, name)) {
            token.kind = kind;
            return true;
        }
    }
    // From here on the colon alone makes the word a token. An unknown key or a bad value returns
    // true with kUnknown, so "size:abc" does not slip into the name text.
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos)
        return false;
    const std::string_view key = word.substr(0, colon);
    const std::string_view value = word.substr(colon + 1);
    token.kind = FilterToken::Kind::kUnknown;
    if (EqualsIgnoringCase(key, "size")) {
        if (ParseComparison(value, token))
            token.kind = FilterToken::Kind::kSize;
    } else if (EqualsIgnoringCase(key, "depth")) {
        if (ParseComparison(value, token))
            token.kind = FilterToken::Kind::kDepth;
    } else if (EqualsIgnoringCase(key, "id")) {
        // A number is tried first, so a resource named "101" cannot be asked for by name. Whatever
        // ParseNumber refuses becomes a name, "id:99999" and "id:>5" included; a bare "id:" stays
        // unknown.
        if (ParseNumber(value, token.value)) {
            token.kind = FilterToken::Kind::kId;
        } else if (!value.empty() && Utf8ToUtf16(value, token.name)) {
            token.kind = FilterToken::Kind::kName;
        }
    }
    return true;
}

bool Compare(int actual, const FilterToken& token) {
    switch (token.compare) {
    case FilterCompare::kEqual:
        return actual == token.value;
    case FilterCompare::kLess:
        return actual < token.value;
    case FilterCompare::kLessOrEqual:
        return actual <= token.value;
    case FilterCompare::kGreater:
        return actual > token.value;
    case FilterCompare::kGreaterOrEqual:
        return actual >= token.value;
    }
    return false;
}

bool NameEquals(const std::u16string& a, const std::u16string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return AsciiLower(x) == AsciiLower(y); });
}

// Each token looks at the entries on its own, so "size:256 depth:32" can be met by two different
// entries of one group. A group without entries fails size, depth, png and bmp alike.
bool Matches(const FilterToken& token, const IconFacts& facts) {
    switch (token.kind) {
    case FilterToken::Kind::kSize:
        return std::any_of(
            facts.entries.begin(), facts.entries.end(),
            [&token](const pe::IconEntryInfo& e) { return Compare(e.width, token); });
    case FilterToken::Kind::kDepth:
        return std::any_of(
            facts.entries.begin(), facts.entries.end(),
            [&token](const pe::IconEntryInfo& e) { return Compare(e.bitDepth, token); });
    case FilterToken::Kind::kPng:
        return HasPngEntry(facts);
    case FilterToken::Kind::kBmp:
        return HasBmpEntry(facts);
    case FilterToken::Kind::kId:
        // The alternative is checked before std::get, which throws on the wrong one. An icon
        // without a name matches no id token.
        return facts.name && std::holds_alternative<std::uint16_t>(*facts.name) &&
               std::get<std::uint16_t>(*facts.name) == token.value;
    case FilterToken::Kind::kName:
        return facts.name && std::holds_alternative<std::u16string>(*facts.name) &&
               NameEquals(std::get<std::u16string>(*facts.name), token.name);
    case FilterToken::Kind::kCursor:
        return facts.cursor;
    case FilterToken::Kind::kIcon:
        return !facts.cursor;
    case FilterToken::Kind::kUnknown:
        return false;
    }
    return false;
}

} // namespace

bool FilterQuery::HasUnknown() const {
    return std::any_of(tokens.begin(), tokens.end(), [](const FilterToken& token) {
        return token.kind == FilterToken::Kind::kUnknown;
    });
}

FilterQuery ParseFilterQuery(std::string_view text) {
    FilterQuery query;
    std::string names;
    for (std::size_t i = 0; i < text.size();) {
        if (IsSpace(text[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsSpace(text[end]))
            ++end;
        const std::string_view word = text.substr(i, end - i);
        FilterToken token;
        // Positions are byte offsets into `text`: in "firefox size:256 blue" the token has start 8
        // and length 8, and the name text becomes "firefox blue".
        token.start = i;
        token.length = word.size();
        if (ParseToken(word, token)) {
            query.tokens.push_back(std::move(token));
        } else {
            names += names.empty() ? "" : " ";
            names += word;
        }
        i = end;
    }
    // Without tokens the text is matched as it stands, spaces and all.
    query.nameText = query.tokens.empty() ? std::string(text) : std::move(names);
    return query;
}

bool MatchesTokens(const FilterQuery& query, const IconFacts& facts) {
    // std::all_of is true for an empty list, so a query without tokens lets every icon through.
    return std::all_of(query.tokens.begin(), query.tokens.end(),
                       [&facts](const FilterToken& token) { return Matches(token, facts); });
}

// The words listed here are kept in step with ParseToken by hand. The view points at a string
// literal and stays valid for the whole run.
std::string_view FilterSyntaxHelp() {
    return "Shows the icons whose file or resource name contains the text.\n"
           "Words that narrow further:\n"
           "  size:256     a stored image 256 pixels wide (also size:>=128, size:<48)\n"
           "  depth:32     a stored image of 32-bit colour (also depth:>=24)\n"
           "  png, bmp     a stored image in that format\n"
           "  id:101       resource ID 101 (id:NAME for a named resource)\n"
           "  cursor, icon only cursors (with Show cursors) or only icons\n"
           "A word the filter does not know matches nothing.";
}

} // namespace morvane::core
