// The examples that the shipped list must give: its letters, step names, a step and its undoing.
#include <gtest/gtest.h>

#include "encodings/char_bank.h"
#include "encodings/cp1251.h"
#include "platform/temp_folder.h"
#include "shipped_list.h"
#include "util/safe_file.h"

namespace mv {
namespace {

using test::Bytes;
using test::ShippedCodings;
using test::ShippedTables;

const std::string kPrivet = Bytes({0xCF, 0xF0, 0xE8, 0xE2, 0xE5, 0xF2}); // "Привет"

TEST(ShippedList, PassesTheChecksAndHasTheBaseEncodingFirst) {
    const CodingList list = ShippedCodings();
    ASSERT_EQ(list.size(), 8u);
    std::string errors;
    EXPECT_EQ(CollectCodingErrors(list, 1, errors), 0) << errors;
    EXPECT_EQ(list[0].Name, "Windows-1251");
    EXPECT_EQ(list[0].ShortName, "WIN");
    EXPECT_EQ(list[0].Detect, 1);
    EXPECT_EQ(list[0].Button, 1);
    EXPECT_EQ(list[0].Editable, 0);
    for (int code = 0xC0; code <= 0xFF; ++code)
        EXPECT_EQ(list[0].CellValue(code - 0x80), code - 0xC0);
    EXPECT_EQ(list[0].CellValue(0xA8 - 0x80), 0x40);
    EXPECT_EQ(list[0].CellValue(0xB8 - 0x80), 0x50);
}

class ShippedFile : public test::TempFolder {};

TEST_F(ShippedFile, SavingItUnchangedWritesTheSameBytes) {
    CodingStore store;
    store.Load(test::ShippedNcdPath(), File("saved.ncd"), {});
    ASSERT_TRUE(store.SaveFile(store.SavedText));
    EXPECT_EQ(ReadWholeFile(File("saved.ncd")), ReadWholeFile(test::ShippedNcdPath()));
}

TEST(ShippedList, GivesTheLettersOfTheFirstRunButtons) {
    const ConversionTables& tables = ShippedTables();
    EXPECT_EQ(tables.ActiveCodingCount, 5);
    EXPECT_EQ(tables.LastDetectUpper, 'E');
    EXPECT_EQ(tables.LastDetectLower, 'e');
    ASSERT_EQ(tables.UpperShortNames.size(), 8u);
    const char* expected[] = {"WIN", "KOI", "DOS", "ISO", "MAC"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tables.UpperShortNames[i], expected[i]);
    EXPECT_EQ(tables.LowerShortNames[1], "koi");
}

TEST(ShippedList, MacCyrillicEuroSignIsUndefined) {
    // The bank has no euro sign, so Mac OS Cyrillic 0xFF stays undefined.
    const CodingList list = ShippedCodings();
    EXPECT_EQ(list[4].Name, "Mac OS Cyrillic");
    EXPECT_EQ(list[4].Table.substr(254, 2), "??");
}

TEST(ShippedList, WinToKoiStepOnPrivetAndBack) {
    const ConversionTables& tables = ShippedTables();
    std::string text = kPrivet;
    tables.TranslateString(text, 'A', 'B');
    EXPECT_EQ(text, Bytes({0xF0, 0xD2, 0xC9, 0xD7, 0xC5, 0xD4}));
    ChainDecoder decoder;
    decoder.DecodeWithChain(tables, text, "AB");
    EXPECT_EQ(text, kPrivet);
}

TEST(ShippedList, DecodingATextOfAnyLengthGivesEveryByteItsTableEntry) {
    // Texts of every length up to a few rounds of the decoding loop and beyond, ending anywhere
    // in a round: each byte, the last ones too, becomes what the chain's table gives it.
    const ConversionTables& tables = ShippedTables();
    ChainDecoder decoder;
    for (size_t length = 0; length <= 11; ++length) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += static_cast<char>(0xF0 - 7 * i + (i % 3 == 0 ? -0x90 : 0));
        std::string decoded = text;
        decoder.DecodeWithChain(tables, decoded, "AB");
        ASSERT_EQ(decoded.size(), length);
        for (size_t i = 0; i < length; ++i)
            EXPECT_EQ(static_cast<uint8_t>(decoded[i]),
                      decoder.DecodeTable[static_cast<uint8_t>(text[i])])
                << length << " " << i;
    }
    std::string text = kPrivet + " " + kPrivet;
    const std::string original = text;
    tables.TranslateString(text, 'A', 'B');
    decoder.DecodeWithChain(tables, text, "AB");
    EXPECT_EQ(text, original);
}

TEST(ShippedList, StepNames) {
    const ConversionTables& tables = ShippedTables();
    EXPECT_EQ(tables.GetStepName('A', 'B'), "WIN\x97>KOI");
    EXPECT_EQ(tables.GetStepName('b', 'c'), "koi\x97>dos");
    EXPECT_EQ(tables.GetStepName('1', 'Q'), "Mac\x97>Win");
    std::string shown;
    const std::string chain = "ABbc1C";
    for (std::size_t i = 0; i + 1 < chain.size(); i += 2)
        shown += tables.GetStepName(chain[i], chain[i + 1]) + "  ";
    EXPECT_EQ(shown, "WIN\x97>KOI  koi\x97>dos  Win\x97>Iso  ");
}

TEST(ShippedList, EveryStepFromTheBaseIsUndoneForTheRussianLetters) {
    const ConversionTables& tables = ShippedTables();
    std::string letters;
    for (int c = 0xC0; c <= 0xFF; ++c)
        letters += static_cast<char>(c);
    letters += "\xA8\xB8";
    ChainDecoder decoder;
    for (const char* chain : {"AA", "AB", "AC", "AD", "AE", "ab", "ae"}) {
        std::string text = letters;
        tables.TranslateString(text, chain[0], chain[1]);
        decoder.DecodeWithChain(tables, text, chain);
        EXPECT_EQ(text, letters) << chain;
    }
}

TEST(ShippedList, KoiStepAgreesWithTheKoiChartForTheLetters) {
    // The full step WIN->KOI made through the bank and the fixed Win->Koi table agree on letters.
    const ConversionTables& tables = ShippedTables();
    const StepTable& pair = tables.GetStepTable('A', 'B');
    const StepTable& fixed = tables.GetStepTable('1', 'A');
    for (int c = 0xC0; c <= 0xFF; ++c)
        EXPECT_EQ(pair[c], fixed[c]) << c;
    EXPECT_EQ(pair[0xA8], fixed[0xA8]);
    EXPECT_EQ(pair[0xB8], fixed[0xB8]);
}

} // namespace
} // namespace mv
