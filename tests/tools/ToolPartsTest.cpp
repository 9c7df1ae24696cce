// The tool's parts on their own: path mapping, URIs, JSON text, the PNG
// writer, and the reader's choice of entry as the tool relies on it.
#include "QtTestApplication.h"
#include "ToolFixtures.h"
#include "common/ScopedEnvironmentVariable.h"
#include "core/WineDrives.h"
#include "pe/IconImage.h"
#include "pe/IconReader.h"
#include "pe/SharedPictures.h"
#include "tools/FileUri.h"
#include "tools/FilesMadeOnce.h"
#include "tools/Json.h"
#include "tools/PngWriter.h"
#include "tools/StoredPng.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <zlib.h>

namespace morvane {
namespace {

using namespace morvane::testing;

struct DriveCase {
    const char* path;
    const char* local; // below the prefix; nullptr: not mapped
};

TEST(ToolParts, DrivePathsMapInsideTheDrive) {
    // A prefix without system32: the system directory maps below drive_c too.
    const ScopedEnvironmentVariable prefix("WINEPREFIX", "/nonexistent-prefix");
    const std::string system = core::LocalSystemDirectory().empty()
                                   ? "/nonexistent-prefix/drive_c/windows/system32"
                                   : core::LocalSystemDirectory().string();
    const DriveCase cases[] = {
        {"C:\\Windows\\system32\\a.dll", "SYS/a.dll"},
        {"C:\\windows\\SYSTEM32\\x\\..\\a.dll", "SYS/a.dll"},
        {"C:\\Windows\\system32\\..\\..\\..\\etc\\passwd",
         "/nonexistent-prefix/drive_c/etc/passwd"},
        {"C:\\Windows\\system32\\..\\system32\\a.dll", "SYS/a.dll"},
        {"C:/Program Files/./app.exe", "/nonexistent-prefix/drive_c/Program Files/app.exe"},
        {"C:\\..\\..\\..", "/nonexistent-prefix/drive_c"},
        {"C:\\a\\\\b", "/nonexistent-prefix/drive_c/a/b"},
        {"C:\\Windows\\system32", "SYS"},
        {"D:\\x.dll", nullptr},
        {"C:x.dll", nullptr},
        {"/tmp/x.dll", nullptr},
    };
    for (const DriveCase& c : cases) {
        const auto mapped = core::MapDrivePath(c.path);
        if (!c.local) {
            EXPECT_FALSE(mapped) << c.path;
            continue;
        }
        std::string expected = c.local;
        if (expected.rfind("SYS", 0) == 0) {
            expected = system + expected.substr(3);
        }
        ASSERT_TRUE(mapped) << c.path;
        EXPECT_EQ(mapped->string(), expected) << c.path;
    }
}

TEST(ToolParts, FileUrisDecodeToTheirBytes) {
    struct Case {
        const char* uri;
        const char* path; // nullptr: refused
    };
    const Case cases[] = {
        {"file:///tmp/a%20b.exe", "/tmp/a b.exe"},
        {"FILE://localhost/tmp/x.exe", "/tmp/x.exe"},
        {"file:///tmp/%FF%fe.dll", "/tmp/\xFF\xFE.dll"},
        {"file:///tmp/a.exe#frag", "/tmp/a.exe"},
        {"file:///tmp/100%", nullptr},
        {"file:///tmp/%zz", nullptr},
        {"file:///tmp/%00x", nullptr},
        {"file://host/tmp/a.exe", nullptr},
        {"file://", nullptr},
        {"http://x/a.exe", nullptr},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto path = tools::FileUriPath(c.uri, why);
        if (c.path) {
            ASSERT_TRUE(path) << c.uri << ": " << why;
            EXPECT_EQ(*path, c.path) << c.uri;
        } else {
            EXPECT_FALSE(path) << c.uri;
            EXPECT_FALSE(why.empty()) << c.uri;
        }
    }
    EXPECT_TRUE(tools::HasUriScheme("smb://server/x"));
    EXPECT_FALSE(tools::HasUriScheme("C://x"));
    EXPECT_FALSE(tools::HasUriScheme("/tmp/file://x"));
    EXPECT_FALSE(tools::HasUriScheme("name:with-colon.exe"));
}

TEST(ToolParts, JsonStringsAlwaysParse) {
    const std::string inputs[] = {"plain",           "quote\" back\\slash", "tab\tnew\nline\x01",
                                  "caf\xC3\xA9",     "bad\xFF\xC3",         "\xED\xA0\x80surrogate",
                                  "\xF0\x9F\x98\x80"};
    for (const std::string& text : inputs) {
        const std::string json = "{\"v\":" + tools::JsonString(text) + "}";
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << json;
        if (QString::fromUtf8(text).toUtf8().toStdString() == text) {
            EXPECT_EQ(doc.object()["v"].toString(), QString::fromUtf8(text)) << json;
        } else {
            EXPECT_TRUE(doc.object()["v"].toString().contains(QChar(0xFFFD))) << json;
        }
    }
}

TEST(ToolParts, PngWriterKeepsEveryPixelAndAlpha) {
    // The largest is noise, whose image data takes several chunks.
    for (const auto& [w, h] :
         {std::pair{1, 1}, std::pair{7, 3}, std::pair{256, 256}, std::pair{300, 300}}) {
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
        std::uint32_t noise = 2463534242u;
        for (std::size_t i = 0; i < rgba.size(); ++i) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            rgba[i] = w == 300 ? static_cast<std::uint8_t>(noise)
                               : static_cast<std::uint8_t>(i * 7 + i / 5);
        }
        const std::vector<std::uint8_t> png = tools::EncodeRgbaPng(w, h, rgba);
        // A file of ours is one the export would copy as it is.
        EXPECT_EQ(tools::CheckedStoredPngFile(png, w, h), png) << w << "x" << h;
        QImage image;
        ASSERT_TRUE(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
        image = image.convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(image.size(), QSize(w, h));
        for (int y = 0; y < h; ++y) {
            ASSERT_EQ(0, std::memcmp(image.constScanLine(y), rgba.data() + y * w * 4,
                                     static_cast<std::size_t>(w * 4)))
                << w << "x" << h << " row " << y;
        }
    }
    EXPECT_TRUE(tools::EncodeRgbaPng(0, 4, {}).empty());
    EXPECT_TRUE(tools::EncodeRgbaPng(4, 4, std::vector<std::uint8_t>(10)).empty());
}

pe::IconGroup Group(const std::vector<IconEntry>& entries) {
    pe::IconGroup group;
    for (const IconEntry& e : entries) {
        pe::RawIconEntry raw;
        raw.image = e.image;
        group.entries.push_back(raw);
    }
    return group;
}

TEST(ToolParts, BestEntryFallsBackToTheNextThatDecodes) {
    IconEntry broken;
    broken.image = MakeDib(SolidDib(32, 32, 32, 0xFF00FF00));
    broken.image.resize(60); // the header says 32 x 32; the rows are missing
    const pe::IconGroup group =
        Group({SolidEntries({{16, 0xFFFF0000}})[0], broken, SolidEntries({{64, 0xFF0000FF}})[0]});
    const auto icon = pe::DecodeBestEntry(group, 32, false);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 32) << "the 64 entry, scaled down";
    EXPECT_EQ(icon->bgra[0], 0xFF);
    EXPECT_FALSE(pe::DecodeBestEntry(Group({broken}), 32, true));
    EXPECT_FALSE(pe::DecodeBestEntry(pe::IconGroup{}, 32, true));
    // The entry tried first, at the size it would be decoded at; one whose
    // header cannot be read is never tried.
    const auto first = pe::FirstEntryTried(group, 32, false);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->entry, 2u);
    EXPECT_EQ(std::pair(first->width, first->height), std::pair(32, 32));
    const auto enlarged = pe::FirstEntryTried(group, 128, true);
    ASSERT_TRUE(enlarged);
    EXPECT_EQ(enlarged->entry, 2u);
    const auto asStored = pe::FirstEntryTried(group, 128, false);
    ASSERT_TRUE(asStored);
    EXPECT_EQ(std::pair(asStored->width, asStored->height), std::pair(64, 64));
    EXPECT_EQ(std::pair(enlarged->width, enlarged->height), std::pair(128, 128));
    EXPECT_FALSE(pe::FirstEntryTried(pe::IconGroup{}, 32, true));
    EXPECT_FALSE(pe::FirstEntryTried(group, 0, true));

    // Deepest colour first among entries of one size.
    DibSpec four = SolidDib(32, 32, 4, 0x00FF0000);
    const auto deepest = pe::DecodeBestEntry(
        Group({EntryFor(MakeDib(four)), SolidEntries({{32, 0xFF0000FF}})[0]}), 32, false);
    ASSERT_TRUE(deepest);
    EXPECT_EQ(deepest->bitDepth, 32);
}

TEST(ToolParts, BestEntryThroughSharedPicturesIsTheSamePicture) {
    // Large enough to be shared: 64 x 64 x 4 bytes of colour.
    const pe::IconGroup group = Group(SolidEntries({{16, 0xFFFF0000}, {64, 0xFF0000FF}}));
    IconEntry broken;
    broken.image = MakeDib(SolidDib(64, 64, 32, 0xFF00FF00));
    broken.image.resize(60);
    const pe::IconGroup brokenFirst = Group({broken, SolidEntries({{16, 0xFFFF0000}})[0]});
    pe::SharedPictures shared;
    for (const auto& [g, size] : {std::pair{&group, 64},
                                  {&group, 64},
                                  {&group, 48},
                                  {&brokenFirst, 64},
                                  {&brokenFirst, 64}}) {
        const auto alone = pe::DecodeBestEntryOf(*g, size, true);
        const auto through = pe::DecodeBestEntryOf(*g, size, true, &shared);
        ASSERT_TRUE(alone && through);
        EXPECT_EQ(through->entry, alone->entry);
        EXPECT_EQ(through->icon.width, alone->icon.width);
        EXPECT_EQ(through->icon.bgra, alone->icon.bgra);
        EXPECT_EQ(through->icon.mask, alone->icon.mask);
    }
    EXPECT_TRUE(shared.find(group.entries[1].image, 64, 64)) << "the large entry is kept";
    EXPECT_FALSE(shared.find(group.entries[0].image, 16, 16)) << "a small one is not";
}

TEST(ToolParts, FilesAreMadeOncePerDistinctInputAndSize) {
    tools::FilesMadeOnce files;
    int made = 0;
    const auto of = [&](const std::vector<std::uint8_t>& input, int side) {
        return *files.Of(input, side, side, [&] {
            ++made;
            // A copy: the store still reads the input it was given.
            std::vector<std::uint8_t> file = input;
            file.push_back(static_cast<std::uint8_t>(side));
            return file;
        });
    };
    EXPECT_EQ(of({1, 2}, 16), (std::vector<std::uint8_t>{1, 2, 16}));
    EXPECT_EQ(of({1, 2}, 16), (std::vector<std::uint8_t>{1, 2, 16}));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(of({1, 2}, 32), (std::vector<std::uint8_t>{1, 2, 32})) << "another size";
    EXPECT_EQ(of({1, 3}, 16), (std::vector<std::uint8_t>{1, 3, 16})) << "other bytes";
    EXPECT_EQ(of({}, 16), (std::vector<std::uint8_t>{16}));
    EXPECT_EQ(made, 4);

    // Past what it keeps, every file is still the right one, made anew.
    const std::vector<std::uint8_t> large(tools::FilesMadeOnce::kMaxKeptBytes / 2, 7);
    for (int time = 0; time < 3; ++time) {
        ASSERT_EQ(of(large, 48).size(), large.size() + 1);
    }
    EXPECT_EQ(made, 4 + 3) << "a file of half the bound with its input is never kept";
    EXPECT_EQ(of({1, 2}, 16), (std::vector<std::uint8_t>{1, 2, 16}));
    EXPECT_EQ(made, 7);
}

// The chunk types of a PNG stream, in order.
std::vector<std::string> ChunkTypes(const std::vector<std::uint8_t>& png) {
    std::vector<std::string> types;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                                   std::size_t{png[at + 2]} << 8 | png[at + 3];
        types.emplace_back(reinterpret_cast<const char*>(png.data() + at + 4), 4);
        at += 12 + length;
    }
    return types;
}

// Where each chunk of a PNG stream starts, in order.
std::vector<std::size_t> ChunkStarts(const Bytes& png) {
    std::vector<std::size_t> starts;
    for (std::size_t at = 8; at + 8 <= png.size();) {
        starts.push_back(at);
        at += 12 + (std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                    std::size_t{png[at + 2]} << 8 | png[at + 3]);
    }
    return starts;
}

// `png` with its chunk `index` changed by `change(data)`, its length and
// CRC made to fit again.
Bytes WithChunkData(const Bytes& png, std::size_t index,
                    const std::function<void(Bytes&)>& change) {
    const std::size_t at = ChunkStarts(png).at(index);
    const std::size_t length = std::size_t{png[at]} << 24 | std::size_t{png[at + 1]} << 16 |
                               std::size_t{png[at + 2]} << 8 | png[at + 3];
    Bytes data(png.begin() + static_cast<std::ptrdiff_t>(at + 8),
               png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    change(data);
    const char type[5] = {static_cast<char>(png[at + 4]), static_cast<char>(png[at + 5]),
                          static_cast<char>(png[at + 6]), static_cast<char>(png[at + 7]), 0};
    Bytes out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
    const Bytes chunk = PngChunk(type, data);
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 12 + length), png.end());
    return out;
}

// A zlib stream (header `method`, its check bits made to fit, and `flags`)
// of `raw` in one stored block, after `emptyBefore` empty blocks of the fixed
// code and, with `emptyLast`, before an empty fixed block that ends it: the
// same bytes in streams of a few chosen lengths.
Bytes PaddedZlib(const Bytes& raw, int emptyBefore, bool emptyLast, std::uint8_t method = 0x78,
                 std::uint8_t flags = 0) {
    Bytes out;
    out.push_back(method);
    out.push_back(static_cast<std::uint8_t>(flags + (31 - (method * 256 + flags) % 31) % 31));
    if ((flags & 0x20) != 0) {
        out.resize(out.size() + 4, 1); // the dictionary's checksum
    }
    std::uint32_t bits = 0;
    int count = 0;
    const auto put = [&](std::uint32_t value, int n) {
        bits |= value << count;
        count += n;
        for (; count >= 8; count -= 8, bits >>= 8) {
            out.push_back(static_cast<std::uint8_t>(bits));
        }
    };
    const auto align = [&] {
        if (count > 0) {
            put(0, 8 - count);
        }
    };
    const auto emptyFixedBlock = [&](bool last) {
        put(last ? 1 : 0, 1);
        put(1, 2); // the fixed code
        put(0, 7); // end of block: seven zero bits
    };
    for (int i = 0; i < emptyBefore; ++i) {
        emptyFixedBlock(false);
    }
    put(emptyLast ? 0 : 1, 1);
    put(0, 2); // stored
    align();
    const auto n = static_cast<std::uint32_t>(raw.size());
    put(n & 0xFFFF, 16);
    put(~n & 0xFFFF, 16);
    out.insert(out.end(), raw.begin(), raw.end());
    if (emptyLast) {
        emptyFixedBlock(true);
        align();
    }
    const auto adler =
        static_cast<std::uint32_t>(adler32(1, raw.data(), static_cast<uInt>(raw.size())));
    for (const int shift : {24, 16, 8, 0}) {
        out.push_back(static_cast<std::uint8_t>(adler >> shift));
    }
    return out;
}

struct StoredCase {
    const char* name;
    PngSpec spec;
    int decodedSide; // the picture's side; the stream is 16 x 16
    bool copied;     // after a decode, by StoredPngAsFile
    bool checked;    // in one pass, by CheckedStoredPngFile
    std::function<Bytes(Bytes)> change = [](Bytes b) { return b; };
};

TEST(ToolParts, StoredPngIsCopiedCleanOnlyWhenWholeAndOfThePicturesSize) {
    const auto argb = [](int x, int y) {
        return static_cast<std::uint32_t>((x * 16) << 24 | (y * 16) << 8 | (x ^ y));
    };
    auto spec = [&](auto change) {
        PngSpec s;
        s.width = s.height = 16;
        s.argb = argb;
        s.compressed = true;
        change(s);
        return s;
    };
    const auto plain = spec([](PngSpec&) {});
    const Bytes text = PngChunk("tEXt", Bytes{'k', 0, 'v'});
    const auto textOf = [](std::size_t bytes) {
        Bytes data(bytes, 'v');
        data[0] = 'k';
        data[1] = 0;
        return PngChunk("tEXt", data);
    };
    const auto append = [](Bytes tail) {
        return [tail](Bytes b) {
            b.insert(b.end(), tail.begin(), tail.end());
            return b;
        };
    };
    // The image data chunk (the second) changed, its CRC made right again.
    const auto imageData = [](std::function<void(Bytes&)> change) {
        return [change](Bytes b) { return WithChunkData(b, 1, change); };
    };
    const auto grey = [&](auto change) {
        return spec([&](PngSpec& s) {
            s.colourType = 4;
            s.argb = [](int x, int y) {
                return static_cast<std::uint32_t>((x * 16) << 24) |
                       static_cast<std::uint32_t>(x ^ (y * 16)) * 0x010101u;
            };
            change(s);
        });
    };
    // The image data's one stream made of the rows by `zlib`.
    const auto streamOf = [&](std::function<Bytes(const Bytes&)> zlib) {
        return spec([&](PngSpec& s) { s.imageStream = zlib; });
    };
    const Bytes rows(16 * (1 + 16 * 4), 0);
    ASSERT_EQ(PaddedZlib(rows, 2, false).size(), compressBound(rows.size()));
    ASSERT_EQ(PaddedZlib(rows, 1, true).size(), compressBound(rows.size()) + 1);
    const auto flipCrcOf = [](std::size_t index) {
        return [index](Bytes b) {
            const std::vector<std::size_t> starts = ChunkStarts(b);
            const std::size_t end = index + 1 < starts.size() ? starts[index + 1] : b.size();
            b.at(end - 1) ^= 0x01;
            return b;
        };
    };
    const std::vector<StoredCase> cases = {
        {"plain", plain, 16, true, true},
        {"textAroundTheImageIsLeftOut", spec([&](PngSpec& s) {
             s.beforeImage = text;
             s.afterImage = PngChunk("zTXt", Bytes{'k', 0, 0}, false);
         }),
         16, true, false},
        {"textWithGoodCrcsAroundTheImage", spec([&](PngSpec& s) {
             s.beforeImage = text;
             s.afterImage = PngChunk("zTXt", Bytes{'k', 0, 0});
         }),
         16, true, true},
        {"imageDataInManyChunks", spec([](PngSpec& s) { s.idatChunkSize = 7; }), 16, true, true},
        {"emptyImageDataChunkAmongThem", spec([](PngSpec& s) { s.idatChunkSize = 7; }), 16, true,
         true,
         [](Bytes b) {
             const Bytes empty = PngChunk("IDAT", {});
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(ChunkStarts(b).at(2)), empty.begin(),
                      empty.end());
             return b;
         }},
        {"interlaced", spec([](PngSpec& s) { s.interlaced = true; }), 16, true, true},
        {"interlacedTinyWithEmptyPasses", spec([](PngSpec& s) {
             s.interlaced = true;
             s.width = s.height = 3;
         }),
         3, true, true},
        {"scaledPicture", plain, 8, false, false},
        {"noEnd", spec([](PngSpec& s) { s.withEnd = false; }), 16, false, false},
        {"chunkLongerThanTheStream", spec([](PngSpec& s) {
             s.afterImage = Bytes{0, 0, 0x03, 0xE8, 't', 'E', 'X', 't', 1, 2, 3};
         }),
         16, false, false},
        // The last chunk ends exactly at the entry's end, or one byte past it.
        {"endOneByteShort", plain, 16, false, false,
         [](Bytes b) {
             b.pop_back();
             return b;
         }},
        // Data past the last row: libpng never reads it, but the next reader
        // of a copy would inflate all of it.
        {"imageDataOneByteLonger", spec([](PngSpec& s) { s.extraImageBytes = 1; }), 16, false,
         false},
        {"imageDataOneByteShort", plain, 16, false, false, imageData([](Bytes& d) {
             // Inflates to one byte less: the last row lacks its last byte.
             Bytes raw(16 * (1 + 16 * 4) - 1, 0);
             d = Deflate(raw);
         })},
        {"imageDataInflatingToMegabytes",
         spec([](PngSpec& s) { s.extraImageBytes = std::size_t{16} << 20; }), 16, false, false},
        {"unknownCriticalChunk",
         spec([](PngSpec& s) { s.beforeImage = PngChunk("QQQQ", Bytes{1}); }), 16, false, false},
        {"secondHeader", spec([](PngSpec& s) { s.beforeImage = PngChunk("IHDR", Bytes(13, 0)); }),
         16, false, false},
        // What the decoder refuses is refused by the check as well.
        {"imageDataCrcWrong", plain, 16, false, false, flipCrcOf(1)},
        {"headerCrcWrong", plain, 16, false, false, flipCrcOf(0)},
        {"unknownFilterType", spec([](PngSpec& s) { s.badFilterRow = 5; }), 16, false, false},
        {"unknownFilterTypeInAPass", spec([](PngSpec& s) {
             s.interlaced = true;
             s.badFilterRow = 1;
         }),
         16, false, false},
        {"chunkTypeNotLetters",
         spec([](PngSpec& s) { s.beforeImage = PngChunk("tE1t", Bytes{1}); }), 16, false, false},
        {"textAsLongAsTheDecoderReads",
         spec([&](PngSpec& s) { s.beforeImage = textOf(pe::kMaxPngChunkBytes); }), 16, true, true},
        // What only the decode can tell is left to it: these are still copied after one.
        {"bytesAfterTheEnd", plain, 16, true, false, append({0})},
        {"textOneByteLongerThanTheDecoderReads",
         spec([&](PngSpec& s) { s.beforeImage = textOf(pe::kMaxPngChunkBytes + 1); }), 16, true,
         false},
        {"endWithData", spec([](PngSpec& s) { s.withEnd = false; }), 16, true, false,
         append(PngChunk("IEND", Bytes{1}))},
        {"compressedBytesAfterTheStreamEnds", plain, 16, true, false,
         imageData([](Bytes& d) { d.push_back(0); })},
        {"suggestedPalette", spec([](PngSpec& s) {
             s.beforeImage = PngChunk("PLTE", Bytes{1, 2, 3});
         }),
         16, true, false},
        // libpng takes no checksum of the inflated data; a copy is whole.
        {"zlibChecksumWrong", plain, 16, false, false, imageData([](Bytes& d) { d.back() ^= 1; })},
        // Grey and alpha is copied as RGBA is: every reader takes the grey as
        // equal red, green and blue.
        {"greyAndAlpha", grey([](PngSpec&) {}), 16, true, true},
        {"greyAndAlphaInterlaced", grey([](PngSpec& s) { s.interlaced = true; }), 16, true, true},
        {"greyAndAlphaOneByteShort", grey([](PngSpec&) {}), 16, false, false,
         imageData([](Bytes& d) { d = Deflate(Bytes(16 * (1 + 16 * 2) - 1, 0)); })},
        {"greyAndAlphaOneByteLonger", grey([](PngSpec& s) { s.extraImageBytes = 1; }), 16, false,
         false},
        {"sixteenBitsASample", spec([](PngSpec& s) { s.bitDepth = 16; }), 16, false, false},
        // The stream is gathered from its chunks up to the most deflating the
        // image could need; a longer one is left to the decode.
        {"imageDataAsLongAsDeflatingCouldNeed",
         streamOf([](const Bytes& raw) { return PaddedZlib(raw, 2, false); }), 16, true, true},
        {"imageDataOfThatLengthInManyChunks", spec([](PngSpec& s) {
             s.imageStream = [](const Bytes& raw) { return PaddedZlib(raw, 2, false); };
             s.idatChunkSize = 7;
         }),
         16, true, true},
        {"imageDataOneByteLongerThanDeflatingCouldNeed",
         streamOf([](const Bytes& raw) { return PaddedZlib(raw, 1, true); }), 16, true, false},
        // A window smaller than the image: how far back the stream may reach
        // then depends on how a reader takes its rows, so the decode tells.
        {"windowSmallerThanTheImage",
         streamOf([](const Bytes& raw) { return PaddedZlib(raw, 0, false, 0x18); }), 16, true,
         false},
        {"windowHoldingTheWholeImage", spec([](PngSpec& s) {
             s.width = s.height = 3;
             s.imageStream = [](const Bytes& raw) { return PaddedZlib(raw, 0, false, 0x08); };
         }),
         3, true, true},
        {"presetDictionary",
         streamOf([](const Bytes& raw) { return PaddedZlib(raw, 0, false, 0x78, 0x20); }), 16,
         false, false},
    };
    tools::FilesMadeOnce copies;
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes stored = c.change(MakePng(c.spec));
        const auto entry = pe::DecodeIconEntry(stored);
        ASSERT_TRUE(entry || !c.copied);
        pe::DecodedIcon picture = entry ? *entry : pe::DecodedIcon{};
        const int side = c.decodedSide;
        picture.width = picture.height = side;
        const std::vector<std::uint8_t> copy =
            entry ? tools::StoredPngAsFile(stored, picture) : std::vector<std::uint8_t>{};
        const std::vector<std::uint8_t> checked = tools::CheckedStoredPngFile(stored, side, side);
        // Made once for all threads of an export: the same answer, first
        // time and kept.
        for (int time = 0; time < 2; ++time) {
            EXPECT_EQ(*copies.Of(stored, side, side, [&] { return copy; }), copy) << time;
        }
        EXPECT_EQ(!copy.empty(), c.copied);
        EXPECT_EQ(!checked.empty(), c.checked);
        // The header alone tells the export which groups have nothing to copy.
        EXPECT_EQ(tools::MayCopyAsStored(stored, side, side),
                  side == c.spec.width && c.spec.bitDepth == 8);
        if (!checked.empty()) {
            EXPECT_EQ(checked, copy) << "the check gives the very file a decode would";
        }
        if (!c.copied) {
            continue;
        }
        const std::vector<std::string> types = ChunkTypes(copy);
        ASSERT_GE(types.size(), 3u);
        EXPECT_EQ(types.front(), "IHDR");
        EXPECT_EQ(types.back(), "IEND");
        for (std::size_t i = 1; i + 1 < types.size(); ++i) {
            EXPECT_EQ(types[i], "IDAT");
        }
        QImage image;
        ASSERT_TRUE(image.loadFromData(copy.data(), static_cast<int>(copy.size()), "PNG"));
        image = image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_EQ(image.pixel(x, y), c.spec.argb(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(ToolParts, EntryPngEncodesWhatCannotBeCopied) {
    PngSpec spec;
    spec.width = spec.height = 4;
    spec.argb = [](int x, int y) { return 0x80FF0000u | static_cast<std::uint32_t>(x * 40 + y); };
    spec.withEnd = false; // the reader keeps the pixels; the copy needs the trailer
    const Bytes stored = MakePng(spec);
    const auto picture = pe::DecodeIconEntry(stored);
    ASSERT_TRUE(picture);
    ASSERT_TRUE(tools::StoredPngAsFile(stored, *picture).empty());
    const std::vector<std::uint8_t> png = tools::EntryPng(stored, *picture);
    QImage image;
    ASSERT_TRUE(image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG"));
    EXPECT_EQ(image.convertToFormat(QImage::Format_ARGB32).pixel(3, 2), spec.argb(3, 2));
}

} // namespace
} // namespace morvane
