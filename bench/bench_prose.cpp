// Whether the recognizer leaves correct prose alone and still brings garbled prose back, on texts
// nobody here wrote: paragraphs of the Russian manual pages (manpages-ru), of the Debian
// maintainers' guide (maint-guide-ru) and the sayings of fortunes-ru, markup stripped, in
// Windows-1251 with CR LF line ends (bench/prose_corpus.h).
//
// The first table feeds every source's texts unchanged at every strictness level and counts the
// texts the recognition changed (and of them the ones changed although a candidate passed, which
// is a chain that destroys the text with the thresholds' blessing). The second table garbles texts
// drawn from all three sources through random chains of one to three steps among the detected
// encodings (full and letters-only steps, fixed seed) and counts the texts decoded exactly back,
// byte for byte, capitals too; "caseless" counts the ones that differ at most in letter case.
//
// usage: bench_prose [--readable N] [--per-length N] [--depth N] [--changed LEVEL]
//                    [--failures LEVEL]
//   --readable N     texts of each source fed unchanged (default 500)
//   --per-length N   garbled texts per chain length (default 600)
//   --changed LEVEL  prints every unchanged text that the recognition changed at that level
//   --failures LEVEL prints every garbled text not decoded exactly at that level
// Texts are read from /usr/share/man/ru, /usr/share/doc/maint-guide-ru/html and
// /usr/share/games/fortunes/ru.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "prose_corpus.h"

namespace {

struct Source {
    const char* name;
    std::vector<std::string> texts;
};

// `count` texts of a list in a fixed random order (all of them when it holds fewer).
std::vector<const std::string*> Draw(const std::vector<std::string>& texts, size_t count,
                                     std::mt19937& random) {
    std::vector<const std::string*> all;
    for (const std::string& t : texts)
        all.push_back(&t);
    std::shuffle(all.begin(), all.end(), random);
    all.resize(std::min(count, all.size()));
    return all;
}

unsigned char FoldCase(unsigned char c) {
    if (c >= 0xC0 && c <= 0xDF) return static_cast<unsigned char>(c + 0x20);
    if (c == 0xA8) return 0xB8;
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
    return c;
}

bool SameButCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return FoldCase(static_cast<unsigned char>(x)) ==
                      FoldCase(static_cast<unsigned char>(y));
           });
}

} // namespace

int main(int argc, char** argv) {
    size_t readable = 500;
    int perLength = 600;
    int depth = 3;
    int changedLevel = -1;
    int failureLevel = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--readable") && i + 1 < argc)
            readable = static_cast<size_t>(std::max(1, std::atoi(argv[++i])));
        else if (!std::strcmp(argv[i], "--per-length") && i + 1 < argc)
            perLength = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--depth") && i + 1 < argc)
            depth = std::clamp(std::atoi(argv[++i]), 1, 10);
        else if (!std::strcmp(argv[i], "--changed") && i + 1 < argc)
            changedLevel = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--failures") && i + 1 < argc)
            failureLevel = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    const mv::bench::ParagraphFilter filter;
    std::array<Source, 3> sources = {{
        {"manpages-ru", mv::bench::ReadManPages("/usr/share/man/ru", filter)},
        {"maint-guide-ru", mv::bench::ReadHtmlPages("/usr/share/doc/maint-guide-ru/html", filter)},
        {"fortunes-ru", mv::bench::ReadFortunes("/usr/share/games/fortunes/ru", filter.minWords)},
    }};
    for (const Source& s : sources)
        if (s.texts.empty()) {
            std::fprintf(stderr, "no texts of %s (apt-get install %s)\n", s.name, s.name);
            return 1;
        }

    auto engine = mv::bench::MakeShippedEngine();
    auto recognize = [&](std::string& text, int level) {
        mv::EngineOptions options;
        options.Track = level;
        options.DepthTrack = depth;
        options.CheckBox2 = options.AutoBox = options.CheckBox3 = options.CheckBox7 = false;
        engine->ClearStatus();
        engine->SetRecentChains("");
        engine->RecognizeText(text, options);
    };

    std::printf("texts: %zu %s, %zu %s, %zu %s; search depth %d\n", sources[0].texts.size(),
                sources[0].name, sources[1].texts.size(), sources[1].name, sources[2].texts.size(),
                sources[2].name, depth);
    std::printf("\nunchanged texts that the recognition changed (of them: with a candidate that "
                "passed)\nsource\ttexts\tlevel 0\tlevel 1\tlevel 2\tlevel 3\tlevel 4\n");
    std::mt19937 unchangedRandom(20270102);
    std::array<int, 5> changedAll{};
    std::array<int, 5> passedAll{};
    size_t readableAll = 0;
    for (const Source& s : sources) {
        const std::vector<const std::string*> drawn = Draw(s.texts, readable, unchangedRandom);
        std::array<int, 5> changed{};
        std::array<int, 5> passed{};
        for (const std::string* original : drawn)
            for (int level = 0; level <= 4; ++level) {
                std::string text = *original;
                recognize(text, level);
                if (text == *original) continue;
                ++changed[level];
                passed[level] += engine->Passed;
                if (level == changedLevel)
                    std::fprintf(
                        stderr, "--- %s, chain %s, status %s\n%s\n---\n%s\n", s.name,
                        engine->BestChain.c_str(), mv::Win1251ToUtf8(engine->StatusList).c_str(),
                        mv::Win1251ToUtf8(*original).c_str(), mv::Win1251ToUtf8(text).c_str());
            }
        std::printf("%s\t%zu", s.name, drawn.size());
        for (int level = 0; level <= 4; ++level) {
            std::printf("\t%d (%d)", changed[level], passed[level]);
            changedAll[level] += changed[level];
            passedAll[level] += passed[level];
        }
        std::printf("\n");
        readableAll += drawn.size();
    }
    std::printf("all\t%zu", readableAll);
    for (int level = 0; level <= 4; ++level)
        std::printf("\t%d (%d) %.1f%%", changedAll[level], passedAll[level],
                    100.0 * changedAll[level] / static_cast<double>(readableAll));
    std::printf("\n");

    // The garbled texts come from all three sources alike.
    std::vector<std::string> pool;
    for (const Source& s : sources)
        pool.insert(pool.end(), s.texts.begin(), s.texts.end());
    const std::vector<std::string> steps = mv::bench::DefaultSearchSteps(*engine);
    std::printf("\ngarbled texts decoded exactly, capitals too (caseless: at most the case "
                "differs; passed: a candidate passed)\nsteps\tlevel\ttexts\texact\tcaseless\t"
                "passed\n");
    std::mt19937 random(20270103);
    mv::ChainDecoder decoder;
    for (int length = 1; length <= 3; ++length) {
        std::array<int, 5> exact{};
        std::array<int, 5> caseless{};
        std::array<int, 5> passed{};
        for (int sample = 0; sample < perLength; ++sample) {
            const std::string& original = pool[random() % pool.size()];
            std::string chain;
            for (int s = 0; s < length; ++s)
                chain += steps[random() % steps.size()];
            std::string garbled = original;
            for (size_t s = 0; s < chain.size(); s += 2)
                engine->Tables.TranslateString(garbled, chain[s], chain[s + 1]);
            for (int level = 0; level <= 4; ++level) {
                std::string text = garbled;
                recognize(text, level);
                exact[level] += text == original;
                caseless[level] += SameButCase(text, original);
                passed[level] += engine->Passed;
                if (level == failureLevel && text != original)
                    std::fprintf(stderr, "--- true chain %s, found %s, status %s\n%s\n---\n%s\n",
                                 chain.c_str(), engine->BestChain.c_str(),
                                 mv::Win1251ToUtf8(engine->StatusList).c_str(),
                                 mv::Win1251ToUtf8(original).c_str(),
                                 mv::Win1251ToUtf8(text).c_str());
            }
        }
        for (int level = 0; level <= 4; ++level)
            std::printf("%d\t%d\t%d\t%d\t%d\t%d\n", length, level, perLength, exact[level],
                        caseless[level], passed[level]);
    }
    return 0;
}
