// One file of the catalogue, opened once for all its icons by its local path
// exactly as the directory gave its bytes (a name need not be valid UTF-8):
// an executable's icon groups, or an ICO file as a single group, read by the
// reader exactly as the command-line tool reads them.
#pragma once

#include "core/IconFacts.h"
#include "pe/IconReader.h"
#include "platform/graphics/Icon.h"
#include "platform/graphics/PngImage.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace morvane {

// The path of a file named by its local bytes, exactly as the directory gave them.
std::filesystem::path FileSystemPath(const QByteArray& localPath);

class SourceFile {
public:
    // `shared`: pictures shared with the other files of one catalogue.
    explicit SourceFile(const QByteArray& localPath,
                        std::shared_ptr<pe::SharedPictures> shared = nullptr);
    SourceFile(SourceFile&&) noexcept;
    SourceFile& operator=(SourceFile&&) noexcept;
    ~SourceFile();

    // Icon groups in the file; 0 when it has none or cannot be read.
    int Count() const { return count_; }
    // Whether the file could be opened and read (it may still hold no icons).
    bool Opened() const;
    // Icon `index` at the standard large size; std::nullopt when the file
    // gives no usable icon there.
    std::optional<pe::DecodedIcon> Decode(std::uint16_t index) const;
    // Icon `index` as an icon object; the fully transparent stand-in when
    // there is none, with `usable` set to false.
    Icon Extract(std::uint16_t index, bool* usable = nullptr) const;
    // Group `index` with every entry as stored; std::nullopt when none.
    std::optional<pe::IconGroup> ReadGroup(std::uint16_t index) const;
    // Fills `image` with icon `index` converted with its transparency; false
    // when it holds the transparent stand-in.
    bool ExtractPng(PngImage* image, std::uint16_t index) const;
    // The entries of group `index` as stored (sizes and colour depths, no
    // images); std::nullopt when there is no such group.
    std::optional<std::vector<pe::IconEntryInfo>> ListEntries(std::uint16_t index) const;
    // Fills `image` with the entry of group `index` best fitting `size`
    // pixels (pe::DecodeBestEntry, never enlarged, then pe::SquareIcon),
    // converted with its transparency as the catalogue's images are. A broken entry gives way to
    // the next best that decodes. False, with `image` untouched, when none does.
    bool DecodeBestPng(PngImage* image, std::uint16_t index, int size) const;

    // The facts of every icon, read through `read` (one call per icon, in
    // order): the stored images numbered in `pool` when it is given.
    void ReadFacts(int count, core::ExactBytesPool* pool,
                   const std::function<void(core::IconFacts)>& read) const;

private:
    pe::IconResources resources_;
    int count_ = 0;
};

// Whether the local path names something that exists (a broken link does not).
bool LocalPathExists(const QByteArray& localPath);

// Why a file that did not open could not be read: "cannot be opened:
// Permission denied", "is not a regular file". Never blocks on a FIFO.
QString OpenProblem(const QByteArray& localPath);

// Why icon `index` of `file` (at `localPath`) gives no picture: the file is
// gone, cannot be opened, no longer has the icon, its group cannot be read,
// or none of its images can be decoded.
QString UnreadableIconReason(const SourceFile& file, const QByteArray& localPath,
                             std::uint16_t index);

} // namespace morvane
