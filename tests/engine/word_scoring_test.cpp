// Word extraction, the word rules and the scoring of one candidate.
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
}

} // namespace
} // namespace mv::test
