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

// A 1024 × 1024 PNG of one colour, a few kilobytes compressed (made once).
const Bytes& LargePng() {
    static const Bytes png = [] {
        PngSpec spec;
        spec.width = 1024;
        spec.height = 1024;
        spec.argb = [](int, int) { return kColour; };
        spec.compressed = true;
        return MakePng(spec);
    }();
    return png;
}

// The data-entry reference of the first language of name `index` of `type`.
std::uint32_t DataEntryRef(const PeImage& pe, std::uint16_t type, std::size_t index) {
    return GetU32(pe.bytes, PeImage::Entry(pe.languageDirectory.at({type, index}), 0) + 4);
}

// Makes groups 1.. of a built image share the directory data of group 0.
void ShareFirstGroupDirectory(PeImage& pe, std::size_t groups) {
    testing::ShareFirstResourceData(pe, testing::kRtGroupIcon, groups);
}

// NE: thousands of groups, each naming 256 icons that sit at the end of a long
// icon list. Looking each id up by walking the list costs groups × 256 × icons.
Bytes NeGroupsNamingIconsAtTheEnd() {
    constexpr int kIcons = 16384;
    constexpr int kNamed = 256;
    constexpr std::size_t kGroups = 2048;
    std::vector<Resource> resources;
    std::vector<std::uint16_t> ids;
    for (int id = 1; id <= kIcons - kNamed; ++id)
        resources.push_back({testing::kRtIcon, id, 0, {0}});
    for (int id = kIcons - kNamed + 1; id <= kIcons; ++id) {
        resources.push_back({testing::kRtIcon, id, 0, Pixel()});
        ids.push_back(static_cast<std::uint16_t>(id));
    }
    resources.push_back({testing::kRtGroupIcon, 1, 0,
                         GroupDirectory(std::vector<IconEntry>(kNamed, EntryFor(Pixel())), ids)});
    for (std::size_t g = 2; g <= kGroups; ++g)
        resources.push_back({testing::kRtGroupIcon, static_cast<int>(g), 0, {0}});
    constexpr std::uint16_t kShift = 5;
    Bytes ne = BuildNe(resources, kShift);
    // The icon type comes first in the table, then the groups: every group
    // is made to point at the first one's directory.
    constexpr std::size_t kTable = 0x80;
    const std::size_t groupsAt = kTable + 2 + 8 + 12 * kIcons + 8;
    const auto u16 = [&](std::size_t at) {
        return std::uint32_t{ne[at]} | (std::uint32_t{ne[at + 1]} << 8);
    };
    for (std::size_t g = 1; g < kGroups; ++g) {
        PutU16(ne, groupsAt + 12 * g, u16(groupsAt));         // position
        PutU16(ne, groupsAt + 12 * g + 2, u16(groupsAt + 2)); // length
    }
    return ne;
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

// PE: every icon id leads to one language directory of 32768 entries whose
// only data entry is the last. Walking it again for every look-up costs
// groups × 256 × 32768.
Bytes PeIconsSharingAHugeLanguageDirectory() {
    constexpr int kLanguages = 32768;
    constexpr int kIcons = 256;
    constexpr int kGroups = 256;
    std::vector<Resource> resources;
    std::vector<std::uint16_t> ids;
    for (int id = 1; id <= kIcons; ++id) {
        resources.push_back({testing::kRtIcon, id, 0x409, Pixel()});
        ids.push_back(static_cast<std::uint16_t>(id));
    }
    for (int language = 1; language <= kLanguages; ++language)
        resources.push_back({kRtRcData, 1, static_cast<std::uint16_t>(language), {0}});
    resources.push_back({testing::kRtGroupIcon, 1, 0x409,
                         GroupDirectory(std::vector<IconEntry>(kIcons, EntryFor(Pixel())), ids)});
    for (int g = 2; g <= kGroups; ++g)
        resources.push_back({testing::kRtGroupIcon, g, 0x409, {0}});
    PeImage pe = BuildPe(PeKind::Pe32, resources);
    ShareFirstGroupDirectory(pe, kGroups);
    const std::uint32_t huge = pe.languageDirectory.at({kRtRcData, 0});
    for (int i = 0; i + 1 < kLanguages; ++i) // directories: passed over at the language level
        PutU32(pe.bytes, PeImage::Entry(huge, static_cast<std::size_t>(i)) + 4,
               pe.SubdirectoryRef(pe.root));
    PutU32(pe.bytes, PeImage::Entry(huge, kLanguages - 1) + 4,
           DataEntryRef(pe, testing::kRtIcon, 0));
    const std::uint32_t icons = pe.nameDirectory.at(testing::kRtIcon);
    for (int i = 0; i < kIcons; ++i)
        PutU32(pe.bytes, PeImage::Entry(icons, static_cast<std::size_t>(i)) + 4,
               pe.SubdirectoryRef(huge));
    return pe.bytes;
}

// PE: each icon id leads to its own language directory, but the directories
// overlap: each starts 8 bytes after the previous one and claims 49152
// entries of a shared array, none of them data. Resolving every id once still
// costs ids × 49152 unless the directory work per file is bounded.
Bytes PeOverlappingLanguageDirectories() {
    constexpr std::uint32_t kIcons = 2048;
    constexpr std::uint32_t kGroups = 64;
    std::vector<Resource> resources;
    for (std::uint32_t id = 1; id <= kIcons; ++id)
        resources.push_back({testing::kRtIcon, static_cast<int>(id), 0x409, Pixel()});
    std::vector<std::uint16_t> ids;
    for (std::uint32_t i = 0; i < 256; ++i)
        ids.push_back(static_cast<std::uint16_t>(1 + i * 8));
    resources.push_back({testing::kRtGroupIcon, 1, 0x409,
                         GroupDirectory(std::vector<IconEntry>(256, EntryFor(Pixel())), ids)});
    for (std::uint32_t g = 2; g <= kGroups; ++g)
        resources.push_back({testing::kRtGroupIcon, static_cast<int>(g), 0x409, {0}});
    PeImage pe = BuildPe(PeKind::Pe32Plus, resources);
    ShareFirstGroupDirectory(pe, kGroups);

    // The array goes at the end of the section (which ends the file), after
    // the root: directory offsets count from there. As a directory header at
    // entry i, entry i + 1's target field reads as 0x4000 named and 0x8000
    // id entries.
    constexpr std::uint32_t kTarget = 0x80004000u;
    constexpr std::uint32_t kClaimed = 0x4000 + 0x8000;
    constexpr std::uint32_t kUnits = kIcons + 2 + kClaimed;
    const auto arrayAt = static_cast<std::uint32_t>(pe.bytes.size());
    for (std::uint32_t j = 0; j < kUnits; ++j) {
        PutU32(pe.bytes, arrayAt + 8 * j, j);
        PutU32(pe.bytes, arrayAt + 8 * j + 4, kTarget);
    }
    const auto sectionSize = static_cast<std::uint32_t>(pe.bytes.size()) - pe.sectionStart;
    PutU32(pe.bytes, pe.sectionHeader + 8, sectionSize);  // VirtualSize
    PutU32(pe.bytes, pe.sectionHeader + 16, sectionSize); // SizeOfRawData
    const std::uint32_t icons = pe.nameDirectory.at(testing::kRtIcon);
    for (std::uint32_t i = 0; i < kIcons; ++i)
        PutU32(pe.bytes, PeImage::Entry(icons, i) + 4, pe.SubdirectoryRef(arrayAt + 8 * i));
    return pe.bytes;
}

// PE: many groups, each its own directory, all naming one 1024 × 1024 PNG.
// Decoding it again for every group costs groups × 5 MB.
Bytes PeGroupsNamingOneLargePng() {
    constexpr int kGroups = 64;
    const IconEntry png = EntryFor(LargePng());
    std::vector<Resource> resources = {{testing::kRtIcon, 1, 0x409, png.image}};
    for (int g = 1; g <= kGroups; ++g)
        resources.push_back({testing::kRtGroupIcon, g, 0x409, GroupDirectory({png}, {1})});
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

// A 32 × 32 PNG entry carrying 999 zTXt chunks of 900 KB of text each (a
// kilobyte compressed), a 900 KB ICC profile and unknown chunks: a decoder
// that keeps them inflates most of a gigabyte.
Bytes PngWithManyCompressedChunks() {
    const Bytes text = testing::Deflate(Bytes(900 * 1024, 'A'));
    Bytes ztxt = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 0};
    ztxt.insert(ztxt.end(), text.begin(), text.end());
    Bytes iccp = {'i', 'c', 'c', 0, 0};
    iccp.insert(iccp.end(), text.begin(), text.end());
    PngSpec spec;
    spec.argb = [](int, int) { return kColour; };
    spec.beforeImage = PngChunk("iCCP", iccp);
    for (int i = 0; i < 999; ++i) {
        const Bytes chunk = PngChunk("zTXt", ztxt);
        spec.beforeImage.insert(spec.beforeImage.end(), chunk.begin(), chunk.end());
    }
    for (int i = 0; i < 100; ++i) {
        const Bytes chunk = PngChunk("abCd", Bytes(1000, 7));
        spec.beforeImage.insert(spec.beforeImage.end(), chunk.begin(), chunk.end());
    }
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    testing::AddIconGroup(resources, 1, {EntryFor(MakePng(spec))}, nextId);
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

// A 1024 × 1024 PNG whose image data is cut off after 64 bytes, inside its
// first IDAT chunk (which claims just those 64 bytes, but has no CRC).
Bytes BrokenLargePng() {
    constexpr std::size_t kIdatAt = 8 + 25; // signature, IHDR chunk
    constexpr std::size_t kKept = 64;
    const Bytes& png = LargePng();
    Bytes cut(png.begin(), png.begin() + kIdatAt + 8 + kKept);
    for (std::size_t i = 0; i < 4; ++i) // the chunk length, big-endian
        cut[kIdatAt + i] = static_cast<std::uint8_t>(kKept >> (24 - 8 * i));
    return cut;
}

// About 2 MB: thousands of groups, each naming its own 1024 × 1024 PNG that
// cannot be decoded (a few bytes of image data), and a few naming real
// ones. Allocating each image before decoding it costs gigabytes.
constexpr int kHostileValid = 2;
constexpr int kHostileBroken = 8192;
Bytes PeManyLargeEntries() {
    std::vector<Resource> resources;
    const IconEntry valid = EntryFor(LargePng());
    const IconEntry broken = EntryFor(BrokenLargePng());
    for (int g = 1; g <= kHostileValid + kHostileBroken; ++g) {
        const IconEntry& entry = g <= kHostileValid ? valid : broken;
        resources.push_back({testing::kRtIcon, g, 0x409, entry.image});
        resources.push_back({testing::kRtGroupIcon, g, 0x409,
                             GroupDirectory({entry}, {static_cast<std::uint16_t>(g)})});
    }
    return BuildPe(PeKind::Pe32Plus, resources).bytes;
}

// About 4 MB: a run of 1024 × 1024 DIB headers 40 bytes apart, and groups
// each naming an icon that starts at another of them and spans 4 MB. Every
// entry reads as a whole image; reading each before asking whether it may
// still be decoded costs groups × 4 MB.
Bytes PeOverlappingLargeEntries() {
    constexpr std::uint32_t kGroups = 256;
    constexpr std::uint32_t kHeader = 40;
    constexpr std::uint32_t kImage = kHeader + 1024 * 1024 * 4; // 32 bits, no mask
    Bytes header(kHeader);
    PutU32(header, 0, kHeader);
    PutU32(header, 4, 1024);
    PutU32(header, 8, 2 * 1024);
    PutU16(header, 12, 1);
    PutU16(header, 14, 32);
    Bytes run;
    for (std::uint32_t i = 0; i < kImage / kHeader + kGroups + 1; ++i)
        run.insert(run.end(), header.begin(), header.end());
    std::vector<Resource> resources = {{kRtRcData, 1, 0x409, run}}; // first: section start
    const IconEntry entry = EntryFor(header);
    for (std::uint32_t g = 1; g <= kGroups; ++g) {
        resources.push_back({testing::kRtIcon, static_cast<int>(g), 0x409, {0}});
        resources.push_back({testing::kRtGroupIcon, static_cast<int>(g), 0x409,
                             GroupDirectory({entry}, {static_cast<std::uint16_t>(g)})});
    }
    PeImage pe = BuildPe(PeKind::Pe32, resources);
    // Icon g's data entry: kImage bytes from header g - 1 of the run.
    for (std::uint32_t g = 0; g < kGroups; ++g) {
        const std::uint32_t dataEntry = pe.root + DataEntryRef(pe, testing::kRtIcon, g);
        PutU32(pe.bytes, dataEntry, pe.sectionRva + g * kHeader);
        PutU32(pe.bytes, dataEntry + 4, kImage);
    }
    return pe.bytes;
}

// What icon k of a hostile file must be: none, of the test colour, either,
// or anything at all (an icon of garbage pixels, or none).
enum class Outcome { kNone, kColour, kColourOrNone, kNoneOrAny };

struct Hostile {
    std::string name;
    std::function<Bytes()> make;
    int groups;
    std::function<Outcome(int k)> icon;
    std::uint64_t maxTotalBytes; // allocated to count and extract every icon
};

std::vector<Hostile> Cases() {
    return {
        {"NeGroupsNamingIconsAtTheEnd", NeGroupsNamingIconsAtTheEnd, 2048,
         [](int) { return Outcome::kColour; }, 64 * kMiB},
        {"NeGroupsOfTheirOwn", NeGroupsOfTheirOwn, 256, [](int) { return Outcome::kColour; },
         64 * kMiB},
        {"PeIconsSharingAHugeLanguageDirectory", PeIconsSharingAHugeLanguageDirectory, 256,
         [](int) { return Outcome::kColour; }, 32 * kMiB},
        {"PeOverlappingLanguageDirectories", PeOverlappingLanguageDirectories, 64,
         [](int) { return Outcome::kNone; }, 32 * kMiB},
        {"PeGroupsNamingOneLargePng", PeGroupsNamingOneLargePng, 64,
         [](int) { return Outcome::kColour; }, 24 * kMiB},
        {"PngWithManyCompressedChunks", PngWithManyCompressedChunks, 1,
         [](int) { return Outcome::kColour; }, 16 * kMiB},
        {"PeOverlappingLargeEntries", PeOverlappingLargeEntries, 256,
         [](int) { return Outcome::kNoneOrAny; }, 208 * kMiB},
        {"PeManyLargeEntries", PeManyLargeEntries, kHostileValid + kHostileBroken,
         [](int k) { return k < kHostileValid ? Outcome::kColourOrNone : Outcome::kNone; },
         256 * kMiB},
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
            if (icon && expected == Outcome::kNoneOrAny) {
                ++decoded;
            } else if (icon) {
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

// Entry images claiming 1024 × 1024 that cannot be decoded: each fails
// having allocated little, never the whole image first.
struct Broken {
    std::string name;
    std::function<Bytes()> make;
};

std::vector<Broken> BrokenEntries() {
    return {
        {"PngCutInsideImageData", BrokenLargePng},
        {"InterlacedPngCutInsideImageData",
         [] {
             PngSpec spec;
             spec.width = spec.height = 1024;
             spec.compressed = true;
             spec.interlaced = true;
             const Bytes png = MakePng(spec);
             return Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
         }},
        {"PngBadFilterAfterAFewRows",
         [] {
             PngSpec spec;
             spec.width = spec.height = 1024;
             spec.compressed = true;
             spec.badFilterRow = 16;
             return MakePng(spec);
         }},
        {"DibWithoutMask",
         [] {
             testing::DibSpec spec = SolidDib(1024, 1024, 24, 0x123456);
             spec.withMask = false;
             return MakeDib(spec);
         }},
    };
}

class BrokenEntry : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenEntry, FailsWithoutAllocatingTheImage) {
    const Bytes image = GetParam().make();
    AllocationMeter meter;
    EXPECT_FALSE(DecodeIconEntry(image));
    EXPECT_LT(meter.totalBytes(), 1 * kMiB);
}

INSTANTIATE_TEST_SUITE_P(Large, BrokenEntry, ::testing::ValuesIn(BrokenEntries()),
                         [](const auto& info) { return info.param.name; });

// PNG entries damaged after their image data, which show their pixels, and
// damaged in it, which do not.
struct Damage {
    std::string name;
    std::function<Bytes(PngSpec)> make; // from a spec of the intact picture
    bool decodes;
};

Bytes WithoutLast(const Bytes& png, std::size_t bytes) {
    return Bytes(png.begin(), png.end() - static_cast<std::ptrdiff_t>(bytes));
}

std::vector<Damage> Damages() {
    constexpr std::size_t kEnd = 12; // the IEND chunk
    constexpr std::size_t kCrc = 4;  // a chunk's CRC
    const Bytes text = {'a', 0, 'b'};
    return {
        {"NoEnd",
         [](PngSpec spec) {
             spec.withEnd = false;
             return MakePng(spec);
         },
         true},
        {"EndCutShort", [](PngSpec spec) { return WithoutLast(MakePng(spec), 5); }, true},
        {"EndWithBadCrc",
         [](PngSpec spec) {
             spec.withEnd = false;
             spec.afterImage = PngChunk("IEND", {}, false);
             return MakePng(spec);
         },
         true},
        {"TextWithBadCrcAfterImage",
         [text](PngSpec spec) {
             spec.afterImage = PngChunk("tEXt", text, false);
             return MakePng(spec);
         },
         true},
        {"GarbageAfterImage",
         [](PngSpec spec) {
             spec.withEnd = false;
             spec.afterImage = Bytes(37, 0xEE);
             return MakePng(spec);
         },
         true},
        {"TextWithBadCrcBeforeImage",
         [text](PngSpec spec) {
             spec.beforeImage = PngChunk("tEXt", text, false);
             return MakePng(spec);
         },
         true},
        {"ImageInManyChunksNoEnd",
         [](PngSpec spec) {
             spec.idatChunkSize = 64;
             spec.withEnd = false;
             return MakePng(spec);
         },
         true},
        {"InterlacedNoEnd",
         [](PngSpec spec) {
             spec.interlaced = true;
             spec.withEnd = false;
             return MakePng(spec);
         },
         true},
        {"ImageDataWithBadCrc",
         [](PngSpec spec) {
             Bytes png = MakePng(spec);
             png[png.size() - kEnd - 1] ^= 0x5A;
             return png;
         },
         false},
        {"CutInsideImageCrc",
         [](PngSpec spec) { return WithoutLast(MakePng(spec), kEnd + kCrc - 1); }, false},
        {"CutInsideImageData",
         [](PngSpec spec) {
             const Bytes png = MakePng(spec);
             return Bytes(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
         },
         false},
    };
}

class DamagedPng : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedPng, ShowsItsPixelsWhenAllWereRead) {
    PngSpec spec;
    spec.width = 24;
    spec.height = 20;
    spec.compressed = true;
    spec.argb = [](int x, int y) {
        return 0xFF000000u | static_cast<std::uint32_t>(x * 9 + y * 700);
    };
    const auto icon = DecodeIconEntry(GetParam().make(spec));
    ASSERT_EQ(icon.has_value(), GetParam().decodes);
    if (!icon)
        return;
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            ASSERT_EQ(Argb(*icon, x, y), spec.argb(x, y)) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Streams, DamagedPng, ::testing::ValuesIn(Damages()),
                         [](const auto& info) { return info.param.name; });

} // namespace
} // namespace morvane::pe::test
