/*
 * Lists how the icon groups of an executable are identified, by number or by name, straight from
 * the file's resource tables. ReadGroupIdentities tries the PE layout first and the NE layout when
 * that yields nothing. PeNames checks the headers, collects the sections and walks the resource
 * directories, turning image addresses into file positions; NeNames walks one flat table. Broken
 * headers or type tables, or more groups than the limit, give an empty list and not a partial one.
 */
#include "tools/GroupNames.h"

#include "tools/ReadOnlyFile.h"

#include <algorithm>
#include <set>

namespace morvane::tools {

namespace {

constexpr std::uint16_t kRtIcon = 3;
constexpr std::uint16_t kRtGroupIcon = 14;
constexpr std::uint16_t kNeIntegerId = 0x8000;
constexpr std::uint32_t kHighBit = 0x80000000u;
// Real resource names are a few words; a longer one is cut, so a hostile
// file cannot make every one of 65,536 names 64 KiB long.
constexpr std::size_t kMaxNameUnits = 256;

// Little-endian on every host. Nothing is checked here: the caller must know that at + 1 lies
// within b.
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(U16(b, at)) |
           (static_cast<std::uint32_t>(U16(b, at + 2)) << 16);
}

// Expects a code point that is no surrogate, which Utf16ToUtf8 sees to. For example, 0x20AC takes
// the third branch and gives E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16LE to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = U16(bytes, 2 * i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
            const std::uint32_t low = U16(bytes, 2 * i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra ++i
                // steps over the low half.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
    }
    return out;
}

// Windows-1252 is what NE names are in practice; bytes above 0x7F are kept
// as the Latin-1 characters of the same value.
std::string LatinToUtf8(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    for (std::uint8_t b : bytes) {
        AppendUtf8(out, b);
    }
    return out;
}

// What FileOffset needs of a section. readableSize counts only bytes backed by the file, not zero
// fill.
struct Section {
    std::uint32_t virtualAddress = 0;
    std::uint32_t readableSize = 0;
    std::uint32_t fileOffset = 0;
};

// The two raw words of a resource directory entry. The high bit marks a name offset in the first
// and a subdirectory in the second, and has to come off before either is used as an offset.
struct DirectoryEntry {
    std::uint32_t name = 0;
    std::uint32_t target = 0;
    bool named() const { return (name & kHighBit) != 0; }
    bool directory() const { return (target & kHighBit) != 0; }
    std::uint32_t offset() const { return target & ~kHighBit; }
};

// Reads the identities from a PE file. Read must fill rootRva_ and sections_ before it calls
// Groups, whose lookups depend on them. It is good for one Read, as a second would append the
// sections again, and the file must outlive the object.
class PeNames {
public:
    PeNames(const ReadOnlyFile& file, std::uint64_t size) : file_(file), size_(size) {}

    std::vector<GroupIdentity> Read(std::size_t limit) {
        const auto dos = file_.Read(0, 64);
        if (!dos || (*dos)[0] != 'M' || (*dos)[1] != 'Z') {
            return {};
        }
        const std::uint64_t pe = U32(*dos, 0x3C);
        const auto header = file_.Read(pe, 24);
        if (!header || U32(*header, 0) != 0x00004550) {
            return {};
        }
        const std::uint16_t sections = U16(*header, 6);
        const std::uint16_t optionalSize = U16(*header, 20);
        const auto optional = file_.Read(pe + 24, optionalSize);
        if (!optional || optionalSize < 2) {
            return {};
        }
        const std::uint16_t magic = U16(*optional, 0);
        // The magic decides where the data directories start: 112 for PE32+, 96 for PE32, and 0
        // for a value that is refused. Resources are the third 8-byte entry, so a PE32+ header
        // needs at least 112 + 24 = 136 bytes, and the count just before the entries must be 3 or
        // more.
        const std::size_t directories = magic == 0x20B ? 112 : magic == 0x10B ? 96 : 0;
        if (directories == 0 || optionalSize < directories + 3 * 8 ||
            U32(*optional, directories - 4) < 3) {
            return {};
        }
        rootRva_ = U32(*optional, directories + 2 * 8);
        const auto table = file_.Read(pe + 24 + optionalSize, std::size_t{sections} * 40);
        if (!table) {
            return {};
        }
        for (std::size_t s = 0; s < sections; ++s) {
            // Only bytes both stored and mapped are readable: virtual size 0x1200 with raw size
            // 0x1000 gives 0x1000. A virtual size of 0 falls back to the raw size.
            const std::uint32_t virtualSize = U32(*table, s * 40 + 8);
            const std::uint32_t raw = U32(*table, s * 40 + 16);
            sections_.push_back({U32(*table, s * 40 + 12),
                                 virtualSize ? std::min(virtualSize, raw) : raw,
                                 U32(*table, s * 40 + 20)});
        }
        return Groups(limit);
    }

private:
    // Where `length` bytes at image address `rva` lie in the file.
    std::optional<std::uint64_t> FileOffset(std::uint64_t rva, std::uint64_t length) const {
        // The first section that holds rva decides, and the whole range must fit in it. For a
        // section at 0x3000 stored at 0x1400, rva 0x3010 gives 0x1410.
        for (const Section& s : sections_) {
            if (rva < s.virtualAddress || rva - s.virtualAddress >= s.readableSize) {
                continue;
            }
            const std::uint64_t into = rva - s.virtualAddress;
            if (length > s.readableSize - into || s.fileOffset + into + length > size_) {
                return std::nullopt;
            }
            return s.fileOffset + into;
        }
        return std::nullopt;
    }

    std::optional<std::vector<std::uint8_t>> ReadRva(std::uint64_t rva,
                                                     std::uint64_t length) const {
        const auto at = FileOffset(rva, length);
        return at ? file_.Read(*at, static_cast<std::size_t>(length)) : std::nullopt;
    }

    std::vector<DirectoryEntry> Entries(std::uint32_t offset) const {
        // Offsets count from the resource root, not from the parent directory; adding in 64 bits
        // keeps a large one from wrapping round.
        const std::uint64_t rva = std::uint64_t{rootRva_} + offset;
        const auto header = ReadRva(rva, 16);
        if (!header) {
            return {};
        }
        // Named and numbered entries are counted separately but stored in one run, 8 bytes each.
        const std::size_t count = std::size_t{U16(*header, 12)} + U16(*header, 14);
        const auto table = ReadRva(rva + 16, count * 8);
        if (!table) {
            return {};
        }
        std::vector<DirectoryEntry> entries(count);
        for (std::size_t i = 0; i < count; ++i) {
            entries[i] = {U32(*table, i * 8), U32(*table, i * 8 + 4)};
        }
        return entries;
    }

    // Gives a number or a name, not both. An unreadable name becomes an empty string, so the group
    // keeps its place and later ones do not shift.
    GroupIdentity Identity(const DirectoryEntry& entry) const {
        if (!entry.named()) {
            return {entry.name, std::nullopt};
        }
        const std::uint64_t rva = std::uint64_t{rootRva_} + (entry.name & ~kHighBit);
        // The name starts with a 16-bit count of UTF-16 units, so twice that many bytes follow.
        const auto length = ReadRva(rva, 2);
        const auto text =
            length ? ReadRva(rva + 2, std::uint64_t{U16(*length, 0)} * 2) : std::nullopt;
        return {std::nullopt, text ? Utf16ToUtf8(*text) : std::string()};
    }

    // As the reader walks them: the first directory-typed entries of the two
    // icon types, then each distinct name directory of the group type.
    std::vector<GroupIdentity> Groups(std::size_t limit) const {
        std::optional<std::uint32_t> groupType;
        std::optional<std::uint32_t> iconType;
        for (const DirectoryEntry& e : Entries(0)) {
            if (!e.directory() || e.named() || e.offset() == 0) {
                continue;
            }
            // An empty optional differs from any target, so the first type found passes; after
            // that, one directory cannot serve as both types.
            if (e.name == kRtGroupIcon && !groupType && e.target != iconType) {
                groupType = e.target;
            } else if (e.name == kRtIcon && !iconType && e.target != groupType) {
                iconType = e.target;
            }
        }
        std::vector<GroupIdentity> groups;
        if (!groupType) {
            return groups;
        }
        std::set<std::uint32_t> taken;
        for (const DirectoryEntry& e : Entries(*groupType & ~kHighBit)) {
            // Offset 0 is the root, and both type directories are shut out too, so an entry cannot
            // lead back up to them. The insert comes last and records only accepted targets;
            // entries sharing one directory count as one group.
            if (e.directory() && e.offset() != 0 && e.target != *groupType &&
                e.target != iconType && taken.insert(e.target).second) {
                // Reached only by a group beyond the limit: with a limit of 10, ten groups are
                // returned, but an eleventh empties the result.
                if (groups.size() == limit) {
                    return {};
                }
                groups.push_back(Identity(e));
            }
        }
        return groups;
    }

    const ReadOnlyFile& file_;
    std::uint64_t size_;
    std::uint32_t rootRva_ = 0;
    std::vector<Section> sections_;
};

// Walks the NE resource table: after its first 2 bytes comes a block per type, with an 8-byte head
// and 12 bytes per resource, until a type of 0. Running out of file before that gives an empty
// list.
std::vector<GroupIdentity> NeNames(const ReadOnlyFile& file, std::uint64_t size,
                                   std::size_t limit) {
    const auto dos = file.Read(0, 64);
    if (!dos || (*dos)[0] != 'M' || (*dos)[1] != 'Z') {
        return {};
    }
    const std::uint64_t ne = U32(*dos, 0x3C);
    const auto header = file.Read(ne, 0x26);
    if (!header || (*header)[0] != 'N' || (*header)[1] != 'E') {
        return {};
    }
    const std::uint64_t table = ne + U16(*header, 0x24);
    std::vector<GroupIdentity> groups;
    // Every step moves forward, so the walk ends within the file.
    std::uint64_t at = table + 2;
    for (;;) {
        const auto type = file.Read(at, 8);
        if (!type) {
            return {};
        }
        const std::uint16_t typeId = U16(*type, 0);
        if (typeId == 0) {
            break;
        }
        const std::uint16_t count = U16(*type, 2);
        at += 8;
        const auto infos = file.Read(at, std::size_t{count} * 12);
        if (!infos || at > size) {
            return {};
        }
        // Group icons have type 0x800E, which is 14 with the integer bit set. For another type the
        // loop does not start, and its block is stepped over below.
        for (std::size_t i = 0; typeId == (kRtGroupIcon | kNeIntegerId) && i < count; ++i) {
            if (groups.size() == limit) {
                return {};
            }
            const std::uint16_t id = U16(*infos, i * 12 + 6);
            if (id & kNeIntegerId) {
                groups.push_back({id & ~kNeIntegerId, std::nullopt});
                continue;
            }
            // A string name: a length byte and its characters, from the table's start.
            const auto length = file.Read(table + id, 1);
            const auto text = length ? file.Read(table + id + 1,
                                                 std::min<std::size_t>((*length)[0], kMaxNameUnits))
                                     : std::nullopt;
            groups.push_back({std::nullopt, text ? LatinToUtf8(*text) : std::string()});
        }
        at += std::uint64_t{count} * 12;
    }
    return groups;
}

} // namespace

// A PE file without groups goes on to NeNames too, which turns it away because its header does not
// begin with NE.
std::vector<GroupIdentity> ReadGroupIdentities(const std::filesystem::path& path,
                                               std::size_t limit) {
    const ReadOnlyFile file(path);
    const std::optional<std::uint64_t> size = file.RegularSize();
    if (!size) {
        return {};
    }
    std::vector<GroupIdentity> groups = PeNames(file, *size).Read(limit);
    return groups.empty() ? NeNames(file, *size, limit) : groups;
}

} // namespace morvane::tools
