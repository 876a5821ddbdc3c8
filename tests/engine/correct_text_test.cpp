// A correct text is never garbled: short readable sentences with a word that the letter pairs
// refuse, a no-break space or quotes glued to a word stay as they are at every level that judges
// words, and the same sentences garbled still come back. And a search that finds nothing says so.
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace mv::test {
namespace {

// One engine over the shipped dictionary for all the cases: it is large to load.
class CorrectText : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::filesystem::exists(ShippedDictionary())) engine = MakeEngine(ShippedDictionary());
    }
    static void TearDownTestSuite() { engine.reset(); }
    void SetUp() override {
        if (!engine) GTEST_SKIP() << "no shipped dictionary";
    }
    // Recognizes a copy of the text at the level and gives what became of it.
    static std::string Recognize(const std::string& text, int level) {
        EngineOptions options;
        options.Track = level;
        options.DepthTrack = 3;
        std::string result = text;
        engine->ClearStatus();
        engine->SetRecentChains("");
        engine->RecognizeText(result, options);
        return result;
    }
    static inline std::unique_ptr<Engine> engine;
};

struct Sentence {
    const char* text;  // UTF-8, turned into Windows-1251
    const char* chain; // the chain of its garbled twin
};

// Each sentence has a word that the letter pairs refuse (французских: з-с, полуофициальная: у-о,
// любви: б-в, the names), so that the text as it stands falls short of the thresholds.
const Sentence kRefusedWords[] = {
    {"Съешь же ещё этих мягких французских булок, да выпей чаю. Роман «Война и мир» — великая "
     "книга.",
     "AB"},
    {"Невозмутимость мудрецов есть не что иное, как умение скрывать свои волнения. -- Ларошфуко",
     "ACDE"},
    {"* Часто задаваемые вопросы по Debian GNU/Linux, глава 13: «Содействие проекту Debian» "
     "(полуофициальная страница)",
     "AE"},
    {"Нет на свете ничего сильнее любви, и нет ничего слабее её.", "ae"},
};

// Each sentence has a no-break space (as web pages and word processors leave it) or typographic
// quotes glued to its words: read as a reader reads it, it passes as it stands, at the strictest
// level too.
const Sentence kGluedSigns[] = {
    {"Порядок сборки пакета из исходного кода описан в руководстве, Раздел\u00A02.4.", "ACDE"},
    {"«Мороз и солнце; день чудесный!» — так начинается «Зимнее утро» Пушкина.", "AE"},
    {"Он сказал:\u00A0«Пора домой», и мы ушли.", "AD"},
};

// The sentence stays as it is at the levels that judge words, and its twin comes back.
void ExpectUnchangedAndTwinDecoded(const Sentence& s,
                                   std::string (*recognize)(const std::string&, int),
                                   const Engine& engine) {
    const std::string original = W(s.text);
    const std::string twin = Garble(engine, original, s.chain);
    ASSERT_NE(twin, original);
    for (int level : {1, 2, 3}) {
        EXPECT_EQ(Win1251ToUtf8(recognize(original, level)), s.text) << level;
        EXPECT_TRUE(engine.BestChain.empty()) << level << " " << engine.BestChain;
        EXPECT_TRUE(engine.RecentChains.empty()) << level;
        EXPECT_EQ(Win1251ToUtf8(recognize(twin, level)), s.text) << level << " " << s.chain;
        EXPECT_FALSE(engine.BestChain.empty()) << level;
    }
}

TEST_F(CorrectText, RefusedWordsStayAndTheirGarbledTwinsComeBack) {
    for (const Sentence& s : kRefusedWords)
        ExpectUnchangedAndTwinDecoded(s, Recognize, *engine);
}

TEST_F(CorrectText, GluedSignsPassAsTheyStandAndTheirGarbledTwinsComeBack) {
    for (const Sentence& s : kGluedSigns) {
        ExpectUnchangedAndTwinDecoded(s, Recognize, *engine);
        for (int level : {1, 2, 3, 4}) {
            Recognize(W(s.text), level);
            EXPECT_TRUE(engine->Passed) << s.text << " " << level;
            EXPECT_EQ(engine->CandidateCount, 1) << s.text << " " << level;
        }
    }
}

} // namespace
} // namespace mv::test

namespace mv::test {
namespace {

TEST_F(CorrectText, GuardRefusesThePassAndOutsideFragmentModeTheRegistration) {
    // A chain that makes every word of the sentence plausible and finds fewer dictionary words
    // than the text as it stands: it passes at level 2 without the guard. With the guard it never
    // passes; outside fragment mode it is not even registered (were it better than the best so
    // far), in fragment mode it still takes the paragraph it reads well.
    const std::string text = W(kRefusedWords[0].text);
    const std::string chain = "aeAB";
    ComposedTable composed{};
    ComposedTable step{};
    engine->Tables.TranslateBuffer(IdentityComposedTable().data(), step.data(), 'a', 'e');
    engine->Tables.TranslateBuffer(step.data(), composed.data(), 'A', 'B');
    if (!engine->DictionaryLoaded()) engine->LoadDictionary();
    auto start = [&](bool fragments) {
        engine->Options.Track = 2;
        engine->ExpressMode = false;
        engine->FragmentMode = fragments;
        engine->ClearCandidates();
        engine->PrepareWords(text);
        engine->BestTotal = engine->BestDict = 0;
        engine->BestChain.clear();
        engine->DictGuard = -1;
    };
    for (const bool fragments : {false, true})
        for (const bool guarded : {false, true}) {
            start(fragments);
            EXPECT_FALSE(engine->TestCandidate(IdentityComposedTable().data(), {}));
            const int32_t asItStands = engine->BestDict;
            ASSERT_GT(asItStands, 0);
            // The chain's counts against nothing found so far.
            start(fragments);
            engine->DictGuard = guarded ? asItStands : -1;
            EXPECT_EQ(engine->TestCandidate(composed.data(), chain), !guarded)
                << fragments << guarded;
            EXPECT_LT(engine->BestDict, asItStands);
            const bool registered =
                fragments ? engine->Fragments.size() == 1 && engine->Fragments[0].Chain == chain
                          : engine->BestChain == chain;
            EXPECT_EQ(registered, fragments || !guarded) << fragments << guarded;
            if (!registered) {
                EXPECT_TRUE(engine->BestChain.empty());
            }
        }
    engine->DictGuard = -1;
    engine->ClearCandidates();
}

} // namespace
} // namespace mv::test
