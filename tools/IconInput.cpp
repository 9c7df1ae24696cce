#include "tools/IconInput.h"

#include "tools/InputFile.h"
#include "tools/Utf8.h"

#include <algorithm>
#include <variant>

namespace morvane::tools {

namespace {

constexpr std::uint64_t kGroupReadsPerInputByte = 16;
constexpr std::uint64_t kMinGroupReads = 64u << 20;

// A resource name may be 65,535 characters long, and every group of a file
// may have one; what is shown of a name stops here, with a mark.
constexpr std::size_t kMaxNameCharacters = 256;
constexpr std::uint32_t kCutMark = 0x2026; // …

// UTF-16 to UTF-8, cut after kMaxNameCharacters; an unpaired surrogate
// becomes U+FFFD.
std::string Utf8(const std::u16string& text) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i, ++characters) {
        if (characters == kMaxNameCharacters) {
            AppendUtf8(out, kCutMark);
            break;
        }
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

IconInput IconInput::Open(const std::filesystem::path& path,
                          std::shared_ptr<pe::SharedPictures> shared) {
    return IconInput(pe::IconResources::Open(path, std::move(shared)),
                     std::max(kMinGroupReads, FileSize(path) * kGroupReadsPerInputByte));
}

GroupIdentity IconInput::Identity(std::uint16_t index) const {
    return IdentityOf(resources_.GroupName(index));
}

GroupIdentity IdentityOf(const std::optional<pe::ResourceName>& name) {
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
