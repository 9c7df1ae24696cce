// A read-only window on untrusted bytes. Every read checks its range with
// 64-bit arithmetic, so no offset or length taken from a file can wrap around
// or reach outside the window.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace morvane::pe {

class ByteView {
public:
    ByteView() = default;
    explicit ByteView(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint64_t size() const { return bytes_.size(); }
    bool empty() const { return bytes_.empty(); }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // True when [offset, offset + length) lies inside the window.
    bool contains(std::uint64_t offset, std::uint64_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }

    std::optional<ByteView> sub(std::uint64_t offset, std::uint64_t length) const {
        if (!contains(offset, length))
            return std::nullopt;
        return ByteView(
            bytes_.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)));
    }

    std::optional<std::uint8_t> u8(std::uint64_t offset) const {
        if (!contains(offset, 1))
            return std::nullopt;
        return bytes_[static_cast<std::size_t>(offset)];
    }

    // Little-endian, as every field of PE, NE, DIB and ICO data is.
    std::optional<std::uint16_t> u16(std::uint64_t offset) const {
        if (!contains(offset, 2))
            return std::nullopt;
        return LoadU16(bytes_.data() + offset);
    }

    std::optional<std::uint32_t> u32(std::uint64_t offset) const {
        if (!contains(offset, 4))
            return std::nullopt;
        return LoadU32(bytes_.data() + offset);
    }

    // Big-endian, as PNG's chunk fields are.
    std::optional<std::uint32_t> u32be(std::uint64_t offset) const {
        if (!contains(offset, 4))
            return std::nullopt;
        return LoadU32Be(bytes_.data() + offset);
    }

    static std::uint16_t LoadU16(const std::uint8_t* p) {
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    static std::uint32_t LoadU32(const std::uint8_t* p) {
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    static std::uint32_t LoadU32Be(const std::uint8_t* p) {
        return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
               (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
    }

private:
    std::span<const std::uint8_t> bytes_;
};

} // namespace morvane::pe
