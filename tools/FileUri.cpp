#include "tools/FileUri.h"

namespace morvane::tools {

namespace {

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSchemeChar(char c) {
    return IsAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The scheme's length when the argument starts with "SCHEME://", else 0.
// A single letter is a drive ("C://x"), never a scheme.
std::size_t SchemeLength(std::string_view argument) {
    if (argument.empty() || !IsAlpha(argument[0])) {
        return 0;
    }
    std::size_t i = 1;
    while (i < argument.size() && IsSchemeChar(argument[i])) {
        ++i;
    }
    return i >= 2 && argument.substr(i, 3) == "://" ? i : 0;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

bool HasUriScheme(std::string_view argument) {
    return SchemeLength(argument) > 0;
}

std::optional<std::string> FileUriPath(std::string_view uri, std::string& why) {
    const std::size_t scheme = SchemeLength(uri);
    if (scheme == 0 || !EqualsIgnoringCase(uri.substr(0, scheme), "file")) {
        why = "not a file:// URI";
        return std::nullopt;
    }
    std::string_view rest = uri.substr(scheme + 3);
    const std::size_t slash = rest.find('/');
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && !EqualsIgnoringCase(host, "localhost")) {
        why = "a file:// URI on another host";
        return std::nullopt;
    }
    if (slash == std::string_view::npos) {
        why = "a file:// URI without a path";
        return std::nullopt;
    }
    rest = rest.substr(slash);
    // The query and fragment are no part of a file's name.
    rest = rest.substr(0, rest.find_first_of("?#"));
    // Decoding starts only after the cut above, so an encoded %3F survives as a '?' in the name.
    std::string path;
    path.reserve(rest.size());
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != '%') {
            path += rest[i];
            continue;
        }
        // Both digits must lie inside rest, so a trailing "%4" is a bad escape. For "%41" the
        // digits give 4 * 16 + 1 = 65, the letter A.
        const int high = i + 2 < rest.size() ? HexValue(rest[i + 1]) : -1;
        const int low = i + 2 < rest.size() ? HexValue(rest[i + 2]) : -1;
        if (high < 0 || low < 0) {
            why = "a bad escape in the file:// URI";
            return std::nullopt;
        }
        const char c = static_cast<char>(high * 16 + low);
        if (c == '\0') {
            why = "an encoded NUL in the file:// URI";
            return std::nullopt;
        }
        path += c;
        i += 2;
    }
    return path;
}

} // namespace morvane::tools
