// The encoding list: its entry type, the .ncd reader and writer, the checks and the close decision.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "encodings/char_bank.h"
#include "encodings/coding_list.h"
#include "encodings/cp1251.h"
#include "platform/temp_folder.h"
#include "util/hex_digit.h"
#include "util/safe_file.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// An encoding that holds the 64 Russian letters at 0xC0..0xFF, as Windows-1251 does, and nothing
// else; `shift` moves the letters down by that many codes so that two such tables differ. It
// takes part in recognition and has a button, as a base encoding must.
TCoding LetterCoding(const std::string& name, const std::string& shortName, int shift = 0) {
    TCoding coding(name);
    coding.ShortName = shortName;
    coding.Detect = 1;
    coding.Button = 1;
    for (int letter = 0; letter < 64; ++letter)
        coding.Table.replace(static_cast<std::size_t>(0x40 - shift + letter) * 2, 2,
                             BankIndexToCellText(letter));
    return coding;
}

struct Message {
    std::string text;
    unsigned flags;
};

// Records every message box and answers with the queued answers (OK when none are left).
struct MessageRecorder {
    std::vector<Message> shown;
    std::vector<int> answers;
    MessageBoxFn Fn() {
        return [this](const std::string& text, unsigned flags) {
            shown.push_back({text, flags});
            if (answers.empty()) return static_cast<int>(ID_OK);
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
    }
};

using test::TempFolder;

TEST(HexDigitValue, DigitsOfEitherCaseAndTheRuleForOtherCharacters) {
    const std::pair<char, int> cases[] = {{'0', 0},   {'9', 9},   {'A', 10},  {'F', 15},
                                          {'a', 10},  {'f', 15},  {'G', -16}, {'g', 16},
                                          {'?', -24}, {' ', -55}, {'z', 35}};
    for (const auto& [c, value] : cases)
        EXPECT_EQ(HexDigitValue(c), value) << c;
}

TEST(TCodingTest, CreateAndCellValues) {
    TCoding coding("Name");
    EXPECT_EQ(coding.Name, "Name");
    EXPECT_TRUE(coding.ShortName.empty());
    EXPECT_EQ(coding.Detect, 0);
    EXPECT_EQ(coding.Button, 0);
    EXPECT_EQ(coding.Editable, 1);
    EXPECT_EQ(coding.Table, std::string(256, '?'));

    coding.Table.replace(0, 10, "0Aa0FfG0?1");
    const std::pair<int, int> cells[] = {{0, 0x0A}, {1, 0xA0}, {2, 0xFF}, {3, -1},
                                         {4, -1},   {5, -1},   {-1, -1},  {128, -1}};
    for (const auto& [cell, value] : cells)
        EXPECT_EQ(coding.CellValue(cell), value) << cell;

    coding.Table = "0102030"; // a cell cut in half and the cells beyond the end are undefined
    EXPECT_EQ(coding.CellValue(2), 3);
    EXPECT_EQ(coding.CellValue(3), -1);
    EXPECT_EQ(coding.CellValue(100), -1);
}

TEST(NextDataLineTest, StripsBlanksSkipsEmptyLinesAndConsumesTheText) {
    std::string rest = "  first\r\n\r\n   \r\n\tsecond \r\nthird";
    EXPECT_EQ(NextDataLine(rest), "first");
    EXPECT_EQ(NextDataLine(rest), "\tsecond "); // tabs and trailing blanks stay
    EXPECT_EQ(NextDataLine(rest), "third");
    EXPECT_TRUE(rest.empty());
    EXPECT_EQ(NextDataLine(rest), "");
    rest = " \r\n  \r\n";
    EXPECT_EQ(NextDataLine(rest), "");
    EXPECT_TRUE(rest.empty());
}

TEST(ParseCodingsTest, ReadsEntriesByTheReaderRules) {
    const std::string table(64, '0');
    const std::string text = "xFirst\r\n 1x1Short  \r\n" + table + "\r\n" + table + "\r\n" + table +
                             "\r\n" + table + "\r\n\r\n:  Second\r\n1\r\n";
    const CodingList list = ParseCodings(text);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Name, "First"); // the first character goes whatever it is
    EXPECT_EQ(list[0].Detect, 1);
    EXPECT_EQ(list[0].Button, 0); // only "1" sets a flag
    EXPECT_EQ(list[0].Editable, 1);
    EXPECT_EQ(list[0].ShortName, "Short  ");
    EXPECT_EQ(list[0].Table, std::string(256, '0'));
    // Cut short by the end of the text: missing flags are 0 and the table is all undefined.
    EXPECT_EQ(list[1].Name, "  Second");
    EXPECT_EQ(list[1].Detect, 1);
    EXPECT_EQ(list[1].Button, 0);
    EXPECT_EQ(list[1].Editable, 0);
    EXPECT_EQ(list[1].ShortName, "");
    EXPECT_EQ(list[1].Table, std::string(256, '?'));
}

TEST(ParseCodingsTest, ShortTableIsPaddedSoTheNextEntryStaysInStep) {
    const std::string text =
        ":One\r\n 111ONE\r\n 0001\r\n:Two\r\n 110TWO\r\n" + std::string(64, 'A') + "\r\n";
    const CodingList list = ParseCodings(text);
    // The short table swallowed the next lines as they stood; padding keeps the written form in
    // step, so it reads back to the same list.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Table.size(), 256u);
    EXPECT_EQ(list[0].Table.substr(0, 4), "0001");
    EXPECT_EQ(list[0].Table.back(), '?');
    const std::string written = CodingsToText(list);
    EXPECT_EQ(CodingsToText(ParseCodings(written)), written);
}

TEST(ParseCodingsTest, ReadsLikeNextDataLineOneLineAfterAnother) {
    // The list reader walks the text once; what it reads is what repeated NextDataLine calls give
    // (table lines differ only where blanks stand among their last 64 characters).
    const std::string texts[] = {
        "",
        ":A\r\n 110A\r\n 00\r\n 01\r\n 02\r\n 03\r\n",
        "  :A\r\n\r\n   \r\n 1x1 S \r\n\t00\r\n01\r\n\r\n02\r\n03\r\n:B\r\n",
        ":A\r 111A\rX\rY\rZ\rW", // a lone CR takes the character after it
        ":A\r\n 101A\r\n" + std::string(64, 'F') + "\r\n",
        ":Only a name",
        " \r\n \r\n:A\r\n",
    };
    for (const std::string& text : texts) {
        CodingList expected;
        std::string rest = text;
        while (true) {
            const std::string nameLine = NextDataLine(rest);
            if (nameLine.empty()) break;
            TCoding coding(nameLine.substr(1));
            const std::string flags = NextDataLine(rest);
            coding.Detect = !flags.empty() && flags[0] == '1';
            coding.Button = flags.size() > 1 && flags[1] == '1';
            coding.Editable = flags.size() > 2 && flags[2] == '1';
            coding.ShortName = flags.size() > 3 ? flags.substr(3) : "";
            coding.Table.clear();
            for (int i = 0; i < 4; ++i)
                coding.Table += NextDataLine(rest);
            coding.Table.resize(std::max<std::size_t>(coding.Table.size(), 256), '?');
            expected.push_back(coding);
        }
        const CodingList list = ParseCodings(text);
        ASSERT_EQ(list.size(), expected.size()) << text;
        for (std::size_t i = 0; i < list.size(); ++i) {
            EXPECT_EQ(list[i].Name, expected[i].Name) << text;
            EXPECT_EQ(list[i].ShortName, expected[i].ShortName) << text;
            EXPECT_EQ(list[i].Detect, expected[i].Detect) << text;
            EXPECT_EQ(list[i].Button, expected[i].Button) << text;
            EXPECT_EQ(list[i].Editable, expected[i].Editable) << text;
            EXPECT_EQ(list[i].Table, expected[i].Table) << text;
        }
    }
}

TEST(ParseCodingsTest, AFileOfManyEntriesIsReadWhole) {
    // A large file that is no encodings file at all is still read through to its end.
    CodingList many;
    for (int i = 0; i < 5000; ++i) {
        many.push_back(LetterCoding(std::string("E") + std::to_string(i),
                                    std::string("S") + std::to_string(i), i % 64));
        many.back().Detect = static_cast<uint8_t>(i % 2);
    }
    const std::string text = CodingsToText(many);
    const CodingList list = ParseCodings(text);
    ASSERT_EQ(list.size(), many.size());
    EXPECT_EQ(list.back().Name, "E4999");
    EXPECT_EQ(CodingsToText(list), text);
}

TEST(CodingsToTextTest, WrittenFormAndRoundTrip) {
    TCoding coding = LetterCoding("Name", "NM");
    coding.Detect = 1;
    coding.Button = 0;
    coding.Editable = 0;
    const std::string text = CodingsToText({coding});
    const std::string expected = ":Name\r\n\r\n 100NM\r\n " + coding.Table.substr(0, 64) + "\r\n " +
                                 coding.Table.substr(64, 64) + "\r\n " +
                                 coding.Table.substr(128, 64) + "\r\n " +
                                 coding.Table.substr(192, 64) + "\r\n\r\n";
    EXPECT_EQ(text, expected);

    TCoding second = LetterCoding(" Spaced name ", "sn ", 1);
    second.Button = 1;
    const CodingList list = ParseCodings(CodingsToText({coding, second}));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Name, " Spaced name ");
    EXPECT_EQ(list[1].ShortName, "sn ");
    EXPECT_EQ(list[1].Button, 1);
    EXPECT_EQ(CodingsToText(list), CodingsToText({coding, second}));
}

// The list as a list of its fields, so that two lists compare as wholes and a difference shows.
using CodingFields = std::tuple<std::string, std::string, int, int, int, std::string>;
std::vector<CodingFields> Fields(const CodingList& list) {
    std::vector<CodingFields> fields;
    for (const TCoding& c : list)
        fields.emplace_back(c.Name, c.ShortName, c.Detect, c.Button, c.Editable, c.Table);
    return fields;
}

TEST(CodingsToTextTest, BlanksInTheTableComeBackWhereTheyStood) {
    // A cell that is not defined may hold any characters, blanks too; where the writer's lines
    // start, or all through a line, they must not be taken for indentation or an empty line.
    struct Case {
        const char* what;
        std::size_t at; // first character of the table to overwrite
        std::string cells;
    };
    const Case cases[] = {
        {"a blank at the start of the table", 0, " 4"},
        {"a blank where the second line starts (cell A0)", 64, " 41"},
        {"blanks where the third and fourth lines start", 128, "  "},
        {"blanks where the fourth line starts", 192, "   ?"},
        {"a line of blanks only", 64, std::string(64, ' ')},
        {"two lines of blanks", 128, std::string(128, ' ')},
        {"a table of blanks", 0, std::string(256, ' ')},
        {"blanks at the end of a line", 62, "  "},
        {"blanks at the end of the table", 250, "      "},
    };
    for (const Case& c : cases) {
        TCoding coding = LetterCoding("Name", "NM");
        coding.Table.replace(c.at, c.cells.size(), c.cells);
        const CodingList list = {coding, LetterCoding("Next", "NX", 1)};
        const std::string text = CodingsToText(list);
        EXPECT_EQ(Fields(ParseCodings(text)), Fields(list)) << c.what;
        EXPECT_EQ(CodingsToText(ParseCodings(text)), text) << c.what;
    }
}

TEST(ParseCodingsTest, TableLinesOfAHandEditedFile) {
    const std::string cells(64, 'A');
    struct Case {
        const char* what;
        std::string line; // every table line of the entry
        std::string table;
    };
    const Case cases[] = {
        {"indented further than the writer does", "    " + cells, std::string(256, 'A')},
        {"not indented at all", cells, std::string(256, 'A')},
        {"indented blanks of a line of cells", "   " + std::string(64, ' '), std::string(256, ' ')},
        {"a short line loses all its blanks", "   4141",
         "4141414141414141" + std::string(240, '?')},
        {"longer lines give the first 128 cells", " " + cells + "BB",
         cells + "BB" + cells + "BB" + cells + "BB" + cells.substr(0, 58)},
    };
    for (const Case& c : cases) {
        const std::string text = ":A\r\n\r\n 110A\r\n" + c.line + "\r\n" + c.line + "\r\n" +
                                 c.line + "\r\n" + c.line + "\r\n\r\n:B\r\n 110B\r\n";
        const CodingList list = ParseCodings(text);
        ASSERT_EQ(list.size(), 2u) << c.what;
        EXPECT_EQ(list[0].Table, c.table) << c.what;
        EXPECT_EQ(list[1].Name, "B") << c.what;
    }
}

TEST_F(TempFolder, AnyListComesBackFromItsFile) {
    // Random lists, heavy in the characters the file's layout gives a meaning to: blanks, the
    // comment and name marks, "?" and digits. No line end can stand inside a line of the file.
    std::mt19937 random(20240611);
    const std::string special = " ;:?@01AF\t";
    auto pick = [&](int bound) {
        return static_cast<int>(random() % static_cast<unsigned>(bound));
    };
    auto character = [&]() -> char {
        if (pick(3) > 0) return special[static_cast<std::size_t>(pick(int(special.size())))];
        char c;
        do {
            c = static_cast<char>(pick(256));
        } while (c == '\r' || c == '\n');
        return c;
    };
    auto text = [&](std::size_t length) {
        std::string s;
        for (std::size_t i = 0; i < length; ++i)
            s += pick(2) ? ' ' : character();
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        CodingList list;
        for (int entries = pick(5); entries > 0; --entries) {
            TCoding coding(text(static_cast<std::size_t>(pick(12))));
            coding.ShortName = text(static_cast<std::size_t>(pick(6)));
            coding.Detect = static_cast<uint8_t>(pick(2));
            coding.Button = static_cast<uint8_t>(pick(2));
            coding.Editable = static_cast<uint8_t>(pick(2));
            // Whole lines of blanks now and then, and cells of blanks anywhere.
            for (int line = 0; line < 4; ++line) {
                const std::string cells = pick(4) == 0 ? std::string(64, ' ') : text(64);
                coding.Table.replace(static_cast<std::size_t>(line) * 64, 64, cells);
            }
            list.push_back(std::move(coding));
        }
        CodingStore store;
        store.CodeList = list;
        store.Path = File("random.ncd");
        ASSERT_TRUE(store.SaveFile(store.CodingsToText()));
        CodingStore reread;
        reread.Load(File("random.ncd"), File("random.ncd"), {});
        ASSERT_EQ(Fields(reread.CodeList), Fields(list)) << "round " << round;
        EXPECT_EQ(reread.SavedText, store.CodingsToText()) << "round " << round;
    }
}

TEST(CodingsToTextTest, ShortOrLongTablesAreWrittenAsFullOnes) {
    // Only a table of 128 cells is written, so the reading that follows stays in step.
    TCoding shortTable = LetterCoding("Short", "S");
    shortTable.Table = "0102030";
    TCoding longTable = LetterCoding("Long", "L", 1);
    longTable.Table += "EXTRA";
    const CodingList list = ParseCodings(CodingsToText({shortTable, longTable, TCoding("Last")}));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].Table, "0102030" + std::string(249, '?'));
    EXPECT_EQ(list[1].Table, LetterCoding("Long", "L", 1).Table);
    EXPECT_EQ(list[2].Name, "Last");
}

TEST_F(TempFolder, LoadReadsEveryLineEndAndOnlyColumnOneComments) {
    const std::string body = CodingsToText({LetterCoding("Name", "NM")});
    std::string lfOnly, crOnly;
    for (char c : body) {
        if (c == '\r')
            crOnly += '\r';
        else if (c == '\n')
            lfOnly += '\n';
        else
            lfOnly += c, crOnly += c;
    }
    for (const std::string& variant : {body, lfOnly, crOnly}) {
        Write(File("a.ncd"), std::string(kNcdHeaderLines[0]) + "\n;x\r" + variant);
        CodingStore store;
        MessageRecorder messages;
        store.Load(File("a.ncd"), File("a.ncd"), messages.Fn());
        EXPECT_TRUE(messages.shown.empty());
        ASSERT_EQ(store.CodeList.size(), 1u);
        EXPECT_EQ(store.SavedText, body);
    }
    // A ";" after leading blanks starts a data line: here the name line.
    Write(File("b.ncd"), "  ;Named\r\n 110NM\r\n");
    CodingStore store;
    store.Load(File("b.ncd"), File("b.ncd"), {});
    ASSERT_EQ(store.CodeList.size(), 1u);
    EXPECT_EQ(store.CodeList[0].Name, "Named");
}

TEST_F(TempFolder, LoadOfCommentsOnlyOrOfAMissingFile) {
    Write(File("c.ncd"), ";  one\r\n\r\n;two\r\n   \r\n");
    CodingStore store;
    MessageRecorder messages;
    store.Load(File("c.ncd"), File("c.ncd"), messages.Fn());
    EXPECT_TRUE(store.CodeList.empty());
    EXPECT_TRUE(messages.shown.empty());

    store.Language = 1;
    store.Load(File("missing.ncd"), File("saved.ncd"), messages.Fn());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text,
              "Can't load file of encoding descriptions " + File("missing.ncd").string() + ".");
    EXPECT_EQ(messages.shown[0].flags, MB_ERROR_OK);
    EXPECT_TRUE(store.CodeList.empty());
    EXPECT_EQ(store.Path, File("saved.ncd"));

    store.Language = 0;
    store.Load(File("missing.ncd"), File("saved.ncd"), messages.Fn());
    EXPECT_EQ(messages.shown[1].text, "\xCD\xE5 \xEC\xEE\xE3\xF3 \xE7\xE0\xE3\xF0\xF3\xE7\xE8\xF2"
                                      "\xFC \xF4\xE0\xE9\xEB \xF1 \xEA\xEE\xE4\xE8\xF0\xEE\xE2"
                                      "\xEA\xE0\xEC\xE8 " +
                                          File("missing.ncd").string() + ".");
}

// The messages of the checks, without their leading CR LF.
std::vector<std::string> Errors(const CodingList& list, uint8_t language = 1) {
    std::string text;
    CollectCodingErrors(list, language, text);
    std::vector<std::string> messages;
    std::size_t at = 0;
    while ((at = text.find("\r\n", at)) != std::string::npos) {
        const std::size_t next = text.find("\r\n", at + 2);
        messages.push_back(text.substr(at + 2, next == std::string::npos ? next : next - at - 2));
        at += 2;
    }
    return messages;
}

TEST(CollectCodingErrorsTest, ValidListHasNoErrors) {
    EXPECT_TRUE(Errors({LetterCoding("One", "A"), LetterCoding("Two", "B", 1)}).empty());
}

TEST(CollectCodingErrorsTest, BaseEncodingMustRecognizeAndSomeEntryHaveAButton) {
    struct Case {
        int baseDetect, baseButton, otherButton;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {1, 1, 0, {}},
        {1, 0, 1, {"One: the first, base encoding needs a button on the panel"}},
        {0, 1, 1, {"One: the first, base encoding must take part in detection"}},
        {1,
         0,
         0,
         {"One: the first, base encoding needs a button on the panel",
          "No encoding has a button on the panel"}},
        {0,
         0,
         0,
         {"One: the first, base encoding must take part in detection",
          "One: the first, base encoding needs a button on the panel",
          "No encoding has a button on the panel"}},
    };
    for (const Case& c : cases) {
        CodingList list = {LetterCoding("One", "A"), LetterCoding("Two", "B", 1)};
        list[0].Detect = static_cast<uint8_t>(c.baseDetect);
        list[0].Button = static_cast<uint8_t>(c.baseButton);
        list[1].Button = static_cast<uint8_t>(c.otherButton);
        // Only the first entry is the base: the second may do without either flag.
        list[1].Detect = 0;
        EXPECT_EQ(Errors(list), c.expected) << c.baseDetect << c.baseButton << c.otherButton;
    }
    // An empty list has no base encoding and no button.
    EXPECT_EQ(Errors({}), (std::vector<std::string>{"No encoding has a button on the panel"}));
    CodingList list = {LetterCoding("W", "A")};
    list[0].Detect = list[0].Button = 0;
    EXPECT_EQ(Errors(list, 0),
              (std::vector<std::string>{
                  Utf8ToWin1251("W: первая, базовая кодировка должна участвовать в распознавании"),
                  Utf8ToWin1251("W: первой, базовой кодировке нужна кнопка на панели"),
                  Utf8ToWin1251("Нет ни одной кодировки с кнопкой на панели")}));
    // They are counted among the ten shown, after the messages of the entries.
    TCoding crowded = LetterCoding("N", "S");
    crowded.Table.replace(0, 8, "40404040"); // six equal pairs
    crowded.Detect = crowded.Button = 0;
    std::string text;
    EXPECT_EQ(CollectCodingErrors({crowded}, 1, text), 9);
    EXPECT_EQ(Errors({crowded}).back(), "No encoding has a button on the panel");
}

TEST(CollectCodingErrorsTest, MessagesOfOneEntry) {
    TCoding coding = LetterCoding("Enc", "");
    coding.Table.replace(0, 4, "4040");        // 0x80 and 0x81 both name Ё
    coding.Table.replace(2 * 0x41, 2, "??");   // 0xC1, Б, undefined
    coding.Table.replace(2 * 0x42, 2, "4x");   // 0xC2, В, not hexadecimal
    coding.Table.replace(2 * 0x10, 4, "6f6F"); // the same symbol in either case
    EXPECT_EQ(Errors({coding}), (std::vector<std::string>{
                                    "Enc: Missing short name",
                                    "Enc: Equal symbols 80 and 81",
                                    "Enc: Equal symbols 90 and 91",
                                    "Enc: Not defined letters: \xC1\xC2",
                                }));
}

TEST(CollectCodingErrorsTest, MessagesBetweenEntriesNameTheEarlierFirst) {
    // Names and short names that differ only in case, Cyrillic included, are the same.
    const CodingList list = {LetterCoding("\xE8\xEC\xFF", "win"), LetterCoding("x", "K"),
                             LetterCoding("\xC8\xCC\xDF", "WIN")};
    EXPECT_EQ(Errors(list), (std::vector<std::string>{
                                "Equal encodings: \xE8\xEC\xFF and x",
                                "Encodings have the same name: # 0 and # 2",
                                "Encodings have the same short name: \xE8\xEC\xFF and \xC8\xCC\xDF",
                                "Equal encodings: \xE8\xEC\xFF and \xC8\xCC\xDF",
                                "Equal encodings: x and \xC8\xCC\xDF",
                            }));
}

TEST(CollectCodingErrorsTest, UntitledEntriesInTheirOrder) {
    const CodingList list = {LetterCoding("", "A"), LetterCoding("", "B", 1),
                             LetterCoding("C", "C", 2)};
    EXPECT_EQ(Errors(list), (std::vector<std::string>{
                                "Untitled encoding (#1)",
                                "Encodings have the same name: # 0 and # 1",
                                "Untitled encoding (#2)",
                            }));
    EXPECT_EQ(Errors(list, 0)[0], "\xCA\xEE\xE4\xE8\xF0\xEE\xE2\xEA\xE0 \xE1\xE5\xE7 "
                                  "\xED\xE0\xE7\xE2\xE0\xED\xE8\xFF (\xB9 1)");
}

TEST(CollectCodingErrorsTest, RussianTexts) {
    TCoding coding = LetterCoding("E", "");
    coding.Table.replace(0, 4, "5050");
    coding.Table.replace(2 * 0x40, 2, "??");
    const CodingList list = {coding, LetterCoding("e", "S", 1), LetterCoding("F", "s", 1)};
    EXPECT_EQ(Errors(list, 0),
              (std::vector<std::string>{
                  "E: \xCD\xE5\xF2 \xEA\xEE\xF0\xEE\xF2\xEA\xEE\xE3\xEE \xE8\xEC\xE5\xED\xE8",
                  "E: \xCE\xE4\xE8\xED\xE0\xEA\xEE\xE2\xFB\xE5 \xF1\xE8\xEC\xE2\xEE\xEB\xFB "
                  "80 \xE8 81",
                  "E: \xCD\xE5 \xEE\xEF\xF0\xE5\xE4\xE5\xEB\xE5\xED\xFB \xE1\xF3\xEA\xE2\xFB: "
                  "\xC0",
                  "\xCE\xE4\xE8\xED\xE0\xEA\xEE\xE2\xFB\xE5 \xED\xE0\xE7\xE2\xE0\xED\xE8\xFF "
                  "\xF3 \xEA\xEE\xE4\xE8\xF0\xEE\xE2\xEE\xEA \xB9 0 \xE8 \xB9 1",
                  "\xCE\xE4\xE8\xED\xE0\xEA\xEE\xE2\xFB\xE5 \xEA\xEE\xF0\xEE\xF2\xEA\xE8\xE5 "
                  "\xED\xE0\xE7\xE2\xE0\xED\xE8\xFF \xF3 \xEA\xEE\xE4\xE8\xF0\xEE\xE2\xEE\xEA "
                  "e \xE8 F",
                  "\xCE\xE4\xE8\xED\xE0\xEA\xEE\xE2\xFB\xE5 \xEA\xEE\xE4\xE8\xF0\xEE\xE2\xEA"
                  "\xE8: e \xE8 F",
              }));
}

TEST(CollectCodingErrorsTest, MoreThanTenErrorsShowExactlyTenAfterTheHeader) {
    // n cells naming one symbol give n(n-1)/2 messages.
    TCoding coding = LetterCoding("N", "S");
    coding.Table.replace(0, 10, "4040404040");
    std::string text;
    EXPECT_EQ(CollectCodingErrors({coding}, 1, text), 10);
    EXPECT_EQ(Errors({coding}).size(), 10u);
    coding.Table.replace(10, 2, "40");
    const CodingList list = {coding};
    EXPECT_EQ(CollectCodingErrors(list, 1, text), 15);
    EXPECT_EQ(Errors(list).size(), 10u);
    EXPECT_EQ(Errors(list).back(), "N: Equal symbols 82 and 83");

    CodingStore store;
    store.Language = 1;
    store.CodeList = list;
    MessageRecorder messages;
    EXPECT_FALSE(store.ValidateCodings(messages.Fn()));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].flags, MB_ERROR_OK);
    const std::string header =
        "Following errors have been found,\r\nYou have to correct them before saving:\r\n\r\n";
    EXPECT_EQ(messages.shown[0].text.substr(0, header.size()), header);
    EXPECT_EQ(messages.shown[0].text.substr(header.size()), text.substr(2));
}

TEST(CollectCodingErrorsTest, EveryProblemIsCountedWhileTenAreShown) {
    // Two entries of one long name whose 128 cells all name Ё: 8128 equal pairs and the missing
    // letters each, then the same name, the same short name and the same table.
    TCoding coding(std::string(100000, 'N'));
    coding.ShortName = "S";
    coding.Detect = coding.Button = 1;
    for (std::size_t at = 0; at < coding.Table.size(); at += 2)
        coding.Table.replace(at, 2, "40");
    const CodingList list = {coding, coding};
    std::string text;
    EXPECT_EQ(CollectCodingErrors(list, 1, text), 2 * (8128 + 1) + 3);
    std::string expected;
    for (int b = 0x81; b <= 0x8A; ++b)
        expected += "\r\n" + coding.Name + ": Equal symbols 80 and " + TwoHexDigits(b);
    EXPECT_EQ(text, expected);

    // Problems between entries are counted in the same way after the tenth.
    CodingList many(200, LetterCoding("Same", "S"));
    EXPECT_EQ(CollectCodingErrors(many, 0, text), 3 * (200 * 199 / 2));
}

class CloseQuery : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        Write(File("m.ncd"), std::string(kNcdHeaderLines[0]) + "\r\n" +
                                 CodingsToText({LetterCoding("One", "ONE")}));
        store.Language = 1;
        store.Load(File("m.ncd"), File("saved.ncd"), messages.Fn());
        original = store.SavedText;
    }
    CodingStore store;
    MessageRecorder messages;
    std::string original;
};

TEST_F(CloseQuery, UnchangedOrChangedBackClosesWithoutAQuestion) {
    EXPECT_TRUE(store.FormCloseQuery(messages.Fn()).canClose);
    store.CodeList[0].Name = "Other";
    store.CodeList[0].Name = "One";
    const auto decision = store.FormCloseQuery(messages.Fn());
    EXPECT_TRUE(decision.canClose);
    EXPECT_FALSE(decision.modalResultOk);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(CloseQuery, YesSavesWithTheHeaderAndClosesWithOk) {
    store.CodeList.push_back(LetterCoding("Two", "TWO", 1));
    messages.answers = {ID_YES};
    const auto decision = store.FormCloseQuery(messages.Fn());
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Save changes in encoding descriptions?");
    EXPECT_EQ(messages.shown[0].flags, MB_QUESTION_YES_NO_CANCEL);
    EXPECT_TRUE(decision.canClose);
    EXPECT_TRUE(decision.modalResultOk);
    EXPECT_EQ(store.SavedText, store.CodingsToText());
    const std::string expected = std::string(kNcdHeaderLines[0]) + "\r\n" + kNcdHeaderLines[1] +
                                 "\r\n\r\n" + store.SavedText;
    EXPECT_EQ(ReadWholeFile(File("saved.ncd")), expected);
    CodingStore reread;
    reread.Load(File("saved.ncd"), File("saved.ncd"), {});
    EXPECT_EQ(reread.SavedText, store.SavedText);
}

TEST_F(CloseQuery, YesWithErrorsKeepsTheEditorOpen) {
    store.CodeList.push_back(LetterCoding("Two", "ONE", 1));
    messages.answers = {ID_YES};
    const auto decision = store.FormCloseQuery(messages.Fn());
    EXPECT_FALSE(decision.canClose);
    EXPECT_FALSE(decision.modalResultOk);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_NE(messages.shown[1].text.find("same short name: One and Two"), std::string::npos);
    EXPECT_EQ(store.SavedText, original);
    EXPECT_FALSE(fs::exists(File("saved.ncd")));
}

TEST_F(CloseQuery, FailedSaveShowsItsMessageAndStillClosesWithOk) {
    fs::create_directories(File("saved.ncd") / "inside"); // a folder where the file should go
    store.CodeList[0].ShortName = "NEW";
    messages.answers = {ID_YES};
    const auto decision = store.FormCloseQuery(messages.Fn());
    EXPECT_TRUE(decision.canClose);
    EXPECT_TRUE(decision.modalResultOk);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].text,
              "Can't save file with descriptions " + File("saved.ncd").string() + ".");
    EXPECT_EQ(messages.shown[1].flags, MB_ERROR_OK);
    EXPECT_EQ(store.SavedText, store.CodingsToText());
    EXPECT_TRUE(fs::is_directory(File("saved.ncd") / "inside"));
}

// A reader that finds the file but cannot read it, as with a read error or a file of mode 000.
std::optional<std::string> FailingRead(const fs::path&) {
    return std::nullopt;
}

TEST_F(TempFolder, ACopyThatCouldNotBeReadIsNeverSavedOver) {
    // After a failed load the list is empty; saving it must not replace the user's encodings
    // that are still in the file. A file that is not there at all is simply created.
    const std::string kept =
        std::string(kNcdHeaderLines[0]) + "\r\n" + CodingsToText({LetterCoding("Kept", "KPT")});
    struct Case {
        const char* name;
        bool present;
        CodingStore::FileReader read;
        bool saved;
    };
    const Case cases[] = {
        {"unreadable.ncd", true, FailingRead, false},
        {"missing.ncd", false, ReadWholeFile, true},
    };
    for (const Case& c : cases) {
        const fs::path file = File(c.name);
        if (c.present) Write(file, kept);
        CodingStore store;
        store.Language = 1;
        MessageRecorder messages;
        store.Load(file, file, messages.Fn(), c.read);
        ASSERT_EQ(messages.shown.size(), 1u) << c.name;
        EXPECT_EQ(messages.shown[0].text,
                  "Can't load file of encoding descriptions " + file.string() + ".");
        store.CodeList.push_back(LetterCoding("New", "NEW"));
        messages.answers = {ID_YES};
        const auto decision = store.FormCloseQuery(messages.Fn());
        EXPECT_TRUE(decision.canClose) << c.name;
        EXPECT_TRUE(decision.modalResultOk) << c.name;
        if (c.saved) {
            EXPECT_EQ(messages.shown.size(), 2u) << c.name;
            CodingStore reread;
            reread.Load(file, file, {});
            EXPECT_EQ(reread.SavedText, store.SavedText) << c.name;
        } else {
            ASSERT_EQ(messages.shown.size(), 3u) << c.name;
            EXPECT_EQ(messages.shown[2].text,
                      "Can't save file with descriptions " + file.string() + ".");
            EXPECT_EQ(messages.shown[2].flags, MB_ERROR_OK);
            EXPECT_EQ(ReadWholeFile(file), kept) << c.name;
        }
    }
}

TEST_F(CloseQuery, NoRevertsAndCancelKeepsTheChanges) {
    store.CodeList[0].Name = "Changed";
    messages.answers = {ID_CANCEL};
    auto decision = store.FormCloseQuery(messages.Fn());
    EXPECT_FALSE(decision.canClose);
    EXPECT_EQ(store.CodeList[0].Name, "Changed");

    messages.answers = {ID_NO};
    decision = store.FormCloseQuery(messages.Fn());
    EXPECT_TRUE(decision.canClose);
    EXPECT_FALSE(decision.modalResultOk);
    EXPECT_EQ(store.CodeList[0].Name, "One");
    EXPECT_EQ(store.CodingsToText(), original);
    EXPECT_FALSE(fs::exists(File("saved.ncd")));
}

} // namespace
} // namespace mv
