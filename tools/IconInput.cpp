#include "tools/IconInput.h"

#include "tools/GroupNames.h"
#include "tools/InputFile.h"
#include "tools/ReadOnlyFile.h"

#include <algorithm>
#include <array>

namespace morvane::tools {

namespace {

constexpr std::size_t kIcoHeaderSize = 6;
constexpr std::size_t kIcoEntrySize = 16;
constexpr std::uint16_t kMaxIcoEntries = 256;
constexpr std::uint64_t kMaxIcoBytes = 32u << 20;
// Every group may name the same 32 MiB of images: what one input may have
// copied out of it in whole groups is bounded by its size.
constexpr std::uint64_t kGroupReadsPerInputByte = 16;
constexpr std::uint64_t kMinGroupReads = 64u << 20;

std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace

std::optional<pe::IconGroup> ReadIcoFile(const std::filesystem::path& path) {
    const ReadOnlyFile file(path);
    const std::optional<std::uint64_t> size = file.RegularSize();
    std::array<std::uint8_t, kIcoHeaderSize> header{};
    if (!size || *size < kIcoHeaderSize || !file.ReadAt(0, header.data(), header.size())) {
        return std::nullopt;
    }
    const std::uint16_t count = U16(header.data() + 4);
    if (U16(header.data()) != 0 || U16(header.data() + 2) != 1 || count == 0 ||
        count > kMaxIcoEntries) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> directory(count * kIcoEntrySize);
    if (!file.ReadAt(kIcoHeaderSize, directory.data(), directory.size())) {
        return std::nullopt;
    }
    pe::IconGroup group;
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* d = directory.data() + i * kIcoEntrySize;
        const std::uint64_t length = U32(d + 8);
        const std::uint64_t offset = U32(d + 12);
        total += length;
        if (length == 0 || offset + length > *size || total > kMaxIcoBytes) {
            return std::nullopt;
        }
        pe::RawIconEntry entry;
        entry.width = d[0];
        entry.height = d[1];
        entry.colorCount = d[2];
        entry.reserved = d[3];
        entry.planes = U16(d + 4);
        entry.bitCount = U16(d + 6);
        entry.image.resize(static_cast<std::size_t>(length));
        if (!file.ReadAt(offset, entry.image.data(), entry.image.size())) {
            return std::nullopt;
        }
        group.entries.push_back(std::move(entry));
    }
    return group;
}

IconInput::IconInput(std::optional<pe::IconResources> resources,
                     std::optional<pe::IconGroup> icoFile, std::filesystem::path path)
    : resources_(std::move(resources)), icoFile_(std::move(icoFile)), path_(std::move(path)),
      readLeft_(std::max(kMinGroupReads, FileSize(path_) * kGroupReadsPerInputByte)) {}

IconInput IconInput::Open(const std::filesystem::path& path) {
    if (std::optional<pe::IconGroup> ico = ReadIcoFile(path)) {
        return IconInput(std::nullopt, std::move(ico), path);
    }
    return IconInput(pe::IconResources::Open(path), std::nullopt, path);
}

int IconInput::GroupCount() const {
    if (icoFile_) {
        return 1;
    }
    return resources_ ? resources_->GroupCount() : 0;
}

std::optional<pe::DecodedIcon> IconInput::ExtractIcon(std::uint16_t index) const {
    if (icoFile_) {
        return index == 0 ? pe::DecodeIconGroup(*icoFile_) : std::nullopt;
    }
    return resources_ ? resources_->ExtractIcon(index) : std::nullopt;
}

std::optional<pe::IconGroup> IconInput::ReadGroup(std::uint16_t index) const {
    if (icoFile_) {
        return index == 0 ? icoFile_ : std::nullopt;
    }
    if (!resources_ || readSpent_) {
        return std::nullopt;
    }
    std::optional<pe::IconGroup> group = resources_->ReadIconGroup(index);
    std::uint64_t bytes = 0;
    for (const pe::RawIconEntry& entry : group ? group->entries : std::vector<pe::RawIconEntry>{}) {
        bytes += entry.image.size();
    }
    // This group is read already; the next is refused once the budget is spent.
    readSpent_ = bytes >= readLeft_;
    readLeft_ -= std::min(bytes, readLeft_);
    return group;
}

void IconInput::ReadIdentities() {
    if (identities_ || !resources_) {
        return;
    }
    // Read on their own; trusted only when they name as many groups as the
    // reader found, so a file the two read differently gets no names at all
    // rather than wrong ones.
    const auto count = static_cast<std::size_t>(resources_->GroupCount());
    std::vector<GroupIdentity> identities = ReadGroupIdentities(path_, count);
    if (identities.size() != count) {
        identities.clear();
    }
    identities_ = std::move(identities);
}

GroupIdentity IconInput::Identity(std::uint16_t index) const {
    if (!identities_ || index >= identities_->size()) {
        return {};
    }
    return (*identities_)[index];
}

} // namespace morvane::tools
