// The recognition driver end to end with the shipped encoding list, the recent chains, the chain
// search and the batch dialog's detection.
#include <set>

#include <gtest/gtest.h>

#include "converters/html_options.h"
#include "encodings/tables.h"
#include "engine_fixture.h"

namespace mv::test {
namespace {

class RecognizeTest : public ::testing::Test {
protected:
    TempFiles files;
    Recorded recorded;
    std::unique_ptr<Engine> engine =
        MakeEngine(files.Write("d.vcb", SampleDictionary()), &recorded);
    EngineOptions options;
};

TEST_F(RecognizeTest, ReadableTextStaysAsItIs) {
    std::string text = SampleText();
    EXPECT_TRUE(engine->RecognizeText(text, options));
    EXPECT_EQ(text, SampleText());
    EXPECT_EQ(recorded.status, W("Без преобразований."));
    EXPECT_EQ(recorded.progressShown, 0);
    EXPECT_EQ(recorded.progressClosed, 1);
    EXPECT_EQ(recorded.time, "0:00:00");
    EXPECT_FALSE(engine->SearchRunning);
    EXPECT_TRUE(engine->WordBuffer.empty());

    options.Language = 1;
    engine->ClearStatus();
    engine->RecognizeText(text, options);
    EXPECT_EQ(recorded.status, "No convertions.");
}

// The sample dictionary and the words of the sentence about the novel.
std::string NovelDictionary() {
    return SampleDictionary() + W("великая\nвойна\nкнига\nмир\nроман\n");
}

TEST(QuotedText, ReadableTextStaysAsItIs) {
    // Quotes and no-break spaces glued to the words of a readable sentence are no reason to
    // decode it: it passes as it is, at the strictest level too, and no chain is found or
    // remembered.
    TempFiles files;
    Recorded recorded;
    auto engine = MakeEngine(files.Write("d.vcb", NovelDictionary()), &recorded);
    for (const std::string& original :
         {W("Роман «Война и мир» — великая книга."), QuotedText(), NoBreakText()})
        for (int level : {0, 1, 2, 3, 4}) {
            EngineOptions options;
            options.Track = level;
            std::string text = original;
            engine->ClearStatus();
            recorded.progressShown = 0;
            engine->RecognizeText(text, options);
            EXPECT_EQ(Win1251ToUtf8(text), Win1251ToUtf8(original)) << level;
            EXPECT_TRUE(engine->Passed) << level;
            EXPECT_TRUE(engine->BestChain.empty()) << engine->BestChain;
            EXPECT_TRUE(engine->RecentChains.empty()) << level;
            EXPECT_EQ(recorded.status, W("Без преобразований.")) << level;
            EXPECT_EQ(recorded.progressShown, 0) << level;
        }
}

TEST(QuotedText, HtmlPageWithQuoteEntitiesStaysReadable) {
    // The HTML pass turns &laquo; and &raquo; into the quote bytes before the words are judged.
    TempFiles files;
    Recorded recorded;
    auto engine = MakeEngine(files.Write("d.vcb", NovelDictionary()), &recorded);
    HtmlOptionsModel html;
    engine->Hooks.HtmlToText = [&html](std::string& text, const StatusFn& addStatus) {
        text = html.HtmlToText(text, addStatus);
    };
    const std::string page =
        "<HTML><HEAD><TITLE>x</TITLE></HEAD><BODY><P>" +
        W("Роман &laquo;Война и мир&raquo; &mdash; великая книга.</P><P>&laquo;Мороз и "
          "солнце; день чудесный!&raquo; Еще ты дремлешь, &laquo;друг прелестный&raquo;.") +
        "</P></BODY></HTML>";
    const std::string plain = html.HtmlToText(page, [](const std::string&) {});
    ASSERT_NE(plain.find(W("«Война")), std::string::npos) << Win1251ToUtf8(plain);
    std::string text = page;
    EngineOptions options;
    engine->RecognizeText(text, options);
    EXPECT_EQ(Win1251ToUtf8(text), Win1251ToUtf8(plain));
    EXPECT_EQ(recorded.status, "html, " + W("Без преобразований."));
    EXPECT_TRUE(engine->RecentChains.empty());
}

TEST(QuotedText, GarbledThroughMacCyrillicComesBack) {
    // Mac Cyrillic has the quotes as well, at codes where Windows-1251 has letters: decoded
    // through the true step, the quoted words are words again.
    TempFiles files;
    auto engine = MakeEngine(files.Write("d.vcb", SampleDictionary()));
    for (const std::string& original : {QuotedText(), DenselyQuotedText()}) {
        std::string text = Garble(*engine, original, "AE");
        EngineOptions options;
        engine->RecognizeText(text, options);
        EXPECT_EQ(Win1251ToUtf8(text), Win1251ToUtf8(original));
        EXPECT_EQ(engine->BestChain, "AE");
        EXPECT_TRUE(engine->Passed);
    }
}

TEST_F(RecognizeTest, OneStepPassesAmongTheSingleSteps) {
    for (const std::string chain : {"AB", "AC", "BA", "AE", "ad"}) {
        std::string text = Garble(*engine, SampleText(), chain);
        engine->ClearStatus();
        engine->RecognizeText(text, options);
        EXPECT_EQ(text, SampleText()) << chain;
        EXPECT_EQ(recorded.progressShown, 0) << chain;
        EXPECT_TRUE(engine->RecentChains.empty());
        EXPECT_NE(recorded.status.find("\x97>"), std::string::npos) << recorded.status;
    }
    std::string text = Garble(*engine, SampleText(), "AB");
    engine->ClearStatus();
    engine->RecognizeText(text, options);
    EXPECT_EQ(engine->BestChain, "AB");
    EXPECT_EQ(recorded.status.substr(0, 12), "WIN\x97>KOI   (");
    EXPECT_EQ(recorded.status.back(), ')');
}

TEST_F(RecognizeTest, TwoStepsWithTheDialogThenFromTheRecentChains) {
    std::string text = Garble(*engine, SampleText(), "ABAC");
    engine->RecognizeText(text, options);
    EXPECT_EQ(text, SampleText());
    EXPECT_EQ(recorded.progressShown, 1);
    ASSERT_EQ(engine->RecentChains.size(), 1u);
    const std::string found = engine->RecentChains[0];
    EXPECT_EQ(found.size(), 4u);

    // The second time the recent chain decodes it before the deep search.
    text = Garble(*engine, SampleText(), found);
    engine->ClearStatus();
    engine->RecognizeText(text, options);
    EXPECT_EQ(text, SampleText());
    EXPECT_EQ(recorded.progressShown, 1);
    EXPECT_EQ(engine->RecentChains.size(), 1u);
}

TEST_F(RecognizeTest, DepthOneShowsAndClosesTheDialog) {
    options.DepthTrack = 1;
    const std::string garbled = Garble(*engine, SampleText(), "ABAC");
    std::string text = garbled;
    engine->RecognizeText(text, options);
    EXPECT_EQ(recorded.progressShown, 1);
    EXPECT_EQ(recorded.progressClosed, 1);
    EXPECT_TRUE(engine->RecentChains.empty());
    // The best single step tried decodes the text although none passed.
    std::string expected = garbled;
    engine->Decoder.DecodeWithChain(engine->Tables, expected, engine->BestChain);
    EXPECT_EQ(text, expected);
}

TEST_F(RecognizeTest, FailedSearchSaysSo) {
    // A search that tried every chain up to the depth and found none that passes still decodes
    // the text with the best one, and the status says, before that chain, that the text was not
    // recognized. A search that passed, one that the user stopped and one whose best is the text
    // as it stands say nothing of the kind.
    const std::string refused = W(" французских булок, полуофициальная любви");
    struct Case {
        const char* what;
        std::string text;
        int depth;
        bool stop; // the user stops the search as the progress dialog opens
        bool saysSo;
    } cases[] = {
        {"exhausted", Garble(*engine, SampleText(), "ABAC"), 1, false, true},
        {"exhausted deeper", Garble(*engine, SampleText(), "ACacEC"), 2, false, true},
        {"passed", Garble(*engine, SampleText(), "AB"), 1, false, false},
        {"passed deeper", Garble(*engine, SampleText(), "ABAC"), 2, false, false},
        {"stopped", Garble(*engine, SampleText(), "ABAC"), 4, true, false},
        {"nothing better", SampleText().substr(0, 120) + refused, 2, false, false},
    };
    const bool* stop = nullptr;
    engine->Callbacks.ShowProgress = [&] {
        ++recorded.progressShown;
        if (*stop) engine->AbortSearch();
    };
    for (const uint8_t language : {0, 1}) {
        const std::string word = language == 0 ? W("не распознано") : "not recognized";
        for (const Case& c : cases) {
            options.DepthTrack = c.depth;
            options.Language = language;
            stop = &c.stop;
            engine->ClearStatus();
            engine->SetRecentChains("");
            std::string text = c.text;
            engine->RecognizeText(text, options);
            const std::string status = recorded.status;
            EXPECT_EQ(engine->Passed, std::string(c.what).starts_with("passed")) << c.what;
            if (engine->BestChain.empty()) {
                EXPECT_TRUE(status.starts_with(language == 0 ? W("Без преобразований.")
                                                             : "No convertions."))
                    << c.what;
                EXPECT_EQ(text, c.text) << c.what;
                EXPECT_FALSE(c.saysSo) << c.what;
                continue;
            }
            // The best chain decodes the text, whatever the status says.
            std::string expected = c.text;
            engine->Decoder.DecodeWithChain(engine->Tables, expected, engine->BestChain);
            EXPECT_EQ(text, expected) << c.what;
            const std::string display = engine->ChainDisplayName(engine->BestChain);
            EXPECT_EQ(status.starts_with(word + ", " + display), c.saysSo)
                << c.what << " " << Win1251ToUtf8(status);
            EXPECT_EQ(status.find(word) == std::string::npos, !c.saysSo) << c.what;
        }
    }
}

TEST_F(RecognizeTest, CandidateCountInTheStatus) {
    std::string text = SampleText();
    engine->RecognizeText(text, options);
    EXPECT_EQ(engine->CandidateCount, 1);
    EXPECT_EQ(recorded.status, W("Без преобразований."));

    text = Garble(*engine, SampleText(), "BA");
    engine->ClearStatus();
    engine->RecognizeText(text, options);
    const std::string count = " (" + std::to_string(engine->CandidateCount) + ")";
    EXPECT_GT(engine->CandidateCount, 1);
    EXPECT_EQ(recorded.status.substr(recorded.status.size() - count.size()), count);
    EXPECT_EQ(recorded.status.find(", ("), std::string::npos);
}

TEST_F(RecognizeTest, ExpressModeAndStrictLevels) {
    for (int level : {0, 1, 2, 3, 4}) {
        options.Track = level;
        std::string text = Garble(*engine, SampleText(), "AD");
        engine->ClearStatus();
        engine->RecognizeText(text, options);
        EXPECT_EQ(text, SampleText()) << level;
    }
}

TEST_F(RecognizeTest, PrePassesRunInOrderAndOnlyWhenOn) {
    std::vector<std::string> calls;
    auto pass = [&](const char* name) {
        return [&calls, name](std::string&, const StatusFn& add) {
            calls.push_back(name);
            add(name);
        };
    };
    engine->Hooks.DecodeInsertions = pass("enc");
    engine->Hooks.HtmlToText = pass("html");
    engine->Hooks.DecodeQuotedPrintable = pass("qp");
    std::string text = SampleText();
    engine->RecognizeText(text, options);
    EXPECT_EQ(calls, (std::vector<std::string>{"enc", "html", "qp"}));
    EXPECT_EQ(recorded.status, "enc, html, qp, " + W("Без преобразований."));

    calls.clear();
    options.CheckBox7 = options.AutoBox = options.CheckBox3 = false;
    engine->RecognizeText(text, options);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RecognizeTest, BusyEngineRefusesToStart) {
    std::string inner = Garble(*engine, SampleText(), "AB");
    int refused = 0;
    engine->Hooks.DecodeInsertions = [&](std::string&, const StatusFn&) {
        std::string copy = inner;
        if (!engine->RecognizeText(copy, options) && copy == inner) ++refused;
        ComposedTable work{};
        if (engine->DetectEncoding(inner, options, IdentityComposedTable(), work) == -1) ++refused;
    };
    std::string text = SampleText();
    EXPECT_TRUE(engine->IsBusy() == false);
    engine->RecognizeText(text, options);
    EXPECT_EQ(refused, 2);
    EXPECT_FALSE(engine->IsBusy());
}

TEST_F(RecognizeTest, NoCyrillicWords) {
    std::string text = "Hello, world";
    engine->RecognizeText(text, options);
    EXPECT_EQ(text, "Hello, world");
    EXPECT_EQ(recorded.status, W("В тексте русских слов не обнаружено."));
}

TEST_F(RecognizeTest, TransliterationFallback) {
    // Two schemes: one that reads the Latin text as Russian, one that leaves it as it is.
    std::vector<std::string> selected;
    std::string current = "old";
    engine->Hooks.SchemeNames = [] { return std::vector<std::string>{"bad", "good"}; };
    engine->Hooks.CurrentScheme = [&] { return current; };
    engine->Hooks.SelectScheme = [&](const std::string& name) {
        current = name;
        selected.push_back(name);
    };
    engine->Hooks.TransliterateToCyrillic = [&](std::string& text) {
        if (current == "good" && text == "moroz i solnce") text = W("мороз и солнце");
    };
    std::string text = "moroz i solnce";
    engine->RecognizeText(text, options);
    EXPECT_EQ(text, W("мороз и солнце"));
    EXPECT_EQ(recorded.status, "lat (good) ->win");
    EXPECT_EQ(selected, (std::vector<std::string>{"bad", "good", "good", "old"}));
    EXPECT_EQ(current, "old");

    options.CheckBox2 = false;
    text = "moroz i solnce";
    engine->ClearStatus();
    engine->RecognizeText(text, options);
    EXPECT_EQ(text, "moroz i solnce");
    EXPECT_EQ(recorded.status, W("В тексте русских слов не обнаружено."));
}

TEST(RecentChains, SetGetAndAdd) {
    Engine engine;
    engine.SetRecentChains("AB1E;;baAC;");
    ASSERT_EQ(engine.RecentChains.size(), 3u);
    EXPECT_EQ(engine.RecentChains[1], "");
    EXPECT_EQ(engine.GetRecentChains(), "AB1E;;baAC;");

    engine.SetRecentChains("ABBA;CDDC");
    EXPECT_EQ(engine.RecentChains, (std::vector<std::string>{"ABBA", "CDDC"}));
    engine.SetRecentChains("");
    EXPECT_TRUE(engine.RecentChains.empty());

    engine.AddRecentChain("AB");
    EXPECT_TRUE(engine.RecentChains.empty());
    for (int i = 0; i < 11; ++i)
        engine.AddRecentChain(std::string("AB1") + static_cast<char>('A' + i));
    ASSERT_EQ(engine.RecentChains.size(), 10u);
    EXPECT_EQ(engine.RecentChains.front(), "AB1K");
    EXPECT_EQ(engine.RecentChains.back(), "AB1B");
    engine.AddRecentChain("AB1E");
    EXPECT_EQ(engine.RecentChains.front(), "AB1E");
    EXPECT_EQ(engine.RecentChains.size(), 10u);
    EXPECT_EQ(std::count(engine.RecentChains.begin(), engine.RecentChains.end(), "AB1E"), 1);
}

TEST_F(RecognizeTest, BadRecentChainsAreSkipped) {
    // Each of these would name no table or overrun the depth buffers.
    engine->SetRecentChains(";A;ABC;AZBA;ABaB;2A1a;zaAB;" + std::string(22, 'A') + ";ABAC;");
    const std::string good = "ABAC";
    for (const std::string& chain : engine->RecentChains)
        EXPECT_EQ(engine->IsUsableChain(chain), chain == good) << chain;
    std::string text = Garble(*engine, SampleText(), good);
    engine->RecognizeText(text, options);
    EXPECT_EQ(text, SampleText());
    EXPECT_EQ(recorded.progressShown, 0);
    EXPECT_TRUE(engine->IsUsableChain("1A1Z"));
    EXPECT_TRUE(engine->IsUsableChain("eaAE"));
}

TEST_F(RecognizeTest, FixedStepsNeverFollowTheirInverse) {
    // A text that no chain decodes, so the search runs through every chain of two steps.
    std::string text = W("ааб ввг ддж жжз ззи ккл ллм ммн ннп ппр");
    options.CheckBox14 = options.CheckBox15 = false;
    options.CheckBox16 = true;
    options.DepthTrack = 2;
    std::set<std::string> labels;
    engine->LabelRefreshDue = true;
    engine->Callbacks.PumpMessages = [&] { engine->LabelRefreshDue = true; };
    std::vector<std::string> chains;
    engine->Callbacks.ProgressLabel = [&](const std::string& label) { labels.insert(label); };
    engine->RecognizeText(text, options);
    // 26 single steps, then 26 first steps with 25 second steps each.
    EXPECT_EQ(engine->CandidateCount, 1 + 26 + 26 * 25);
    EXPECT_EQ(labels.size(), 27u); // the empty prefix and each first step
}

TEST(ChainSearch, FixedOrderAndExclusion) {
    TempFiles files;
    auto engine = MakeEngine(files.Write("d.vcb", ""));
    engine->FullStepsOn = engine->LettersOnlyStepsOn = false;
    engine->FixedStepsOn = true;
    engine->SearchRunning = true;
    engine->PrepareWords(W("ааб ввг ддж"));
    std::vector<std::string> seen;
    engine->Callbacks.PumpMessages = [] {};
    // Every chain tried reaches the progress label when a refresh is due.
    engine->Callbacks.ProgressLabel = [](const std::string&) {};
    engine->SearchChains(IdentityComposedTable().data(), 0, "1S");
    EXPECT_EQ(engine->CandidateCount, 25);
    EXPECT_EQ(FixedInverse('S'), 'L');
    EXPECT_EQ(FixedInverse('Q'), 'D');
    EXPECT_EQ(FixedInverse('U'), 'V');
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(FixedInverse(FixedInverse(c)), c);
}

TEST(ChainSearch, FixedInverseConvertsTheOtherWay) {
    // "Win—>Koi" is undone by "Koi—>Win": the same two code pages, the other way round.
    auto otherWay = [](const std::string& name) {
        const std::size_t arrow = name.find("\x97>");
        return name.substr(arrow + 2) + "\x97>" + name.substr(0, arrow);
    };
    for (char c = 'A'; c <= 'Z'; ++c) {
        const char inverse = FixedInverse(c);
        ASSERT_TRUE(inverse >= 'A' && inverse <= 'Z') << c;
        EXPECT_EQ(FixedStepNames[inverse - 'A'], otherWay(FixedStepNames[c - 'A'])) << c;
    }
}

TEST_F(RecognizeTest, StopButtonAndEscape) {
    std::string text = W("ааб ввг ддж жжз ззи ккл ллм ммн ннп ппр");
    int pumps = 0;
    engine->Callbacks.PumpMessages = [&] {
        if (++pumps == 100) engine->AbortSearch();
    };
    options.DepthTrack = 4;
    engine->RecognizeText(text, options);
    EXPECT_LT(engine->CandidateCount, 100 * 41);
    EXPECT_FALSE(engine->SearchRunning);
}

TEST_F(RecognizeTest, LongCandidatePumpsAndStopsUnregistered) {
    // A readable text of 5000 distinct words: the text unchanged passes in one long candidate.
    // Pumped at every chance inside it, the window is served there, and a stop asked for there
    // ends the candidate without registering or passing it.
    std::string text;
    const std::string consonants = W("бвгдклмнпрст");
    const std::string vowels = W("аоуеи");
    for (size_t i = 0, words = 0; words < 5000; ++i) {
        std::string word;
        for (size_t k = 0, n = i; k < 3; ++k, n /= 60) {
            word += consonants[n % 60 / 5];
            word += vowels[n % 5];
        }
        if (!IsPlausibleWord(reinterpret_cast<const uint8_t*>((word + " ").c_str()))) continue;
        text += word + (++words % 10 == 0 ? ".\r\n" : " ");
    }
    struct Mode {
        bool fragments, limited, shortcuts;
    } modes[] = {{true, true, true}, {false, false, true}, {false, false, false}};
    for (const Mode& m : modes) {
        for (bool stop : {false, true}) {
            options.FragBox = m.fragments;
            options.CheckBox5 = m.limited;
            engine->EarlyExit = m.shortcuts;
            engine->PumpInterval = std::chrono::milliseconds(0);
            int pumps = 0;
            engine->Callbacks.PumpMessages = [&] {
                if (++pumps == 2 && stop) engine->AbortSearch();
            };
            std::string copy = text;
            engine->ClearStatus();
            engine->RecognizeText(copy, options);
            EXPECT_EQ(copy, text);
            EXPECT_EQ(engine->CandidateCount, 1);
            EXPECT_EQ(engine->Passed, !stop) << m.fragments << m.shortcuts;
            EXPECT_GE(pumps, 2) << m.fragments << m.shortcuts;
            if (stop) {
                EXPECT_EQ(engine->BestTotal, 0);
                EXPECT_TRUE(engine->BestChain.empty());
                EXPECT_EQ(recorded.status, W("Без преобразований."));
            }
        }
    }
}

TEST_F(RecognizeTest, DetectEncoding) {
    ComposedTable work{};
    const std::string koi = Garble(*engine, SampleText(), "AB");
    EXPECT_EQ(engine->DetectEncoding(koi, options, IdentityComposedTable(), work), 1);
    EXPECT_EQ(engine->DetectEncoding(SampleText(), options, IdentityComposedTable(), work), 0);
    const std::string mac = Garble(*engine, SampleText(), "AE");
    EXPECT_EQ(engine->DetectEncoding(mac, options, IdentityComposedTable(), work), 4);
    EXPECT_EQ(engine->DetectEncoding("plain ASCII text", options, IdentityComposedTable(), work),
              -1);
    EXPECT_EQ(engine->DetectEncoding(W("ааб ввг ддж"), options, IdentityComposedTable(), work), -3);
    // Express level does not make the detection express, nor does it pump or show anything.
    options.Track = 0;
    EXPECT_EQ(engine->DetectEncoding(koi, options, IdentityComposedTable(), work), 1);
    EXPECT_FALSE(engine->ExpressMode);
    EXPECT_EQ(recorded.pumps, 0);
    EXPECT_EQ(recorded.progressShown, 0);
}

TEST_F(RecognizeTest, EarlyExitChangesNothing) {
    // Score every chain of up to two steps on several garbled texts, with and without the early
    // exit, and compare what each candidate gave.
    auto other = MakeEngine(files.Write("d2.vcb", SampleDictionary()));
    other->EarlyExit = false;
    std::vector<std::string> steps;
    for (char f = 'A'; f <= 'E'; ++f)
        for (char t = 'A'; t <= 'E'; ++t)
            if (f != t) {
                steps.push_back({f, t});
                steps.push_back({static_cast<char>(f + 32), static_cast<char>(t + 32)});
            }
    for (char x = 'A'; x <= 'Z'; ++x)
        steps.push_back({'1', x});
    // Texts with typographic quotes too, as they are and garbled through Mac Cyrillic and CP866,
    // where the quotes and the signs around them share their codes with letters.
    const std::string texts[] = {SampleText(),
                                 Garble(*engine, SampleText(), "AB"),
                                 Garble(*engine, SampleText(), "ACbd"),
                                 W("ааб ввг ддж жжз ззи ккл"),
                                 Garble(*engine, SampleText().substr(0, 90), "1D"),
                                 QuotedText(),
                                 DenselyQuotedText(),
                                 Garble(*engine, QuotedText(), "EC"),
                                 Garble(*engine, QuotedText(), "ec"),
                                 Garble(*engine, DenselyQuotedText(), "AECA"),
                                 Garble(*engine, SampleText(), "EC"),
                                 Garble(*engine, SampleText(), "CE"),
                                 NoBreakText(),
                                 Garble(*engine, NoBreakText(), "AC"),
                                 Garble(*engine, NoBreakText(), "AE")};
    long compared = 0;
    for (int level : {0, 2, 4}) {
        for (const std::string& text : texts) {
            for (Engine* e : {engine.get(), other.get()}) {
                e->Options.Track = level;
                e->ExpressMode = level == 0;
                e->FragmentMode = false;
                if (!e->DictionaryLoaded()) e->LoadDictionary();
                e->PrepareWords(text);
                e->BestTotal = e->BestDict = 0;
                e->BestChain.clear();
            }
            // The text as it stands first, judged as read.
            ASSERT_EQ(engine->TestCandidate(IdentityComposedTable().data(), {}),
                      other->TestCandidate(IdentityComposedTable().data(), {}));
            ASSERT_EQ(engine->BestTotal, other->BestTotal);
            ASSERT_EQ(engine->BestDict, other->BestDict);
            for (const std::string& s1 : steps)
                for (const std::string& s2 : steps) {
                    ComposedTable a{}, b{};
                    engine->Tables.TranslateBuffer(IdentityComposedTable().data(), a.data(), s1[0],
                                                   s1[1]);
                    engine->Tables.TranslateBuffer(a.data(), b.data(), s2[0], s2[1]);
                    const std::string chain = s1 + s2;
                    const bool r1 = engine->TestCandidate(b.data(), chain);
                    const bool r2 = other->TestCandidate(b.data(), chain);
                    ASSERT_EQ(r1, r2) << chain;
                    ASSERT_EQ(engine->BestChain, other->BestChain) << chain;
                    ASSERT_EQ(engine->BestTotal, other->BestTotal) << chain;
                    ASSERT_EQ(engine->BestDict, other->BestDict) << chain;
                    ++compared;
                }
        }
    }
    EXPECT_EQ(compared, 3L * static_cast<long>(std::size(texts)) * 66 * 66);
}

} // namespace
} // namespace mv::test

namespace mv::test {
namespace {

// Every new best candidate of a recognition, in order, with the final report.
struct Trace {
    std::vector<std::string> best;
    int candidates = 0;
    std::string status;
    std::string text;
};

Trace RecognizeTraced(Engine& engine, const std::string& source, const EngineOptions& options) {
    Trace trace;
    engine.DetailsShown = true;
    engine.Callbacks.ShowBestResult = [&] {
        trace.best.push_back(engine.BestChain + " " + std::to_string(engine.BestTotal) + " " +
                             std::to_string(engine.BestDict));
    };
    engine.Callbacks.ShowStatus = [&](const std::string& s) { trace.status = s; };
    engine.ClearStatus();
    engine.SetRecentChains("");
    trace.text = source;
    engine.RecognizeText(trace.text, options);
    trace.candidates = engine.CandidateCount;
    return trace;
}

// The engine with the shortcuts and the one without recognize the text alike, chain for chain.
void ExpectSameRecognition(Engine& fast, Engine& plain, const std::string& text,
                           const EngineOptions& options) {
    const Trace a = RecognizeTraced(fast, text, options);
    const Trace b = RecognizeTraced(plain, text, options);
    EXPECT_EQ(a.best, b.best) << options.Track;
    EXPECT_EQ(a.candidates, b.candidates) << options.Track;
    EXPECT_EQ(a.status, b.status) << options.Track;
    EXPECT_EQ(a.text, b.text) << options.Track;
}

TEST(SearchShortcuts, SameResultsChainForChain) {
    TempFiles files;
    auto fast = MakeEngine(files.Write("d.vcb", SampleDictionary()));
    auto plain = MakeEngine(files.Write("d2.vcb", SampleDictionary()));
    plain->EarlyExit = false;
    std::string unpassable;
    for (const char* w : {"ааб", "мороз", "ввг", "солнце", "ддж", "день", "Пора", "ъыь"})
        unpassable += W(w) + " ";
    const std::string refused = W(" французских булок, полуофициальная любви");
    const std::string texts[] = {
        Garble(*fast, SampleText(), "AB") + "\r\n\r\n" + Garble(*fast, SampleText(), "AE"),
        Garble(*fast, SampleText(), "AB"),
        Garble(*fast, SampleText(), "CAba"),
        Garble(*fast, SampleText(), "1DAE"),
        Garble(*fast, SampleText(), "ABBCde"),
        unpassable,
        SampleText() + unpassable,
        QuotedText(),
        DenselyQuotedText(),
        Garble(*fast, QuotedText(), "AB"),
        Garble(*fast, QuotedText(), "EC"),
        Garble(*fast, QuotedText(), "ec"),
        Garble(*fast, DenselyQuotedText(), "AE"),
        Garble(*fast, DenselyQuotedText(), "ECae"),
        Garble(*fast, DenselyQuotedText(), "AECA"),
        Garble(*fast, SampleText(), "EC"),
        // Readable, with words the letter pairs refuse: the text as it stands falls short and has
        // dictionary letters, so the whole search runs under the dictionary guard.
        SampleText().substr(0, 120) + refused,
        QuotedText().substr(0, 160) + refused + refused,
        // No-break spaces glued to words: the text as it stands is judged as read.
        NoBreakText(),
        NoBreakText().substr(0, 200) + refused,
        Garble(*fast, NoBreakText(), "AE"),
        Garble(*fast, NoBreakText(), "CAba"),
    };
    struct Families {
        bool full, letters, fixed;
    } families[] = {{true, true, false}, {false, false, true}};
    for (const Families& f : families)
        for (int level : {0, 2, 3, 4})
            for (const std::string& text : texts) {
                EngineOptions options;
                options.Track = level;
                options.FragBox = level == 3; // fragment mode scores in text order throughout
                options.DepthTrack = 3;
                options.CheckBox15 = f.full;
                options.CheckBox14 = f.letters;
                options.CheckBox16 = f.fixed;
                ExpectSameRecognition(*fast, *plain, text, options);
            }
}

TEST(SearchShortcuts, SameSingleStepsWhateverTheBestSoFar) {
    // The shortcuts settle a candidate early by how far it is from the best one so far: every
    // single step, after bests from nothing up to every letter of the text, gives what the plain
    // scoring gives. The quoted texts make the bytes of their quotes weigh: a quote that may be
    // taken off a word must not settle a candidate.
    TempFiles files;
    auto fast = MakeEngine(files.Write("d.vcb", SampleDictionary()));
    auto plain = MakeEngine(files.Write("d2.vcb", SampleDictionary()));
    plain->EarlyExit = false;
    const std::string texts[] = {Garble(*fast, DenselyQuotedText(), "AE"),
                                 Garble(*fast, QuotedText(), "AE"),
                                 Garble(*fast, DenselyQuotedText(), "EC"),
                                 Garble(*fast, DenselyQuotedText(), "ec"),
                                 Garble(*fast, SampleText(), "EC"),
                                 DenselyQuotedText(),
                                 NoBreakText(),
                                 Garble(*fast, NoBreakText(), "AE")};
    for (Engine* e : {fast.get(), plain.get()}) {
        e->LoadDictionary();
        e->FixedStepsOn = true;
        e->Callbacks.PumpMessages = [] {};
    }
    long settled = 0;
    for (int level : {2, 3, 4})
        for (const std::string& text : texts) {
            for (Engine* e : {fast.get(), plain.get()}) {
                e->Options.Track = level;
                e->PrepareWords(text);
            }
            // The dictionary guard, off or asking for more dictionary letters than the best.
            for (int32_t best = 0; best <= fast->LetterCount; best += 3)
                for (const int32_t bestDict : {0, best / 2, best})
                    for (const int32_t guard : {-1, bestDict, best / 3}) {
                        std::array<bool, 2> found{};
                        for (size_t k = 0; k < 2; ++k) {
                            Engine& e = k == 0 ? *fast : *plain;
                            e.BestTotal = best;
                            e.BestDict = bestDict;
                            e.DictGuard = guard;
                            e.BestChain = "old";
                            e.CandidateCount = 0;
                            e.SearchRunning = true;
                            found[k] = e.SearchChains(IdentityComposedTable().data(), 0, {});
                        }
                        ASSERT_EQ(found[0], found[1]) << level << " " << best;
                        ASSERT_EQ(fast->BestChain, plain->BestChain) << level << " " << best;
                        ASSERT_EQ(fast->BestTotal, plain->BestTotal) << level << " " << best;
                        ASSERT_EQ(fast->BestDict, plain->BestDict) << level << " " << best;
                        ASSERT_EQ(fast->CandidateCount, plain->CandidateCount);
                        settled += fast->BestChain != "old";
                    }
        }
    EXPECT_GT(settled, 0);
    for (Engine* e : {fast.get(), plain.get()})
        e->DictGuard = -1;
}

TEST(SearchShortcuts, StepListsFollowTheTextAndTheFamilies) {
    // The search makes a step's list of codes for the bytes of the text's words when it first
    // takes the step. One engine going from text to text, with the step families switched on and
    // off and a batch detection in between, recognizes each text as a fresh engine scoring every
    // candidate in full, which makes no lists.
    TempFiles files;
    auto fast = MakeEngine(files.Write("d.vcb", SampleDictionary()));
    const std::string few = W("ааб ввг ааб");
    struct Case {
        std::string text;
        bool full, letters, fixed;
    };
    const Case cases[] = {
        {Garble(*fast, SampleText(), "AB"), true, true, false},
        {Garble(*fast, few, "AE"), true, true, false},
        {Garble(*fast, SampleText(), "1D"), false, false, true},
        {Garble(*fast, SampleText(), "ACbd"), true, true, true},
        {Garble(*fast, QuotedText(), "ec"), false, true, false},
        {Garble(*fast, SampleText(), "1DAE"), true, false, true},
        {few, true, true, true},
        {Garble(*fast, SampleText(), "AB"), true, false, false},
    };
    ComposedTable work{};
    for (const Case& c : cases) {
        EngineOptions options;
        options.DepthTrack = 2;
        options.CheckBox15 = c.full;
        options.CheckBox14 = c.letters;
        options.CheckBox16 = c.fixed;
        auto plain = MakeEngine(files.Write("d2.vcb", SampleDictionary()));
        plain->EarlyExit = false;
        ExpectSameRecognition(*fast, *plain, c.text, options);
        fast->DetectEncoding(Garble(*fast, DenselyQuotedText(), "AD"), options,
                             IdentityComposedTable(), work);
    }
}

TEST(SearchShortcuts, RememberedDictionaryAnswersChangeNothing) {
    // The search remembers what the dictionary said of each decoded word; words too long to be
    // remembered are looked up every time. Both must give what a lookup every time gives.
    const std::string longWord = W("превысокомногорассмотрительствующий");
    TempFiles files;
    const std::string dictionary = SampleDictionary() + longWord + "\n" + W("ты\n");
    auto fast = MakeEngine(files.Write("d.vcb", dictionary));
    auto plain = MakeEngine(files.Write("d2.vcb", dictionary));
    plain->EarlyExit = false;
    const std::string longText = SampleText() + " " + longWord + " " + longWord + W(" ты ") +
                                 longWord.substr(0, 31) + " " + longWord.substr(0, 30);
    const std::string texts[] = {longText, Garble(*fast, longText, "AB"),
                                 Garble(*fast, longText, "BCde"), Garble(*fast, longText, "1Dba"),
                                 Garble(*fast, SampleText() + " " + SampleText(), "AEca")};
    for (int level : {2, 3, 4})
        for (const std::string& text : texts) {
            EngineOptions options;
            options.Track = level;
            options.DepthTrack = 3;
            options.CheckBox16 = level == 4;
            ExpectSameRecognition(*fast, *plain, text, options);
        }
}

} // namespace
} // namespace mv::test
