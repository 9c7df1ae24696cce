// A file that changes after it was opened: what can still be read is right,
// what can no longer be read is std::nullopt, and nothing crashes (a mapped
// file would raise SIGBUS on the pages it lost).
#include "tests/pe/TestIcons.h"

#include <functional>
#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::AddIconGroup;
using testing::BuildPe;
using testing::EntryFor;
using testing::MakeDib;
using testing::PeImage;
using testing::PeKind;
using testing::Resource;
using testing::SolidDib;

constexpr std::uint32_t kColours[] = {0xFF203040, 0xFF506070, 0xFF8090A0};

// Three groups of one 48 × 48 32-bit entry each (9 KB apiece, so the file
// spans several read blocks), images stored in group order at the front of
// the resource section.
struct Placed {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

struct Fixture {
    PeImage pe;
    std::vector<Placed> images; // where each group's image lies in the file
};

Fixture ThreeGroups() {
    std::vector<Resource> resources;
    std::uint16_t nextId = 1;
    std::uint16_t group = 1;
    for (std::uint32_t colour : kColours)
        AddIconGroup(resources, group++, {EntryFor(MakeDib(SolidDib(48, 48, 32, colour)))}, nextId);
    Fixture fixture{BuildPe(PeKind::Pe32Plus, resources), {}};
    // The writer lays the blobs out in resource order, each 4-byte aligned.
    std::uint64_t at = fixture.pe.sectionStart;
    for (const Resource& r : resources) {
        if (r.type.id() == testing::kRtIcon)
            fixture.images.push_back({at, r.data.size()});
        at += (r.data.size() + 3) / 4 * 4;
    }
    return fixture;
}

struct Change {
    std::string name;
    // Changes the file at `path`; returns the size the file now has.
    std::function<std::uint64_t(const std::filesystem::path& path, const Fixture&)> apply;
};

std::vector<Change> Changes() {
    const auto truncateTo = [](std::uint64_t size, const std::filesystem::path& path) {
        std::filesystem::resize_file(path, size);
        return size;
    };
    return {
        {"EmptiedToZero", [=](const auto& path, const Fixture&) { return truncateTo(0, path); }},
        {"CutInsideTheSecondImage",
         [=](const auto& path, const Fixture& f) {
             return truncateTo(f.images[1].offset + f.images[1].size / 2, path);
         }},
        {"CutBeforeTheDirectories",
         [=](const auto& path, const Fixture& f) {
             return truncateTo(f.images[2].offset + f.images[2].size, path);
         }},
        {"CutOneByte", [=](const auto& path,
                           const Fixture& f) { return truncateTo(f.pe.bytes.size() - 1, path); }},
        {"Removed",
         [](const auto& path, const Fixture& f) {
             std::filesystem::remove(path);
             return std::uint64_t{f.pe.bytes.size()}; // still readable through the open file
         }},
    };
}

class ChangingFile : public ::testing::TestWithParam<Change> {};

TEST_P(ChangingFile, ReadsWhatIsLeftAndNothingMore) {
    const Fixture fixture = ThreeGroups();
    TempDir dir;
    const auto path = dir.write("changing.dll", fixture.pe.bytes);
    const IconResources resources = IconResources::Open(path);
    ASSERT_EQ(resources.GroupCount(), 3);

    const std::uint64_t left = GetParam().apply(path, fixture);
    for (std::uint16_t k = 0; k < 3; ++k) {
        const bool imageLeft = fixture.images[k].offset + fixture.images[k].size <= left;
        const auto icon = resources.ExtractIcon(k);
        const auto group = resources.ReadIconGroup(k);
        if (!imageLeft) {
            EXPECT_FALSE(icon) << "icon " << k;
            EXPECT_FALSE(group) << "group " << k;
            continue;
        }
        // The directories may be gone while the image is not; when the icon
        // is still there, it is the right one.
        if (icon) {
            EXPECT_EQ(Argb(*icon, 10, 10), kColours[k]) << "icon " << k;
        }
        if (group) {
            ASSERT_EQ(group->entries.size(), 1u);
            EXPECT_EQ(group->entries[0].image.size(), fixture.images[k].size);
        }
    }
    EXPECT_FALSE(resources.ExtractIcon(3));
}

INSTANTIATE_TEST_SUITE_P(AfterOpening, ChangingFile, ::testing::ValuesIn(Changes()),
                         [](const auto& info) { return info.param.name; });

TEST(ChangingFile, RemovedFileStillAnswersInFull) {
    const Fixture fixture = ThreeGroups();
    TempDir dir;
    const auto path = dir.write("removed.dll", fixture.pe.bytes);
    const IconResources resources = IconResources::Open(path);
    std::filesystem::remove(path);
    for (std::uint16_t k = 0; k < 3; ++k) {
        const auto icon = resources.ExtractIcon(k);
        ASSERT_TRUE(icon) << k;
        EXPECT_EQ(Argb(*icon, 0, 0), kColours[k]);
    }
}

} // namespace
} // namespace morvane::pe::test
