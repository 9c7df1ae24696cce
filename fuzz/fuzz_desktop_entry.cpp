// Desktop entries over arbitrary bytes, as "Set icon of launcher…" reads the
// file a user chooses: the group's keys read, every value read as Exec, a
// key set and read back; and any list of arguments written as Exec and read
// back unchanged.
#include "core/DesktopEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, value] : morvane::core::ReadDesktopEntryGroup(text)) {
        (void)morvane::core::ParseExecValue(value);
        (void)morvane::core::UnescapeDesktopString(value);
    }
    const std::string changed = morvane::core::SetDesktopEntryKey(text, "Icon", "morvane-x");
    const auto keys = morvane::core::ReadDesktopEntryGroup(changed);
    const auto icon = keys.find("Icon");
    if (icon == keys.end() || icon->second != "morvane-x") {
        __builtin_trap();
    }
    // The bytes as arguments, split at NUL.
    std::vector<std::string> argv(1);
    for (const char c : text) {
        if (c == '\0') {
            argv.emplace_back();
        } else {
            argv.back() += c;
        }
    }
    const auto parsed = morvane::core::ParseExecValue(morvane::core::ExecValue(argv));
    if (!parsed || *parsed != argv) {
        __builtin_trap();
    }
    return 0;
}
