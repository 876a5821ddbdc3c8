// The candidate and fragment lists of fragment mode and the decoding by fragments.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace mv::test {
namespace {

class FragmentsTest : public ::testing::Test {
protected:
    TempFiles files;
    Recorded recorded;
    std::unique_ptr<Engine> engine =
        MakeEngine(files.Write("d.vcb", SampleDictionary()), &recorded);

    // Extracts the words of `text` in fragment mode at level 2 (90 % plausible, no dictionary).
    void Prepare(const std::string& text) {
        engine->Options.Track = 2;
        engine->FragmentMode = true;
        engine->PrepareWords(text);
    }
};

TEST_F(FragmentsTest, OutsideFragmentModeOnlyTheBestIsKept) {
    engine->PrepareWords(W("кот и пёс"));
    engine->AddCandidate(5, 3, "AB");
    EXPECT_TRUE(engine->Candidates.empty());
    EXPECT_TRUE(engine->Fragments.empty());
    EXPECT_EQ(engine->BestChain, "AB");
    EXPECT_EQ(engine->BestTotal, 5);
    EXPECT_EQ(engine->BestDict, 3);
    EXPECT_EQ(engine->PercentText, "83%"); // 5 of 6 letters
}

TEST_F(FragmentsTest, DominationAndPruning) {
    // Two paragraphs of two words each.
    Prepare(W("кот пёс\r\n\r\nлес дом"));
    ASSERT_EQ(engine->WordCount, 4);
    // Good only on the first word of each paragraph: no paragraph is acceptable.
    engine->CurrentDigits = "2020";
    engine->AddCandidate(6, 0, "AB");
    ASSERT_EQ(engine->Candidates.size(), 1u);
    EXPECT_EQ(engine->BestChain, "AB");
    EXPECT_EQ(engine->BestDigits, "2020");

    // Dominates the head: goes to the front, becomes the best; the old head is no longer better
    // anywhere and is dropped.
    engine->CurrentDigits = "4040";
    engine->AddCandidate(6, 6, "AC");
    ASSERT_EQ(engine->Candidates.size(), 1u);
    EXPECT_EQ(engine->Candidates[0].Chain, "AC");
    EXPECT_EQ(engine->BestChain, "AC");

    // Dominates nothing: goes to the end and stays only because it is better at some word.
    engine->CurrentDigits = "0200";
    engine->AddCandidate(3, 0, "AD");
    ASSERT_EQ(engine->Candidates.size(), 2u);
    EXPECT_EQ(engine->Candidates[1].Chain, "AD");
    EXPECT_EQ(engine->BestChain, "AC");
    EXPECT_EQ(engine->BestDigits, "4240");

    // Better nowhere: dropped at once.
    engine->CurrentDigits = "1000";
    engine->AddCandidate(3, 0, "AE");
    EXPECT_EQ(engine->Candidates.size(), 2u);
    EXPECT_TRUE(engine->Fragments.empty());
}

TEST_F(FragmentsTest, AcceptedParagraphBecomesTheBestAndCoverageStops) {
    Prepare(W("кот пёс\r\n\r\nлес дом"));
    engine->SearchRunning = true;
    engine->AddCandidate(12, 12, "AB"); // a strong best candidate first
    engine->CurrentDigits = "2200";
    engine->AddCandidate(6, 0, "AC");
    ASSERT_EQ(engine->Fragments.size(), 1u);
    EXPECT_EQ(engine->BestChain, "AC"); // lower counts, still the new best
    EXPECT_EQ(engine->WordFragments[1], 1);
    EXPECT_EQ(engine->WordFragments[2], 1);
    EXPECT_EQ(engine->WordFragments[3], 0);
    EXPECT_TRUE(engine->SearchRunning);

    engine->CurrentDigits = "0022";
    engine->AddCandidate(6, 0, "AD");
    ASSERT_EQ(engine->Fragments.size(), 2u);
    EXPECT_EQ(engine->WordFragments[4], 2);
    EXPECT_FALSE(engine->SearchRunning);
    // The first candidate heads the candidate list and is never pruned: it counts as well.
    EXPECT_EQ(engine->FragmentCount, 3);
}

TEST_F(FragmentsTest, ApplyFragmentsSmoothsAndCopiesUnclaimedPieces) {
    const std::string plain = W("кот, пёс, лес, дом");
    struct Case {
        std::vector<int> fragments; // words 1..4
        std::vector<int> expected;
    } cases[] = {
        {{1, 2, 1, 1}, {1, 1, 1, 1}},
        {{0, 2, 2, 2}, {2, 2, 2, 2}},
        {{1, 0, 0, 0}, {1, 0, 0, 0}},
        {{1, 1, 1, 0}, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // Word 1..4 garbled with the chain of the fragment it is to get.
        Prepare(plain);
        engine->Fragments = {{"AB", {0, 0, "0000"}}, {"AC", {0, 0, "0000"}}};
        engine->Candidates.clear();
        for (int w = 1; w <= 4; ++w)
            engine->WordFragments[w] = c.fragments[w - 1];
        std::string text;
        for (int w = 1; w <= 4; ++w) {
            const int from = engine->WordEnds[w - 1] - 1;
            std::string piece = plain.substr(from, engine->WordEnds[w] - 1 - from);
            const int f = c.expected[w - 1];
            text += f ? Garble(*engine, piece, engine->Fragments[f - 1].Chain) : piece;
        }
        engine->ApplyFragments(text);
        for (int w = 1; w <= 4; ++w)
            EXPECT_EQ(engine->WordFragments[w], c.expected[w - 1]) << w;
        EXPECT_EQ(text, plain);
    }
}

TEST_F(FragmentsTest, ShortChainsAreOfferedTheRunsFirst) {
    Prepare(W("кот пёс. лес дом"));
    engine->Candidates = {{"ABCD", {8, 0, "2222"}}, {"AB", {4, 0, "2200"}}};
    std::string text = W("кот пёс. лес дом");
    engine->ApplyFragments(text);
    ASSERT_EQ(engine->Fragments.size(), 2u);
    EXPECT_EQ(engine->Fragments[0].Chain, "AB");
    EXPECT_EQ(engine->WordFragments[1], 1);
    EXPECT_EQ(engine->WordFragments[3], 2);
}

TEST_F(FragmentsTest, TwoParagraphsTwoSteps) {
    const std::string first = W("Мороз и солнце; день чудесный! Еще ты дремлешь, друг прелестный. "
                                "Пора, красавица, проснись: открой сомкнуты негой взоры.");
    const std::string second = W("Вечор, ты помнишь, вьюга злилась, на мутном небе мгла "
                                 "носилась; луна, как бледное пятно, сквозь тучи мрачные желтела.");
    const std::string original = first + "\r\n\r\n" + second;
    std::string text = Garble(*engine, first, "AB") + "\r\n\r\n" + Garble(*engine, second, "AC");
    EngineOptions options;
    options.FragBox = true;
    engine->RecognizeText(text, options);
    EXPECT_EQ(text, original);
    EXPECT_GE(engine->FragmentCount, 2);
    EXPECT_EQ(recorded.status.rfind(W("По фрагментам."), 0), 0u) << recorded.status;
    EXPECT_TRUE(engine->WordFragments.empty());
    EXPECT_TRUE(engine->Candidates.empty());

    // Without fragment mode one chain decodes all of it.
    text = Garble(*engine, first, "AB") + "\r\n\r\n" + Garble(*engine, second, "AC");
    engine->ClearStatus();
    options.FragBox = false;
    options.DepthTrack = 2;
    engine->RecognizeText(text, options);
    EXPECT_NE(text, original);
}

TEST_F(FragmentsTest, ParagraphsNearTheThresholdKeepTheirEdgeWords) {
    // Each paragraph reads just well enough: a few ordinary words break the word rules ("статьи",
    // "семьи", "воробьи"), one of them next to the paragraph's last or first word.
    const std::string first = W("Вечор, ты помнишь, вьюга злилась, на мутном небе мгла "
                                "носилась; луна, как бледное пятно, сквозь тучи мрачные желтела, "
                                "и ты печальная сидела, читая статьи семьи соседей.");
    const std::string second = W("Утром воробьи проснулись, и солнце осветило поля; день был "
                                 "чудесный, ты дремала, друг прелестный, а за окном звенели "
                                 "и сияли сосульки.");
    const std::string original = first + "\r\n\r\n" + second;
    for (const auto& [c1, c2] : {std::pair{"AB", "AC"}, std::pair{"AC", "AB"}}) {
        std::string text = Garble(*engine, first, c1) + "\r\n\r\n" + Garble(*engine, second, c2);
        EngineOptions options;
        options.FragBox = true;
        engine->ClearStatus();
        engine->RecognizeText(text, options);
        EXPECT_EQ(text, original) << c1 << c2 << " " << Win1251ToUtf8(text);
        EXPECT_EQ(recorded.status.rfind(W("По фрагментам."), 0), 0u) << recorded.status;
    }
}

TEST_F(FragmentsTest, ExhaustedSearchDecodesByFragments) {
    // A readable paragraph, a longer one garbled by one step and one that no chain reads: the
    // kept candidates never cover the text, and still each paragraph they read is decoded with
    // its own chain rather than the whole text with the best one.
    const std::string readable = W("Мороз и солнце; день чудесный! Еще ты дремлешь, друг "
                                   "прелестный.");
    const std::string garbled = W("Пора, красавица, проснись: открой сомкнуты негой взоры "
                                  "навстречу северной Авроры, звездою севера явись. Вечор, ты "
                                  "помнишь, вьюга злилась, на мутном небе мгла носилась.");
    const std::string junk = W("ааб ввг ддж жжз ззи ккл ллм ммн ннп ппр");
    for (const char* chain : {"AB", "AE"}) {
        std::string text =
            readable + "\r\n\r\n" + Garble(*engine, garbled, chain) + "\r\n\r\n" + junk;
        EngineOptions options;
        options.FragBox = true;
        options.DepthTrack = 2;
        engine->ClearStatus();
        engine->RecognizeText(text, options);
        EXPECT_FALSE(engine->Passed);
        const std::string expected = readable + "\r\n\r\n" + garbled + "\r\n\r\n";
        EXPECT_EQ(text.substr(0, expected.size()), expected) << chain << " " << Win1251ToUtf8(text);
        EXPECT_EQ(recorded.status.rfind(W("По фрагментам."), 0), 0u) << recorded.status;
    }
}

TEST_F(FragmentsTest, StopButtonDecodesByFragmentsEscapeDoesNot) {
    const std::string first = W("Мороз и солнце; день чудесный! Еще ты дремлешь, друг прелестный.");
    const std::string junk = W("ааб ввг ддж жжз ззи ккл ллм ммн ннп ппр");
    for (bool stopButton : {true, false}) {
        const std::string garbled = Garble(*engine, first, "AB") + "\r\n\r\n" + junk;
        std::string text = garbled;
        EngineOptions options;
        options.FragBox = true;
        options.DepthTrack = 3;
        int pumps = 0;
        engine->Callbacks.PumpMessages = [&] {
            if (++pumps == 200) stopButton ? engine->StopSearch() : engine->AbortSearch();
        };
        engine->ClearStatus();
        engine->RecognizeText(text, options);
        const bool byFragments = recorded.status.rfind(W("По фрагментам."), 0) == 0;
        EXPECT_EQ(byFragments, stopButton) << recorded.status;
        if (byFragments) {
            EXPECT_EQ(text.substr(0, first.size()), first);
        } else {
            std::string expected = garbled;
            engine->Decoder.DecodeWithChain(engine->Tables, expected, engine->BestChain);
            EXPECT_EQ(text, expected);
        }
        if (!stopButton) {
            EXPECT_LT(engine->FragmentCount, 2);
        }
    }
}

TEST_F(FragmentsTest, KeptCandidatesHoldOneDigitForEachDistinctWord) {
    // Paragraphs that repeat their words, garbled in three ways and with a lone word here and
    // there: whatever the candidate, its kept digits give back, word by word, the digits it had.
    std::string text;
    const char* const chains[] = {"", "AB", "AC"};
    for (int i = 0; i < 48; ++i) {
        std::string paragraph =
            W(i % 4 == 3 ? "ааб кот ввг пёс ддж\r\n\r\n"
                         : "Мороз и солнце; день чудесный! Пора, друг.\r\n\r\n");
        text += Garble(*engine, paragraph, chains[i % 3]);
    }
    Prepare(text);
    EXPECT_LT(engine->DistinctWordCount, engine->WordCount / 4);
    std::vector<std::string> steps = {"AB", "BA", "AC", "CA", "AD", "ba", "1E"};
    for (const std::string& step : steps) {
        ComposedTable composed{};
        engine->Tables.TranslateBuffer(IdentityComposedTable().data(), composed.data(), step[0],
                                       step[1]);
        engine->TestCandidate(composed.data(), step);
        const TTextDescr descr{0, 0, engine->DigitsByDistinctWord()};
        EXPECT_EQ(descr.ClassDigits.size(), static_cast<size_t>(engine->DistinctWordCount));
        const std::string& expanded = engine->ExpandDigits(descr);
        for (int w = 1; w <= engine->WordCount; ++w) {
            if (engine->WordFragments[w] == 0) {
                EXPECT_EQ(expanded[w - 1], engine->CurrentDigits[w - 1]) << step << " " << w;
            }
        }
        for (const auto* list : {&engine->Candidates, &engine->Fragments})
            for (const CandidateEntry& entry : *list)
                EXPECT_EQ(entry.Descr.ClassDigits.size(),
                          static_cast<size_t>(engine->DistinctWordCount));
    }
    EXPECT_FALSE(engine->Fragments.empty());
}

TEST_F(FragmentsTest, PiecesPastTwoGigabytes) {
    // Positions of a text longer than 2 GiB, set by hand: the pieces are cut where they say.
    Prepare(W("кот пёс лес"));
    const int64_t gib2 = int64_t{1} << 31;
    engine->WordEnds[1] = gib2 + 10;
    engine->WordEnds[2] = gib2 + 20;
    engine->WordEnds[3] = 2 * gib2 + 5;
    engine->WordFragments = {0, 1, 2, 2};
    const auto pieces = engine->FragmentPieces(static_cast<size_t>(2 * gib2 + 4));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].From, 0u);
    EXPECT_EQ(pieces[0].To, static_cast<size_t>(gib2 + 9));
    EXPECT_EQ(pieces[0].Fragment, 1);
    EXPECT_EQ(pieces[1].From, static_cast<size_t>(gib2 + 9));
    EXPECT_EQ(pieces[1].To, static_cast<size_t>(2 * gib2 + 4));
    EXPECT_EQ(pieces[1].Fragment, 2);
    engine->WordLengths[2] = gib2 + 1;
    EXPECT_EQ(engine->WordLengths[2], gib2 + 1);
}

} // namespace
} // namespace mv::test
