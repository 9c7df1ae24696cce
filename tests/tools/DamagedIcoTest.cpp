// The window's catalogue and the tool read a damaged .ico file through one
// path, so they agree on what it holds: the count, which icons are usable,
// the entries listed and the groups saved.
#include "QtTestApplication.h"
#include "ToolRunner.h"
#include "app/catalogue/SourceFile.h"
#include "common/PeFiles.h"
#include "tools/IconInput.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using testing::Bytes;

// One way to spoil a good file. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits and underscores; damage changes the bytes in place and may also
// shorten them.
struct DamagedIco {
    const char* name;
    std::function<void(Bytes&)> damage;
};

class DamagedIcoFiles : public ::testing::TestWithParam<DamagedIco> {};

TEST_P(DamagedIcoFiles, ReadTheSameInTheWindowAndTheTool) {
    // Each case starts from the same sound file: a 6-byte header, two 16-byte directory entries at
    // offsets 6 and 22, and the image data from offset 38.
    Bytes ico = testing::IcoWithEntries({{16, 0xFFFF0000}, {32, 0xFF00FF00}});
    GetParam().damage(ico);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.ico"));
    ASSERT_TRUE(testing::WriteBytes(path, ico));
    const QByteArray local = QFile::encodeName(path);

    const SourceFile window(local);
    const tools::IconInput tool = tools::IconInput::Open(local.toStdString());
    // The counts must match before the loop, which uses one index for both readers. What the right
    // count is does not matter here, only that both give the same.
    ASSERT_EQ(window.Count(), tool.GroupCount());
    for (int k = 0; k < window.Count(); ++k) {
        const auto index = static_cast<std::uint16_t>(k);
        const auto shown = window.Decode(index);
        const auto written = tool.ExtractIcon(index);
        // Both may refuse an icon, but only together. The ASSERT also guards the lines below,
        // which dereference both results after testing just one.
        ASSERT_EQ(shown.has_value(), written.has_value()) << "icon " << k;
        if (shown) {
            EXPECT_EQ(shown->bgra, written->bgra) << "icon " << k;
            EXPECT_EQ(shown->mask, written->mask) << "icon " << k;
        }
        const auto listedByWindow = window.ListEntries(index);
        const auto listedByTool = tool.ListEntries(index);
        ASSERT_EQ(listedByWindow.has_value(), listedByTool.has_value()) << "icon " << k;
        if (listedByWindow) {
            // Only the number of entries is compared here, not their fields.
            EXPECT_EQ(listedByWindow->size(), listedByTool->size()) << "icon " << k;
        }
        const auto saved = window.ReadGroup(index);
        const auto extracted = tool.ReadGroup(index);
        ASSERT_EQ(saved.has_value(), extracted.has_value()) << "icon " << k;
        if (saved) {
            // Encoding both groups as .ico files compares them byte for byte, as they would be
            // saved.
            EXPECT_EQ(pe::EncodeIcoFile(*saved), pe::EncodeIcoFile(*extracted)) << "icon " << k;
        }
    }

    // The program itself counts what the window shows.
    const testing::ToolResult counted = testing::RunTool({"count", path});
    // Damage is no reason for count to fail: the status must be 0 in every case, the empty file
    // included.
    ASSERT_EQ(counted.status, 0) << counted.err.toStdString();
    EXPECT_EQ(counted.out, QStringLiteral("%1\t%2\n").arg(window.Count()).arg(path));
}

// In the header the type is at offset 2 and the count at 4; within an entry the size is at 8 and
// the offset at 12. So 6 + 16 + 12 = 34 is the second entry's offset field. A size of 0xFFFFFFFF
// added to an offset in 32 bits wraps round to one less than that offset, which a careless bounds
// check would accept.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedIcoFiles,
    ::testing::Values(DamagedIco{"Whole", [](Bytes&) {}},
                      DamagedIco{"Empty", [](Bytes& b) { b.clear(); }},
                      DamagedIco{"HeaderOnly", [](Bytes& b) { b.resize(6); }},
                      DamagedIco{"CursorType", [](Bytes& b) { b[2] = 2; }},
                      DamagedIco{"ReservedSet", [](Bytes& b) { b[0] = 1; }},
                      DamagedIco{"NoEntries", [](Bytes& b) { b[4] = 0; }},
                      DamagedIco{"MoreEntriesThanTheDirectoryHolds",
                                 [](Bytes& b) {
                                     // Both bytes of the little-endian count are set, so the
                                     // header claims 65535 entries while the directory has room
                                     // for two.
                                     b[4] = 0xFF;
                                     b[5] = 0xFF;
                                 }},
                      DamagedIco{"SecondOffsetPastTheEnd",
                                 [](Bytes& b) { testing::PutU32(b, 6 + 16 + 12, 0xFFFFFFF0u); }},
                      DamagedIco{"SecondSizeWraps",
                                 [](Bytes& b) { testing::PutU32(b, 6 + 16 + 8, 0xFFFFFFFFu); }},
                      DamagedIco{"ZeroSize", [](Bytes& b) { testing::PutU32(b, 6 + 8, 0); }},
                      DamagedIco{"Truncated", [](Bytes& b) { b.resize(b.size() / 2); }},
                      DamagedIco{"EveryEntryOutside",
                                 [](Bytes& b) {
                                     // Both entries point far past the end of the file, so the
                                     // directory is well formed but no image can be reached.
                                     testing::PutU32(b, 6 + 12, 0x7FFFFFFFu);
                                     testing::PutU32(b, 6 + 16 + 12, 0x7FFFFFFFu);
                                 }},
                      DamagedIco{"ImagesScrambled",
                                 [](Bytes& b) {
                                     // The directory before offset 38 stays whole, so the entries
                                     // are still found and the damage reaches the decoder.
                                     // Exclusive or with a value other than 0 changes every byte
                                     // it touches.
                                     for (std::size_t i = 6 + 2 * 16; i < b.size(); i += 7) {
                                         b[i] = static_cast<std::uint8_t>(b[i] ^ 0xA5);
                                     }
                                 }},
                      DamagedIco{"ImageHeadersGone",
                                 [](Bytes& b) {
                                     // Zeroes the 40 bytes after the directory, offsets 38 to 77,
                                     // which is the length of a BITMAPINFOHEADER.
                                     std::fill(b.begin() + 6 + 2 * 16, b.begin() + 6 + 2 * 16 + 40,
                                               0);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvane
