// Accuracy of the recognizer on real Russian prose: the sayings of Debian's fortunes-ru package,
// turned into Windows-1251, garbled through random chains of one to three steps of the program's
// own tables (fixed seed), then recognized at every strictness level. For every chain length and
// level it prints the share of texts on which a candidate passed, the share decoded exactly back
// to the original, and the share of Cyrillic letters decoded wrongly.
//
// usage: bench_accuracy [--per-length N] [--depth N] [FORTUNE_DIR]
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench_data.h"
#include "platform/core/safe_file.h"

namespace {

bool IsCyrillicLetter(unsigned char c) {
    return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

int CountWords(const std::string& text) {
    int words = 0;
    int run = 0;
    for (unsigned char c : text) {
        if (c >= 0x80) {
            ++run;
        } else {
            words += run >= 2;
            run = 0;
        }
    }
    return words + (run >= 2);
}

// The sayings of every fortune file (the UTF-8 ones; .dat indexes and links are skipped), each
// with at least `minWords` Cyrillic words, in Windows-1251.
std::vector<std::string> ReadFortunes(const std::filesystem::path& dir, int minWords) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error))
        if (entry.is_regular_file() && !entry.is_symlink() && entry.path().extension() != ".dat")
            paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> sayings;
    for (const auto& path : paths) {
        const std::optional<std::string> data = mv::ReadWholeFile(path);
        if (!data) continue;
        std::string current;
        size_t start = 0;
        while (start < data->size()) {
            size_t end = data->find('\n', start);
            if (end == std::string::npos) end = data->size();
            const std::string line = data->substr(start, end - start);
            start = end + 1;
            if (line == "%") {
                std::string text = mv::Utf8ToWin1251(current);
                if (CountWords(text) >= minWords) sayings.push_back(std::move(text));
                current.clear();
            } else {
                current += line + "\r\n";
            }
        }
    }
    return sayings;
}

struct Tally {
    int texts = 0;
    int passed = 0;
    int exact = 0;
    long letters = 0;
    long wrong = 0;
};

} // namespace

int main(int argc, char** argv) {
    int perLength = 150;
    int depth = 3;
    std::filesystem::path dir = "/usr/share/games/fortunes/ru";
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--per-length") && i + 1 < argc)
            perLength = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--depth") && i + 1 < argc)
            depth = std::clamp(std::atoi(argv[++i]), 1, 10);
        else
            dir = argv[i];
    }
    const std::vector<std::string> sayings = ReadFortunes(dir, 12);
    if (sayings.empty()) {
        std::fprintf(stderr, "no Russian sayings in %s (apt-get install fortunes-ru)\n",
                     dir.c_str());
        return 1;
    }

    auto engine = mv::bench::MakeShippedEngine();
    const int n = std::min(engine->Tables.LastDetectUpper - 'A' + 1, 26);
    // The steps a default search tries: full and letters-only steps between detected encodings.
    std::vector<std::string> steps;
    for (char f = 'A'; f < 'A' + n; ++f)
        for (char t = 'A'; t < 'A' + n; ++t)
            if (f != t) {
                steps.push_back({f, t});
                steps.push_back({static_cast<char>(f + 32), static_cast<char>(t + 32)});
            }

    std::mt19937 random(20261226);
    std::array<std::array<Tally, 5>, 4> tallies{};
    for (int length = 1; length <= 3; ++length) {
        for (int sample = 0; sample < perLength; ++sample) {
            const std::string& original = sayings[random() % sayings.size()];
            std::string chain;
            for (int s = 0; s < length; ++s)
                chain += steps[random() % steps.size()];
            std::string garbled = original;
            for (size_t s = 0; s < chain.size(); s += 2)
                engine->Tables.TranslateString(garbled, chain[s], chain[s + 1]);
            for (int level = 0; level <= 4; ++level) {
                mv::EngineOptions options;
                options.Track = level;
                options.DepthTrack = depth;
                options.CheckBox2 = options.AutoBox = options.CheckBox3 = options.CheckBox7 = false;
                std::string text = garbled;
                engine->ClearStatus();
                engine->SetRecentChains("");
                engine->RecognizeText(text, options);
                Tally& t = tallies[length][level];
                ++t.texts;
                t.passed += engine->Passed;
                t.exact += text == original;
                for (size_t i = 0; i < original.size() && i < text.size(); ++i)
                    if (IsCyrillicLetter(static_cast<unsigned char>(original[i]))) {
                        ++t.letters;
                        t.wrong += text[i] != original[i];
                    }
            }
        }
    }

    std::printf("%zu sayings; %d texts per chain length; search depth %d\n", sayings.size(),
                perLength, depth);
    std::printf("steps\tlevel\tpassed\texact\tletter errors\n");
    for (int length = 1; length <= 3; ++length)
        for (int level = 0; level <= 4; ++level) {
            const Tally& t = tallies[length][level];
            std::printf("%d\t%d\t%.1f%%\t%.1f%%\t%.2f%%\n", length, level,
                        100.0 * t.passed / t.texts, 100.0 * t.exact / t.texts,
                        t.letters ? 100.0 * static_cast<double>(t.wrong) / t.letters : 0.0);
        }
    return 0;
}
