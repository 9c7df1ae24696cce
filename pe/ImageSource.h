// Where the bytes of an executable or icon file come from: memory the caller
// holds, or a file read piece by piece with positional reads. A file is never
// mapped, so one that shrinks or vanishes while it is read makes a read fail
// (and the icon with it) instead of raising SIGBUS.
#pragma once

#include "pe/ByteView.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace morvane::pe {

// A range of the image: where a resource's bytes lie.
struct Extent {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;

    friend bool operator==(const Extent&, const Extent&) = default;
};

// Bytes read from a source: borrowed from the memory the source reads, or
// held in a buffer of their own.
class ImageBytes {
public:
    explicit ImageBytes(std::span<const std::uint8_t> borrowed) : bytes_(borrowed) {}
    explicit ImageBytes(std::vector<std::uint8_t> owned)
        : owned_(std::move(owned)), bytes_(owned_) {}
    // Moving keeps the owned buffer where it is, so the view stays valid.
    ImageBytes(ImageBytes&&) noexcept = default;
    ImageBytes& operator=(ImageBytes&&) noexcept = default;
    ImageBytes(const ImageBytes&) = delete;
    ImageBytes& operator=(const ImageBytes&) = delete;

    ByteView view() const { return ByteView(bytes_); }

private:
    std::vector<std::uint8_t> owned_;
    std::span<const std::uint8_t> bytes_;
};

class ImageSource {
public:
    virtual ~ImageSource() = default;

    // The image's size; for a file, as it was when opened. No read reaches past it.
    virtual std::uint64_t size() const = 0;

    // The bytes [offset, offset + length); std::nullopt when the range is not
    // inside the image or cannot be read (the file shrank, an I/O error).
    // Small reads may be served from a cache of recently read blocks.
    virtual std::optional<ImageBytes> read(std::uint64_t offset, std::uint64_t length) const = 0;

    // The same without filling the cache: for icon images, which are read
    // once each and may be large. Served from the cache when every block of
    // the range is already there.
    virtual std::optional<ImageBytes> readDirect(std::uint64_t offset,
                                                 std::uint64_t length) const = 0;

    // A hint that small reads inside [offset, offset + length) follow: a file
    // source fetches the range in one read when it fits its cache (a group's
    // entry headers lie a few kilobytes apart, and each read of its own costs
    // a system call). Nothing happens otherwise, or when that read fails;
    // the reads that follow decide.
    virtual void readAhead(std::uint64_t offset, std::uint64_t length) const = 0;

    std::optional<ImageBytes> read(Extent extent) const { return read(extent.offset, extent.size); }
    std::optional<ImageBytes> readDirect(Extent extent) const {
        return readDirect(extent.offset, extent.size);
    }
};

// Bytes in memory, which must outlive the source; reads borrow them.
std::unique_ptr<ImageSource> MemorySource(std::span<const std::uint8_t> bytes);

// The regular file at `path`, kept open for the life of the source; nullptr
// when it is not a readable regular file or is too large to be an image.
std::unique_ptr<ImageSource> OpenFileSource(const std::filesystem::path& path);

// The whole regular file at `path`, read with the same care as a file source
// (opening never waits on a FIFO, an interrupted read is retried); std::nullopt
// when it is not a readable regular file or holds more than `maxBytes`. A file
// that shrinks while it is read gives the bytes that were there.
std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::filesystem::path& path,
                                                         std::uint64_t maxBytes);

// A directory kept open, so that its files are opened by their names alone:
// the kernel does not walk the directory's own path again for each of them,
// which for a directory of hundreds of small files is a good part of opening
// one. Whether a SystemResources folder lies beside it is asked once, here.
class OpenDirectory {
public:
    explicit OpenDirectory(std::filesystem::path path);
    OpenDirectory(const OpenDirectory&) = delete;
    OpenDirectory& operator=(const OpenDirectory&) = delete;
    ~OpenDirectory();

    const std::filesystem::path& path() const { return path_; }
    // The file `name` (a name in this directory, no separator) as
    // OpenFileSource(path() / name) opens it.
    std::unique_ptr<ImageSource> openFile(const std::string& name) const;
    // Where the icons of file `name` may be instead (see MunFileFor).
    std::optional<std::filesystem::path> munFileFor(const std::string& name) const;

private:
    std::filesystem::path path_;
    int fd_; // -1 when the directory could not be opened: files go by path
    bool systemResources_;
};

} // namespace morvane::pe
