// What the tool prints and the exit status it returns. Text is passed on as
// bytes: file names keep whatever bytes the system gave them.
#pragma once

#include <string>
#include <string_view>

namespace morvane::tools {

inline constexpr int kOk = 0;
inline constexpr int kFileError = 1;
inline constexpr int kUsageError = 2;

void PrintOut(std::string_view text);
void PrintErr(std::string_view text);

// "morvane-icons: MESSAGE" on standard error.
void Error(std::string_view message);

// A usage error: the message, a pointer to the help, and kUsageError.
int Usage(std::string_view message);

// The text of errno value `error`.
std::string ErrnoText(int error);

} // namespace morvane::tools
