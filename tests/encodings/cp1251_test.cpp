#include <set>

#include <gtest/gtest.h>

#include "encodings/cp1251.h"

namespace mv {
namespace {

TEST(Cp1251Case, PairsOfTheCodePage) {
    const std::pair<unsigned char, unsigned char> pairs[] = {
        {'A', 'a'},   {'Z', 'z'},   {0xC0, 0xE0}, {0xDF, 0xFF}, {0xA8, 0xB8}, {0x80, 0x90},
        {0x81, 0x83}, {0x8A, 0x9A}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
        {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE}};
    for (const auto& [upper, lower] : pairs) {
        EXPECT_EQ(AnsiUpperChar(lower), upper) << int(lower);
        EXPECT_EQ(AnsiLowerChar(upper), lower) << int(upper);
        EXPECT_EQ(AnsiUpperChar(upper), upper);
        EXPECT_EQ(AnsiLowerChar(lower), lower);
    }
    for (int other : {0x31, 0x40, 0x5B, 0xB5, 0xB9, 0x98, 0xA0, 0x00}) {
        const auto c = static_cast<unsigned char>(other);
        EXPECT_TRUE(AnsiUpperChar(c) == c && AnsiLowerChar(c) == c) << other;
    }
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        if (AnsiLowerChar(c) != c) {
            EXPECT_EQ(AnsiUpperChar(AnsiLowerChar(c)), c);
        }
    }
    EXPECT_EQ(AnsiUpperCase("Abc \xEF\xF0\xE8\xE2\xE5\xF2 \xB8\xE6"),
              "ABC \xCF\xD0\xC8\xC2\xC5\xD2 \xA8\xC6");
    EXPECT_EQ(AnsiLowerCase("WIN \xCA\xCE\xC8"), "win \xEA\xEE\xE8");
}

TEST(Cp1251Edge, EveryByteHasItsOwnUnit) {
    std::set<char16_t> units;
    for (int b = 0; b < 256; ++b) {
        const char16_t u = Win1251ToUnicode(static_cast<unsigned char>(b));
        units.insert(u);
        EXPECT_EQ(UnicodeToWin1251(u), b);
    }
    EXPECT_EQ(units.size(), 256u);
    EXPECT_EQ(Win1251ToUnicode(0x98), u'\u0098');
    EXPECT_EQ(Win1251ToUnicode(0x88), u'\u20AC');
    EXPECT_EQ(Win1251ToUnicode(0xB9), u'\u2116');
    EXPECT_EQ(Win1251ToUnicode(0xC0), u'\u0410');
    EXPECT_EQ(UnicodeToWin1251(U'\u4E00'), '?');
    EXPECT_EQ(UnicodeToWin1251(U'\U0001FBA0'), '?');
}

TEST(Cp1251Edge, WholeStringsSurviveTheTripAndBadInputGivesQuestionMarks) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf16ToWin1251(Win1251ToUtf16(all)), all);
    EXPECT_EQ(Utf8ToWin1251(Win1251ToUtf8(all)), all);
    EXPECT_EQ(Win1251ToUtf8("\xCF\xF0\xE8"), "\xD0\x9F\xD1\x80\xD0\xB8");

    const std::pair<std::string, std::string> utf8[] = {{"\xD0\x9F", "\xCF"},
                                                        {"\xF0\x9F\x98\x80!", "?!"},
                                                        {"\xFF"
                                                         "a",
                                                         "?a"},
                                                        {"\xD0", "?"},
                                                        {"\xE2\x80"
                                                         "a",
                                                         "?a"},
                                                        {"\x80\x80", "??"},
                                                        {"\xE2\x80\x94", "\x97"}};
    for (const auto& [in, out] : utf8)
        EXPECT_EQ(Utf8ToWin1251(in), out);
    EXPECT_EQ(Utf16ToWin1251(u"a\U0001F600b"), "a?b");
    EXPECT_EQ(Utf16ToWin1251(std::u16string(1, char16_t(0xD800))), "?");
}

} // namespace
} // namespace mv
