/*
 * Lays out resources as complete PE or NE executables in memory, working out offsets before
 * writing the fields that refer to them. For PE, the resources are grouped into a type, name and
 * language tree, BuildResourceSection places and fills the parts of the section, and BuildPe puts
 * the headers in front. Directory offsets are recorded relative to the section first and become
 * file offsets at the end of BuildPe, so ShareFirstResourceData needs a finished image. NE images
 * are grouped and laid out separately, with their data placed in aligned units. Resources are
 * tracked by address, so the input vector must not change during a build.
 */
#include "tests/support/PeWriter.h"

#include <algorithm>

namespace morvane::testing {

// Grows the buffer with zeros when the field lies past its end, and drops the bits of the value
// above 16.
void PutU16(Bytes& bytes, std::size_t at, std::uint32_t value) {
    if (bytes.size() < at + 2)
        bytes.resize(at + 2);
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Grows like PutU16, so writing at bytes.size() appends. 0x11223344 is stored as 44 33 22 11.
void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    if (bytes.size() < at + 4)
        bytes.resize(at + 4);
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Uses at(), so a read past the end throws std::out_of_range. The cast before the shift keeps the
// top byte out of signed arithmetic.
std::uint32_t GetU32(const Bytes& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(bytes.at(at + i)) << (8 * i);
    return v;
}

namespace {

constexpr std::uint32_t kSectionRva = 0x1000;
// The headers fill the file up to here, so an address in the section maps to the file as RVA -
// 0x1000 + 0x200.
constexpr std::uint32_t kSectionFileOffset = 0x200;
// The high bit has two uses in a directory entry: in the target field it marks a subdirectory, in
// the name field a string offset.
constexpr std::uint32_t kSubdirectory = 0x80000000u;

// Rounds up to a multiple of `to`, which must not be zero: 5 aligned to 4 is 8 / 4 * 4 = 8, and
// exact multiples stay unchanged.
std::uint32_t Align(std::uint32_t v, std::uint32_t to) {
    return (v + to - 1) / to * to;
}

struct NameNode {
    ResName name;
    // Points into the caller's resources. Repeated type, name and language combinations are kept
    // as separate entries.
    std::vector<const Resource*> languages;
};
struct TypeNode {
    ResName type;
    std::vector<NameNode> names;
};

// Named entries first, then ids, each in the order first seen.
template <typename Node>
void NamedFirst(std::vector<Node>& nodes, const ResName& (*keyOf)(const Node&)) {
    // A stable partition keeps the first-seen order within both groups; an unstable one could
    // reorder names and so change the indexes callers rely on.
    std::stable_partition(nodes.begin(), nodes.end(),
                          [&](const Node& n) { return !keyOf(n).isId(); });
}

const ResName& TypeOf(const TypeNode& t) {
    return t.type;
}
const ResName& NameOf(const NameNode& n) {
    return n.name;
}

// Found through a map, so images with tens of thousands of names build quickly.
std::vector<TypeNode> Tree(const std::vector<Resource>& resources) {
    std::vector<TypeNode> types;
    // Holds indexes rather than pointers, because the vector of types may reallocate as it grows.
    std::map<ResName::Value, std::size_t> typeAt;
    // Runs parallel to `types`: element i maps the names of type i, so both must gain an element
    // together.
    std::vector<std::map<ResName::Value, std::size_t>> nameAt;
    for (const Resource& r : resources) {
        // try_emplace leaves an existing index alone, so types.size() is stored just for a type
        // seen for the first time.
        auto [type, newType] = typeAt.try_emplace(r.type.value, types.size());
        if (newType) {
            types.push_back(TypeNode{r.type, {}});
            nameAt.emplace_back();
        }
        TypeNode& node = types[type->second];
        auto [name, newName] = nameAt[type->second].try_emplace(r.name.value, node.names.size());
        if (newName)
            node.names.push_back(NameNode{r.name, {}});
        node.names[name->second].languages.push_back(&r);
    }
    // Reordering comes last, since moving the nodes makes the indexes in both maps stale.
    NamedFirst(types, TypeOf);
    for (TypeNode& t : types)
        NamedFirst(t.names, NameOf);
    return types;
}

// The two counts must add up to the number of entries, with the named ones first, because a reader
// derives the table's length from them.
struct Directory {
    std::uint16_t named = 0;
    std::uint16_t ids = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> entries; // name field, target field
};

// Leaves the first 12 bytes of the directory header as they are, zero in a fresh section. Entries
// are 8 bytes each and start at offset 16.
void WriteDirectory(Bytes& out, std::uint32_t at, const Directory& dir) {
    PutU16(out, at + 12, dir.named);
    PutU16(out, at + 14, dir.ids);
    for (std::size_t i = 0; i < dir.entries.size(); ++i) {
        PutU32(out, at + 16 + 8 * i, dir.entries[i].first);
        PutU32(out, at + 20 + 8 * i, dir.entries[i].second);
    }
}

std::uint32_t DirectorySize(std::size_t entries) {
    return 16 + 8 * static_cast<std::uint32_t>(entries);
}

// Builds the section; offsets in `image` are filled relative to the section start.
Bytes BuildResourceSection(const std::vector<Resource>& resources, PeImage& image) {
    // Works in two phases: the first assigns an offset to each part, the second fills them in.
    // Parts refer to one another in both directions, so all the offsets must be known before
    // writing starts.
    const std::vector<TypeNode> types = Tree(resources);
    Bytes section;
    std::map<const Resource*, std::uint32_t> dataAt;
    std::uint32_t at = 0;
    for (const Resource& r : resources) {
        dataAt[&r] = at;
        // Blobs start on 4-byte boundaries: after a 5-byte blob at 0 the next is placed at 8.
        at = Align(at + static_cast<std::uint32_t>(r.data.size()), 4);
    }
    // Subdirectories, strings and data entries are all placed after the root, so subtracting it
    // from their offsets cannot wrap around. The blobs before it are reached by RVA instead.
    const std::uint32_t root = at;
    at += DirectorySize(types.size());
    // Keyed by type and name position in the reordered tree, so the same indexes must be used when
    // filling.
    std::map<std::pair<std::size_t, std::size_t>, std::uint32_t> languageDirAt;
    for (std::size_t t = 0; t < types.size(); ++t)
        for (std::size_t n = 0; n < types[t].names.size(); ++n) {
            languageDirAt[{t, n}] = at;
            at += DirectorySize(types[t].names[n].languages.size());
        }
    std::map<const Resource*, std::uint32_t> dataEntryAt;
    for (const Resource& r : resources) {
        dataEntryAt[&r] = at;
        at += 16;
    }
    std::map<std::u16string, std::uint32_t> stringAt;
    // Stores a string once even if several types or names use it: a 16-bit length, then two bytes
    // per UTF-16 unit and no terminator. "AB" takes 6 bytes.
    auto addString = [&](const ResName& name) {
        if (name.isId() || stringAt.count(std::get<1>(name.value)))
            return;
        const auto& s = std::get<1>(name.value);
        stringAt[s] = at;
        at += 2 + 2 * static_cast<std::uint32_t>(s.size());
    };
    for (const TypeNode& t : types) {
        addString(t.type);
        for (const NameNode& n : t.names)
            addString(n.name);
    }
    // Strings may end at any even offset, so alignment is restored before the directories that
    // follow.
    at = Align(at, 8);
    std::vector<std::uint32_t> nameDirAt;
    for (const TypeNode& t : types) {
        nameDirAt.push_back(at);
        at += DirectorySize(t.names.size());
    }
    // `at` is now the final size. Allocating it here gives zeroed memory for the fields left unset
    // and means the writes below stay within the section.
    section.assign(at, 0);

    for (const Resource& r : resources)
        std::copy(r.data.begin(), r.data.end(), section.begin() + dataAt[&r]);
    for (const auto& [s, offset] : stringAt) {
        PutU16(section, offset, static_cast<std::uint32_t>(s.size()));
        for (std::size_t i = 0; i < s.size(); ++i)
            PutU16(section, offset + 2 + 2 * i, s[i]);
    }
    const auto nameField = [&](const ResName& name) {
        return name.isId() ? std::uint32_t{name.id()}
                           : (stringAt[std::get<1>(name.value)] - root) | kSubdirectory;
    };
    Directory rootDir;
    for (std::size_t t = 0; t < types.size(); ++t) {
        (types[t].type.isId() ? rootDir.ids : rootDir.named)++;
        rootDir.entries.push_back(
            {nameField(types[t].type), (nameDirAt[t] - root) | kSubdirectory});
        Directory names;
        for (std::size_t n = 0; n < types[t].names.size(); ++n) {
            const NameNode& node = types[t].names[n];
            (node.name.isId() ? names.ids : names.named)++;
            names.entries.push_back(
                {nameField(node.name), (languageDirAt[{t, n}] - root) | kSubdirectory});
            Directory languages;
            for (const Resource* r : node.languages) {
                languages.ids++;
                // The high bit stays clear, which tells a reader that this target is a data entry
                // and not another directory.
                languages.entries.push_back({r->language, dataEntryAt[r] - root});
                // Data entries hold an RVA, unlike the directory fields, which are relative to the
                // root: a blob at section offset 8 is stored as 0x1008.
                PutU32(section, dataEntryAt[r], kSectionRva + dataAt[r]);
                PutU32(section, dataEntryAt[r] + 4, static_cast<std::uint32_t>(r->data.size()));
            }
            WriteDirectory(section, languageDirAt[{t, n}], languages);
            // The lookup maps are keyed by numeric type, so string types are written to the
            // section but not recorded.
            if (types[t].type.isId())
                image.languageDirectory[{types[t].type.id(), n}] = languageDirAt[{t, n}];
        }
        WriteDirectory(section, nameDirAt[t], names);
        if (types[t].type.isId())
            image.nameDirectory[types[t].type.id()] = nameDirAt[t];
    }
    WriteDirectory(section, root, rootDir);
    // Still relative to the section; BuildPe needs it in this form for the RVA and size before
    // converting it.
    image.root = root;
    return section;
}

} // namespace

PeImage BuildPe(PeKind kind, const std::vector<Resource>& resources) {
    PeImage image;
    const Bytes section = BuildResourceSection(resources, image);
    const bool plus = kind == PeKind::Pe32Plus;
    const std::uint32_t peAt = 0x40;
    const std::uint32_t coff = peAt + 4;
    const std::uint32_t optional = coff + 20;
    // Both sizes include 16 data directories of 8 bytes: 112 + 128 = 240 and 96 + 128 = 224.
    const std::uint32_t optionalSize = plus ? 240 : 224;
    const std::uint32_t sectionHeader = optional + optionalSize;

    Bytes& out = image.bytes;
    // The headers fit in this zeroed block: for PE32+ the section header starts at 0x148 and ends
    // at 0x170. Fields not set below remain zero.
    out.assign(kSectionFileOffset, 0);
    PutU16(out, 0, 0x5A4D); // "MZ"
    PutU32(out, 0x3C, peAt);
    PutU32(out, peAt, 0x00004550); // "PE\0\0"
    PutU16(out, coff, plus ? 0x8664 : 0x014C);
    PutU16(out, coff + 2, 1); // one section
    PutU16(out, coff + 16, optionalSize);
    PutU16(out, coff + 18, 0x2102); // executable image, DLL
    PutU16(out, optional, plus ? 0x20B : 0x10B);
    PutU32(out, optional + 32, 0x1000); // section alignment
    PutU32(out, optional + 36, 0x200);  // file alignment
    // The image size is the section's end in memory rounded up to its alignment: a section of
    // 0x1234 bytes gives 0x1000 + 0x2000 = 0x3000.
    PutU32(out, optional + 56,
           kSectionRva + Align(static_cast<std::uint32_t>(section.size()), 0x1000));
    PutU32(out, optional + 60, kSectionFileOffset);
    PutU16(out, optional + 68, 2); // GUI subsystem
    const std::uint32_t directories = optional + (plus ? 112 : 96);
    // The count of data directories sits directly before the first of them in both formats.
    PutU32(out, directories - 4, 16);
    // Resources are directory number 2. For PE32+ this is 0x58 + 112 + 16 = 0xD8.
    image.dataDirectory = directories + 2 * 8;
    // Must run while image.root is still relative to the section. The size covers the root to the
    // section's end and leaves out the blobs before it.
    PutU32(out, image.dataDirectory, kSectionRva + image.root);
    PutU32(out, image.dataDirectory + 4, static_cast<std::uint32_t>(section.size()) - image.root);

    const char name[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};
    for (std::size_t i = 0; i < 8; ++i)
        out[sectionHeader + i] = static_cast<std::uint8_t>(name[i]);
    PutU32(out, sectionHeader + 8, static_cast<std::uint32_t>(section.size()));
    PutU32(out, sectionHeader + 12, kSectionRva);
    PutU32(out, sectionHeader + 16, static_cast<std::uint32_t>(section.size()));
    PutU32(out, sectionHeader + 20, kSectionFileOffset);
    PutU32(out, sectionHeader + 36, 0x40000040); // initialised data, readable

    // The buffer is exactly kSectionFileOffset bytes long here, so appending puts the section
    // where its header says.
    out.insert(out.end(), section.begin(), section.end());
    image.sectionHeader = sectionHeader;
    image.sectionStart = kSectionFileOffset;
    image.sectionRva = kSectionRva;
    image.sectionSize = static_cast<std::uint32_t>(section.size());
    // From here on the recorded positions are file offsets, as SubdirectoryRef and Entry expect of
    // the values passed to them.
    image.root += kSectionFileOffset;
    for (auto& [type, at] : image.nameDirectory)
        at += kSectionFileOffset;
    for (auto& [key, at] : image.languageDirectory)
        at += kSectionFileOffset;
    return image;
}

Bytes BuildNe(const std::vector<Resource>& resources, std::uint16_t alignShift) {
    constexpr std::uint32_t neAt = 0x40;
    constexpr std::uint32_t tableAt = 0x40; // from the NE header
    // A vector keeps the types in first-seen order, which becomes their order in the table.
    std::vector<std::pair<std::uint16_t, std::vector<const Resource*>>> types;
    for (const Resource& r : resources) {
        if (!r.type.isId())
            continue;
        auto it = std::find_if(types.begin(), types.end(),
                               [&](const auto& t) { return t.first == r.type.id(); });
        if (it == types.end()) {
            types.push_back({r.type.id(), {}});
            // push_back may invalidate the iterator, so it is taken again before use.
            it = types.end() - 1;
        }
        it->second.push_back(&r);
    }
    // One type with two resources takes 4 + 8 + 24 = 36 bytes before any names.
    std::uint32_t tableSize = 2 + 2; // shift, terminator
    for (const auto& t : types)
        tableSize += 8 + 12 * static_cast<std::uint32_t>(t.second.size());
    // String names follow the terminator: a length byte, then the characters.
    std::map<std::u16string, std::uint32_t> nameAt; // from the table's start
    for (const auto& t : types)
        for (const Resource* r : t.second)
            if (!r->name.isId() && nameAt.try_emplace(std::get<1>(r->name.value), tableSize).second)
                tableSize += 1 + static_cast<std::uint32_t>(std::get<1>(r->name.value).size());
    const std::uint32_t unit = 1u << alignShift;
    // Data starts on a unit boundary so that shifting its offset right loses nothing: a 36-byte
    // table ends at 164, which rounds to 176 with 16-byte units and is stored as 11.
    std::uint32_t dataAt = Align(neAt + tableAt + tableSize, unit);

    Bytes out(neAt + tableAt, 0);
    PutU16(out, 0, 0x5A4D);
    PutU32(out, 0x3C, neAt);
    PutU16(out, neAt, 0x454E); // "NE"
    PutU16(out, neAt + 0x24, tableAt);
    PutU16(out, neAt + 0x26, tableAt + tableSize); // resident names follow
    std::uint32_t at = neAt + tableAt;
    PutU16(out, at, alignShift);
    at += 2;
    for (const auto& [type, members] : types) {
        // The high bit marks an integer id. For resource names below, a clear bit means the field
        // is an offset to a string in the table.
        PutU16(out, at, type | 0x8000u);
        PutU16(out, at + 2, static_cast<std::uint32_t>(members.size()));
        PutU32(out, at + 4, 0);
        at += 8;
        for (const Resource* r : members) {
            // The table stores whole units, so the length is rounded up: 20 bytes with 16-byte
            // units become 32, stored as 2.
            const std::uint32_t length = Align(static_cast<std::uint32_t>(r->data.size()), unit);
            PutU16(out, at, dataAt >> alignShift);
            PutU16(out, at + 2, length >> alignShift);
            PutU16(out, at + 4, 0x0030); // moveable, pure
            PutU16(out, at + 6,
                   r->name.isId() ? r->name.id() | 0x8000u : nameAt.at(std::get<1>(r->name.value)));
            at += 12;
            // Zero-fills the padding after the data. The first resource also extends the buffer
            // past the rest of the table and the names, so the check prevents resizing to a
            // smaller size.
            if (out.size() < dataAt + length)
                out.resize(dataAt + length, 0);
            std::copy(r->data.begin(), r->data.end(), out.begin() + dataAt);
            dataAt += length;
        }
    }
    // A type id of 0 ends the table. Without any resources, this write is what extends the buffer
    // to hold it.
    PutU16(out, at, 0);
    for (const auto& [name, offset] : nameAt) {
        const std::size_t to = neAt + tableAt + offset;
        // Direct indexing is in range because a name exists only if a resource was written, and
        // that already extended the buffer past the table.
        out[to] = static_cast<std::uint8_t>(name.size());
        for (std::size_t i = 0; i < name.size(); ++i)
            out[to + 1 + i] = static_cast<std::uint8_t>(name[i]);
    }
    return out;
}

// Redirects the first language entry of later names to the data entry of name 0, leaving their own
// data in place. Names are counted in stored order, and at() throws if the type has too few of
// them.
void ShareFirstResourceData(PeImage& pe, std::uint16_t type, std::size_t count) {
    // Each language directory's first entry: name offset, then the data entry's.
    const auto dataEntryRefAt = [&pe, type](std::size_t index) {
        return PeImage::Entry(pe.languageDirectory.at({type, index}), 0) + 4;
    };
    // The value is relative to the root directory, not to the directory holding it, so it can be
    // copied between directories unchanged.
    const std::uint32_t shared = GetU32(pe.bytes, dataEntryRefAt(0));
    for (std::size_t i = 1; i < count; ++i)
        PutU32(pe.bytes, dataEntryRefAt(i), shared);
}

} // namespace morvane::testing
