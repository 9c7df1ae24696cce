#include "pe/IconReader.h"

#include "pe/IconGroupDirectory.h"
#include "pe/IconImage.h"
#include "pe/MappedFile.h"

#include <memory>

namespace morvane::pe {

namespace {

// An opened image: the mapping and the resource table that points into it.
struct OpenedImage {
    std::optional<MappedFile> file;
    std::unique_ptr<ResourceTable> table;

    std::size_t groupCount() const { return table ? table->groupCount() : 0; }
};

OpenedImage OpenImage(const std::filesystem::path& path) {
    OpenedImage image;
    image.file = MappedFile::Open(path);
    if (image.file)
        image.table = OpenResourceTable(ByteView(image.file->bytes()));
    return image;
}

// Windows 10 and 11 keep the icons of many system files in
// ..\SystemResources\NAME.mun beside the system directory; the loader answers
// from there when the file itself (which must exist) has no icon groups.
OpenedImage OpenWithIcons(const std::filesystem::path& path) {
    OpenedImage image = OpenImage(path);
    if (!image.file || image.groupCount() > 0 || !path.has_filename())
        return image;
    std::filesystem::path mun = path.parent_path() / ".." / "SystemResources" / path.filename();
    mun += ".mun";
    std::error_code error;
    if (!std::filesystem::is_regular_file(mun, error))
        return image;
    OpenedImage fallback = OpenImage(mun);
    return fallback.groupCount() > 0 ? std::move(fallback) : std::move(image);
}

int CountGroups(const ResourceTable* table) {
    return table ? static_cast<int>(table->groupCount()) : 0;
}

std::optional<DecodedIcon> DecodeEntries(const std::vector<ByteView>& images, int size) {
    std::vector<std::optional<EntryHeader>> headers;
    headers.reserve(images.size());
    for (const ByteView& image : images)
        headers.push_back(ProbeIconImage(image));
    const auto chosen = ChooseIconEntry(headers, size);
    if (!chosen)
        return std::nullopt;
    auto icon = DecodeIconImage(images[*chosen]);
    if (!icon)
        return std::nullopt;
    if (icon->width == size && icon->height == size)
        return icon;
    return ScaleIcon(*icon, size, size);
}

std::optional<DecodedIcon> Extract(const ResourceTable* table, std::uint16_t index) {
    if (!table)
        return std::nullopt;
    const auto entries = ReadGroupDirectory(*table, index);
    if (!entries)
        return std::nullopt;
    std::vector<ByteView> images;
    images.reserve(entries->size());
    for (const GroupEntryRef& entry : *entries)
        images.push_back(entry.image);
    return DecodeEntries(images, kLargeIconSize);
}

std::optional<IconGroup> ReadGroup(const ResourceTable* table, std::uint16_t index) {
    if (!table)
        return std::nullopt;
    const auto entries = ReadGroupDirectory(*table, index);
    if (!entries)
        return std::nullopt;
    std::uint64_t total = 0;
    for (const GroupEntryRef& entry : *entries)
        total += entry.image.size();
    if (entries->empty() || total > kMaxGroupBytes)
        return std::nullopt;
    IconGroup group;
    group.entries.reserve(entries->size());
    for (const GroupEntryRef& entry : *entries) {
        RawIconEntry raw = entry.fields;
        raw.image.assign(entry.image.bytes().begin(), entry.image.bytes().end());
        group.entries.push_back(std::move(raw));
    }
    return group;
}

} // namespace

int IconGroupCount(const std::filesystem::path& path) {
    return CountGroups(OpenWithIcons(path).table.get());
}

std::optional<DecodedIcon> ExtractIcon(const std::filesystem::path& path, std::uint16_t index) {
    return Extract(OpenWithIcons(path).table.get(), index);
}

std::optional<IconGroup> ReadIconGroup(const std::filesystem::path& path, std::uint16_t index) {
    return ReadGroup(OpenWithIcons(path).table.get(), index);
}

int IconGroupCount(std::span<const std::uint8_t> image) {
    return CountGroups(OpenResourceTable(ByteView(image)).get());
}

std::optional<DecodedIcon> ExtractIcon(std::span<const std::uint8_t> image, std::uint16_t index) {
    return Extract(OpenResourceTable(ByteView(image)).get(), index);
}

std::optional<IconGroup> ReadIconGroup(std::span<const std::uint8_t> image, std::uint16_t index) {
    return ReadGroup(OpenResourceTable(ByteView(image)).get(), index);
}

struct IconResources::Opened : OpenedImage {};

IconResources::IconResources(std::unique_ptr<Opened> opened) : opened_(std::move(opened)) {}
IconResources::IconResources(IconResources&&) noexcept = default;
IconResources& IconResources::operator=(IconResources&&) noexcept = default;
IconResources::~IconResources() = default;

IconResources IconResources::Open(const std::filesystem::path& path) {
    auto opened = std::make_unique<Opened>();
    static_cast<OpenedImage&>(*opened) = OpenWithIcons(path);
    return IconResources(std::move(opened));
}

IconResources IconResources::FromBytes(std::span<const std::uint8_t> image) {
    auto opened = std::make_unique<Opened>();
    opened->table = OpenResourceTable(ByteView(image));
    return IconResources(std::move(opened));
}

int IconResources::GroupCount() const {
    return CountGroups(opened_->table.get());
}

std::optional<DecodedIcon> IconResources::ExtractIcon(std::uint16_t index) const {
    return Extract(opened_->table.get(), index);
}

std::optional<IconGroup> IconResources::ReadIconGroup(std::uint16_t index) const {
    return ReadGroup(opened_->table.get(), index);
}

std::optional<DecodedIcon> DecodeIconGroup(const IconGroup& group, int size) {
    if (size <= 0 || size > kMaxEntryDimension)
        return std::nullopt;
    std::vector<ByteView> images;
    images.reserve(group.entries.size());
    for (const RawIconEntry& entry : group.entries)
        images.push_back(ByteView(entry.image));
    return DecodeEntries(images, size);
}

std::optional<DecodedIcon> DecodeIconEntry(std::span<const std::uint8_t> image) {
    return DecodeIconImage(ByteView(image));
}

} // namespace morvane::pe
