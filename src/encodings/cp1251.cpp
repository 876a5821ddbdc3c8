#include "encodings/cp1251.h"

#include <array>

namespace mv {

namespace {

// Codes 0x80..0xFF of Windows-1251; 0x98, which the code page leaves empty, keeps its own value so
// that every byte has a unit of its own.
// clang-format off
constexpr char16_t kUpperHalf[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};
// clang-format on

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
    return c < 0x80 ? static_cast<char16_t>(c) : kUpperHalf[c - 0x80];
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
