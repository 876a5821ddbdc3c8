// Accuracy of the recognizer on real Russian prose: the sayings of Debian's fortunes-ru package,
// turned into Windows-1251, garbled through random chains of one to three steps of the program's
// own tables (fixed seed), then recognized at every strictness level. The row of 0 steps is the
// sayings as they are: a readable text must stay as it is.
//
// Many steps cannot be undone by anyone: a code whose symbol the target encoding lacks stays as it
// is and may then share its byte with another code, and a letters-only step applied to a text that
// is not in its source encoding sends two letters to one byte. So beside what the recognizer
// reached, every row shows what the garbling left reachable, and the letter errors are split into
// the letters the garbling itself destroyed and the ones the recognizer got wrong on its own:
//   passed     a candidate passed the thresholds
//   exact      decoded exactly back to the original
//   chain      the chain found is the true chain or one that decodes this text the same way
//   by-chain   the true chain's decoding gives back the original (the best the program's
//              inversion of a chain can do)
//   recover    the garbling kept the text's codes apart, so some decoding could give it back
//   errors     letters decoded wrongly, of all Cyrillic letters
//   lost       of them, the letters the true chain's decoding gets wrong as well
//   own        the letters the true chain's decoding gets right and the recognizer did not
// A second table sorts the texts not decoded exactly by cause.
//
// usage: bench_accuracy [--per-length N] [--depth N] [--failures LEVEL] [--quotes] [--chain CHAIN]
//                       [--texts FILE] [FORTUNE_DIR]
//   --failures LEVEL prints every text of that level not decoded exactly (original, garbled,
//   decoded, true and found chain) to stderr.
//   --quotes takes only the sayings with straight double quotes and sets them as typographic
//   ones, « » in every other saying and „ “ in the rest, as books and web pages print them.
//   --chain CHAIN garbles every text through that chain (such as EC, MAC to DOS) instead of
//   random ones.
//   --texts FILE writes one line a text and level (chain length, sample, level, true chain, chain
//   found, whether decoded exactly, letters decoded wrongly), to compare two builds text by text.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "prose_corpus.h"

namespace {

bool IsCyrillicLetter(unsigned char c) {
    return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

// The sayings with at least one pair of straight double quotes, the quotes set as typographic
// ones: « » (Windows-1251 0xAB, 0xBB) or, in every other saying, „ “ (0x84, 0x93).
std::vector<std::string> WithTypographicQuotes(const std::vector<std::string>& sayings) {
    std::vector<std::string> quoted;
    for (const std::string& saying : sayings) {
        const auto marks = std::count(saying.begin(), saying.end(), '"');
        if (marks < 2 || marks % 2 != 0) continue;
        const bool low = quoted.size() % 2 != 0;
        std::string text = saying;
        bool opening = true;
        for (char& c : text)
            if (c == '"') {
                c = static_cast<char>(opening ? (low ? 0x84 : 0xAB) : (low ? 0x93 : 0xBB));
                opening = !opening;
            }
        quoted.push_back(std::move(text));
    }
    return quoted;
}

// Why a text was not decoded exactly.
enum Cause {
    // The true chain cannot give the text back either, and the recognizer decoded it as the true
    // chain does.
    kLostAsTrueChain,
    // The true chain cannot give the text back, and the recognizer took another chain.
    kLostOtherChain,
    // The true chain gives the text back, but another chain passed the thresholds first.
    kOtherChainPassed,
    // The true chain gives the text back, but no candidate passed: the best one decoded it.
    kNonePassed,
    kCauseCount
};

const char* const kCauseNames[kCauseCount] = {
    "lost, as true chain",
    "lost, other chain",
    "other chain passed",
    "none passed",
};

struct Tally {
    int texts = 0;
    int passed = 0;
    int exact = 0;
    int chainOk = 0;
    int byChain = 0;
    int recoverable = 0;
    long letters = 0;
    long wrong = 0;
    long lost = 0;
    long own = 0;
    std::array<int, kCauseCount> causes{};
};

// True when the chain sends no two of the codes the text holds to one byte, so that the garbled
// text still determines the original.
bool KeepsCodesApart(const mv::ConversionTables& tables, const std::string& original,
                     const std::string& chain) {
    std::array<bool, 256> used{};
    for (unsigned char c : original)
        used[c] = true;
    std::string codes;
    for (int c = 0x80; c <= 0xFF; ++c)
        if (used[c]) codes += static_cast<char>(c);
    std::string images = codes;
    for (size_t s = 0; s + 1 < chain.size(); s += 2)
        tables.TranslateString(images, chain[s], chain[s + 1]);
    std::array<bool, 256> taken{};
    for (unsigned char c : images) {
        if (taken[c]) return false;
        taken[c] = true;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int perLength = 150;
    int depth = 3;
    int failureLevel = -1;
    bool quotes = false;
    std::string fixedChain;
    std::string textsPath;
    std::filesystem::path dir = "/usr/share/games/fortunes/ru";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--per-length") && i + 1 < argc)
            perLength = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--depth") && i + 1 < argc)
            depth = std::clamp(std::atoi(argv[++i]), 1, 10);
        else if (!std::strcmp(argv[i], "--failures") && i + 1 < argc)
            failureLevel = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--quotes"))
            quotes = true;
        else if (!std::strcmp(argv[i], "--chain") && i + 1 < argc)
            fixedChain = argv[++i];
        else if (!std::strcmp(argv[i], "--texts") && i + 1 < argc)
            textsPath = argv[++i];
        else
            dir = argv[i];
    }
    if (fixedChain.size() % 2 != 0 || fixedChain.size() > 20) {
        std::fprintf(stderr, "a chain is pairs of step letters, at most 10 steps\n");
        return 1;
    }
    std::FILE* texts = nullptr;
    if (!textsPath.empty() && !(texts = std::fopen(textsPath.c_str(), "w"))) {
        std::fprintf(stderr, "cannot write %s\n", textsPath.c_str());
        return 1;
    }
    std::vector<std::string> sayings = mv::bench::ReadFortunes(dir, 12);
    if (quotes) sayings = WithTypographicQuotes(sayings);
    if (sayings.empty()) {
        std::fprintf(stderr, "no Russian sayings in %s (apt-get install fortunes-ru)\n",
                     dir.c_str());
        return 1;
    }

    auto engine = mv::bench::MakeShippedEngine();
    const std::vector<std::string> steps = mv::bench::DefaultSearchSteps(*engine);

    // The chain lengths of the rows: the sayings as they are, then random chains of one to three
    // steps or the one chain asked for.
    std::vector<int> lengths = {0, 1, 2, 3};
    if (!fixedChain.empty()) lengths = {0, static_cast<int>(fixedChain.size() / 2)};
    mv::ChainDecoder decoder;
    // The unchanged sayings are drawn apart, so that the garbled ones are the same with or
    // without them.
    std::mt19937 random(20261226);
    std::mt19937 unchangedRandom(20261227);
    std::vector<std::array<Tally, 5>> tallies(11);
    for (const int length : lengths) {
        std::mt19937& draw = length == 0 ? unchangedRandom : random;
        for (int sample = 0; sample < perLength; ++sample) {
            const std::string& original = sayings[draw() % sayings.size()];
            std::string chain;
            if (length > 0 && !fixedChain.empty())
                chain = fixedChain;
            else
                for (int s = 0; s < length; ++s)
                    chain += steps[draw() % steps.size()];
            std::string garbled = original;
            for (size_t s = 0; s < chain.size(); s += 2)
                engine->Tables.TranslateString(garbled, chain[s], chain[s + 1]);
            // What the true chain's decoding gives, and whether anything could give the text back.
            std::string byChain = garbled;
            decoder.DecodeWithChain(engine->Tables, byChain, chain);
            const bool recoverable = KeepsCodesApart(engine->Tables, original, chain);
            for (int level = 0; level <= 4; ++level) {
                mv::EngineOptions options;
                options.Track = level;
                options.DepthTrack = depth;
                options.CheckBox2 = options.AutoBox = options.CheckBox3 = options.CheckBox7 = false;
                std::string text = garbled;
                engine->ClearStatus();
                engine->SetRecentChains("");
                engine->RecognizeText(text, options);
                // The decoders change bytes one for one, so the texts stay aligned.
                std::string byFound = garbled;
                decoder.DecodeWithChain(engine->Tables, byFound, engine->BestChain);
                const bool chainOk = engine->BestChain == chain || byFound == byChain;
                Tally& t = tallies[length][level];
                ++t.texts;
                t.passed += engine->Passed;
                t.exact += text == original;
                t.chainOk += chainOk;
                t.byChain += byChain == original;
                t.recoverable += recoverable;
                long wrong = 0;
                for (size_t i = 0; i < original.size() && i < text.size(); ++i)
                    if (IsCyrillicLetter(static_cast<unsigned char>(original[i]))) {
                        ++t.letters;
                        if (text[i] == original[i]) continue;
                        ++wrong;
                        if (byChain[i] != original[i])
                            ++t.lost;
                        else
                            ++t.own;
                    }
                t.wrong += wrong;
                if (texts)
                    std::fprintf(texts, "%d\t%d\t%d\t%s\t%s\t%d\t%ld\n", length, sample, level,
                                 chain.c_str(), engine->BestChain.c_str(), text == original ? 1 : 0,
                                 wrong);
                if (text == original) continue;
                const Cause cause = byChain != original
                                        ? (chainOk ? kLostAsTrueChain : kLostOtherChain)
                                        : (engine->Passed ? kOtherChainPassed : kNonePassed);
                ++t.causes[cause];
                if (level == failureLevel)
                    std::fprintf(stderr,
                                 "--- %s; true chain %s, found %s\noriginal:\n%sgarbled:\n%s"
                                 "decoded:\n%s",
                                 kCauseNames[cause], chain.c_str(), engine->BestChain.c_str(),
                                 mv::Win1251ToUtf8(original).c_str(),
                                 mv::Win1251ToUtf8(garbled).c_str(),
                                 mv::Win1251ToUtf8(text).c_str());
            }
        }
    }

    if (texts) std::fclose(texts);
    std::printf("%zu sayings%s; %d texts per chain length; search depth %d%s%s\n", sayings.size(),
                quotes ? " with typographic quotes" : "", perLength, depth,
                fixedChain.empty() ? "" : "; chain ", fixedChain.c_str());
    const auto share = [](long part, long whole) {
        return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
    };
    std::printf("steps\tlevel\tpassed\texact\tchain\tby-chain\trecover\terrors\tlost\town\n");
    for (const int length : lengths)
        for (int level = 0; level <= 4; ++level) {
            const Tally& t = tallies[length][level];
            std::printf("%d\t%d\t%.1f%%\t%.1f%%\t%.1f%%\t%.1f%%\t%.1f%%\t%.2f%%\t%.2f%%\t%.2f%%\n",
                        length, level, share(t.passed, t.texts), share(t.exact, t.texts),
                        share(t.chainOk, t.texts), share(t.byChain, t.texts),
                        share(t.recoverable, t.texts), share(t.wrong, t.letters),
                        share(t.lost, t.letters), share(t.own, t.letters));
        }
    std::printf(
        "\ntexts not decoded exactly, by cause (share of all texts): lost = the true chain\n"
        "cannot give the text back either\nsteps\tlevel");
    for (const char* name : kCauseNames)
        std::printf("\t%s", name);
    std::printf("\n");
    for (const int length : lengths)
        for (int level = 0; level <= 4; ++level) {
            const Tally& t = tallies[length][level];
            std::printf("%d\t%d", length, level);
            for (int cause : t.causes)
                std::printf("\t%.1f%%", share(cause, t.texts));
            std::printf("\n");
        }
    return 0;
}
