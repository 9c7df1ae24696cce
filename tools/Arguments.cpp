/*
 * Sorts arguments into options and operands in one forward pass, with a shared position that
 * NextOption and Value both advance. Value must therefore be called right after the option it
 * belongs to.
 */
#include "tools/Arguments.h"

#include <charconv>

namespace morvane::tools {

std::optional<std::string_view> ArgumentReader::NextOption() {
    while (next_ < args_.size()) {
        const std::string& arg = args_[next_++];
        if (optionsDone_ || arg.size() < 2 || arg[0] != '-') {
            operands_.push_back(arg);
        } else if (arg == "--") {
            optionsDone_ = true;
        } else {
            return std::string_view(arg);
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> ArgumentReader::Value() {
    if (next_ >= args_.size()) {
        return std::nullopt;
    }
    // Taken whatever it looks like: in "-o --json" the value is "--json".
    return std::string_view(args_[next_++]);
}

std::optional<int> ParseNumber(std::string_view text, int low, int high) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Requiring the parse to stop at the end refuses "12x", which from_chars alone would read as
    // 12.
    if (text.empty() || error != std::errc() || stop != end || value < low || value > high) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

} // namespace morvane::tools
