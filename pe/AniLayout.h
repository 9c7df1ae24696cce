// On-disk layout of an animated cursor (.ani): a RIFF file of form ACON
// holding an "anih" header, optional "rate" and "seq " tables of 32-bit
// values, and a "LIST" of type "fram" whose "icon" chunks are the frames,
// each a whole ICO or CUR file. Chunk data is padded to an even length.
#pragma once

#include "pe/ByteView.h"

#include <array>
#include <cstdint>
#include <optional>

namespace morvane::pe {

using FourCc = std::array<std::uint8_t, 4>;

constexpr FourCc MakeFourCc(const char (&text)[5]) {
    return {static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(text[1]),
            static_cast<std::uint8_t>(text[2]), static_cast<std::uint8_t>(text[3])};
}

inline constexpr FourCc kRiffId = MakeFourCc("RIFF");
inline constexpr FourCc kAconForm = MakeFourCc("ACON");
inline constexpr FourCc kAnihId = MakeFourCc("anih");
inline constexpr FourCc kRateId = MakeFourCc("rate");
inline constexpr FourCc kSeqId = MakeFourCc("seq ");
inline constexpr FourCc kListId = MakeFourCc("LIST");
inline constexpr FourCc kFramType = MakeFourCc("fram");
inline constexpr FourCc kIconId = MakeFourCc("icon");

inline std::optional<FourCc> ReadFourCc(ByteView bytes, std::uint64_t at) {
    const auto b = bytes.sub(at, 4);
    if (!b)
        return std::nullopt;
    return FourCc{*b->u8(0), *b->u8(1), *b->u8(2), *b->u8(3)};
}

// The file's header: "RIFF", the size of what follows, the form type.
struct RiffHeader {
    static constexpr std::uint64_t kSize = 12;
    static constexpr std::uint64_t kIdAt = 0;
    static constexpr std::uint64_t kSizeAt = 4;
    static constexpr std::uint64_t kFormAt = 8;
};

// A chunk's header: its id and the size of its data (without the pad byte).
struct ChunkHeader {
    static constexpr std::uint64_t kSize = 8;
    static constexpr std::uint64_t kIdAt = 0;
    static constexpr std::uint64_t kSizeAt = 4;
    // A LIST chunk's data starts with the list's type.
    static constexpr std::uint64_t kListTypeSize = 4;

    FourCc id{};
    std::uint32_t size = 0;

    static std::optional<ChunkHeader> Read(ByteView bytes, std::uint64_t at) {
        const auto id = ReadFourCc(bytes, at + kIdAt);
        const auto size = bytes.u32(at + kSizeAt);
        if (!id || !size)
            return std::nullopt;
        return ChunkHeader{*id, *size};
    }
};

// ANIHEADER, the data of the "anih" chunk.
struct AniHeader {
    static constexpr std::uint64_t kSize = 36;
    static constexpr std::uint64_t kFramesAt = 4;
    static constexpr std::uint64_t kStepsAt = 8;
    static constexpr std::uint64_t kDisplayRateAt = 28;
    static constexpr std::uint64_t kFlagsAt = 32;
    // Frames are ICO or CUR files (otherwise raw bitmaps).
    static constexpr std::uint32_t kFlagIcon = 1;
    // A "seq " chunk orders the steps.
    static constexpr std::uint32_t kFlagSequence = 2;

    std::uint32_t frames = 0;
    std::uint32_t steps = 0;
    std::uint32_t displayRate = 0; // jiffies (1/60 s) a step, unless "rate" says
    std::uint32_t flags = 0;

    static std::optional<AniHeader> Read(ByteView bytes) {
        if (!bytes.contains(0, kSize))
            return std::nullopt;
        return AniHeader{*bytes.u32(kFramesAt), *bytes.u32(kStepsAt), *bytes.u32(kDisplayRateAt),
                         *bytes.u32(kFlagsAt)};
    }
};

// "rate" and "seq " hold one 32-bit value a step.
inline constexpr std::uint64_t kStepValueSize = 4;

} // namespace morvane::pe
