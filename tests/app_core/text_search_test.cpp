// The letters a whole-word search keeps together, searching from a place, and the swap.
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "app/core/text_search.h"
#include "encodings/texts.h"

namespace mv {
namespace {

TEST(IsLetterOf, TakesLatinRussianAndYoOnly) {
    for (const int c :
         std::initializer_list<int>{'A', 'Z', 'a', 'z', 0xA8, 0xB8, 0xC0, 0xDF, 0xE0, 0xFF})
        EXPECT_TRUE(IsLetter(static_cast<unsigned char>(c))) << c;
    // Digits, the underscore and the code page's other Cyrillic letters (і, ї, є, ґ, ў) end words.
    for (const int c : std::initializer_list<int>{'0', '9', '_', ' ', '@', '[', '`', '{', 0xB3,
                                                  0xBF, 0xBA, 0xB4, 0xA2, 0xAF, 0x80, 0x9F})
        EXPECT_FALSE(IsLetter(static_cast<unsigned char>(c))) << c;
}

TEST(FindInTextOf, KeepsInsideTheText) {
    const SearchOptions down{true, false, false};
    const SearchOptions up{false, false, false};
    EXPECT_EQ(FindInText("abc", "", 0, down), -1);
    EXPECT_EQ(FindInText("ab", "abc", 0, down), -1);
    EXPECT_EQ(FindInText("abcab", "ab", -5, down), 0);
    EXPECT_EQ(FindInText("abcab", "ab", 99, up), 3);
    EXPECT_EQ(FindInText("abcab", "ab", -1, up), -1);
    EXPECT_EQ(FindInText("abcab", "ab", 4, down), -1);
}

TEST(SwapCharactersOf, ChangesBothWaysInOnePass) {
    std::string text(std::string("КОТ ТАК ОКО"_ru));
    SwapCharacters(text, "О"_ru[0], "А"_ru[0]);
    EXPECT_EQ(text, std::string("КАТ ТОК АКА"_ru));
}

TEST(ReplaceAllInTextOf, EmptyPatternLeavesTheText) {
    const ReplaceAllResult result = ReplaceAllInText("abc", "", "x", {});
    EXPECT_EQ(result.Text, "abc");
    EXPECT_EQ(result.Count, 0);
}

} // namespace
} // namespace mv
