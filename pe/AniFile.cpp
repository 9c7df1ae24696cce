#include "pe/AniFile.h"

#include "pe/AniLayout.h"

#include <algorithm>
#include <optional>

namespace morvane::pe {

namespace {

// A chunk found in a list: its id and where its data lies (cut to what the
// file holds: `cut` says so).
struct Chunk {
    FourCc id{};
    Extent data;
    bool cut = false;
};

std::optional<ChunkHeader> ReadChunkHeader(const ImageSource& source, std::uint64_t at) {
    const auto bytes = source.read(at, ChunkHeader::kSize);
    if (!bytes)
        return std::nullopt;
    return ChunkHeader::Read(bytes->view(), 0);
}

// Calls visit(chunk) for each chunk in [begin, end), in order. Chunk data is
// padded to even lengths; a chunk running past `end` is handed over cut and
// ends the walk. Each step moves forward, so the walk ends.
template <typename Visit>
void ForEachChunk(const ImageSource& source, std::uint64_t begin, std::uint64_t end,
                  Visit&& visit) {
    std::uint64_t at = begin;
    while (at < end && end - at >= ChunkHeader::kSize) {
        const auto header = ReadChunkHeader(source, at);
        if (!header)
            return;
        const std::uint64_t dataAt = at + ChunkHeader::kSize;
        const std::uint64_t room = end - dataAt;
        const bool cut = header->size > room;
        if (!visit(Chunk{header->id, {dataAt, cut ? room : header->size}, cut}) || cut)
            return;
        at = dataAt + header->size + (header->size & 1u);
    }
}

// The 32-bit values of a "rate" or "seq " chunk, at most `limit` of them.
std::vector<std::uint32_t> ReadValues(const ImageSource& source, Extent data, std::size_t limit) {
    const std::uint64_t count = std::min<std::uint64_t>(data.size / kStepValueSize, limit);
    std::vector<std::uint32_t> values;
    const auto bytes = source.read(data.offset, count * kStepValueSize);
    if (!bytes)
        return values;
    values.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i)
        values.push_back(*bytes->view().u32(i * kStepValueSize));
    return values;
}

std::string Count(std::uint64_t n, const char* one, const char* many) {
    return std::to_string(n) + ' ' + (n == 1 ? one : many);
}

// What the top level of the file holds.
struct TopChunks {
    std::optional<Chunk> header;
    std::optional<Chunk> rate;
    std::optional<Chunk> sequence;
    std::optional<Chunk> frameList;
    bool riffCut = false;
};

TopChunks FindChunks(const ImageSource& source, AniLayout& layout) {
    TopChunks top;
    const auto head = source.read(0, RiffHeader::kSize);
    const std::uint64_t declared = head ? *head->view().u32(RiffHeader::kSizeAt) : 0;
    // The RIFF size counts from after the size field; a file shorter than it
    // says is read as far as it goes.
    const std::uint64_t riffEnd = RiffHeader::kFormAt + declared;
    const std::uint64_t end = std::min(riffEnd, source.size());
    if (riffEnd > source.size())
        layout.notes.push_back("the file is shorter than its RIFF header says");
    ForEachChunk(source, RiffHeader::kSize, end, [&](const Chunk& chunk) {
        auto keep = [&](std::optional<Chunk>& slot, const char* name) {
            if (slot)
                layout.notes.push_back(std::string("a second ") + name + " chunk is ignored");
            else
                slot = chunk;
        };
        if (chunk.id == kAnihId) {
            keep(top.header, "anih");
        } else if (chunk.id == kRateId) {
            keep(top.rate, "rate");
        } else if (chunk.id == kSeqId) {
            keep(top.sequence, "seq");
        } else if (chunk.id == kListId && chunk.data.size >= ChunkHeader::kListTypeSize) {
            const auto type = source.read(chunk.data.offset, ChunkHeader::kListTypeSize);
            if (type && ReadFourCc(type->view(), 0) == kFramType)
                keep(top.frameList, "frame list");
        }
        if (chunk.cut)
            layout.notes.push_back("the last chunk is cut short by the end of the file");
        return true;
    });
    return top;
}

// The frames of the frame list: its "icon" chunks, whole ones only. Nested
// lists and other chunks in it are passed over, not entered.
void ReadFrames(const ImageSource& source, const Chunk& list, AniLayout& layout) {
    const std::uint64_t begin = list.data.offset + ChunkHeader::kListTypeSize;
    std::uint64_t others = 0;
    bool more = false;
    ForEachChunk(source, begin, list.data.offset + list.data.size, [&](const Chunk& chunk) {
        if (chunk.id != kIconId) {
            ++others;
            return true;
        }
        if (chunk.cut) {
            layout.notes.push_back("frame " + std::to_string(layout.frames.size()) +
                                   " is cut short by the end of the file and is left out");
            return false;
        }
        if (layout.frames.size() == kMaxAniFrames) {
            more = true;
            return false;
        }
        layout.frames.push_back(chunk.data);
        return true;
    });
    if (others > 0)
        layout.notes.push_back(Count(others, "chunk", "chunks") +
                               " in the frame list that are not frames are ignored");
    if (more)
        layout.notes.push_back("only the first " + std::to_string(kMaxAniFrames) +
                               " frames are read");
}

} // namespace

bool IsAniFile(const ImageSource& source) {
    const auto head = source.read(0, RiffHeader::kSize);
    return head && ReadFourCc(head->view(), RiffHeader::kIdAt) == kRiffId &&
           ReadFourCc(head->view(), RiffHeader::kFormAt) == kAconForm;
}

std::variant<AniLayout, std::string> ReadAniLayout(const ImageSource& source) {
    if (!IsAniFile(source))
        return std::string("not an animated cursor (no RIFF ACON header)");
    AniLayout layout;
    const TopChunks top = FindChunks(source, layout);
    if (!top.header)
        return std::string("the animated cursor has no anih header");
    const auto headerBytes = source.read(top.header->data);
    const auto header = headerBytes ? AniHeader::Read(headerBytes->view()) : std::nullopt;
    if (!header)
        return std::string("the anih header is cut short");
    if ((header->flags & AniHeader::kFlagIcon) == 0)
        return std::string("the frames are raw bitmaps, which are not read (only icon frames)");
    if (!top.frameList)
        return std::string("the animated cursor has no frame list");
    ReadFrames(source, *top.frameList, layout);
    if (layout.frames.empty())
        return std::string("the animated cursor holds no whole frame");

    // The header's frame count, where it is smaller than what the file holds,
    // says which frames belong to the animation.
    if (header->frames != layout.frames.size()) {
        layout.notes.push_back("the header names " + Count(header->frames, "frame", "frames") +
                               ", the file holds " + std::to_string(layout.frames.size()));
        if (header->frames > 0 && header->frames < layout.frames.size())
            layout.frames.resize(header->frames);
    }
    const auto frameCount = static_cast<std::uint32_t>(layout.frames.size());

    // Steps: the sequence when there is one, else each frame in turn.
    std::vector<std::uint32_t> order;
    if (top.sequence) {
        const std::size_t wanted =
            header->steps > 0 ? std::min<std::size_t>(header->steps, kMaxAniSteps) : kMaxAniSteps;
        order = ReadValues(source, top.sequence->data, wanted);
        if (header->steps != order.size())
            layout.notes.push_back("the header names " + Count(header->steps, "step", "steps") +
                                   ", the sequence holds " + std::to_string(order.size()));
    }
    if (order.empty()) {
        for (std::uint32_t i = 0; i < frameCount; ++i)
            order.push_back(i);
    }
    const std::vector<std::uint32_t> rates =
        top.rate ? ReadValues(source, top.rate->data, order.size()) : std::vector<std::uint32_t>{};
    if (top.rate && rates.size() < order.size())
        layout.notes.push_back("the rate table is shorter than the steps: the rest take the "
                               "header's rate");
    std::uint64_t missing = 0;
    std::uint64_t zero = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (order[i] >= frameCount) {
            ++missing;
            continue;
        }
        std::uint32_t jiffies = i < rates.size() ? rates[i] : header->displayRate;
        if (jiffies == 0) {
            // A step of no time would spin; it lasts one tick.
            ++zero;
            jiffies = 1;
        }
        layout.steps.push_back({order[i], jiffies});
    }
    if (missing > 0)
        layout.notes.push_back(Count(missing, "step names", "steps name") +
                               " a frame the file does not hold and " +
                               (missing == 1 ? "is" : "are") + " left out");
    if (zero > 0)
        layout.notes.push_back(Count(zero, "step has", "steps have") +
                               " a rate of 0 and last one jiffy");
    if (layout.steps.empty())
        return std::string("no step of the animation names a frame the file holds");
    return layout;
}

} // namespace morvane::pe
