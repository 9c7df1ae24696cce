// Animated cursors: frames, steps and rates, and a table of broken files,
// each read as far as it is whole or refused with a reason.
#include "pe/CursorReader.h"
#include "tests/pe/TestIcons.h"

#include <gtest/gtest.h>

namespace morvane::pe::test {
namespace {

using testing::AniHeaderData;
using testing::Append;
using testing::RiffChunk;
using testing::RiffFile;
using testing::RiffList;
using testing::U32Values;
using testing::operator+;

// A 16 × 16 frame of one colour with its hot spot at (x, x).
Bytes Frame(std::uint32_t argb, std::uint16_t x = 1) {
    // A single solid colour lets any pixel identify the frame, and the hot spot identifies it a
    // second time.
    return testing::BuildCur(
        {{testing::EntryFor(testing::MakeDib(testing::SolidDib(16, 16, 32, argb))), x, x}});
}

// Leaves the chunks without a surrounding list, so callers can mix in damaged ones before wrapping
// them.
Bytes Icons(const std::vector<Bytes>& frames) {
    Bytes out;
    for (const Bytes& f : frames)
        Append(out, RiffChunk("icon", f));
    return out;
}

TEST(AniFile, FramesStepsAndRates) {
    testing::AniSpec spec;
    spec.frames = {Frame(0xFFFF0000, 1), Frame(0xFF00FF00, 2), Frame(0xFF0000FF, 3)};
    // Three frames play in four steps, with frame 1 shown twice. The rates go with the steps, not
    // the frames, so its two showings last 6 and 8.
    spec.sequence = {0, 1, 2, 1};
    spec.rates = {5, 6, 7, 8};
    const Bytes ani = testing::BuildAni(spec);
    const CursorResources read = CursorResources::FromBytes(ani);
    EXPECT_TRUE(read.IsAnimation());
    EXPECT_TRUE(read.Problem().empty());
    // The message after << is evaluated on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(read.Notes().empty()) << read.Notes().front();
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.FrameCount(0), 3);
    EXPECT_EQ(read.Steps(0), (std::vector<CursorStep>{{0, 5}, {1, 6}, {2, 7}, {1, 8}}));
    const auto entries = read.ListEntries(0);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 1u);
    // The entries listed for an animation are those of its first frame, hence the hot spot (1, 1).
    EXPECT_EQ((*entries)[0].hotSpot, (HotSpot{1, 1}));
    const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (std::uint32_t f = 0; f < 3; ++f) {
        const auto frame = read.DecodeFrame(0, f, 16, false);
        ASSERT_TRUE(frame) << f;
        EXPECT_EQ(Argb(frame->icon, 8, 8), colours[f]);
        EXPECT_EQ(frame->hotSpot, (HotSpot{static_cast<int>(f + 1), static_cast<int>(f + 1)}));
    }
    // Frames are numbered from 0, so 3 is the first index past the end.
    EXPECT_FALSE(read.DecodeFrame(0, 3, 16, false));
    EXPECT_EQ(read.StoredFile(0), std::optional<Bytes>(ani));
}

TEST(AniFile, SixtyFramesAtTheHeadersRate) {
    testing::AniSpec spec;
    for (std::uint32_t i = 0; i < 60; ++i)
        spec.frames.push_back(Frame(0xFF000000u | i));
    // Without a sequence or a rate table, step i shows frame i for the header's rate, here 2.
    spec.displayRate = 2;
    const Bytes ani = testing::BuildAni(spec);
    const CursorResources read = CursorResources::FromBytes(ani);
    ASSERT_EQ(read.FrameCount(0), 60);
    const auto steps = read.Steps(0);
    ASSERT_EQ(steps.size(), 60u);
    for (std::uint32_t i = 0; i < 60; ++i)
        EXPECT_EQ(steps[i], (CursorStep{i, 2}));
    // The last frame's colour is 0xFF000000 | 59, and 59 is 0x3B.
    EXPECT_EQ(Argb(read.DecodeFrame(0, 59, 16, false)->icon, 0, 0), 0xFF00003Bu);
}

// One row of the table. `problem` and `note` are fragments looked for inside the reader's
// messages, so the rest of the wording can change without breaking a case.
struct BadAni {
    const char* name;
    Bytes file;
    // Empty when the file plays: then its frames, steps and a note to find.
    std::string problem;
    int frames = 0;
    std::size_t steps = 0;
    std::string note;
};

BadAni Refused(const char* name, Bytes file, std::string problem) {
    return {name, std::move(file), std::move(problem), 0, 0, ""};
}

BadAni Played(const char* name, Bytes file, int frames, std::size_t steps, std::string note) {
    return {name, std::move(file), "", frames, steps, std::move(note)};
}

// A given `riffSize` replaces the size field in the file's header, which lets a case claim more
// bytes than it holds.
Bytes Ani(const Bytes& chunks, std::optional<std::uint32_t> riffSize = {}) {
    return RiffFile("ACON", chunks, riffSize);
}

// Bit 0 of the flags says that the frames are icons, and bit 1 that a sequence is present. Cases
// with a "seq " chunk therefore pass 3, and the raw bitmap case passes 0.
Bytes Header(std::uint32_t frames, std::uint32_t steps, std::uint32_t rate = 10,
             std::uint32_t flags = 1) {
    return RiffChunk("anih", AniHeaderData(frames, steps, rate, flags));
}

std::vector<BadAni> BadFiles() {
    const Bytes two = Icons({Frame(0xFFFF0000), Frame(0xFF00FF00)});
    const Bytes list = RiffList("fram", two);
    std::vector<BadAni> cases;
    // Another kind of RIFF file is not a broken animation: no problem is reported, and there are
    // simply no frames or steps.
    cases.push_back(Played("not RIFF ACON", RiffFile("AVI ", Header(2, 2) + list), 0, 0, ""));
    cases.push_back(Refused("no anih", Ani(list), "no anih header"));
    // A whole header holds nine 32-bit values, 36 bytes, so 20 bytes end in the middle of it.
    cases.push_back(Refused("anih cut short", Ani(RiffChunk("anih", Bytes(20, 0)) + list),
                            "anih header is cut short"));
    cases.push_back(Refused("raw bitmap frames", Ani(Header(2, 2, 10, 0) + list), "raw bitmaps"));
    cases.push_back(Refused("no frame list", Ani(Header(2, 2)), "no frame list"));
    cases.push_back(
        Refused("empty frame list", Ani(Header(2, 2) + RiffList("fram", {})), "no whole frame"));
    {
        // The second frame's chunk claims more than the file holds.
        Bytes file = Ani(Header(2, 2) + RiffList("fram", Icons({Frame(0xFFFF0000)}) +
                                                             RiffChunk("icon", Frame(1), 5000)));
        // The whole first frame is kept, and the steps shrink from the two named to the one that
        // can be shown.
        cases.push_back(Played("frame past the end", file, 1, 1, "cut short"));
    }
    cases.push_back(
        {"RIFF size past the end", Ani(Header(2, 2) + list, 1u << 30), "", 2, 2, "shorter"});
    {
        // An odd-sized frame (a stray byte after the image) and its pad byte.
        Bytes odd = Frame(0xFFFF0000);
        // RIFF pads a chunk of odd size to an even one. A reader that missed the pad byte would
        // look for the next chunk one byte too early and lose the second frame.
        odd.push_back(0x55);
        cases.push_back(Played(
            "odd chunk sizes padded",
            Ani(Header(2, 2) + RiffList("fram", Icons({odd, Frame(0xFF00FF00)}))), 2, 2, ""));
    }
    // The lower of the two counts wins: 5 named and 2 held play 2, while in the next case 1 named
    // and 2 held play 1.
    cases.push_back(Played("more frames named than held", Ani(Header(5, 5) + list), 2, 2,
                           "names 5 frames, the file holds 2"));
    cases.push_back(
        {"fewer frames named than held", Ani(Header(1, 1) + list), "", 1, 1, "names 1 frame"});
    // The counts in the header must not decide how many steps are built; the two frames held do.
    cases.push_back(Played("a million frames named", Ani(Header(1000000, 1000000) + list), 2, 2,
                           "names 1000000 frames"));
    // Step 7 is dropped and the steps around it stay, so three steps become two. The next case
    // drops both of its steps, and with nothing left to play the file is refused.
    cases.push_back(
        Played("sequence past the frames",
               Ani(Header(2, 3, 10, 3) + RiffChunk("seq ", U32Values({0, 7, 1})) + list), 2, 2,
               "1 step names a frame the file does not hold"));
    cases.push_back(Refused("no step names a frame",
                            Ani(Header(2, 2, 10, 3) + RiffChunk("seq ", U32Values({9, 9})) + list),
                            "no step of the animation"));
    // The sequence itself settles the number of steps, not the header's 6.
    cases.push_back(Played("steps disagree with the sequence",
                           Ani(Header(2, 6, 10, 3) + RiffChunk("seq ", U32Values({1, 0})) + list),
                           2, 2, "names 6 steps, the sequence holds 2"));
    // The file still plays, and BrokenFiles checks that its steps are raised to at least one
    // jiffy.
    cases.push_back(Played("a rate of 0", Ani(Header(2, 2, 0) + list), 2, 2, "rate of 0"));
    cases.push_back(Played("short rate table",
                           Ani(Header(2, 2) + RiffChunk("rate", U32Values({3})) + list), 2, 2,
                           "rate table is shorter"));
    // The inner list is skipped as a whole, so its two frames do not add to the two beside it.
    cases.push_back(Played("nested lists",
                           Ani(Header(2, 2) + RiffList("fram", RiffList("fram", two) + two)), 2, 2,
                           "not frames are ignored"));
    {
        // Many tiny chunks: the frames stop at the limit.
        Bytes many;
        // The two-byte chunks are no images, yet they count, because frames are collected without
        // being decoded. The header names 0 frames, which does not act as a limit, so the reader's
        // own limit is what stops the count.
        for (std::size_t i = 0; i < kMaxAniFrames + 10; ++i)
            Append(many, RiffChunk("icon", Bytes{0, 0}));
        cases.push_back(Played("more frames than any animation",
                               Ani(Header(0, 0) + RiffList("fram", many)),
                               static_cast<int>(kMaxAniFrames), kMaxAniFrames, "only the first"));
    }
    // Adding such a size to a position would wrap round in 32 bits. It has to be measured against
    // the bytes that remain, and here none follow, so no list is found.
    cases.push_back(Refused("a chunk size of 4 GiB",
                            Ani(Header(2, 2) + RiffChunk("LIST", {}, 0xFFFFFFFFu)),
                            "no frame list"));
    return cases;
}

TEST(AniFile, BrokenFiles) {
    for (const BadAni& bad : BadFiles()) {
        SCOPED_TRACE(bad.name);
        const CursorResources read = CursorResources::FromBytes(bad.file);
        if (!bad.problem.empty()) {
            // A refused file is still recognised as an animation; it has a reason in Problem() and
            // no cursor to offer.
            EXPECT_TRUE(read.IsAnimation());
            EXPECT_NE(read.Problem().find(bad.problem), std::string::npos) << read.Problem();
            EXPECT_EQ(read.Count(), 0);
            EXPECT_FALSE(read.DecodeFrame(0, 0, 16, false));
            continue;
        }
        EXPECT_TRUE(read.Problem().empty()) << read.Problem();
        EXPECT_EQ(read.FrameCount(0), bad.frames);
        EXPECT_EQ(read.Steps(0).size(), bad.steps);
        if (!bad.note.empty()) {
            bool found = false;
            // Other notes may stand beside the expected one, so the whole list is searched.
            for (const std::string& note : read.Notes())
                found = found || note.find(bad.note) != std::string::npos;
            EXPECT_TRUE(found) << (read.Notes().empty() ? "no notes" : read.Notes().front());
        }
        // A step of 0 jiffies would take no time at all, so even files with a rate of 0 or a short
        // rate table must yield at least 1.
        for (const CursorStep& step : read.Steps(0))
            EXPECT_GE(step.jiffies, 1u);
    }
}

TEST(AniFile, AFrameThatIsNoImage) {
    // The first chunk is whole as RIFF but its 40 bytes are no cursor. It keeps its place in the
    // count, so the good frame stays at index 1 and still decodes.
    const Bytes file =
        Ani(Header(2, 2) + RiffList("fram", Icons({Bytes(40, 7), Frame(0xFF00FF00)})));
    const CursorResources read = CursorResources::FromBytes(file);
    ASSERT_EQ(read.FrameCount(0), 2);
    EXPECT_FALSE(read.DecodeFrame(0, 0, 16, false));
    EXPECT_TRUE(read.DecodeFrameEntries(0, 0).empty());
    ASSERT_TRUE(read.DecodeFrame(0, 1, 16, false));
    EXPECT_FALSE(read.ListEntries(0)); // the first frame's entries cannot be read
}

} // namespace
} // namespace morvane::pe::test
