#include <set>

#include <gtest/gtest.h>

#include "encodings/char_bank.h"
#include "encodings/cp1251.h"

namespace mv {
namespace {

TEST(CharBank, AllSymbolsDistinctAndTheNotableOnes) {
    const std::set<char32_t> distinct(std::begin(kCharBank), std::end(kCharBank));
    EXPECT_EQ(distinct.size(), 256u);
    EXPECT_EQ(kCharBank[0x40], U'\u0401'); // Ё
    EXPECT_EQ(kCharBank[0x50], U'\u0451'); // ё
    EXPECT_EQ(kCharBank[0x41], U'\u0404'); // Є, not a Russian letter
    EXPECT_EQ(kCharBank[0xB0], U'\u00A0'); // no-break space
    EXPECT_EQ(kCharBank[3 * 64 + 3 * 16 + 15], U'\u00B2');
    for (int i = 0xB8; i <= 0xBB; ++i)
        EXPECT_EQ(kCharBank[i], char32_t(0x1FBA0 + i - 0xB8));
}

TEST(CharBank, LettersFollowWindows1251Order) {
    int letters = 0;
    for (int i = 0; i < 256; ++i)
        letters += IsBankLetter(i) ? 1 : 0;
    EXPECT_EQ(letters, 66);
    EXPECT_TRUE(IsBankLetter(0x40));
    EXPECT_TRUE(IsBankLetter(0x50));
    EXPECT_FALSE(IsBankLetter(0x41));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(kCharBank[i], Win1251ToUnicode(static_cast<unsigned char>(0xC0 + i)));
    EXPECT_EQ(kCharBank[0x40], Win1251ToUnicode(0xA8));
    EXPECT_EQ(kCharBank[0x50], Win1251ToUnicode(0xB8));
}

TEST(CharBank, CellTextAndIndex) {
    const std::pair<int, const char*> texts[] = {
        {0x00, "00"}, {0x0A, "0A"}, {0x4F, "4F"}, {0xB0, "B0"}, {0xFF, "FF"}};
    for (const auto& [index, text] : texts)
        EXPECT_EQ(BankIndexToCellText(index), text);
    for (int i = 0; i < 256; ++i) {
        const std::string text = BankIndexToCellText(i);
        EXPECT_EQ(CellTextToBankIndex(text[0], text[1]), i);
        EXPECT_EQ(BankIndexOf(kCharBank[i]), i);
    }
    EXPECT_EQ(CellTextToBankIndex('b', '0'), 0xB0);
    EXPECT_EQ(CellTextToBankIndex('?', '?'), -1);
    EXPECT_EQ(CellTextToBankIndex('G', '0'), -1);
    EXPECT_EQ(CellTextToBankIndex('0', ' '), -1);
    EXPECT_EQ(BankIndexOf(U'\u20AC'), -1); // the euro sign is not in the bank
    EXPECT_EQ(BankIndexOf(U'A'), -1);
}

} // namespace
} // namespace mv
