#include "encodings/cp1251.h"

#include "encodings/win1251_chart.h"

#include <array>

namespace mv {

namespace {

// Upper-case partner of each lower-case Windows-1251 byte, as (upper, lower) pairs besides Latin
// and А..я.
constexpr std::array<std::array<unsigned char, 2>, 15> kOtherCyrillicPairs{{
    {0xA8, 0xB8}, // Ё ё
    {0x80, 0x90}, // Ђ ђ
    {0x81, 0x83}, // Ѓ ѓ
    {0x8A, 0x9A}, // Љ љ
    {0x8C, 0x9C}, // Њ њ
    {0x8D, 0x9D}, // Ќ ќ
    {0x8E, 0x9E}, // Ћ ћ
    {0x8F, 0x9F}, // Џ џ
    {0xA1, 0xA2}, // Ў ў
    {0xA3, 0xBC}, // Ј ј
    {0xA5, 0xB4}, // Ґ ґ
    {0xAA, 0xBA}, // Є є
    {0xAF, 0xBF}, // Ї ї
    {0xB2, 0xB3}, // І і
    {0xBD, 0xBE}, // Ѕ ѕ
}};

struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
    CaseTables() {
        for (int i = 0; i < 256; ++i)
            upper[i] = lower[i] = static_cast<unsigned char>(i);
        auto pair = [this](int up, int low) {
            upper[low] = static_cast<unsigned char>(up);
            lower[up] = static_cast<unsigned char>(low);
        };
        for (int c = 'A'; c <= 'Z'; ++c)
            pair(c, c + 0x20);
        for (int c = 0xC0; c <= 0xDF; ++c)
            pair(c, c + 0x20);
        for (const auto& p : kOtherCyrillicPairs)
            pair(p[0], p[1]);
    }
};

const CaseTables& Cases() {
    static const CaseTables tables;
    return tables;
}

// Unicode to byte for every 16-bit unit, '?' where the code page has nothing: one lookup per
// character, since whole texts cross the widget edge.
struct ReverseTable {
    std::array<unsigned char, 0x10000> bytes{};
    ReverseTable() {
        bytes.fill('?');
        for (int b = 0; b < 256; ++b)
            bytes[Win1251ToUnicode(static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
    }
};

const ReverseTable& Reverse() {
    static const ReverseTable table;
    return table;
}

void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

} // namespace

unsigned char AnsiUpperChar(unsigned char c) {
    return Cases().upper[c];
}

unsigned char AnsiLowerChar(unsigned char c) {
    return Cases().lower[c];
}

std::string AnsiUpperCase(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        ch = static_cast<char>(AnsiUpperChar(static_cast<unsigned char>(ch)));
    return out;
}

std::string AnsiLowerCase(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        ch = static_cast<char>(AnsiLowerChar(static_cast<unsigned char>(ch)));
    return out;
}

char16_t Win1251ToUnicode(unsigned char c) {
    return c < 0x80 ? static_cast<char16_t>(c) : kWin1251UpperHalf[c - 0x80];
}

unsigned char UnicodeToWin1251(char32_t u) {
    return u < 0x10000 ? Reverse().bytes[u] : static_cast<unsigned char>('?');
}

std::u16string Win1251ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char ch : s)
        out += Win1251ToUnicode(static_cast<unsigned char>(ch));
    return out;
}

std::string Utf16ToWin1251(std::u16string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF)
            ++i; // a pair stands for one character outside the code page
        out += static_cast<char>(UnicodeToWin1251(u));
    }
    return out;
}

std::string Win1251ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (char ch : s)
        AppendUtf8(out, Win1251ToUnicode(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8ToWin1251(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char lead = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t u = 0;
        if (lead < 0x80) {
            u = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            u = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            u = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            u = lead & 0x07;
        } else {
            out += '?'; // a stray continuation byte or an invalid lead
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool complete = true;
        for (int k = 0; k < extra; ++k, ++j) {
            if (j >= s.size() || (static_cast<unsigned char>(s[j]) & 0xC0) != 0x80) {
                complete = false;
                break;
            }
            u = (u << 6) | (static_cast<unsigned char>(s[j]) & 0x3F);
        }
        out += complete ? static_cast<char>(UnicodeToWin1251(u)) : '?';
        i = j;
    }
    return out;
}

} // namespace mv
