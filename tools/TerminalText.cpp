/*
 * Escapes control characters in one left-to-right pass over the bytes. Bytes from 0x80 up are
 * measured by Utf8SequenceLength first, which decides whether they are copied as a whole sequence
 * or judged alone; ASCII bytes are judged one at a time.
 */
#include "tools/TerminalText.h"

#include "tools/Utf8.h"

#include <array>

namespace morvane::tools {

namespace {

void AppendHexEscape(std::string& out, unsigned char c) {
    constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                        '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    out += "\\x";
    // 0x1B gives \x1b: the high four bits pick 1, the low four pick b.
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
}

bool IsC1(unsigned char c) {
    return c >= 0x80 && c <= 0x9F;
}

} // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // This has to come before the test for lone C1 bytes: in the valid sequence E2 82 AC,
            // 82 lies in the C1 range but is only a continuation.
            const std::size_t length = Utf8SequenceLength(text, i);
            // A length of 2 also guarantees that text[i + 1] exists.
            if (length == 2 && c == 0xC2 && IsC1(static_cast<unsigned char>(text[i + 1]))) {
                // U+0080..U+009F: the C1 controls, encoded.
                AppendHexEscape(out, c);
                AppendHexEscape(out, static_cast<unsigned char>(text[i + 1]));
                i += 2;
            } else if (length == 0) {
                // A lone byte 0x80..0x9F is a C1 control to an 8-bit terminal.
                if (IsC1(c)) {
                    AppendHexEscape(out, c);
                } else {
                    out += static_cast<char>(c);
                }
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            AppendHexEscape(out, c);
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

} // namespace morvane::tools
