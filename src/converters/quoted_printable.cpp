#include "converters/quoted_printable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

namespace mv {

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Every byte's value as a hexadecimal digit, -1 for a byte that is none: an escaped text asks
// for two digits every three bytes.
constexpr std::array<signed char, 256> kHexValues = [] {
    std::array<signed char, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[static_cast<std::size_t>(c)] =
            static_cast<signed char>(HexDigit(static_cast<char>(c)));
    return values;
}();

// The byte named by the two characters at `pos` (as `HexToByte` reads them), or 0 when they are
// cut off by the end of the text or are no hexadecimal pair.
int ByteAt(std::string_view text, std::size_t pos) {
    if (pos > text.size() || text.size() - pos < 2) return 0;
    const int high = kHexValues[static_cast<unsigned char>(text[pos])];
    const int low = kHexValues[static_cast<unsigned char>(text[pos + 1])];
    return high < 0 || low < 0 ? 0 : high * 16 + low;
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

// Finds the characters that can begin an escape ("%", "=" and the backslash) with one memchr
// search for each: an ordinary text holds few of them, so the detection and the decoding look at
// a handful of places instead of at every byte of a text that may be hundreds of megabytes long.
// The three searches go through the text side by side, a window at a time, so that it is read
// from memory once rather than three times; no byte is searched twice for the same sign.
class EscapeSigns {
public:
    explicit EscapeSigns(std::string_view text) : text_(text) {}

    // The first sign at `from` or after it, or npos. `from` must not go back from one call to
    // the next.
    std::size_t Next(std::size_t from) {
        // In an escaped text the next sign is a few bytes on: looking at those bytes is cheaper
        // than starting three searches.
        const std::size_t near = std::min(text_.size(), from + kNear);
        for (std::size_t at = from; at < near; ++at)
            if (IsSign(text_[at])) return at;
        return Search(near);
    }

private:
    static constexpr std::array<char, 3> kSigns = {'%', '=', '\\'};
    static constexpr std::size_t kNear = 16;
    static constexpr std::size_t kWindow = 64 * 1024;

    static bool IsSign(char c) { return c == '%' || c == '=' || c == '\\'; }

    // The searches proper, from a `from` that never goes back either.
    std::size_t Search(std::size_t from) {
        for (std::size_t i = 0; i < kSigns.size(); ++i) {
            if (next_[i] != npos && next_[i] < from) next_[i] = npos; // passed: look again
            if (next_[i] == npos) searchedTo_[i] = std::max(searchedTo_[i], from);
        }
        for (;;) {
            const std::size_t first = *std::min_element(next_.begin(), next_.end());
            // A sign not found yet may still stand before the first one found.
            const std::size_t limit = std::min(first, text_.size());
            bool complete = true;
            for (std::size_t i = 0; i < kSigns.size(); ++i) {
                if (next_[i] != npos || searchedTo_[i] >= limit) continue;
                complete = false;
                const std::size_t end = std::min(limit, searchedTo_[i] + kWindow);
                const void* at =
                    std::memchr(text_.data() + searchedTo_[i], kSigns[i], end - searchedTo_[i]);
                if (at != nullptr)
                    next_[i] =
                        static_cast<std::size_t>(static_cast<const char*>(at) - text_.data());
                else
                    searchedTo_[i] = end;
            }
            if (complete) return first;
        }
    }

    std::string_view text_;
    // Each sign's next occurrence, or npos while none was found before searchedTo_.
    std::array<std::size_t, 3> next_ = {npos, npos, npos};
    std::array<std::size_t, 3> searchedTo_{};
};

bool LooksEscaped(std::string_view text) {
    // Two escapes starting at most this far apart mark a text as escaped; a lone one is taken
    // for an ordinary "=" or "%".
    constexpr std::size_t kMaxDistance = 5;
    bool haveLast = false;
    std::size_t lastStart = 0;
    std::size_t lastLength = 0;
    EscapeSigns signs(text);
    for (std::size_t pos = signs.Next(0); pos != npos; pos = signs.Next(pos + 1)) {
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

// A character that no part of an encoded word holds: it ends the word's line or its run.
bool EndsEncodedWord(char c) {
    return c == '?' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The position of the "=" that closes the encoded word of a mail header opened by the "=?" at
// `pos` ("=?charset?Q?...?=" or "=?charset?B?...?="), or npos when no such word follows on the
// line. A scan stops at the third "?" it meets, so that the scans of all the "=?" of a text read
// each byte a few times at most. It is kept out of line: a mail header is rare, and inlined into
// the decoding loop it slowed every escape down.
[[gnu::noinline]] std::size_t EncodedWordEnd(std::string_view text, std::size_t pos) {
    std::size_t at = pos + 2;
    while (at < text.size() && !EndsEncodedWord(text[at]))
        ++at;
    if (at == pos + 2 || at + 2 >= text.size() || text[at] != '?' || text[at + 2] != '?')
        return npos;
    const char encoding = text[at + 1];
    if (encoding != 'Q' && encoding != 'q' && encoding != 'B' && encoding != 'b') return npos;
    at += 3;
    while (at < text.size() && !EndsEncodedWord(text[at]))
        ++at;
    if (at + 1 >= text.size() || text[at] != '?' || text[at + 1] != '=') return npos;
    return at + 1;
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
    if (!LooksEscaped(text)) return;

    // Decoded in place: an escape writes one byte for three to five it reads and every other
    // character is copied, so the write position never passes the read position, and the text
    // needs no second buffer of its length.
    char* const data = text.data();
    const std::string_view in(data, text.size());
    EscapeSigns signs(in);
    std::size_t out = 0;
    std::size_t pos = 0;
    // The "=" that closes the last encoded word seen: with the line end after it, it ends a mail
    // header line, not a soft line break.
    std::size_t wordEnd = npos;
    auto put = [&](int byte) { data[out++] = static_cast<char>(byte); };
    for (;;) {
        const std::size_t sign = signs.Next(pos);
        const std::size_t runEnd = sign == npos ? in.size() : sign;
        if (out != pos && runEnd != pos) std::memmove(data + out, data + pos, runEnd - pos);
        out += runEnd - pos;
        pos = runEnd;
        if (sign == npos) break;

        const char c = in[pos];
        std::size_t read = 1;
        if (c == '%') {
            if (const int v = ByteAt(in, pos + 1); v != 0) {
                put(v);
                read = 3;
            }
        } else if (c == '=') {
            // The escape first, the case of nearly every "=" in an escaped text; neither a line
            // end nor "?" is a hexadecimal digit.
            if (const int v = ByteAt(in, pos + 1); v != 0) {
                // "=3D" followed by another pair is an escape that was encoded twice.
                const int second = v == 0x3D ? ByteAt(in, pos + 3) : 0;
                put(second != 0 ? second : v);
                read = second != 0 ? 5 : 3;
            } else if (pos + 2 < in.size() && in[pos + 1] == '\r' && in[pos + 2] == '\n') {
                if (pos != wordEnd) read = 3; // soft line break
            } else if (pos + 1 < in.size() && in[pos + 1] == '?') {
                if (const std::size_t end = EncodedWordEnd(in, pos); end != npos) wordEnd = end;
            }
        } else if (pos + 1 < in.size() && in[pos + 1] == '\'') {
            if (const int v = ByteAt(in, pos + 2); v != 0) {
                put(v);
                read = 4;
            }
        }
        if (read == 1) put(c);
        pos += read;
    }
    text.resize(out);
    if (addStatus) addStatus("qp");
}

} // namespace mv
