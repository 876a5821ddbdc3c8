// The Windows-1251 <-> UTF-16 character conversions and the load-time repair.
#include <vector>

#include <gtest/gtest.h>

#include "encodings/char_bank.h"
#include "encodings/cp1251.h"
#include "encodings/unicode.h"
#include "shipped_list.h"

namespace mv {
namespace {

// A text written readably here, as Windows-1251 bytes.
std::string W(const char* utf8) {
    // The expected texts given to this helper hold only characters Windows-1251 has, with each "?"
    // written out, so no case depends on what the conversion does with the others.
    return Utf8ToWin1251(utf8);
}

// Builds a string from byte values. Zeros are kept, whereas a literal converted to std::string
// would end at its first NUL, so the UTF-16 inputs are written this way.
std::string Bytes(std::initializer_list<unsigned> values) {
    std::string s;
    for (unsigned v : values)
        s += static_cast<char>(v);
    return s;
}

// Checks fixed pairs of one 16-bit unit and the byte it becomes. The mapping is many to one:
// 0x2116 and 0x0450 both give 0xB9, and 0x4E2D is left with its low byte, 0x2D.
TEST(UnicodeToAnsiCharTest, Units) {
    const std::pair<uint16_t, uint8_t> cases[] = {
        {0x2116, 0xB9},
        {0x00E9, 0xE9},
        {0x0041, 0x41},
        {0x0410, 0xC0},
        {0x044F, 0xFF},
        {0x0401, 0xA8},
        {0x0451, 0xB8},
        {0x0400, 0xA0},
        {0x040D, 0x96},
        {0x0450, 0xB9},
        {0x045D, 0xA7},
        {0x040E, 0xA1},
        {0x045F, 0x9F},
        {0x0152, 0x8C},
        {0x0192, 0x83},
        {0x02DC, 0x98},
        {0x201B, 0x91},
        {0x201E, 0x84},
        {0x2026, 0x85},
        {0x203A, 0x9B},
        {0x2122, 0x99},
        {0xFEFF, 0x20},
        {0x4E2D, 0x2D},
        // the Windows-1251 characters that must not land on an unrelated low byte
        {0x2013, 0x96},
        {0x2014, 0x97},
        {0x0490, 0xA5},
        {0x0491, 0xB4},
        {0x20AC, 0x88}};
    for (const auto& [unit, byte] : cases)
        EXPECT_EQ(UnicodeToAnsiChar(unit), byte) << std::hex << unit;
}

// The opposite direction returns two bytes, low byte first: 0xC0 gives 0x10 0x04, which is U+0410.
// After the fixed pairs, each byte value is sent there and back.
TEST(AnsiToUnicodeCharTest, FollowsTheCodePageAndLosesNothing) {
    const std::pair<uint8_t, std::string> cases[] = {
        {0xAB, Bytes({0xAB, 0x00})}, {0xBB, Bytes({0xBB, 0x00})}, {0xC0, Bytes({0x10, 0x04})},
        {0x41, Bytes({0x41, 0x00})}, {0x88, Bytes({0xAC, 0x20})}, {0x96, Bytes({0x13, 0x20})},
        {0x97, Bytes({0x14, 0x20})}, {0x98, Bytes({0x98, 0x00})}, {0xB9, Bytes({0x16, 0x21})},
        {0xA8, Bytes({0x01, 0x04})}, {0x00, Bytes({0x00, 0x00})}};
    for (const auto& [byte, unit] : cases)
        EXPECT_EQ(AnsiToUnicodeChar(byte), unit) << int(byte);
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int b = 0; b < 256; ++b) {
        const std::string unit = AnsiToUnicodeChar(static_cast<uint8_t>(b));
        // This has to stop the test on failure, since the next statement reads both bytes.
        ASSERT_EQ(unit.size(), 2u);
        // Each char goes through uint8_t first: where char is signed, 0xAB would be sign-extended
        // and the unit would come out as 0xFFAB instead of 0x00AB.
        const auto value = static_cast<uint16_t>(static_cast<uint8_t>(unit[0]) |
                                                 (static_cast<uint8_t>(unit[1]) << 8));
        // Getting all 256 values back also proves that no two bytes share a unit.
        EXPECT_EQ(UnicodeToAnsiChar(value), b);
    }
}

// One input with the exact result and the exact status words in the order they are reported. An
// empty list requires that nothing is reported.
struct RepairCase {
    const char* what;
    std::string input;
    std::string output;
    std::vector<std::string> statuses;
};

using RepairFn = std::string (*)(std::string, bool, const StatusFn&);

// The load's repair with no encoding list: Windows-1251 alone.
std::string LoadedFile(std::string data, bool enabled, const StatusFn& addStatus) {
    return RepairLoadedFile(std::move(data), enabled, addStatus);
}

// The case repaired with the repair on: its result and the status words it added.
void ExpectRepaired(RepairFn repair, const RepairCase& c) {
    std::vector<std::string> statuses;
    // The repair takes its text by value, so the case stays intact and can be run through several
    // repair functions.
    const std::string result =
        repair(c.input, true, [&statuses](const std::string& word) { statuses.push_back(word); });
    EXPECT_EQ(result, c.output) << c.what;
    EXPECT_EQ(statuses, c.statuses) << c.what;
}

TEST(FixUnicodeAndLineEndsTest, Cases) {
    const RepairCase cases[] = {
        {"byte-order mark and two letters",
         Bytes({0xFF, 0xFE, 0x2F, 0x04, 0x10, 0x04}),
         "\xDF\xC0",
         {"unicode"}},
        {"UTF-16LE with CR LF",
         Bytes({0xFF, 0xFE, 'A', 0, '\r', 0, '\n', 0, 'B', 0}),
         "A\r\nB",
         {"unicode"}},
        {"8-bit with LF", "a\nb\n", "a\r\nb\r\n", {"eol"}},
        {"8-bit with LF CR", "a\n\rb\n\r", "a\r\nb\r\n", {}},
        {"CR LF CR LF gains nothing", "a\r\n\r\nb\r\n", "a\r\n\r\nb\r\n", {}},
        {"lone CR", "a\rb", "a\r\nb", {"eol"}},
        {"CR before CR LF", "a\r\r\nb", "a\r\n\r\nb", {"eol"}},
        {"LF CR LF", "a\n\r\nb", "a\r\n\r\nb", {"eol"}},
        {"plain text", "\xCF\xF0\xE8\xE2\xE5\xF2", "\xCF\xF0\xE8\xE2\xE5\xF2", {}},
        {"8-bit then UTF-16LE",
         Bytes({'a', 'b', 'c', 0x1F, 0x04, 0x1E, 0x04}),
         "abc\xCF\xCE",
         {"unicode"}},
        {"U+0000 becomes one blank", Bytes({'A', 0, 0, 0, 0, 0, 'B', 0}), "A B", {"unicode"}},
        {"U+0000 after a blank", Bytes({' ', 0, 0, 0, 'B', 0}), " B", {"unicode"}},
        {"U+0000 at the start", Bytes({0, 0, 'A', 0}), " A", {"unicode"}},
        {"mark in the middle", Bytes({'A', 0, 0xFF, 0xFE, 'B', 0}), "AB", {"unicode"}},
        {"dash inside a UTF-16LE run",
         Bytes({0x10, 0x04, 0x14, 0x20, 0x10, 0x04}),
         "\xC0\x97\xC0",
         {"unicode"}},
        {"numero inside a run",
         Bytes({0x10, 0x04, 0x16, 0x21, '1', 0}),
         "\xC0\xB9"
         "1",
         {"unicode"}},
        {"NUL first and no wide unit", Bytes({0, 'a', 'b'}), "", {}},
        {"a byte before a NUL is a two-byte unit", Bytes({'a', 'b', 1, 0}), "ab\x01", {"unicode"}},
        {"empty", "", "", {}},
    };
    // A loaded file is repaired the same way: none of these is UTF-8 of Russian text.
    for (const RepairFn repair : {FixUnicodeAndLineEnds, LoadedFile})
        for (const RepairCase& c : cases)
            ExpectRepaired(repair, c);
}

TEST(RepairLoadedFileTest, Utf8) {
    const RepairCase cases[] = {
        {"Russian text", "Привет, мир!\nЁлка", W("Привет, мир!\r\nЁлка"), {"utf8", "eol"}},
        {"byte-order mark dropped", "\xEF\xBB\xBFДа\r\n", W("Да\r\n"), {"utf8"}},
        // the mark is dropped, so it does not count against the Cyrillic share
        {"byte-order mark and one letter", "\xEF\xBB\xBFЯ", W("Я"), {"utf8"}},
        {"other letters of the block", "Їжак ґанок Ә", W("Їжак ґанок ?"), {"utf8 (1 ?)"}},
        // one byte for each character: those the code page lacks are "?", and counted
        {"a sun and an e with acute", "Солнце ☀ café", W("Солнце ? caf?"), {"utf8 (2 ?)"}},
        {"beyond 16 bits", "Да 😀", W("Да ?"), {"utf8 (1 ?)"}},
        {"signs of the code page", "№ 5 — «привет»", W("№ 5 — «привет»"), {"utf8"}},
        // a three-letter CP866 word that is valid UTF-8: a Braille sign
        {"CP866 там", Bytes({0xE2, 0xA0, 0xAC}), Bytes({0xE2, 0xA0, 0xAC}), {}},
        {"half Cyrillic is not more than half", "Дé", "Дé", {}},
        {"ASCII only", "plain\r\n", "plain\r\n", {}},
        {"Windows-1251 text", W("Привет"), W("Привет"), {}},
        {"overlong two bytes", "Да\xC0\xAF", "Да\xC0\xAF", {}},
        {"overlong three bytes", "Да\xE0\x80\xAF", "Да\xE0\x80\xAF", {}},
        {"surrogate", "Да\xED\xA0\x80", "Да\xED\xA0\x80", {}},
        {"above U+10FFFF", "Да\xF4\x90\x80\x80", "Да\xF4\x90\x80\x80", {}},
        {"cut short at the end", "Да\xD0", "Да\xD0", {}},
        {"stray continuation byte", "Да\x80", "Да\x80", {}},
        {"missing continuation byte",
         "Д\xD0"
         "a",
         "Д\xD0"
         "a",
         {}},
        // UTF-16LE Cyrillic is plain ASCII bytes to UTF-8: the UTF-16 test comes first
        {"UTF-16LE without a mark", Bytes({0x1F, 0x04, 0x40, 0x04}), W("Пр"), {"unicode"}},
        {"UTF-16LE with a mark",
         Bytes({0xFF, 0xFE, 0x1F, 0x04, 0x0D, 0x00, 0x0A, 0x00}),
         W("П\r\n"),
         {"unicode"}},
    };
    for (const RepairCase& c : cases)
        ExpectRepaired(LoadedFile, c);
}

// The shipped entry with this short name.
const TCoding& Shipped(const std::string& shortName) {
    static const CodingList list = test::ShippedCodings();
    for (const TCoding& coding : list)
        if (coding.ShortName == shortName) return coding;
    ADD_FAILURE() << "no encoding " << shortName;
    return list.front();
}

// The bytes as a program that reads them in the encoding shows them, saved as UTF-8.
std::string ShownAsUtf8(const std::string& bytes, const TCoding& coding) {
    std::u32string characters;
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const int index = b < 0x80 ? -1 : coding.CellValue(b - 0x80);
        characters += b < 0x80 ? char32_t{b} : index < 0 ? U'?' : kCharBank[index];
    }
    std::string utf8;
    for (const char32_t u : characters) {
        if (u < 0x80) {
            utf8 += static_cast<char>(u);
        } else if (u < 0x800) {
            utf8 += static_cast<char>(0xC0 | (u >> 6));
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (u >> 12));
            utf8 += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return utf8;
}

TEST(RepairLoadedFileTest, Utf8ByTheFirstEncodingThatHasEveryCharacter) {
    // Letters, ё, capitals and the signs a Russian text has: shown as CP866, a DOS program makes
    // box drawings, roots and squares of some, which Windows-1251 lacks.
    const std::string text = W("Съешь же этих мягких французских булок, да выпей чаю.\r\n"
                               "Ёжик в тумане, «Юность» № 5 — Эх, Чужак! Цены шляп (ЮФЬ).\r\n");
    const std::vector<HighHalfCharacters> codings = ActiveCodingCharacters(test::ShippedCodings());
    ASSERT_GE(codings.size(), 5u);
    const std::string isoShown = ShownAsUtf8(text, Shipped("ISO"));
    // the box drawings and the letters, all in KOI8-R
    const std::string koiBoxes = Bytes({0xA5, 0xA0, 0xA8, ' ', 0xC4, 0xC1, ' ', 0xCE, 0xC5, 0xD4});
    const RepairCase cases[] = {
        {"shown as CP866", ShownAsUtf8(text, Shipped("DOS")), text, {"utf8"}},
        {"shown as KOI8-R", ShownAsUtf8(text, Shipped("KOI")), text, {"utf8"}},
        // Windows-1251 comes first: it has every letter ISO 8859-5 shows, and the recognition
        // undoes the rest
        {"shown as ISO 8859-5", isoShown, Utf8ToWin1251(isoShown), {"utf8"}},
        {"plain Russian UTF-8", Win1251ToUtf8(text), text, {"utf8"}},
        // KOI8-R comes before CP866 in the list; both have these box drawings
        {"the first in the list's order", "╔═╗ да нет", koiBoxes, {"utf8"}},
        {"no encoding has them all", "Да ☀ Ә ╔", W("Да ? ? ?"), {"utf8 (3 ?)"}},
    };
    for (const RepairCase& c : cases) {
        std::vector<std::string> statuses;
        const std::string result = RepairLoadedFile(
            c.input, true, [&statuses](const std::string& word) { statuses.push_back(word); },
            codings);
        EXPECT_EQ(result, c.output) << c.what;
        EXPECT_EQ(statuses, c.statuses) << c.what;
    }
}

TEST(ActiveCodingCharactersTest, TheEncodingsWithALetterInTheListsOrder) {
    CodingList list = test::ShippedCodings();
    ASSERT_GE(list.size(), 3u);
    // An encoding that neither takes part in recognition nor has a button has no letter.
    list[1].Detect = 0;
    list[1].Button = 0;
    const std::vector<HighHalfCharacters> codings = ActiveCodingCharacters(list);
    std::size_t active = 0;
    for (const TCoding& coding : list)
        if (coding.Detect != 0 || coding.Button != 0) ++active;
    ASSERT_EQ(codings.size(), std::min<std::size_t>(active, 26));
    EXPECT_EQ(codings[0][0xC0 - 0x80], U'А');
    EXPECT_EQ(codings[1][0x80 - 0x80], kCharBank[list[2].CellValue(0)]);
}

// With the repair off, neither the UTF-8 nor the lone LF is touched and no status is reported, yet
// the text still ends at its first NUL.
TEST(RepairLoadedFileTest, OffConvertsNothing) {
    bool called = false;
    const std::string utf8 = "Привет\nмир";
    EXPECT_EQ(RepairLoadedFile(utf8 + '\0' + "x", false,
                               [&called](const std::string&) { called = true; }),
              utf8);
    EXPECT_FALSE(called);
}

TEST(FixUnicodeAndLineEndsTest, OffLeavesTheTextUpToItsFirstNul) {
    bool called = false;
    const std::string result =
        FixUnicodeAndLineEnds(Bytes({'a', '\n', 0x10, 0x04, 0, 'x'}), false,
                              [&called](const std::string&) { called = true; });
    EXPECT_EQ(result, Bytes({'a', '\n', 0x10, 0x04}));
    EXPECT_FALSE(called);
    // With the repair on, an empty callback must be accepted even though completing this LF is a
    // change that has a status word.
    EXPECT_EQ(FixUnicodeAndLineEnds("a\nb", true, {}), "a\r\nb");
}

} // namespace
} // namespace mv

namespace mv {
namespace {

// The scan must carry an unfinished character from one Add to the next, so a file can be judged in
// pieces. Every pair of cuts is tried, including those inside a character or the mark.
TEST(Utf8ScanTest, PiecesCutAnywhereGiveTheWholeAnswer) {
    // Only characters beyond ASCII count towards the share: three letters and a dash make 3 of 4.
    // Counting "ok" as well would make it 3 of 6, which is not more than half.
    const std::string cyrillic = "\xEF\xBB\xBF\xD0\x9F\xD1\x80\xD0\xB8 \xE2\x80\x94 ok";
    const std::string cases[] = {
        cyrillic,
        "\xEF\xBB\xBF",                     // a mark alone: no character
        "\xE2\x80\x94\xE2\x80\x94\xD0\x9F", // mostly not Cyrillic
        "\xD0\x9F\xD1",                     // cut short at the end
        "\xD0\x9F\xC0\x80",                 // overlong
        "\xD0\x9F\xED\xA0\x80",             // a surrogate
        "\xCF\xF0\xE8\xE2\xE5\xF2",         // Windows-1251
        "plain",
    };
    for (const std::string& data : cases) {
        const bool whole = IsCyrillicUtf8(data);
        for (size_t cut = 0; cut <= data.size(); ++cut)
            for (size_t cut2 = cut; cut2 <= data.size(); ++cut2) {
                // A new scan for each pair of cuts, because the state builds up over the Add
                // calls.
                Utf8Scan scan;
                scan.Add(std::string_view(data).substr(0, cut));
                scan.Add(std::string_view(data).substr(cut, cut2 - cut));
                // Cuts at either end or at the same place give empty pieces, which must not change
                // the answer.
                scan.Add(std::string_view(data).substr(cut2));
                EXPECT_EQ(scan.Finish(), whole) << data << " " << cut << " " << cut2;
            }
    }
    // The loop only compares the two ways of scanning, so this fixes the answer itself for one
    // text.
    EXPECT_TRUE(IsCyrillicUtf8(cyrillic));
    Utf8Scan broken;
    broken.Add("\xD0\x9F");
    EXPECT_TRUE(broken.StillValid());
    // The byte 0xFF occurs nowhere in UTF-8, so the scan reports the failure before Finish is
    // called.
    broken.Add("\xFF");
    EXPECT_FALSE(broken.StillValid());
}

} // namespace
} // namespace mv
