#include "converters/quoted_printable.h"

#include <cstddef>
#include <utility>

namespace mv {

namespace {

// The byte named by the two characters at `pos`, or 0 when they are cut off by the end of the
// text or are no hexadecimal pair.
int ByteAt(std::string_view text, std::size_t pos) {
    if (pos > text.size() || text.size() - pos < 2) return 0;
    return HexToByte(text.substr(pos, 2));
}

// The length of the valid escape starting at `pos` (3 or 4), or 0 when none starts there.
// The digits 00 make no escape, so the decoder never writes a NUL.
std::size_t EscapeAt(std::string_view text, std::size_t pos) {
    const char c = text[pos];
    if ((c == '%' || c == '=') && ByteAt(text, pos + 1) != 0) return 3;
    if (c == '\\' && pos + 1 < text.size() && text[pos + 1] == '\'' && ByteAt(text, pos + 2) != 0)
        return 4;
    return 0;
}

bool LooksEscaped(std::string_view text) {
    // Two escapes starting at most this far apart mark a text as escaped; a lone one is taken
    // for an ordinary "=" or "%".
    constexpr std::size_t kMaxDistance = 5;
    bool haveLast = false;
    std::size_t lastStart = 0;
    std::size_t lastLength = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        const std::size_t length = EscapeAt(text, pos);
        if (length == 0) continue;
        if (haveLast) {
            const std::size_t distance = pos - lastStart;
            if (distance >= lastLength && distance <= kMaxDistance) return true;
        }
        haveLast = true;
        lastStart = pos;
        lastLength = length;
    }
    return false;
}

} // namespace

int HexToByte(std::string_view digits) {
    if (digits.size() != 2) return 0;
    const int high = HexDigit(digits[0]);
    const int low = HexDigit(digits[1]);
    if (high < 0 || low < 0) return 0;
    return high * 16 + low;
}

void DecodeQuotedPrintable(std::string& text, const StatusFn& addStatus) {
    const std::string_view in(text);
    if (!LooksEscaped(in)) return;

    std::string out;
    out.reserve(in.size());
    std::size_t pos = 0;
    while (pos < in.size()) {
        const char c = in[pos];
        if (c == '%') {
            if (const int v = ByteAt(in, pos + 1); v != 0) {
                out.push_back(static_cast<char>(v));
                pos += 3;
                continue;
            }
        } else if (c == '=') {
            if (pos + 2 < in.size() && in[pos + 1] == '\r' && in[pos + 2] == '\n') {
                pos += 3; // soft line break
                continue;
            }
            if (const int v = ByteAt(in, pos + 1); v != 0) {
                // "=3D" followed by another pair is an escape that was encoded twice.
                const int second = v == 0x3D ? ByteAt(in, pos + 3) : 0;
                out.push_back(static_cast<char>(second != 0 ? second : v));
                pos += second != 0 ? 5 : 3;
                continue;
            }
        } else if (c == '\\') {
            if (pos + 1 < in.size() && in[pos + 1] == '\'') {
                if (const int v = ByteAt(in, pos + 2); v != 0) {
                    out.push_back(static_cast<char>(v));
                    pos += 4;
                    continue;
                }
            }
        }
        out.push_back(c);
        ++pos;
    }
    if (out.size() != text.size()) text = std::move(out);
    if (addStatus) addStatus("qp");
}

} // namespace mv
