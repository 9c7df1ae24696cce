// Desktop entry files as the freedesktop desktop entry specification writes
// them: string values with their escapes, the Exec key's quoting and field
// codes, both ways, so a name or path holding spaces, quotes, '%', '$',
// backslashes or newlines starts exactly the file it names.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::core {

// Whether `text` can stand in a desktop file: valid UTF-8 without control
// characters other than newline, tab and carriage return (which escape).
bool IsDesktopText(std::string_view text);

// `text` made desktop text: each byte that is no UTF-8 becomes U+FFFD, each
// control character but newline, tab and carriage return a space.
std::string ToDesktopText(std::string_view text);

// A value of type string: '\' as "\\", newline "\n", tab "\t", carriage
// return "\r", a leading space "\s".
std::string EscapeDesktopString(std::string_view value);
std::string UnescapeDesktopString(std::string_view value);

// One Exec argument: in double quotes when it holds a reserved character,
// with '"', '`', '$' and '\' escaped inside; '%' doubled everywhere. The
// whole Exec value is then escaped as a string.
std::string QuoteExecArgument(std::string_view argument);
// The Exec value for `argv` as it stands in the file.
std::string ExecValue(const std::vector<std::string>& argv);
// The arguments an Exec value (as it stands in the file) runs, field codes
// removed; std::nullopt when its quoting is broken.
std::optional<std::vector<std::string>> ParseExecValue(std::string_view value);

// The keys of the [Desktop Entry] group with their values as stored.
std::map<std::string, std::string> ReadDesktopEntryGroup(std::string_view text);

// `text` with the key `key` of the [Desktop Entry] group set to `value` (as
// stored): the line replaced where it is, else added at the group's end.
std::string SetDesktopEntryKey(std::string_view text, std::string_view key, std::string_view value);

} // namespace morvane::core
