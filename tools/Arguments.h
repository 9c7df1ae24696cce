// Reading a command's arguments: options first, "--" ends them, anything
// else starting with '-' (but "-" alone) is an option.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::tools {

class ArgumentReader {
public:
    explicit ArgumentReader(std::span<const std::string> args) : args_(args) {}

    // The next option, or std::nullopt once only operands are left; operands
    // met on the way are collected.
    std::optional<std::string_view> NextOption();
    // The value that follows the option just read, or std::nullopt.
    std::optional<std::string_view> Value();
    // The operands, once NextOption has returned std::nullopt.
    const std::vector<std::string>& Operands() const { return operands_; }

private:
    std::span<const std::string> args_;
    std::size_t next_ = 0;
    bool optionsDone_ = false;
    std::vector<std::string> operands_;
};

// A whole number from `low` to `high`, or std::nullopt.
std::optional<int> ParseNumber(std::string_view text, int low, int high);

} // namespace morvane::tools
