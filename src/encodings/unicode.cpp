#include "encodings/unicode.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "encodings/char_bank.h"
#include "encodings/cp1251.h"
#include "encodings/tables.h"

namespace mv {

namespace {

// Windows-1251 positions of U+0400..U+040F and U+0450..U+045F; the four letters the code page
// lacks take a neighbouring sign.
constexpr std::array<uint8_t, 16> kCyrillic0400{0xA0, 0xA8, 0x80, 0x81, 0xAA, 0xBD, 0xB2, 0xAF,
                                                0xA3, 0x8A, 0x8C, 0x8E, 0x8D, 0x96, 0xA1, 0x8F};
constexpr std::array<uint8_t, 16> kCyrillic0450{0xB9, 0xB8, 0x90, 0x83, 0xBA, 0xBE, 0xB3, 0xBF,
                                                0xBC, 0x9A, 0x9C, 0x9E, 0x9D, 0xA7, 0xA2, 0x9F};

struct UnitByte {
    uint16_t unit;
    uint8_t byte;
};

// Latin and typographic units at their Windows-1252 places, and the units of Windows-1251 that
// would otherwise fall on an unrelated low byte (the dashes, Ґ/ґ and the euro sign).
constexpr UnitByte kSingleUnits[] = {
    {0x0152, 0x8C}, {0x0153, 0x9C}, {0x0160, 0x8A}, {0x0161, 0x9A}, {0x0178, 0x9F}, {0x0192, 0x83},
    {0x02C6, 0x88}, {0x02DC, 0x98}, {0x2018, 0x91}, {0x2019, 0x92}, {0x201A, 0x82}, {0x201B, 0x91},
    {0x201C, 0x93}, {0x201D, 0x94}, {0x201E, 0x84}, {0x201F, 0x93}, {0x2020, 0x86}, {0x2021, 0x87},
    {0x2022, 0x95}, {0x2026, 0x85}, {0x2030, 0x89}, {0x2039, 0x8B}, {0x203A, 0x9B}, {0x2116, 0xB9},
    {0x2122, 0x99}, {0xFEFF, 0x20}, {0x2013, 0x96}, {0x2014, 0x97}, {0x0490, 0xA5}, {0x0491, 0xB4},
    {0x20AC, 0x88},
};

struct Unit {
    uint8_t ch;
    bool twoBytes;
};

// Reads the unit at index i (0-based) of data[0..length); `previous` tells whether the unit
// before was read as two bytes.
Unit ReadUnit(const std::string& data, std::size_t i, bool previous) {
    const std::size_t length = data.size();
    const uint8_t low = static_cast<uint8_t>(data[i]);
    const bool hasNext = i + 1 < length;
    const uint8_t high = hasNext ? static_cast<uint8_t>(data[i + 1]) : 0;
    const bool wide = hasNext && (high == 0x00 || high == 0x04);
    uint8_t ch = low;
    if (hasNext && (wide || previous))
        ch = UnicodeToAnsiChar(static_cast<uint16_t>(low | (high << 8)));
    return {ch, hasNext && (wide || ch != low)};
}

// A byte-order mark at index i, followed by a unit whose high byte is 0x00 or 0x04.
bool IsByteOrderMark(const std::string& data, std::size_t i) {
    return i + 3 < data.size() && static_cast<uint8_t>(data[i]) == 0xFF &&
           static_cast<uint8_t>(data[i + 1]) == 0xFE &&
           (data[i + 3] == '\x00' || data[i + 3] == '\x04');
}

} // namespace

uint8_t UnicodeToAnsiChar(uint16_t unit) {
    // Built once: the repair of a loaded file asks for every unit of it.
    static const std::array<uint8_t, 0x10000> table = [] {
        std::array<uint8_t, 0x10000> t{};
        for (std::size_t u = 0; u < t.size(); ++u)
            t[u] = static_cast<uint8_t>(u & 0xFF);
        for (int u = 0x0410; u <= 0x044F; ++u)
            t[u] = static_cast<uint8_t>(u - 0x0410 + 0xC0);
        for (int i = 0; i < 16; ++i) {
            t[0x0400 + i] = kCyrillic0400[i];
            t[0x0450 + i] = kCyrillic0450[i];
        }
        for (const UnitByte& entry : kSingleUnits)
            t[entry.unit] = entry.byte;
        return t;
    }();
    return table[unit];
}

std::string AnsiToUnicodeChar(uint8_t b) {
    const char16_t unit = Win1251ToUnicode(b);
    return std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
}

std::string Utf16LeFileBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(2 + text.size() * 2);
    bytes += "\xFF\xFE";
    for (const char c : text)
        bytes += AnsiToUnicodeChar(static_cast<uint8_t>(c));
    return bytes;
}

namespace {

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// The length of the character a lead byte starts, 0 for a byte that starts none.
std::size_t LeadLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0; // a continuation byte, C0/C1 (overlong) or F5..FF
}

} // namespace

void Utf8Scan::Add(std::string_view piece) {
    if (!Valid) return;
    if (!Pending.empty()) {
        // The rest of the character the last piece cut.
        const std::size_t length = LeadLength(static_cast<unsigned char>(Pending[0]));
        const std::size_t take = std::min(length - Pending.size(), piece.size());
        Pending.append(piece.substr(0, take));
        piece.remove_prefix(take);
        if (Pending.size() < length) return;
        const std::string whole = std::move(Pending);
        Pending.clear();
        Scan(whole, false);
        if (!Valid) return;
    }
    Scan(piece, true);
}

bool Utf8Scan::Finish() const {
    return Valid && Pending.empty() && MultiByte > 0 && Cyrillic * 2 > MultiByte;
}

void Utf8Scan::Scan(std::string_view data, bool pieceGoesOn) {
    std::size_t i = 0;
    while (i < data.size()) {
        const auto lead = static_cast<unsigned char>(data[i]);
        if (lead < 0x80) {
            AtStart = false;
            ++i;
            // Plain ASCII eight bytes at a time: a long English text is all of it.
            std::uint64_t word = 0;
            while (data.size() - i >= sizeof word &&
                   (std::memcpy(&word, data.data() + i, sizeof word), word & 0x8080808080808080u) ==
                       0)
                i += sizeof word;
            continue;
        }
        const std::size_t length = LeadLength(lead);
        unsigned char secondMin = 0x80;
        unsigned char secondMax = 0xBF;
        if (lead == 0xE0) secondMin = 0xA0; // shorter forms are overlong
        if (lead == 0xED) secondMax = 0x9F; // U+D800..U+DFFF are surrogates
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F; // nothing above U+10FFFF
        if (length == 0) {
            Valid = false;
            return;
        }
        if (data.size() - i < length) {
            if (pieceGoesOn) {
                // Judged when the next piece brings the rest; the bytes there so far are checked
                // then with it.
                Pending = std::string(data.substr(i));
                return;
            }
            Valid = false;
            return;
        }
        const auto second = static_cast<unsigned char>(data[i + 1]);
        if (second < secondMin || second > secondMax) {
            Valid = false;
            return;
        }
        for (std::size_t k = 2; k < length; ++k)
            if (!IsContinuation(static_cast<unsigned char>(data[i + k]))) {
                Valid = false;
                return;
            }
        // A leading byte-order mark is not counted: the load drops it, it converts nothing.
        const bool mark = AtStart && length == 3 && data.substr(i, 3) == "\xEF\xBB\xBF";
        if (!mark) {
            ++MultiByte;
            if (lead >= 0xD0 && lead <= 0xD3) ++Cyrillic;
        }
        AtStart = false;
        i += length;
    }
}

bool IsCyrillicUtf8(std::string_view data) {
    Utf8Scan scan;
    scan.Add(data);
    return scan.Finish();
}

namespace {

void CutAtFirstNul(std::string& text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
}

// True when the data reads as UTF-16LE somewhere: a byte past the first is 0x00 or 0x04, so the
// byte before it starts a two-byte unit (or a byte-order mark stands before such a unit). Without
// one every unit is one byte and the data is no UTF-16LE.
bool HasTwoByteUnit(const std::string& data) {
    if (data.size() < 2) return false;
    const char* const rest = data.data() + 1;
    const std::size_t length = data.size() - 1;
    return std::memchr(rest, 0x00, length) != nullptr || std::memchr(rest, 0x04, length) != nullptr;
}

// The units read into Windows-1251 in place (a unit is never shorter than the byte it gives); a
// U+0000 becomes one blank, never two in a row.
void ConvertUnits(std::string& data, bool& twoByteUnit) {
    std::size_t out = 0;
    bool previous = false;
    std::size_t i = 0;
    while (i < data.size()) {
        if (IsByteOrderMark(data, i)) {
            i += 2;
            continue;
        }
        const Unit unit = ReadUnit(data, i, previous);
        previous = unit.twoBytes;
        i += unit.twoBytes ? 2 : 1;
        if (unit.twoBytes) twoByteUnit = true;
        if (unit.ch != 0)
            data[out++] = static_cast<char>(unit.ch);
        else if (out == 0 || data[out - 1] != ' ')
            data[out++] = ' ';
    }
    data.resize(out);
}

// Every line end becomes CR LF; LF CR is turned round, a lone CR or LF is completed (`added`).
// The text is read from left to right, so that a CR LF pair is never split and taken for two
// lone line ends. Only completing a line end makes the text longer; the rest is done in place.
void RepairLineEnds(std::string& data, bool& added) {
    std::size_t lone = 0;
    bool turned = false;
    const std::size_t size = data.size();
    const char* const p = data.data();
    for (std::size_t i = 0; i < size; ++i) {
        const char c = p[i];
        if (c != '\r' && c != '\n') continue;
        const char next = i + 1 < size ? p[i + 1] : '\0';
        if (c == '\r' && next == '\n') {
            ++i;
        } else if (c == '\n' && next == '\r') {
            turned = true;
            ++i;
        } else {
            ++lone;
        }
    }
    added = lone > 0;
    if (!added && !turned) return;
    if (!added) {
        for (std::size_t i = 0; i + 1 < size; ++i) {
            if (data[i] == '\r' && data[i + 1] == '\n') {
                ++i;
            } else if (data[i] == '\n' && data[i + 1] == '\r') {
                data[i] = '\r';
                data[++i] = '\n';
            }
        }
        return;
    }
    std::string text;
    text.reserve(size + lone);
    std::size_t copied = 0; // data[copied..) is not in the text yet
    for (std::size_t i = 0; i < size; ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n') continue;
        text.append(data, copied, i - copied);
        const char next = i + 1 < size ? data[i + 1] : '\0';
        if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) ++i;
        text += "\r\n";
        copied = i + 1;
    }
    text.append(data, copied, size - copied);
    data = std::move(text);
}

// The character that starts at data[i] of valid UTF-8; i moves past it.
char32_t NextCharacter(std::string_view data, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(data[i]);
    const std::size_t length = LeadLength(lead);
    char32_t u = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k)
        u = (u << 6) | (static_cast<unsigned char>(data[i + k]) & 0x3F);
    i += length;
    return u;
}

// The characters above ASCII that valid UTF-8 holds, each once.
class CharacterSet {
public:
    explicit CharacterSet(std::string_view utf8) {
        for (std::size_t i = 0; i < utf8.size();) {
            if (static_cast<unsigned char>(utf8[i]) < 0x80) {
                ++i;
                continue;
            }
            const char32_t u = NextCharacter(utf8, i);
            if (u < Basic.size()) {
                if (Basic[u] == 0) BasicList.push_back(u);
                Basic[u] = 1;
            } else if (std::find(Beyond.begin(), Beyond.end(), u) == Beyond.end()) {
                Beyond.push_back(u);
            }
        }
    }
    // True when `byteOf` gives every character a byte.
    template <typename ByteOf> bool AllHeldBy(ByteOf byteOf) const {
        const auto held = [&](char32_t u) { return byteOf(u) >= 0; };
        return std::all_of(BasicList.begin(), BasicList.end(), held) &&
               std::all_of(Beyond.begin(), Beyond.end(), held);
    }

private:
    std::vector<unsigned char> Basic = std::vector<unsigned char>(0x10000);
    std::vector<char32_t> BasicList;
    std::vector<char32_t> Beyond;
};

// The Windows-1251 byte of a character above ASCII, -1 when the code page lacks it.
int Win1251ByteOf(char32_t u) {
    const unsigned char b = UnicodeToWin1251(u);
    return b == '?' ? -1 : b;
}

// An encoding's bytes by character, for the characters above ASCII.
class CodingBytes {
public:
    explicit CodingBytes(const HighHalfCharacters& characters) {
        for (std::size_t cell = 0; cell < characters.size(); ++cell)
            if (characters[cell] != 0)
                Pairs.push_back({characters[cell], static_cast<unsigned char>(0x80 + cell)});
        // Stable, so that of two cells with one character the first one counts.
        std::stable_sort(Pairs.begin(), Pairs.end(),
                         [](const Pair& a, const Pair& b) { return a.u < b.u; });
    }
    int operator()(char32_t u) const {
        const auto at = std::lower_bound(Pairs.begin(), Pairs.end(), u,
                                         [](const Pair& pair, char32_t v) { return pair.u < v; });
        return at != Pairs.end() && at->u == u ? at->byte : -1;
    }

private:
    struct Pair {
        char32_t u;
        unsigned char byte;
    };
    std::vector<Pair> Pairs;
};

// Valid UTF-8 turned into single bytes in place (no character is shorter than its byte); a
// character `byteOf` lacks becomes "?". Returns how many did.
template <typename ByteOf>
std::size_t Utf8ToBytes(std::string& data, std::size_t from, ByteOf byteOf) {
    std::size_t lost = 0;
    std::size_t out = 0;
    for (std::size_t i = from; i < data.size();) {
        if (static_cast<unsigned char>(data[i]) < 0x80) {
            data[out++] = data[i++];
            continue;
        }
        const int b = byteOf(NextCharacter(data, i));
        if (b < 0) ++lost;
        data[out++] = b < 0 ? '?' : static_cast<char>(b);
    }
    data.resize(out);
    return lost;
}

// The UTF-8 file in single bytes by the first encoding that has all its characters; the count of
// the characters that became "?" when none has.
std::size_t Utf8ToSingleBytes(std::string& data, const std::vector<HighHalfCharacters>& codings) {
    const std::size_t from = std::string_view(data).substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    const CharacterSet characters(std::string_view(data).substr(from));
    if (!characters.AllHeldBy(Win1251ByteOf))
        for (const HighHalfCharacters& coding : codings) {
            const CodingBytes bytes(coding);
            if (characters.AllHeldBy(bytes)) return Utf8ToBytes(data, from, bytes);
        }
    return Utf8ToBytes(data, from, Win1251ByteOf);
}

// The repair both entry points share; `utf8Allowed` adds the UTF-8 test of a loaded file. All of
// it works in the data's own buffer but for completing line ends.
std::string Repair(std::string data, bool enabled, bool utf8Allowed, const StatusFn& addStatus,
                   const std::vector<HighHalfCharacters>& codings) {
    if (!enabled) {
        CutAtFirstNul(data);
        return data;
    }
    bool unicode = false;
    bool utf8 = false;
    std::size_t lost = 0;
    bool lineEnds = false;
    if (HasTwoByteUnit(data)) {
        ConvertUnits(data, unicode);
    } else {
        if (utf8Allowed && IsCyrillicUtf8(data)) {
            lost = Utf8ToSingleBytes(data, codings);
            utf8 = true;
        }
        CutAtFirstNul(data);
    }
    RepairLineEnds(data, lineEnds);
    if (addStatus) {
        if (unicode) addStatus("unicode");
        if (utf8) addStatus(lost > 0 ? "utf8 (" + std::to_string(lost) + " ?)" : "utf8");
        if (lineEnds) addStatus("eol");
    }
    return data;
}

} // namespace

std::vector<HighHalfCharacters> ActiveCodingCharacters(const CodingList& list) {
    // The encodings with a letter are the first of the sorted order; they are taken in the
    // list's own order.
    const std::vector<const TCoding*> sorted = SortCodings(list);
    std::vector<const TCoding*> lettered(sorted.begin(),
                                         sorted.begin() + LetteredCodingCount(list));
    std::sort(lettered.begin(), lettered.end(), [&](const TCoding* a, const TCoding* b) {
        return a - list.data() < b - list.data();
    });
    std::vector<HighHalfCharacters> result;
    for (const TCoding* coding : lettered) {
        HighHalfCharacters characters{};
        for (int cell = 0; cell < 128; ++cell) {
            const int index = coding->CellValue(cell);
            if (index >= 0 && index < 256) characters[cell] = kCharBank[index];
        }
        result.push_back(characters);
    }
    return result;
}

std::string FixUnicodeAndLineEnds(std::string data, bool enabled, const StatusFn& addStatus) {
    return Repair(std::move(data), enabled, false, addStatus, {});
}

std::string RepairLoadedFile(std::string data, bool enabled, const StatusFn& addStatus,
                             const std::vector<HighHalfCharacters>& codings) {
    return Repair(std::move(data), enabled, true, addStatus, codings);
}

} // namespace mv
