/*
 * Names, writes and accounts for the files made from one input. The budget starts at a limit
 * derived from the input's size and shrinks with each file written. The input is held by
 * reference, so it must outlive the object.
 */
#include "tools/InputOutputs.h"

#include "tools/Console.h"
#include "tools/OutputLimit.h"
#include "tools/TerminalText.h"

namespace morvane::tools {

bool MakeOutputDirectory(const std::filesystem::path& directory) {
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    // The path itself is tested, since create_directories also returns false for a directory that
    // already exists.
    if (error || !std::filesystem::is_directory(directory, error)) {
        Error("cannot create directory " + directory.string() +
              (error ? ": " + error.message() : std::string(": Not a directory")));
        return false;
    }
    return true;
}

InputOutputs::InputOutputs(std::filesystem::path directory, const InputFile& input,
                           std::optional<FileIdentity> identity)
    : directory_(std::move(directory)), input_(input), rules_{identity, false},
      limit_(OutputLimitFor(FileSize(input.local))), budget_(limit_) {}

bool InputOutputs::Write(const std::string& suffix, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path target =
        directory_ / (input_.local.filename().string() + '-' + suffix);
    if (bytes.empty()) {
        Error("cannot write " + PrintableText(target.string()) + ": the image cannot be encoded");
        return false;
    }
    // Compared before the subtraction below, so the unsigned budget cannot wrap. With 100 bytes
    // left, 101 are refused and the 100 stay available to a smaller file.
    if (bytes.size() > budget_) {
        if (!overBudget_) {
            Error(PrintableText(input_.shown) + ": stopped before " +
                  PrintableText(target.string()) + ": one file may write at most " +
                  std::to_string(limit_) + " bytes");
        }
        // Set after the first message, so later refusals are silent.
        overBudget_ = true;
        return false;
    }
    if (const std::string why = WriteOutputFile(target, bytes, rules_); !why.empty()) {
        Error("cannot write " + PrintableText(target.string()) + ": " + why);
        return false;
    }
    budget_ -= bytes.size();
    return true;
}

} // namespace morvane::tools
