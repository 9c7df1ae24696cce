// A file mapped read-only into memory for as long as the object lives, so a
// 30 MB library is never read whole: only the pages the reader touches load.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace morvane::pe {

class MappedFile {
public:
    // std::nullopt when the path is not a readable regular file. An empty file
    // maps to an empty span.
    static std::optional<MappedFile> Open(const std::filesystem::path& path);

    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

private:
    MappedFile(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    void release() noexcept;

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

} // namespace morvane::pe
