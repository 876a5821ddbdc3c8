// Loading the dictionary file and looking words up in it.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace mv::test {
namespace {

class DictionaryTest : public ::testing::Test {
protected:
    TempFiles files;
    Recorded recorded;

    std::unique_ptr<Engine> Load(const std::string& fileText) {
        auto engine = MakeEngine(files.Write("d.vcb", fileText), &recorded);
        engine->LoadDictionary();
        return engine;
    }
    static bool Has(const Engine& engine, const std::string& word) {
        const std::string w = word + " ";
        return engine.InDictionary(reinterpret_cast<const uint8_t*>(w.c_str()));
    }
};

TEST_F(DictionaryTest, EveryEntryOfEverySizeIsFound) {
    const char* words[] = {"ад",  "бок", "вол", "газ", "дом", "ель", "ёж",  "жук", "зал",
                           "ива", "йод", "кот", "лес", "мох", "нос", "оса", "пёс", "рак",
                           "сом", "тол", "ум",  "фа",  "хор", "цех", "чай", "шар", "щи"};
    for (int n : {1, 2, 3, 4, 5, 8, 9, 16, 17, 27}) {
        std::string file;
        for (int i = 0; i < n; ++i)
            file += W(words[i]) + "\r\n";
        auto engine = Load(file);
        ASSERT_EQ(engine->DictCount, n);
        EXPECT_GE(2 * engine->DictStep, n + 1);
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(Has(*engine, W(words[i]))) << n << " " << words[i];
        EXPECT_FALSE(Has(*engine, W("яма")));
        EXPECT_FALSE(Has(*engine, W("аа")));
    }
    EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(DictionaryTest, CaseAndYo) {
    // Only bit 0x20 folds the case of the word's letters, which leaves a capital Ё as it is.
    auto engine = Load(W("ЁЖ\nКот\nелка\nёлка\n"));
    struct Case {
        const char* word;
        bool found;
    } cases[] = {{"кот", true},  {"КОТ", true},   {"Кот", true},   {"ёж", true},   {"ЁЖ", false},
                 {"ёлка", true}, {"Ёлка", false}, {"ЁЛКА", false}, {"елка", true}, {"кит", false}};
    for (const Case& c : cases)
        EXPECT_EQ(Has(*engine, W(c.word)), c.found) << c.word;
}

TEST_F(DictionaryTest, PrefixEntries) {
    auto engine = Load(W("кот*\nмама\n*\n*лес\nабв\nябл\n"));
    EXPECT_TRUE(Has(*engine, W("кот")));
    EXPECT_TRUE(Has(*engine, W("котёнок")));
    EXPECT_TRUE(Has(*engine, W("кота")));
    EXPECT_FALSE(Has(*engine, W("ко")));
    EXPECT_FALSE(Has(*engine, W("лес")));
    EXPECT_FALSE(Has(*engine, W("пёс")));
    EXPECT_TRUE(Has(*engine, W("мама")));
}

TEST_F(DictionaryTest, CommentsAndEmptyLines) {
    auto engine = Load(W("\n\n; первая строка\n; вторая\nкот\n"));
    EXPECT_EQ(engine->DictCount, 1);
    EXPECT_TRUE(Has(*engine, W("кот")));
    EXPECT_FALSE(Has(*engine, W("первая")));

    // A single comment line stays; its first run becomes an entry.
    engine = Load(W("; словарь пуст"));
    EXPECT_EQ(engine->DictCount, 1);
    EXPECT_TRUE(Has(*engine, W("словарь")));

    engine = Load("");
    EXPECT_EQ(engine->DictCount, 0);
    EXPECT_TRUE(engine->DictionaryUsable);
    EXPECT_FALSE(Has(*engine, W("кот")));
    EXPECT_TRUE(recorded.messages.empty());
}

TEST_F(DictionaryTest, UnsortedFileAndLinesWithTwoRuns) {
    // Two runs on one line give two entries, and the scan takes as many runs as there are
    // lines, so the last line is lost; the entries are put in order again so that the second run
    // of the line can be found.
    auto engine = Load(W("яма\nлес,арбуз\nдом\r\nкот\rбаня"));
    EXPECT_EQ(engine->DictCount, 5);
    for (const char* w : {"арбуз", "лес", "дом", "кот", "баня"})
        EXPECT_TRUE(Has(*engine, W(w))) << w;
    EXPECT_FALSE(Has(*engine, W("яма")));
}

TEST_F(DictionaryTest, NulEndsTheText) {
    auto engine = Load(W("дом\nкот") + std::string(1, '\0') + W("\nлес\n"));
    EXPECT_TRUE(Has(*engine, W("кот")));
    EXPECT_FALSE(Has(*engine, W("лес")));
}

TEST_F(DictionaryTest, MissingFileIsReportedOnceAndRecognitionGoesOn) {
    auto engine = MakeEngine(files.Dir() / "none.vcb", &recorded);
    std::string text = SampleText();
    EngineOptions options;
    options.Track = 4;
    engine->RecognizeText(text, options);
    engine->RecognizeText(text, options);
    ASSERT_EQ(recorded.messages.size(), 1u);
    EXPECT_EQ(recorded.messages[0].rfind(W("Ошибка загрузки словаря: "), 0), 0u);
    EXPECT_NE(recorded.messages[0].find("none.vcb"), std::string::npos);
    EXPECT_FALSE(engine->DictionaryUsable);
    EXPECT_EQ(engine->DictThreshold, 0);
    EXPECT_EQ(text, SampleText());

    Recorded english;
    auto other = MakeEngine(files.Dir() / "none.vcb", &english);
    options.Language = 1;
    other->RecognizeText(text, options);
    ASSERT_EQ(english.messages.size(), 1u);
    EXPECT_EQ(english.messages[0].rfind("Can't load dictionary file: ", 0), 0u);
}

TEST_F(DictionaryTest, IndexedLookupAnswersAsTheBinarySearch) {
    auto engine = Load(W("ад\nбок\nвол\nкот\nкотёнок\nёж\nяма\n"));
    const char* words[] = {"ад",      "АД", "Бок", "вол", "волк", "ко",  "кот",
                           "КОТЁНОК", "ёж", "Ёж",  "яма", "ямы",  "ааа", "я"};
    for (const char* w : words) {
        const std::string word = W(w) + " ";
        const auto* p = reinterpret_cast<const uint8_t*>(word.c_str());
        EXPECT_EQ(engine->InDictionaryIndexed(p), engine->InDictionary(p)) << w;
    }
    // Entries that share long beginnings: the search skips what the entries around the word
    // share with it, and must still tell each of them and their near misses apart.
    engine = Load(W("кот\nкота\nкотам\nкотами\nкотах\nкоте\nкотов\nкотом\nкоту\nкоты\n"
                    "кошка\nкошкам\nкошками\nкошки\n"));
    const char* shared[] = {"кот",  "кота",    "котам",  "котами", "котамы", "котах",   "котаз",
                            "коте", "котов",   "котом",  "кото",   "коту",   "коты",    "котя",
                            "кош",  "кошка",   "кошкам", "кошкай", "кошки",  "кошкамт", "кошками",
                            "коа",  "кошкамм", "котб",   "котамж", "КОТАМИ", "Кошки",   "ко",
                            "коб",  "кощ",     "кп"};
    for (const char* w : shared) {
        const std::string word = W(w) + " ";
        const auto* p = reinterpret_cast<const uint8_t*>(word.c_str());
        EXPECT_EQ(engine->InDictionaryIndexed(p), engine->InDictionary(p)) << w;
    }
    // With a prefix entry there is no index: the binary search answers, prefix rules and all.
    engine = Load(W("кот*\nмама\n"));
    const std::string word = W("котёнок ");
    EXPECT_TRUE(engine->InDictionaryIndexed(reinterpret_cast<const uint8_t*>(word.c_str())));
}

TEST(WordMemo, KeepsTheLastStringOfEachSlot) {
    // One slot: every string shares it, so each store replaces the last one.
    WordMemo memo;
    memo.Reset(1);
    const std::string longest(WordMemo::kMaxLength, 'a');
    const std::string tooLong(WordMemo::kMaxLength + 1, 'a');
    struct Step {
        const char* action; // "store yes", "store no" or "find"
        std::string word;
        int expected; // what Find gives
    };
    const Step steps[] = {
        {"find", "ab", -1},   {"store yes", "ab", 1},    {"find", "abc", -1},
        {"find", "ba", -1},   {"find", "a", -1},         {"store no", "abc", 0},
        {"find", "ab", -1},   {"store yes", longest, 1}, {"store no", tooLong, -1},
        {"find", longest, 1}, {"find", tooLong, -1},     {"store yes", "", -1},
        {"find", longest, 1}, {"store no", longest, 0},
    };
    for (const Step& step : steps) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(step.word.data());
        const uint32_t hash = WordMemo::Hash(bytes, step.word.size());
        const std::string action = step.action;
        if (action != "find") memo.Store(bytes, step.word.size(), hash, action == "store yes");
        EXPECT_EQ(memo.Find(bytes, step.word.size(), hash), step.expected)
            << action << " " << step.word;
    }
    // A reset forgets everything, whatever the size, and so does a memo without slots.
    const auto* longestBytes = reinterpret_cast<const uint8_t*>(longest.data());
    const uint32_t longestHash = WordMemo::Hash(longestBytes, longest.size());
    memo.Reset(1);
    EXPECT_EQ(memo.Find(longestBytes, longest.size(), longestHash), -1);
    memo.Store(longestBytes, longest.size(), longestHash, true);
    memo.Reset(4);
    EXPECT_EQ(memo.Find(longestBytes, longest.size(), longestHash), -1);
    memo.Reset(0);
    const auto* ab = reinterpret_cast<const uint8_t*>("ab");
    memo.Store(ab, 2, WordMemo::Hash(ab, 2), true);
    EXPECT_EQ(memo.Find(ab, 2, WordMemo::Hash(ab, 2)), -1);
}

TEST(ShippedDictionary, KnowsCommonWords) {
    if (!std::filesystem::exists(ShippedDictionary())) GTEST_SKIP() << "no shipped dictionary";
    Recorded recorded;
    auto engine = MakeEngine(ShippedDictionary(), &recorded);
    engine->LoadDictionary();
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_GT(engine->DictCount, 100000);
    for (const char* w : {"мороз", "солнце", "чудесный", "Пора", "ЗВЕЗДОЮ", "ещё"}) {
        const std::string word = W(w) + " ";
        EXPECT_TRUE(engine->InDictionary(reinterpret_cast<const uint8_t*>(word.c_str()))) << w;
    }
    // The index answers as the binary search over entries and their near misses: shorter,
    // longer, in capitals, and with the last byte one above or below.
    for (int32_t i = 0; i < engine->DictCount; i += 997) {
        std::string entry = engine->DictEntries[i];
        std::string above = entry;
        std::string below = entry;
        ++above.back();
        --below.back();
        for (std::string word : {entry, entry.substr(0, entry.size() - 1), entry + "\xE0",
                                 AnsiUpperCase(entry), above, below}) {
            word += ' ';
            const auto* p = reinterpret_cast<const uint8_t*>(word.c_str());
            ASSERT_EQ(engine->InDictionaryIndexed(p), engine->InDictionary(p)) << word;
        }
        ASSERT_TRUE(engine->InDictionary(reinterpret_cast<const uint8_t*>((entry + " ").c_str())));
    }
}

} // namespace
} // namespace mv::test
