// Word extraction, the word rules and the scoring of one candidate.
#include <random>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace mv::test {
namespace {

// A decoded word as the scoring sees it: its letters and a blank.
bool Plausible(const char* utf8) {
    std::string word = W(utf8) + " ";
    return IsPlausibleWord(reinterpret_cast<const uint8_t*>(word.c_str()));
}

TEST(LetterHelpers, NormalizeAndCase) {
    EXPECT_EQ(NormalizeLetter(0xA8), 0xE5);
    EXPECT_EQ(NormalizeLetter(0xB8), 0xE5);
    EXPECT_EQ(NormalizeLetter(0xC0), 0xE0);
    EXPECT_EQ(NormalizeLetter(0xDF), 0xFF);
    EXPECT_EQ(NormalizeLetter(0xE0), 0xE0);
    EXPECT_EQ(NormalizeLetter('A'), 'A');
    EXPECT_EQ(NormalizeLetter(0xBF), 0xBF);
    EXPECT_EQ(GetLetterCase(0xC0), 2);
    EXPECT_EQ(GetLetterCase(0xA8), 2);
    EXPECT_EQ(GetLetterCase(0xFF), 1);
    EXPECT_EQ(GetLetterCase(0xB8), 1);
    EXPECT_EQ(GetLetterCase('a'), 0);
    EXPECT_EQ(GetLetterCase(0xBF), 0);
}

TEST(WordRules, Table) {
    struct Case {
        const char* word;
        bool plausible;
    } cases[] = {
        {"Кот", true},    {"кот", true},           {"КОТ", true},   {"кОТ", false},
        {"КОт", false},   {"аа", false},           {"оаеи", false}, {"аэро", true},
        {"взгляд", true}, {"мудрствовать", false}, // four consonants pass, five fail
        {"ьто", false},   {"ъто", false},          {"ый", false},   {"съел", true},
        {"аь", false},    {"ёлка", true},          {"Ёлка", true},  {"ЁЛКА", true},
        {"кoт", false},                    // a Latin o is no letter
        {"ещё", true},    {"бвгд", false}, // no vowel
        {"шоссе", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Plausible(c.word), c.plausible) << c.word;
}

class PrepareWordsTest : public ::testing::Test {
protected:
    TempFiles files;
    std::unique_ptr<Engine> engine = MakeEngine(files.Write("d.vcb", ""));
};

TEST_F(PrepareWordsTest, SingleLettersAndRunsAreNoWords) {
    engine->PrepareWords(W("а б в г д"));
    EXPECT_EQ(engine->WordCount, 0);
    EXPECT_EQ(engine->LetterCount, 0);
    EXPECT_EQ(engine->PlausibleThreshold, 0);

    engine->PrepareWords(W("ааа аа кот"));
    EXPECT_EQ(engine->WordCount, 2);
    EXPECT_EQ(engine->LetterCount, 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(engine->WordBuffer.data())), W("аа кот "));
    EXPECT_EQ(engine->WordSample, W("аа кот "));
}

TEST_F(PrepareWordsTest, Thresholds) {
    engine->Options.Track = 2;
    engine->PrepareWords(W("кошка ты"));
    EXPECT_EQ(engine->LetterCount, 7);
    EXPECT_EQ(engine->PlausibleThreshold, 6);
    EXPECT_EQ(engine->DictThreshold, 0);
    engine->Options.Track = 4;
    engine->PrepareWords(W("кошка ты"));
    EXPECT_EQ(engine->PlausibleThreshold, 7);
    EXPECT_EQ(engine->DictThreshold, 4);
    engine->DictionaryUsable = false;
    engine->PrepareWords(W("кошка ты"));
    EXPECT_EQ(engine->DictPercent, 0);
    EXPECT_EQ(engine->DictThreshold, 0);
}

TEST_F(PrepareWordsTest, WordLimit) {
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += W("кот ");
    struct Case {
        bool limited, fragments, express;
        int words;
    } cases[] = {{true, false, false, 100},
                 {false, false, false, 150},
                 {true, true, false, 150},
                 {false, false, true, 100}};
    for (const Case& c : cases) {
        engine->Options.CheckBox5 = c.limited;
        engine->FragmentMode = c.fragments;
        engine->ExpressMode = c.express;
        engine->PrepareWords(text);
        EXPECT_EQ(engine->WordCount, c.words);
        EXPECT_EQ(engine->LetterCount, 3 * c.words);
    }
    engine->Options.CheckBox5 = false;
    engine->FragmentMode = false;
    engine->ExpressMode = false;
    engine->PrepareWords(text + text);
    EXPECT_EQ(engine->WordSample.size(), 199u * 4);
}

TEST_F(PrepareWordsTest, SeparatorsAndCutPoints) {
    engine->FragmentMode = true;
    const std::string text = W("кот.\r\n\r\nпёс, :мышь ааа (кит)");
    engine->PrepareWords(text);
    ASSERT_EQ(engine->WordCount, 4);
    EXPECT_EQ(engine->WordSeparators[2], 25);
    EXPECT_EQ(engine->WordEnds[1], 7); // the second carriage return
    EXPECT_EQ(engine->WordSeparators[3], 6);
    EXPECT_EQ(engine->WordEnds[2], 14); // the colon
    // The rejected run joins the gaps on both sides into one.
    EXPECT_EQ(engine->WordSeparators[4], 2);
    EXPECT_EQ(engine->WordEnds[3], 24); // the opening parenthesis
    EXPECT_EQ(engine->WordEnds[0], 1);
    EXPECT_EQ(engine->WordEnds[4], static_cast<int>(text.size()) + 1);
    EXPECT_EQ(engine->WordLengths[3], 4);
    EXPECT_EQ(engine->BestDigits, "0000");
}

TEST_F(PrepareWordsTest, ExpressModeGivesUpAfterThreeImplausibleWords) {
    engine->ExpressMode = true;
    engine->Options.Track = 0;
    engine->PrepareWords(W("ааб ввг ддж мороз и солнце день чудесный еще ты дремлешь друг"));
    const bool passed = engine->TestCandidate(IdentityComposedTable().data(), "");
    EXPECT_FALSE(passed);
    EXPECT_EQ(engine->BestTotal, 0);
    EXPECT_TRUE(engine->BestChain.empty());
    EXPECT_EQ(engine->CandidateCount, 1);
}

TEST_F(PrepareWordsTest, CandidateCountPastTwoToTheThirtyFirst) {
    engine->PrepareWords(W("мороз и солнце"));
    engine->CandidateCount = INT32_MAX;
    engine->TestCandidate(IdentityComposedTable().data(), "");
    engine->TestCandidate(IdentityComposedTable().data(), "");
    EXPECT_EQ(engine->CandidateCount, int64_t{INT32_MAX} + 2);
}

TEST_F(PrepareWordsTest, FragmentPostPass) {
    engine->FragmentMode = true;
    engine->LoadDictionary();
    // Words: implausible, plausible, implausible, plausible, plausible.
    engine->PrepareWords(W("ааб кот ввг пёс лес"));
    engine->TestCandidate(IdentityComposedTable().data(), "");
    EXPECT_EQ(engine->CurrentDigits, "00022");
    engine->PrepareWords(W("кот ааб лес"));
    engine->TestCandidate(IdentityComposedTable().data(), "");
    EXPECT_EQ(engine->CurrentDigits, "202");
    // A word's neighbours are those of its own paragraph: the first and the last word of a
    // paragraph stay, a lone word inside one does not; a single line end is no paragraph break.
    struct Case {
        const char* text;
        const char* digits;
    } cases[] = {
        {"кот ааб\r\n\r\nлес ввг дом", "20202"},
        {"ааб кот\r\n\r\nввг лес", "0202"},
        {"ааб кот\r\nввг лес", "0002"},
        {"ааб кот ввг\r\n\r\nлес ааб пёс ввг", "0002000"},
    };
    for (const Case& c : cases) {
        engine->PrepareWords(W(c.text));
        engine->TestCandidate(IdentityComposedTable().data(), "");
        EXPECT_EQ(engine->CurrentDigits, c.digits) << c.text;
    }
}

TEST(QuotedWords, JudgedWithoutTheirQuotes) {
    // Each word alone, with the word "кот" in the dictionary: the letters it earns, the dictionary
    // letters and its class digit, decoded through a chain. Only « and „ come off the start, only
    // », “ and … the end; what is left is judged as a word of its own length.
    // The text as it stands is judged as read: a no-break space comes off either end as well, and
    // a word whose core is plausible counts with all its bytes; `asRead` is its digit then.
    struct Case {
        const char* word;
        int letters;
        int dictLetters;
        char digit;
        char asRead;
    } cases[] = {
        {"«кот»", 3, 3, '4', '4'},        {"„Кот“", 3, 3, '4', '4'},
        {"«КОТ»", 3, 3, '3', '3'},        {"кот…", 3, 3, '4', '4'},
        {"«кот»…", 3, 3, '4', '4'},       {"«„кот“»", 3, 3, '4', '4'},
        {"«пёс»", 3, 0, '2', '2'},        {"«кот", 3, 3, '4', '4'},
        {"кот»", 3, 3, '4', '4'},         {"«а»", 0, 0, '0', '0'},
        {"««", 0, 0, '0', '0'},           {"«»", 0, 0, '0', '0'},
        {"»кот«", 0, 0, '0', '0'},        {"“кот„", 0, 0, '0', '0'},
        {"…кот", 0, 0, '0', '0'},         {"ко«т", 0, 0, '0', '0'},
        {"ко»т", 0, 0, '0', '0'},         {"кот—", 0, 0, '0', '0'},
        {"‹кот›", 0, 0, '0', '0'},        {"«ааб»", 0, 0, '0', '0'},
        {"«кОТ»", 0, 0, '0', '0'},        {"кот\u00A0", 0, 0, '0', '4'},
        {"\u00A0кот", 0, 0, '0', '4'},    {"«кот»\u00A0", 0, 0, '0', '4'},
        {"\u00A0«Кот»", 0, 0, '0', '4'},  {"\u00A0КОТ\u00A0", 0, 0, '0', '3'},
        {"\u00A0пёс", 0, 0, '0', '2'},    {"ко\u00A0т", 0, 0, '0', '0'},
        {"\u00A0\u00A0", 0, 0, '0', '0'}, {"\u00A0а", 0, 0, '0', '0'},
        {"\u00A0ааб", 0, 0, '0', '0'},
    };
    TempFiles files;
    auto engine = MakeEngine(files.Write("d.vcb", W("кот\n")));
    engine->LoadDictionary();
    enum Mode { kFragments, kPlain, kExpress };
    for (const Case& c : cases) {
        const std::string word = W(c.word);
        for (const Mode mode : {kFragments, kPlain, kExpress}) {
            const bool fragments = mode == kFragments;
            engine->FragmentMode = fragments;
            engine->ExpressMode = mode == kExpress;
            engine->PrepareWords(word);
            ASSERT_EQ(engine->WordCount, 1) << c.word;
            // The base of the percentages still counts the quotes.
            EXPECT_EQ(engine->LetterCount, static_cast<int>(word.size())) << c.word;
            EXPECT_EQ(engine->PlausibleThreshold, 90 * static_cast<int>(word.size()) / 100);
            if (fragments) {
                EXPECT_EQ(engine->WordLengths[1], static_cast<int>(word.size())) << c.word;
            }
            // The same table under the name of a chain is a candidate decoded through it.
            for (const bool asRead : {false, true}) {
                const auto size = static_cast<int>(word.size());
                const int letters = asRead ? (c.asRead != '0' ? size : 0) : c.letters;
                const int dictLetters = asRead ? (c.asRead >= '3' ? size : 0) : c.dictLetters;
                // Afresh: in fragment mode the first candidate may have taken the word.
                engine->ClearCandidates();
                engine->PrepareWords(word);
                engine->BestTotal = engine->BestDict = 0;
                engine->TestCandidate(IdentityComposedTable().data(), asRead ? "" : "AA");
                EXPECT_EQ(engine->BestTotal, letters) << c.word << " " << mode << asRead;
                // Express mode asks no dictionary.
                EXPECT_EQ(engine->BestDict, mode == kExpress ? 0 : dictLetters)
                    << c.word << " " << mode << asRead;
                if (fragments) {
                    EXPECT_EQ(engine->CurrentDigits, std::string(1, asRead ? c.asRead : c.digit))
                        << c.word << asRead;
                }
            }
        }
    }
}

TEST(QuotedWords, TheDecodedBytesAreTrimmed) {
    // Mac Cyrillic keeps the quotes at codes where Windows-1251 has letters: read as it is, the
    // text has no quote; decoded through the step that garbled it, its words have them again, and
    // they come off for the judging.
    TempFiles files;
    auto engine = MakeEngine(files.Write("d.vcb", W("кот\n")));
    engine->LoadDictionary();
    const std::string mac = Garble(*engine, W("«кот» «пёс»"), "AE");
    ASSERT_EQ(mac.find('\xAB'), std::string::npos);
    ComposedTable table{};
    engine->Tables.TranslateBuffer(IdentityComposedTable().data(), table.data(), 'A', 'E');
    for (const bool fragments : {true, false}) {
        engine->FragmentMode = fragments;
        engine->PrepareWords(mac);
        engine->BestTotal = engine->BestDict = 0;
        engine->TestCandidate(table.data(), "AE");
        EXPECT_EQ(engine->BestTotal, 6);
        EXPECT_EQ(engine->BestDict, 3);
        if (fragments) {
            EXPECT_EQ(engine->CurrentDigits, "42");
        }
    }
}

} // namespace
} // namespace mv::test

namespace mv::test {
namespace {

// The four word rules written out one after another, as a reference for the scoring's own pass.
bool ReferencePlausible(const std::string& w) {
    auto isVowel = [](uint8_t c) {
        static const std::string vowels = "\xC0\xC5\xC8\xCE\xD3\xDB\xDD\xDE\xDF\xA8\xE0\xE5\xE8\xEE"
                                          "\xF3\xFB\xFD\xFE\xFF\xB8";
        return vowels.find(static_cast<char>(c)) != std::string::npos;
    };
    auto isSign = [](uint8_t c) { return c == 0xDA || c == 0xDC || c == 0xFA || c == 0xFC; };
    int vowels = 0, consonants = 0;
    bool hasVowel = false;
    for (char ch : w) {
        const auto c = static_cast<uint8_t>(ch);
        if (isVowel(c)) {
            hasVowel = true;
            consonants = 0;
            if (++vowels == 4) return false;
        } else if (isSign(c)) {
            if (consonants == 0) return false;
        } else if (c >= 0xC0) {
            vowels = 0;
            if (++consonants == 5) return false;
        } else {
            return false;
        }
    }
    if (!hasVowel) return false;
    const int c1 = GetLetterCase(static_cast<uint8_t>(w[0]));
    const int c2 = GetLetterCase(static_cast<uint8_t>(w[1]));
    if (c2 > c1) return false;
    for (size_t k = 2; k < w.size(); ++k)
        if (GetLetterCase(static_cast<uint8_t>(w[k])) != c2) return false;
    auto bit = [](uint8_t c) { return NormalizeLetter(c) - 0xE0; };
    if (!(FirstLetterMask >> bit(static_cast<uint8_t>(w[0])) & 1u)) return false;
    if (!(InitialPairs[bit(static_cast<uint8_t>(w[0]))] >> bit(static_cast<uint8_t>(w[1])) & 1u))
        return false;
    for (size_t k = 1; k + 1 < w.size(); ++k)
        if (!(GeneralPairs[bit(static_cast<uint8_t>(w[k]))] >> bit(static_cast<uint8_t>(w[k + 1])) &
              1u))
            return false;
    return true;
}

TEST(WordRules, SameAsTheRulesOneAfterAnother) {
    // Random words over the letters, the two Ё's and a few bytes that are no letters; short
    // alphabets too, so that plausible words come up often.
    std::mt19937 random(7);
    std::string alphabet;
    for (int c = 0xC0; c <= 0xFF; ++c)
        alphabet += static_cast<char>(c);
    alphabet += "\xA8\xB8\x80\xBF";
    const std::string small = W("аеиокнтсрлвдмпЕОНТ");
    int plausible = 0;
    for (int i = 0; i < 200000; ++i) {
        const std::string& letters = i % 2 ? alphabet : small;
        std::string word;
        const size_t length = 2 + random() % 9;
        for (size_t k = 0; k < length; ++k)
            word += letters[random() % letters.size()];
        const std::string withBlank = word + " ";
        const bool got = IsPlausibleWord(reinterpret_cast<const uint8_t*>(withBlank.c_str()));
        ASSERT_EQ(got, ReferencePlausible(word)) << Win1251ToUtf8(word);
        plausible += got;
    }
    EXPECT_GT(plausible, 1000);
}

} // namespace
} // namespace mv::test
