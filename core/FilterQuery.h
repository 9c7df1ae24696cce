// The filter box's text as a query: words that narrow by what an icon's group
// stores (size:256, size:>=128, depth:32, png, bmp, id:101, id:NAME) and the
// rest, which names must contain. A word that looks like a token but is not
// one the filter knows is kept as unknown: it matches nothing, so a mistyped
// token never shows everything.
#pragma once

#include "core/IconFacts.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::core {

enum class FilterCompare { kEqual, kLess, kLessOrEqual, kGreater, kGreaterOrEqual };

struct FilterToken {
    enum class Kind { kSize, kDepth, kPng, kBmp, kId, kName, kCursor, kIcon, kUnknown };
    Kind kind = Kind::kUnknown;
    FilterCompare compare = FilterCompare::kEqual;
    int value = 0;
    // For kName: the resource name asked for (ASCII letters matched without
    // regard to case).
    std::u16string name;
    // Where the word lies in the text, in bytes.
    std::size_t start = 0;
    std::size_t length = 0;
};

struct FilterQuery {
    // What names must contain: the text itself when it holds no token, else
    // the words that are not tokens joined by single spaces.
    std::string nameText;
    std::vector<FilterToken> tokens;

    bool HasUnknown() const;
    // Whether the query narrows by anything but names.
    bool HasTokens() const { return !tokens.empty(); }
};

// Splits `text` (UTF-8) into tokens and the name text.
FilterQuery ParseFilterQuery(std::string_view text);

// Whether an icon with these facts passes every token (names aside).
bool MatchesTokens(const FilterQuery& query, const IconFacts& facts);

// The box's tooltip: the syntax, one line per token.
std::string_view FilterSyntaxHelp();

} // namespace morvane::core
