#include <gtest/gtest.h>

#include "encodings/cp1251.h"
#include "encodings/texts.h"

namespace mv {
namespace {

// Every code of the upper half comes back from its own character written as UTF-8, 0x98 included.
consteval bool EveryUpperCodeConverts() {
    for (int code = 0x80; code <= 0xFF; ++code) {
        const char16_t unit = kWin1251UpperHalf[code - 0x80];
        unsigned char byte = 0;
        if (unit < 0x800) {
            const char text[3] = {static_cast<char>(0xC0 | (unit >> 6)),
                                  static_cast<char>(0x80 | (unit & 0x3F)), 0};
            const auto converted = texts_detail::ToWin1251(text);
            if (converted.size != 1) return false;
            byte = static_cast<unsigned char>(converted.bytes[0]);
        } else {
            const char text[4] = {static_cast<char>(0xE0 | (unit >> 12)),
                                  static_cast<char>(0x80 | ((unit >> 6) & 0x3F)),
                                  static_cast<char>(0x80 | (unit & 0x3F)), 0};
            const auto converted = texts_detail::ToWin1251(text);
            if (converted.size != 1) return false;
            byte = static_cast<unsigned char>(converted.bytes[0]);
        }
        if (byte != code) return false;
    }
    return true;
}
static_assert(EveryUpperCodeConverts());

TEST(Texts, RussianLiteralsAreTheirWindows1251Bytes) {
    const struct {
        std::string_view converted;
        const char* utf8;
    } cases[] = {
        {"Закрыть"_ru, "Закрыть"},
        {"Ёлка, ёж — «№ 5» и …"_ru, "Ёлка, ёж — «№ 5» и …"},
        {"Latin only"_ru, "Latin only"},
        {""_ru, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(c.converted), Utf8ToWin1251(c.utf8)) << c.utf8;
    EXPECT_EQ("Ё"_ru, "\xA8");
    // The bytes end with a NUL, so data() is a C string of the same text.
    EXPECT_EQ(std::string("Файл"_ru.data()), std::string("Файл"_ru));
    EXPECT_EQ("Файл"_ru.data()["Файл"_ru.size()], '\0');
}

TEST(Texts, PairChoosesByTheLanguageByte) {
    constexpr TextPair close{"Закрыть"_ru, "Close"};
    EXPECT_EQ(close.In(1), "Close");
    for (std::uint8_t language : {0, 2, 255})
        EXPECT_EQ(close.In(language), "\xC7\xE0\xEA\xF0\xFB\xF2\xFC");
    EXPECT_EQ(close.Str(1), std::string("Close"));
}

} // namespace
} // namespace mv
