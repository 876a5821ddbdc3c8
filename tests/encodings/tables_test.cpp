// The table builder and the chain steps on small hand-made lists.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "encodings/char_bank.h"
#include "encodings/tables.h"

namespace mv {
namespace {

// An encoding with the Russian letters where Windows-1251 has them, Ё and ё included.
TCoding BaseLike(const std::string& shortName, uint8_t detect = 1, uint8_t button = 1) {
    TCoding coding(shortName + " name");
    coding.ShortName = shortName;
    coding.Detect = detect;
    coding.Button = button;
    for (int letter = 0; letter < 64; ++letter)
        coding.Table.replace(static_cast<std::size_t>(0x40 + letter) * 2, 2,
                             BankIndexToCellText(letter));
    coding.Table.replace(0x28 * 2, 2, "40");
    coding.Table.replace(0x38 * 2, 2, "50");
    return coding;
}

void SetCell(TCoding& coding, int code, const char* cell) {
    coding.Table.replace(static_cast<std::size_t>(code - 0x80) * 2, 2, cell);
}

std::string AllBytes() {
    std::string s;
    for (int b = 1; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

TEST(SortCodingsTest, BaseFirstThenDetectThenButtonInListOrder) {
    CodingList list = {BaseLike("base", 0, 0), BaseLike("d1", 1, 0), BaseLike("b1", 0, 1),
                       BaseLike("n1", 0, 0),   BaseLike("d2", 1, 0), BaseLike("b2", 0, 1),
                       BaseLike("n2", 0, 0),   BaseLike("db", 1, 1)};
    std::vector<std::string> order;
    for (const TCoding* coding : SortCodings(list))
        order.push_back(coding->ShortName);
    EXPECT_EQ(order, (std::vector<std::string>{"base", "db", "d1", "d2", "b1", "b2", "n1", "n2"}));
    EXPECT_TRUE(CodingGoesAfter(list[2], list[1]));
    EXPECT_FALSE(CodingGoesAfter(list[1], list[4]));
    EXPECT_TRUE(CodingGoesAfter(list[4], list[7])); // Button breaks a Detect tie
    EXPECT_TRUE(SortCodings({}).empty());
}

TEST(SortCodingsTest, SameOrderAsSwappingNeighboursOneAfterAnother) {
    // Every list of up to seven entries with each of the four flag pairs: the sort gives the
    // order of passes that swap two neighbours while the first must go after the second.
    for (int size = 0; size <= 7; ++size) {
        int combinations = 1;
        for (int i = 0; i < size; ++i)
            combinations *= 4;
        for (int flags = 0; flags < combinations; ++flags) {
            CodingList list;
            for (int i = 0, f = flags; i < size; ++i, f /= 4)
                list.push_back(BaseLike(std::to_string(i), static_cast<uint8_t>(f % 2),
                                        static_cast<uint8_t>(f / 2 % 2)));
            std::vector<const TCoding*> expected;
            for (const TCoding& coding : list)
                expected.push_back(&coding);
            for (int pass = size - 2; pass >= 1; --pass)
                for (int i = 1; i <= pass; ++i)
                    if (CodingGoesAfter(*expected[i], *expected[i + 1]))
                        std::swap(expected[i], expected[i + 1]);
            EXPECT_EQ(SortCodings(list), expected) << size << " " << flags;
        }
    }
}

TEST(ApplyCodingsTest, NamesLettersAndCounts) {
    ConversionTables tables;
    EXPECT_EQ(tables.ActiveCodingCount, 0);
    tables.ApplyCodings({BaseLike("Win"), BaseLike("\xCA\xee\xe9", 0, 1), BaseLike("Off", 0, 0),
                         BaseLike("d2", 1, 0), BaseLike("d3", 1, 0)});
    EXPECT_EQ(tables.ActiveCodingCount, 4);
    EXPECT_EQ(tables.LastDetectUpper, 'C');
    EXPECT_EQ(tables.LastDetectLower, 'c');
    EXPECT_EQ(tables.UpperShortNames,
              (std::vector<std::string>{"WIN", "D2", "D3", "\xCA\xCE\xC9", "OFF"}));
    EXPECT_EQ(tables.LowerShortNames,
              (std::vector<std::string>{"win", "d2", "d3", "\xEA\xee\xe9", "off"}));
    EXPECT_EQ(tables.FullTables.size(), 16u);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(tables.FullTables[i * 4 + j] == nullptr, i == j);

    tables.ApplyCodings({BaseLike("Win", 0, 1), BaseLike("Koi", 0, 1)});
    EXPECT_EQ(tables.LastDetectUpper, '@');
    EXPECT_EQ(tables.LastDetectLower, '`');
    EXPECT_EQ(tables.ActiveCodingCount, 2);
}

TEST(ApplyCodingsTest, OnlyTwentySixEncodingsGetLetters) {
    CodingList list;
    for (int i = 0; i < 30; ++i) {
        std::string name = "e";
        name += std::to_string(i); // appending, since "e" + string trips a false GCC warning
        list.push_back(BaseLike(name));
        SetCell(list.back(), 0x80, BankIndexToCellText(0x60 + i).c_str());
    }
    ConversionTables tables;
    tables.ApplyCodings(list);
    EXPECT_EQ(tables.ActiveCodingCount, 26);
    EXPECT_EQ(tables.LastDetectUpper, 'Z');
    EXPECT_EQ(tables.LastDetectLower, 'z');
    EXPECT_EQ(tables.FullTables.size(), 26u * 26u);
    EXPECT_EQ(tables.UpperShortNames.size(), 30u);
    EXPECT_EQ(tables.GetStepName('A', 'Z'), "E0\x97>E25");
    EXPECT_EQ(&tables.GetStepTable('A', 'Z'), tables.FullTables[25].get());
}

TEST(ApplyCodingsTest, YoMovedBetweenTwoCodes) {
    TCoding first = BaseLike("one");
    TCoding second = BaseLike("two");
    SetCell(first, 0xA8, "??");
    SetCell(first, 0x85, "40");  // Ё at x = 0x85 in the first
    SetCell(second, 0xA8, "??"); // and at y = 0x86 in the second
    SetCell(second, 0x86, "40");
    ConversionTables tables;
    tables.ApplyCodings({first, second});
    for (char a : {'A', 'a'}) {
        const StepTable& table = tables.GetStepTable(a, static_cast<char>(a + 1));
        for (int b = 0; b < 256; ++b)
            EXPECT_EQ(table[b], b == 0x85 ? 0x86 : b) << a << b;
    }
}

TEST(ApplyCodingsTest, LettersOnlyTablesLeaveOtherSymbolsAndMissingOnesUnchanged) {
    TCoding first = BaseLike("one");
    TCoding second = BaseLike("two");
    SetCell(first, 0x80, "60");  // … at 0x80 here
    SetCell(second, 0x81, "60"); // and at 0x81 there
    SetCell(first, 0x82, "61");  // № only in the first
    SetCell(first, 0x83, "a0");  // lower-case digits name a symbol too
    SetCell(second, 0x84, "A0");
    SetCell(first, 0x85, "X1"); // not hexadecimal: undefined
    SetCell(second, 0x86, "X1");
    SetCell(first, 0x90, "62"); // § twice: the higher code wins
    SetCell(first, 0x91, "62");
    SetCell(second, 0x92, "62");
    ConversionTables tables;
    tables.ApplyCodings({first, second});
    const StepTable& full = tables.GetStepTable('A', 'B');
    const StepTable& letters = tables.GetStepTable('a', 'b');
    EXPECT_EQ(full[0x80], 0x81);
    EXPECT_EQ(full[0x82], 0x82);
    EXPECT_EQ(full[0x83], 0x84);
    EXPECT_EQ(full[0x85], 0x85);
    EXPECT_EQ(full[0x90], 0x90);
    EXPECT_EQ(full[0x91], 0x92);
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(letters[b], b) << b;
        if (b < 0x80) {
            EXPECT_EQ(full[b], b);
        }
    }
}

TEST(GetStepTableTest, LettersThatNameNoTableGiveTheIdentity) {
    ConversionTables empty;
    const StepTable& identity = IdentityStepTable();
    for (const char* step : {"AB", "ab", "AA", "Ab", "aB", "1a", "1@", "1["})
        EXPECT_EQ(&empty.GetStepTable(step[0], step[1]), &identity) << step;
    EXPECT_EQ(empty.GetStepName('A', 'B'), "");
    EXPECT_EQ(empty.GetStepName('1', 'a'), "");

    ConversionTables tables;
    tables.ApplyCodings({BaseLike("win"), BaseLike("koi"), BaseLike("off", 0, 0)});
    for (const char* step : {"AC", "CA", "ac", "AZ", "Aa", "BB"})
        EXPECT_EQ(&tables.GetStepTable(step[0], step[1]), &identity) << step;
    EXPECT_EQ(tables.GetStepName('A', 'C'), "");
    EXPECT_EQ(tables.GetStepName('A', 'B'), "WIN\x97>KOI");
    EXPECT_EQ(tables.GetStepName('a', 'b'), "win\x97>koi");
    EXPECT_EQ(tables.GetStepName('1', 'C'), "Win\x97>Iso");
    EXPECT_EQ(tables.GetStepName('2', 'Z'), "437\x97>1000");
    EXPECT_EQ(&tables.GetStepTable('#', 'C'), &tables.FixedTables[2]);
}

TEST(TranslateTest, BufferStopsAtTheFirstNulAndStringConvertsAll) {
    TCoding first = BaseLike("one");
    TCoding second = BaseLike("two");
    SetCell(first, 0xC0, "??"); // А moves from 0xC0 to 0x80
    SetCell(second, 0xC0, "??");
    SetCell(second, 0x80, "00");
    SetCell(first, 0xC0, "00");
    ConversionTables tables;
    tables.ApplyCodings({first, second});

    uint8_t buffer[] = {0xC0, 'x', 0, 0xC0, 0xC0};
    tables.TranslateBuffer(buffer, buffer, 'A', 'B');
    EXPECT_EQ(buffer[0], 0x80);
    EXPECT_EQ(buffer[2], 0);
    EXPECT_EQ(buffer[3], 0xC0); // past the NUL nothing is read or written

    const uint8_t source[] = {0xC0, 0xC1, 0};
    uint8_t copy[4] = {9, 9, 9, 9};
    tables.TranslateBuffer(source, copy, 'B', 'B');
    EXPECT_EQ(std::memcmp(copy, source, 3), 0);
    EXPECT_EQ(copy[3], 9);

    std::string text("\xC0\0\xC0", 3);
    tables.TranslateString(text, 'A', 'B');
    EXPECT_EQ(text, std::string("\x80\0\x80", 3));
    tables.TranslateString(text, 'B', 'B');
    EXPECT_EQ(text, std::string("\x80\0\x80", 3));
}

TEST(LetterFrequencyOrderTest, EveryCodeOnceAndTheLettersLast) {
    std::vector<uint8_t> sorted(LetterFrequencyOrder.begin(), LetterFrequencyOrder.end());
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(sorted[i], 0x80 + i);
    EXPECT_EQ(LetterFrequencyOrder[61], 0xBF);
    EXPECT_EQ(LetterFrequencyOrder[62], 0xA8);
    EXPECT_EQ(LetterFrequencyOrder[63], 0xDA);  // Ъ, the rarest
    EXPECT_EQ(LetterFrequencyOrder[127], 0xEE); // о, the most frequent
}

TEST(DecodeWithChainTest, EmptyOddAndIdentityChains) {
    ConversionTables tables;
    tables.ApplyCodings({BaseLike("win"), BaseLike("koi")});
    ChainDecoder decoder;
    const std::string all = AllBytes();
    for (const char* chain : {"", "A", "AA", "1", "aa"}) {
        std::string text = all;
        decoder.DecodeWithChain(tables, text, chain);
        EXPECT_EQ(text, all) << chain;
    }
    decoder.InvertChain(tables, "1BZ"); // the odd last character is ignored
    EXPECT_EQ(decoder.ChainBuffer[0xC0 - 0x80], tables.FixedTables[1][0xC0]);
    EXPECT_EQ(decoder.ChainBuffer[128], 0);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(decoder.DecodeTable[tables.FixedTables[1][b]], b); // Win->Dos is one-to-one
    decoder.ResetDecodeTable();
    EXPECT_EQ(decoder.DecodeTable[0xC0], 0xC0);
}

TEST(DecodeWithChainTest, SharedBytesDecodeToTheLikelierLetter) {
    TCoding first = BaseLike("one");
    TCoding second = BaseLike("two");
    // а (0xE0 in the first) goes to 0x80 in the second, where the first has nothing: 0x80 and
    // 0xE0 both end on 0x80.
    SetCell(second, 0xE0, "??");
    SetCell(second, 0x80, "20");
    // о (0xEE) goes to 0xEF, where the first has п, which the second lacks.
    SetCell(second, 0xEE, "??");
    SetCell(second, 0xEF, "2E");
    ConversionTables tables;
    tables.ApplyCodings({first, second});
    ChainDecoder decoder;
    std::string text = "\x80\xEF\xE0";
    decoder.DecodeWithChain(tables, text, "AB");
    EXPECT_EQ(text, "\xE0\xEE\xE0"); // а over a non-letter, о over п, and 0xE0 reached by nothing
}

TEST(DecodeWithChainTest, FrequentLetterBeatsRareOne) {
    TCoding first = BaseLike("one");
    TCoding second = BaseLike("two");
    SetCell(second, 0xE0, "??"); // а goes to Ъ's place 0xDA, whose Ъ the second lacks
    SetCell(second, 0xDA, "20");
    ConversionTables tables;
    tables.ApplyCodings({first, second});
    ChainDecoder decoder;
    std::string text = "\xDA";
    decoder.DecodeWithChain(tables, text, "AB");
    EXPECT_EQ(text, "\xE0");
}

} // namespace
} // namespace mv
