#include "encodings/unicode.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "encodings/cp1251.h"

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

// Walks the units of the data, calling onUnit(unit) for each; marks are skipped.
template <typename OnUnit> void ForEachUnit(const std::string& data, OnUnit onUnit) {
    bool previous = false;
    std::size_t i = 0;
    while (i < data.size()) {
        if (IsByteOrderMark(data, i)) {
            i += 2;
            continue;
        }
        const Unit unit = ReadUnit(data, i, previous);
        onUnit(unit);
        previous = unit.twoBytes;
        i += unit.twoBytes ? 2 : 1;
    }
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

void CutAtFirstNul(std::string& text) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);
}

// The number of units the data reads as; it equals the data's length when no unit is two bytes
// and no mark is skipped, that is when the data is no UTF-16LE.
std::size_t CountUnits(const std::string& data) {
    std::size_t count = 0;
    ForEachUnit(data, [&](const Unit&) { ++count; });
    return count;
}

// The units read into Windows-1251; a U+0000 becomes one blank, never two in a row.
std::string ConvertUnits(const std::string& data, std::size_t count, bool& twoByteUnit) {
    std::string converted;
    converted.reserve(count);
    ForEachUnit(data, [&](const Unit& unit) {
        if (unit.twoBytes) twoByteUnit = true;
        if (unit.ch != 0)
            converted += static_cast<char>(unit.ch);
        else if (converted.empty() || converted.back() != ' ')
            converted += ' ';
    });
    return converted;
}

// Every line end becomes CR LF; LF CR is turned round, a lone CR or LF is completed (`added`).
std::string RepairLineEnds(const std::string& data, bool& added) {
    // One scan from left to right, so that a CR LF pair is never split and taken for two lone
    // line ends.
    std::string text;
    text.reserve(data.size() + data.size() / 16);
    for (std::size_t i = 0; i < data.size(); ++i) {
        const char c = data[i];
        if (c != '\r' && c != '\n') {
            text += c;
            continue;
        }
        const char next = i + 1 < data.size() ? data[i + 1] : '\0';
        if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) {
            ++i;
        } else {
            added = true;
        }
        text += "\r\n";
    }
    return text;
}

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

// The repair both entry points share; `utf8Allowed` adds the UTF-8 test of a loaded file.
std::string Repair(std::string data, bool enabled, bool utf8Allowed, const StatusFn& addStatus) {
    if (!enabled) {
        CutAtFirstNul(data);
        return data;
    }
    bool unicode = false;
    bool utf8 = false;
    bool lineEnds = false;
    const std::size_t count = CountUnits(data);
    if (count != data.size()) {
        data = ConvertUnits(data, count, unicode);
    } else {
        if (utf8Allowed && IsCyrillicUtf8(data)) {
            const std::string_view text(data);
            const bool mark = text.substr(0, 3) == "\xEF\xBB\xBF";
            data = Utf8ToWin1251(mark ? text.substr(3) : text);
            utf8 = true;
        }
        CutAtFirstNul(data);
    }
    std::string text = RepairLineEnds(data, lineEnds);
    if (addStatus) {
        if (unicode) addStatus("unicode");
        if (utf8) addStatus("utf8");
        if (lineEnds) addStatus("eol");
    }
    return text;
}

} // namespace

std::string FixUnicodeAndLineEnds(std::string data, bool enabled, const StatusFn& addStatus) {
    return Repair(std::move(data), enabled, false, addStatus);
}

std::string RepairLoadedFile(std::string data, bool enabled, const StatusFn& addStatus) {
    return Repair(std::move(data), enabled, true, addStatus);
}

} // namespace mv
