// The files one input makes extract write: named NAME-SUFFIX in the output
// directory after the input's file name, each within what the input may make
// the tool write (a multiple of its size).
#pragma once

#include "tools/InputFile.h"
#include "tools/OutputFile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace morvane::tools {

// Creates the output directory where it is missing; false after saying why
// it cannot be had.
bool MakeOutputDirectory(const std::filesystem::path& directory);

class InputOutputs {
public:
    InputOutputs(std::filesystem::path directory, const InputFile& input,
                 std::optional<FileIdentity> identity);

    // Writes one output file named NAME-SUFFIX; false (after a message) when
    // it fails or the input's budget is spent.
    bool Write(const std::string& suffix, const std::vector<std::uint8_t>& bytes);

    bool OverBudget() const { return overBudget_; }
    // Bytes the input may still make the tool write.
    std::uint64_t Left() const { return budget_; }

private:
    std::filesystem::path directory_;
    const InputFile& input_;
    OutputRules rules_;
    std::uint64_t limit_;
    std::uint64_t budget_;
    bool overBudget_ = false;
};

} // namespace morvane::tools
