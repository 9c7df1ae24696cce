// A file opened for positional reads: nothing is mapped, so a file that
// shrinks meanwhile makes a read fail instead of raising SIGBUS.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace morvane::tools {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // The size of a regular file; std::nullopt for anything else.
    std::optional<std::uint64_t> RegularSize() const;
    // Exactly `length` bytes at `offset`, or false.
    bool ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t length) const;
    // The same into a new buffer; std::nullopt when they cannot all be read.
    std::optional<std::vector<std::uint8_t>> Read(std::uint64_t offset, std::size_t length) const;

private:
    int fd_;
};

} // namespace morvane::tools
