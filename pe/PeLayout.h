// On-disk layout of the parts of a PE (PE32 and PE32+) image the icon reader
// follows: the MZ stub's pointer to the new header, the file and optional
// headers, the section table and the three kinds of resource-directory record.
// Every structure is read through ByteView, so a record that does not fit the
// bytes given reads as std::nullopt.
#pragma once

#include "pe/ByteView.h"

#include <cstdint>
#include <optional>

namespace morvane::pe {

// IMAGE_DOS_HEADER: only the signature and the offset of the "new" header.
struct DosHeader {
    static constexpr std::uint64_t kSize = 0x40;
    static constexpr std::uint64_t kMagicAt = 0x00;
    static constexpr std::uint64_t kNewHeaderAt = 0x3C; // e_lfanew
    static constexpr std::uint16_t kMagic = 0x5A4D;     // "MZ"

    std::uint32_t newHeader = 0;

    // std::nullopt when the bytes do not start with an MZ stub.
    static std::optional<DosHeader> Read(ByteView bytes) {
        if (bytes.u16(kMagicAt) != std::optional<std::uint16_t>(kMagic))
            return std::nullopt;
        const auto newHeader = bytes.u32(kNewHeaderAt);
        if (!newHeader)
            return std::nullopt;
        return DosHeader{*newHeader};
    }
};

// "PE\0\0", then IMAGE_FILE_HEADER.
inline constexpr std::uint32_t kPeSignature = 0x00004550;
inline constexpr std::uint64_t kPeSignatureSize = 4;

struct FileHeader {
    static constexpr std::uint64_t kSize = 20;
    static constexpr std::uint64_t kMachineAt = 0;
    static constexpr std::uint64_t kNumberOfSectionsAt = 2;
    static constexpr std::uint64_t kSizeOfOptionalHeaderAt = 16;
    static constexpr std::uint64_t kCharacteristicsAt = 18;

    std::uint16_t numberOfSections = 0;
    std::uint16_t sizeOfOptionalHeader = 0;

    static std::optional<FileHeader> Read(ByteView bytes, std::uint64_t at) {
        const auto h = bytes.sub(at, kSize);
        if (!h)
            return std::nullopt;
        return FileHeader{*h->u16(kNumberOfSectionsAt), *h->u16(kSizeOfOptionalHeaderAt)};
    }
};

// IMAGE_OPTIONAL_HEADER32 / 64 up to the data directories, which differ only in
// where the directory count and the directories start.
struct OptionalHeader {
    static constexpr std::uint64_t kMagicAt = 0;
    static constexpr std::uint16_t kMagicPe32 = 0x10B;
    static constexpr std::uint16_t kMagicPe32Plus = 0x20B;
    static constexpr std::uint64_t kNumberOfRvaAndSizesAtPe32 = 92;
    static constexpr std::uint64_t kNumberOfRvaAndSizesAtPe32Plus = 108;
    // The data directories follow the count.
    static constexpr std::uint64_t kNumberOfRvaAndSizesSize = 4;
    static constexpr std::uint32_t kResourceDirectoryIndex = 2;

    std::uint16_t magic = 0;
    std::uint64_t numberOfRvaAndSizesAt = 0;

    std::uint64_t dataDirectoriesAt() const {
        return numberOfRvaAndSizesAt + kNumberOfRvaAndSizesSize;
    }

    // std::nullopt unless the magic names PE32 or PE32+.
    static std::optional<OptionalHeader> Read(ByteView bytes, std::uint64_t at) {
        const auto magic = bytes.u16(at + kMagicAt);
        if (magic == std::optional<std::uint16_t>(kMagicPe32))
            return OptionalHeader{kMagicPe32, kNumberOfRvaAndSizesAtPe32};
        if (magic == std::optional<std::uint16_t>(kMagicPe32Plus))
            return OptionalHeader{kMagicPe32Plus, kNumberOfRvaAndSizesAtPe32Plus};
        return std::nullopt;
    }
};

// IMAGE_DATA_DIRECTORY.
struct DataDirectory {
    static constexpr std::uint64_t kSize = 8;
    static constexpr std::uint64_t kVirtualAddressAt = 0;
    static constexpr std::uint64_t kSizeAt = 4;

    std::uint32_t virtualAddress = 0;
    std::uint32_t size = 0;

    static std::optional<DataDirectory> Read(ByteView bytes, std::uint64_t at) {
        const auto d = bytes.sub(at, kSize);
        if (!d)
            return std::nullopt;
        return DataDirectory{*d->u32(kVirtualAddressAt), *d->u32(kSizeAt)};
    }
};

// IMAGE_SECTION_HEADER.
struct SectionHeader {
    static constexpr std::uint64_t kSize = 40;
    static constexpr std::uint64_t kNameAt = 0;
    static constexpr std::uint64_t kVirtualSizeAt = 8;
    static constexpr std::uint64_t kVirtualAddressAt = 12;
    static constexpr std::uint64_t kSizeOfRawDataAt = 16;
    static constexpr std::uint64_t kPointerToRawDataAt = 20;

    std::uint32_t virtualSize = 0;
    std::uint32_t virtualAddress = 0;
    std::uint32_t sizeOfRawData = 0;
    std::uint32_t pointerToRawData = 0;

    static std::optional<SectionHeader> Read(ByteView bytes, std::uint64_t at) {
        const auto s = bytes.sub(at, kSize);
        if (!s)
            return std::nullopt;
        return SectionHeader{*s->u32(kVirtualSizeAt), *s->u32(kVirtualAddressAt),
                             *s->u32(kSizeOfRawDataAt), *s->u32(kPointerToRawDataAt)};
    }
};

// The high bit of a resource-directory entry's fields: in the name field, the
// name is a string at the offset in the other bits; in the target field, the
// target is another directory rather than a data entry.
inline constexpr std::uint32_t kResourceHighBit = 0x80000000u;

// IMAGE_RESOURCE_DIRECTORY: a header followed by its entries, named ones first.
struct ResourceDirectory {
    static constexpr std::uint64_t kSize = 16;
    static constexpr std::uint64_t kNumberOfNamedEntriesAt = 12;
    static constexpr std::uint64_t kNumberOfIdEntriesAt = 14;

    std::uint16_t namedEntries = 0;
    std::uint16_t idEntries = 0;

    std::uint64_t entryCount() const { return std::uint64_t{namedEntries} + idEntries; }

    static std::optional<ResourceDirectory> Read(ByteView bytes, std::uint64_t at) {
        const auto d = bytes.sub(at, kSize);
        if (!d)
            return std::nullopt;
        return ResourceDirectory{*d->u16(kNumberOfNamedEntriesAt), *d->u16(kNumberOfIdEntriesAt)};
    }
};

// IMAGE_RESOURCE_DIRECTORY_ENTRY, with both high-bit flags split off.
struct ResourceDirectoryEntry {
    static constexpr std::uint64_t kSize = 8;
    static constexpr std::uint64_t kNameAt = 0;
    static constexpr std::uint64_t kOffsetToDataAt = 4;

    std::uint32_t name = 0;   // an id, or a string offset when isNamed
    std::uint32_t target = 0; // offset from the directory root, without the flag
    bool isNamed = false;
    bool isDirectory = false;

    static std::optional<ResourceDirectoryEntry> Read(ByteView bytes, std::uint64_t at) {
        const auto e = bytes.sub(at, kSize);
        if (!e)
            return std::nullopt;
        const std::uint32_t name = *e->u32(kNameAt);
        const std::uint32_t target = *e->u32(kOffsetToDataAt);
        return ResourceDirectoryEntry{name & ~kResourceHighBit, target & ~kResourceHighBit,
                                      (name & kResourceHighBit) != 0,
                                      (target & kResourceHighBit) != 0};
    }
};

// IMAGE_RESOURCE_DATA_ENTRY: where a resource's bytes are, as an image address.
struct ResourceDataEntry {
    static constexpr std::uint64_t kSize = 16;
    static constexpr std::uint64_t kOffsetToDataAt = 0;
    static constexpr std::uint64_t kSizeAt = 4;

    std::uint32_t rva = 0;
    std::uint32_t size = 0;

    static std::optional<ResourceDataEntry> Read(ByteView bytes, std::uint64_t at) {
        const auto d = bytes.sub(at, kSize);
        if (!d)
            return std::nullopt;
        return ResourceDataEntry{*d->u32(kOffsetToDataAt), *d->u32(kSizeAt)};
    }
};

// IMAGE_RESOURCE_DIR_STRING_U: a UTF-16 name, its length in code units first.
struct ResourceDirectoryString {
    static constexpr std::uint64_t kLengthAt = 0;
    static constexpr std::uint64_t kCharactersAt = 2;
    static constexpr std::uint64_t kCharacterSize = 2;
};

} // namespace morvane::pe
