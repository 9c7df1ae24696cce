#include "tools/IconInput.h"

#include "tools/InputFile.h"

#include <algorithm>
#include <variant>

namespace morvane::tools {

namespace {

constexpr std::uint64_t kGroupReadsPerInputByte = 16;
constexpr std::uint64_t kMinGroupReads = 64u << 20;

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else {
            AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
        }
    }
    return out;
}

} // namespace

IconInput::IconInput(pe::IconResources resources, std::uint64_t readBudget)
    : resources_(std::move(resources)), readLeft_(readBudget) {}

IconInput IconInput::Open(const std::filesystem::path& path) {
    return IconInput(pe::IconResources::Open(path),
                     std::max(kMinGroupReads, FileSize(path) * kGroupReadsPerInputByte));
}

GroupIdentity IconInput::Identity(std::uint16_t index) const {
    const std::optional<pe::ResourceName> name = resources_.GroupName(index);
    if (!name) {
        return {};
    }
    if (const auto* id = std::get_if<std::uint16_t>(&*name)) {
        return {*id, std::nullopt};
    }
    return {std::nullopt, Utf8(std::get<std::u16string>(*name))};
}

std::optional<pe::IconGroup> IconInput::ReadGroup(std::uint16_t index) const {
    if (readSpent_) {
        return std::nullopt;
    }
    std::optional<pe::IconGroup> group = resources_.ReadIconGroup(index);
    std::uint64_t bytes = 0;
    for (const pe::RawIconEntry& entry : group ? group->entries : std::vector<pe::RawIconEntry>{}) {
        bytes += entry.image.size();
    }
    // This group is read already; the next is refused once the budget is spent.
    readSpent_ = bytes >= readLeft_;
    readLeft_ -= std::min(bytes, readLeft_);
    return group;
}

} // namespace morvane::tools
