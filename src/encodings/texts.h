// The program's texts in its two languages. Russian is written readably in the source (UTF-8) and
// becomes Windows-1251 bytes while compiling: "Закрыть"_ru is a std::string_view of static bytes,
// made once through the widget edge's own table, so a character the code page lacks is a compile
// error rather than a '?' that nobody sees.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "encodings/win1251_chart.h"

namespace mv {

namespace texts_detail {

// A string literal as a template argument.
template <std::size_t N> struct Utf8Literal {
    char chars[N]{};
    consteval Utf8Literal(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            chars[i] = text[i];
    }
};

// Not a constant expression, so reaching it stops the compilation with its name in the message.
inline void CharacterOutsideWindows1251() {}
inline void BrokenUtf8InText() {}

consteval unsigned char Win1251Code(char32_t unit) {
    if (unit < 0x80) return static_cast<unsigned char>(unit);
    for (int i = 0; i < 128; ++i)
        if (kWin1251UpperHalf[i] == unit) return static_cast<unsigned char>(0x80 + i);
    CharacterOutsideWindows1251();
    return '?';
}

template <std::size_t N> struct Win1251Bytes {
    std::array<char, N> bytes{};
    std::size_t size = 0;
};

template <std::size_t N> consteval Win1251Bytes<N> ToWin1251(const char (&utf8)[N]) {
    Win1251Bytes<N> out;
    std::size_t i = 0;
    const std::size_t end = N - 1; // the literal's closing NUL
    while (i < end) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        char32_t unit = 0;
        std::size_t more = 0;
        if (lead < 0x80) {
            unit = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            unit = lead & 0x1F;
            more = 1;
        } else if ((lead & 0xF0) == 0xE0) {
            unit = lead & 0x0F;
            more = 2;
        } else if ((lead & 0xF8) == 0xF0) {
            unit = lead & 0x07;
            more = 3;
        } else {
            BrokenUtf8InText();
        }
        if (i + more >= end) BrokenUtf8InText();
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) BrokenUtf8InText();
            unit = (unit << 6) | (next & 0x3F);
        }
        out.bytes[out.size++] = static_cast<char>(Win1251Code(unit));
        i += more + 1;
    }
    return out;
}

template <Utf8Literal Text> struct Win1251Of {
    static constexpr auto value = ToWin1251(Text.chars);
};

} // namespace texts_detail

// "Текст"_ru: the Windows-1251 bytes of a readable Russian literal, made at compile time. A
// converted text is never longer than its UTF-8 and the rest of its array stays zero, so the
// bytes are followed by a NUL and data() may be handed on as a C string.
template <texts_detail::Utf8Literal Text> consteval std::string_view operator""_ru() {
    const auto& converted = texts_detail::Win1251Of<Text>::value;
    return std::string_view(converted.bytes.data(), converted.size);
}

// One text in both languages, chosen by the language byte (1 English, anything else Russian).
struct TextPair {
    std::string_view ru;
    std::string_view en;

    constexpr std::string_view In(std::uint8_t language) const { return language == 1 ? en : ru; }
    std::string Str(std::uint8_t language) const { return std::string(In(language)); }
};

} // namespace mv
