// Hostile files: each small file is built to make a careless reader do work or
// take memory far beyond its size. Every one is counted and every icon
// extracted, read from a file (whose reads allocate, so directory work shows
// in the bytes allocated too), within a bound on the bytes allocated in total.
#include "tests/pe/AllocationMeter.h"
#include "tests/pe/TestIcons.h"

#include <functional>
#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::BuildNe;
using testing::BuildPe;
using testing::EntryFor;
using testing::GetU32;
using testing::GroupDirectory;
using testing::IconEntry;
using testing::MakeDib;
using testing::MakePng;
using testing::PeImage;
using testing::PeKind;
using testing::PngChunk;
using testing::PngSpec;
using testing::PutU16;
using testing::PutU32;
using testing::Resource;
using testing::SolidDib;

constexpr std::uint16_t kRtRcData = 10;
constexpr std::uint32_t kColour = 0xFF3366CC;

// A tiny real icon image: 1 × 1, 24 bits.
Bytes Pixel() {
    return MakeDib(SolidDib(1, 1, 24, kColour & 0xFFFFFF));
}

// NE: hundreds of groups, each with a directory of its own naming 256 icons
// at the end of a long icon list: the same look-ups, none of them repeated.
Bytes NeGroupsOfTheirOwn() {
    constexpr int kIcons = 16384;
    constexpr int kNamed = 256;
    constexpr int kGroups = 256;
    std::vector<Resource> resources;
    std::vector<std::uint16_t> ids;
    for (int id = 1; id <= kIcons - kNamed; ++id)
        resources.push_back({testing::kRtIcon, id, 0, {0}});
    for (int id = kIcons - kNamed + 1; id <= kIcons; ++id) {
        resources.push_back({testing::kRtIcon, id, 0, Pixel()});
        ids.push_back(static_cast<std::uint16_t>(id));
    }
    const Bytes directory = GroupDirectory(std::vector<IconEntry>(kNamed, EntryFor(Pixel())), ids);
    for (int g = 1; g <= kGroups; ++g)
        resources.push_back({testing::kRtGroupIcon, g, 0, directory});
    return BuildNe(resources, 5);
}

// What icon k of a hostile file must be.
enum class Outcome { kNone, kColour, kColourOrNone };

struct Hostile {
    std::string name;
    std::function<Bytes()> make;
    int groups;
    std::function<Outcome(int k)> icon;
    std::uint64_t maxTotalBytes; // allocated to count and extract every icon
};

std::vector<Hostile> Cases() {
    return {
        {"NeGroupsOfTheirOwn", NeGroupsOfTheirOwn, 256, [](int) { return Outcome::kColour; },
         64 * kMiB},
    };
}

class HostileFile : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileFile, EveryIconWithinBoundedMemoryAndWork) {
    const Hostile& c = GetParam();
    const Bytes bytes = c.make();
    TempDir dir;
    const auto path = dir.write("hostile.dll", bytes);

    AllocationMeter meter;
    int decoded = 0;
    {
        const IconResources resources = IconResources::Open(path);
        ASSERT_EQ(resources.GroupCount(), c.groups);
        for (int k = 0; k < c.groups; ++k) {
            const auto icon = resources.ExtractIcon(static_cast<std::uint16_t>(k));
            const Outcome expected = c.icon(k);
            if (expected == Outcome::kNone) {
                ASSERT_FALSE(icon) << "icon " << k;
                continue;
            }
            if (expected == Outcome::kColour) {
                ASSERT_TRUE(icon) << "icon " << k;
            }
            if (icon) {
                // Alpha is 0 for the 24-bit entries, 255 for the PNG ones.
                ASSERT_EQ(Argb(*icon, 16, 16) & 0xFFFFFF, kColour & 0xFFFFFF) << "icon " << k;
                ++decoded;
            }
        }
    }
    EXPECT_GT(decoded + (c.icon(0) == Outcome::kNone ? 1 : 0), 0);
    EXPECT_LE(meter.totalBytes(), c.maxTotalBytes) << bytes.size() << "-byte file";
    EXPECT_LE(meter.peakBytes(), 256 * kMiB);
}

INSTANTIATE_TEST_SUITE_P(Files, HostileFile, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace morvane::pe::test
