/*
 * Converts between argument lists and the Exec text of desktop entries, and reads or changes keys
 * in the text of such a file. Exec text passes through two layers: ExecValue quotes each argument,
 * joins them with spaces and then escapes the line as a string, and ParseExecValue undoes the
 * layers in reverse order. ReadDesktopEntryGroup and SetDesktopEntryKey both walk the lines
 * through ForEachLine and handle values as stored, so escaping is left to their callers. The
 * functions share no state beyond the constants.
 */
#include "core/DesktopEntry.h"

#include <cstdint>

namespace morvane::core {

namespace {

constexpr std::string_view kGroupHeader = "[Desktop Entry]";
// The characters that put an Exec argument in quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";
// Inside the quotes these take a backslash.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

// The length of the UTF-8 sequence starting at `text[i]`, 0 when invalid.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    // The index must lie inside the text, since the lead byte is read before any length check.
    const std::uint8_t lead = byte(i);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
        // C0 and C1 could only begin overlong forms of ASCII, and bytes from F5 up would pass
        // U+10FFFF, so the ranges below leave them out along with stray continuation bytes.
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, which fits in one byte,
    // and F4 90 80 80 decodes to 0x110000.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

std::string_view Trimmed(std::string_view line) {
    // The carriage return goes only from the end, so a file with CRLF line ends still matches the
    // group header.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
        line.remove_prefix(1);
    }
    return line;
}

// Each line with the offset where it starts; the last one may lack '\n'.
template <typename Visit> void ForEachLine(std::string_view text, Visit&& visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The end of the line including its '\n', so that a caller can replace start to next as a
        // whole. Text that ends in '\n' yields no extra empty line.
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) {
            end = text.size();
        }
        visit(text.substr(start, end - start), start, next);
        start = next;
    }
}

// A control character a desktop entry cannot hold (newline, tab and carriage
// return escape).
bool IsForbiddenControl(std::uint8_t c) {
    return (c < 0x20 && c != '\n' && c != '\t' && c != '\r') || c == 0x7F;
}

} // namespace

bool IsDesktopText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        if (IsForbiddenControl(c)) {
            return false;
        }
        const std::size_t length = Utf8Length(text, i);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string ToDesktopText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<std::uint8_t>(text[i]);
        const std::size_t length = Utf8Length(text, i);
        if (length == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so decoding resumes at the very next one: a cut-off E2 82
            // gives two replacement characters.
            ++i;
        } else if (IsForbiddenControl(c)) {
            out += ' ';
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string EscapeDesktopString(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        switch (const char c = value[i]) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case ' ':
            // Trimmed strips blanks at the start of a stored value, so a plain leading space would
            // be lost on reading; later spaces need no escape.
            out += i == 0 ? "\\s" : " ";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string UnescapeDesktopString(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (const char c = value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // An unknown escape keeps its backslash, so both characters come through unchanged.
            out += '\\', out += c;
        }
    }
    return out;
}

std::string QuoteExecArgument(std::string_view argument) {
    // An empty argument needs the quotes too, or it would vanish between the separating spaces.
    const bool quoted =
        argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
    std::string out = quoted ? "\"" : "";
    for (const char c : argument) {
        if (c == '%') {
            out += "%%";
            continue;
        }
        if (quoted && kEscapedInQuotes.find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return quoted ? out + '"' : out;
}

std::string ExecValue(const std::vector<std::string>& argv) {
    std::string line;
    for (const std::string& argument : argv) {
        line += (line.empty() ? "" : " ") + QuoteExecArgument(argument);
    }
    // Escaping comes after quoting, so backslashes multiply twice: the argument a\b is quoted with
    // two and stored with four.
    return EscapeDesktopString(line);
}

std::optional<std::vector<std::string>> ParseExecValue(std::string_view value) {
    // The string escapes must go first, as the quoting rules apply to the unescaped line.
    const std::string line = UnescapeDesktopString(value);
    std::vector<std::string> argv;
    std::string current;
    // Set once an argument has begun, even if it is still empty: this is what makes "" count as an
    // argument while repeated spaces add none.
    bool inArgument = false;
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
            } else if (c == '\\' && i + 1 < line.size() &&
                       kEscapedInQuotes.find(line[i + 1]) != std::string::npos) {
                current += line[++i];
            } else if (c == '\\') {
                return std::nullopt; // a backslash inside quotes escapes one of four
            } else if (c == '%') {
                if (i + 1 == line.size() || line[i + 1] != '%') {
                    return std::nullopt;
                }
                current += line[++i];
            } else {
                current += c;
            }
            continue;
        }
        if (c == ' ') {
            if (inArgument) {
                argv.push_back(current);
                current.clear();
                inArgument = false;
            }
        } else if (c == '"') {
            // A quote may also open in the middle of an argument, and closing it does not end the
            // argument: a"b c"d gives the single argument ab cd.
            inQuotes = inArgument = true;
        } else if (c == '%') {
            if (i + 1 == line.size()) {
                return std::nullopt;
            }
            if (line[++i] == '%') {
                // A dropped field code leaves inArgument alone, so "app %U" gives one argument and
                // no empty second one.
                current += '%';
                inArgument = true;
            } // any other field code expands to nothing here
        } else if (kReserved.find(c) != std::string_view::npos) {
            return std::nullopt; // reserved outside quotes
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inQuotes) {
        return std::nullopt;
    }
    if (inArgument) {
        argv.push_back(current);
    }
    return argv;
}

std::map<std::string, std::string> ReadDesktopEntryGroup(std::string_view text) {
    std::map<std::string, std::string> keys;
    bool inGroup = false;
    bool sawGroup = false;
    ForEachLine(text, [&](std::string_view line, std::size_t, std::size_t) {
        const std::string_view trimmed = Trimmed(line);
        if (trimmed.starts_with('[')) {
            // Only the first group with this header counts; a repeated one is passed over.
            inGroup = !sawGroup && trimmed == kGroupHeader;
            sawGroup = sawGroup || inGroup;
            return;
        }
        const std::size_t equals = trimmed.find('=');
        if (!inGroup || trimmed.starts_with('#') || equals == std::string_view::npos) {
            return;
        }
        const std::string key(Trimmed(trimmed.substr(0, equals)));
        // The first of several equal keys wins, the same line that SetDesktopEntryKey replaces.
        keys.try_emplace(key, std::string(Trimmed(trimmed.substr(equals + 1))));
    });
    return keys;
}

std::string SetDesktopEntryKey(std::string_view text, std::string_view key,
                               std::string_view value) {
    const std::string line = std::string(key) + '=' + std::string(value) + '\n';
    bool inGroup = false;
    bool sawGroup = false;
    std::optional<std::size_t> groupEnd;
    std::optional<std::pair<std::size_t, std::size_t>> found;
    ForEachLine(text, [&](std::string_view current, std::size_t start, std::size_t next) {
        const std::string_view trimmed = Trimmed(current);
        if (trimmed.starts_with('[')) {
            if (inGroup && !groupEnd) {
                // The offset of the next header, so an added key lands directly before it, after
                // any blank lines.
                groupEnd = start;
            }
            inGroup = !sawGroup && trimmed == kGroupHeader;
            sawGroup = sawGroup || inGroup;
            return;
        }
        const std::size_t equals = trimmed.find('=');
        if (inGroup && !found && !trimmed.starts_with('#') && equals != std::string_view::npos &&
            Trimmed(trimmed.substr(0, equals)) == key) {
            found = std::pair{start, next};
        }
    });
    std::string out(text);
    if (found) {
        return out.replace(found->first, found->second - found->first, line);
    }
    // Without this, a key added at the end would join an unfinished last line. Appending leaves
    // groupEnd valid, as it points to an earlier offset.
    if (!out.empty() && out.back() != '\n') {
        out += '\n';
    }
    if (!sawGroup) {
        return out + std::string(kGroupHeader) + '\n' + line;
    }
    return out.insert(groupEnd ? *groupEnd : out.size(), line);
}

} // namespace morvane::core
