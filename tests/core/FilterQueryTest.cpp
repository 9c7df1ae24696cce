// The filter box's tokens: what each word becomes, and which icons it leaves.
#include "core/FilterQuery.h"

#include <gtest/gtest.h>

namespace morvane::core::test {
namespace {

using Kind = FilterToken::Kind;

// Tries the filter box's text in two steps: ParseFilterQuery splits it into tokens and leftover
// name text, and MatchesTokens holds the tokens against the facts of an icon. Group builds those
// facts by hand, so no file is read, and leaves the cursor flag for a test to set. Tables pair
// each text with the expected result, and the text is printed when a case fails.
IconFacts Group(std::optional<pe::ResourceName> name, std::vector<pe::IconEntryInfo> entries) {
    IconFacts facts;
    facts.name = std::move(name);
    facts.entries = std::move(entries);
    return facts;
}

TEST(FilterQuery, WordsBecomeTokensOrNameText) {
    struct Case {
        std::string text;
        std::vector<Kind> kinds;
        std::string nameText;
    };
    // Keywords match in either case. A number after id: gives kId, other text gives kName. A word
    // with a colon that cannot be understood, through its key, a missing number or one like 70000,
    // becomes kUnknown and not name text. Words left around a token are joined by one space: "my
    // app size:48 dll" leaves "my app dll".
    const std::vector<Case> cases = {
        {"shell", {}, "shell"},
        {" shell  32 ", {}, " shell  32 "}, // no token: the text as it stands
        {"size:256", {Kind::kSize}, ""},
        {"SIZE:>=128 shell", {Kind::kSize}, "shell"},
        {"depth:32 png bmp", {Kind::kDepth, Kind::kPng, Kind::kBmp}, ""},
        {"Cursor ICON arrow", {Kind::kCursor, Kind::kIcon}, "arrow"},
        {"id:101 id:MAINICON", {Kind::kId, Kind::kName}, ""},
        {"colour:red", {Kind::kUnknown}, ""},
        {"size:big size: size:>=70000 depth:=",
         {Kind::kUnknown, Kind::kUnknown, Kind::kUnknown, Kind::kUnknown},
         ""},
        {"my app size:48 dll", {Kind::kSize}, "my app dll"},
    };
    for (const Case& c : cases) {
        const FilterQuery query = ParseFilterQuery(c.text);
        std::vector<Kind> kinds;
        for (const FilterToken& token : query.tokens)
            kinds.push_back(token.kind);
        EXPECT_EQ(kinds, c.kinds) << c.text;
        EXPECT_EQ(query.nameText, c.nameText) << c.text;
    }
}

TEST(FilterQuery, AnUnknownTokenIsMarkedWhereItStands) {
    const FilterQuery query = ParseFilterQuery("png  shade:dark");
    ASSERT_TRUE(query.HasUnknown());
    const FilterToken& unknown = query.tokens.back();
    // Positions count in the text as typed: png takes 0 to 2 and the two spaces 3 and 4, so the
    // token starts at 5. Its length is 5 + 1 + 4 for shade, the colon and dark.
    EXPECT_EQ(unknown.start, 5u);
    EXPECT_EQ(unknown.length, 10u);
    EXPECT_FALSE(ParseFilterQuery("png size:16").HasUnknown());
}

TEST(FilterQuery, TokensNarrowByTheStoredEntries) {
    // Each entry is width, height, depth and whether it is stored as PNG.
    const IconFacts classic = Group(std::uint16_t{101}, {{16, 16, 4, false}, {32, 32, 8, false}});
    const IconFacts modern =
        Group(std::u16string(u"MainIcon"), {{32, 32, 32, false}, {256, 256, 32, true}});
    const IconFacts unreadable = Group(std::nullopt, {});
    struct Case {
        std::string text;
        bool classic;
        bool modern;
    };
    // All tokens must hold, but different entries may satisfy them: modern passes "size:32 png"
    // with a 32 px BMP and a 256 px PNG. For "size:16 png" classic lacks the PNG and modern the
    // size. An unknown token matches nothing, even beside one that fits.
    const std::vector<Case> cases = {
        {"size:256", false, true},
        {"size:32", true, true},
        {"size:>=128", false, true},
        {"size:<32", true, false},
        {"size:>256", false, false},
        {"depth:32", false, true},
        {"depth:<=8", true, false},
        {"png", false, true},
        {"bmp", true, true},
        {"id:101", true, false},
        {"id:mainicon", false, true},
        {"id:102", false, false},
        {"size:32 png", false, true},
        {"size:16 png", false, false},
        {"hue:1", false, false},
        {"png hue:1", false, false},
        {"", true, true},
    };
    for (const Case& c : cases) {
        const FilterQuery query = ParseFilterQuery(c.text);
        EXPECT_EQ(MatchesTokens(query, classic), c.classic) << c.text;
        EXPECT_EQ(MatchesTokens(query, modern), c.modern) << c.text;
        // With neither name nor entries, an icon passes just the query without tokens.
        EXPECT_EQ(MatchesTokens(query, unreadable), query.tokens.empty()) << c.text;
    }
}

TEST(FilterQuery, CursorAndIconWordsTellThemApart) {
    IconFacts cursor = Group(std::uint16_t{32512}, {{32, 32, 32, false}});
    // The flag decides between the two words; the entries are the same as the icon's below.
    cursor.cursor = true;
    const IconFacts icon = Group(std::uint16_t{101}, {{32, 32, 32, false}});
    EXPECT_TRUE(MatchesTokens(ParseFilterQuery("cursor"), cursor));
    EXPECT_FALSE(MatchesTokens(ParseFilterQuery("cursor"), icon));
    EXPECT_TRUE(MatchesTokens(ParseFilterQuery("icon size:32"), icon));
    EXPECT_FALSE(MatchesTokens(ParseFilterQuery("icon"), cursor));
    EXPECT_TRUE(MatchesTokens(ParseFilterQuery("cursor id:32512"), cursor));
}

TEST(FilterQuery, TheHelpNamesEveryToken) {
    const std::string_view help = FilterSyntaxHelp();
    // These examples are looked up literally, so changing one in the help text means changing it
    // here.
    for (const char* token :
         {"size:256", "size:>=128", "depth:32", "png", "id:101", "cursor", "icon"})
        EXPECT_NE(help.find(token), std::string_view::npos) << token;
}

} // namespace
} // namespace morvane::core::test
