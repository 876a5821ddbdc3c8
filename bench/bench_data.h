// The shipped data for the benchmarks and the harness: the encoding list and the dictionary the
// program reads, a Russian prose sample and the timing the benchmarks share.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "encodings/coding_list.h"
#include "encodings/cp1251.h"
#include "engine/engine.h"
#include "platform/core/data_files.h"

namespace mv::bench {

// Whether a file is there; a folder that cannot be read counts as holding nothing, as it does for
// the program, instead of ending the tool.
inline bool FileIsThere(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// The dictionary as the program finds it, or the one the build unpacked in the build folder.
inline std::filesystem::path ShippedDictionaryPath() {
    const auto path = DataFileForReading(".vcb");
    if (FileIsThere(path)) return path;
    for (auto dir = ExecutableDir(); !dir.empty() && dir != dir.root_path();
         dir = dir.parent_path())
        if (FileIsThere(dir / "morvenkal.vcb")) return dir / "morvenkal.vcb";
    return path;
}

inline std::filesystem::path ShippedListPath() {
    return std::filesystem::path(MORVENKAL_DATA_DIR) / "morvenkal.ncd";
}

// An engine over the shipped encodings and dictionary; messages go to stderr.
inline std::unique_ptr<Engine> MakeShippedEngine() {
    auto engine = std::make_unique<Engine>();
    const auto show = [](const std::string& text, unsigned) {
        std::fprintf(stderr, "%s\n", Win1251ToUtf8(text).c_str());
        return 1;
    };
    CodingStore store;
    store.Load(ShippedListPath(), ShippedListPath(), show);
    engine->Tables.ApplyCodings(store.CodeList);
    engine->DictionaryPath = ShippedDictionaryPath();
    engine->Callbacks.ShowMessageBox = show;
    return engine;
}

// The steps a default search tries: full and letters-only steps between the detected encodings.
inline std::vector<std::string> DefaultSearchSteps(const Engine& engine) {
    const int n = std::min(engine.Tables.LastDetectUpper - 'A' + 1, 26);
    std::vector<std::string> steps;
    for (char f = 'A'; f < 'A' + n; ++f)
        for (char t = 'A'; t < 'A' + n; ++t)
            if (f != t) {
                steps.push_back({f, t});
                steps.push_back({static_cast<char>(f + 32), static_cast<char>(t + 32)});
            }
    return steps;
}

// Windows-1251 Russian prose (a passage of about 100 words).
inline std::string ProseSample() {
    return Utf8ToWin1251(
        "Прошло несколько лет, и обстоятельства заставили меня поселиться в бедной деревушке "
        "Н** уезда. Занимаясь хозяйством, я не переставал тихонько воздыхать о прежней моей "
        "шумной и беззаботной жизни. Всего труднее было мне привыкнуть проводить осенние и "
        "зимние вечера в совершенном уединении. До обеда кое-как еще дотягивал я время, "
        "толкуя со старостою, разъезжая по работам или обходя новые заведения; но коль скоро "
        "начинало смеркаться, я совершенно не знал куда деваться. Малое число книг, найденных "
        "мною под шкафами и в кладовой, были вытвержены мною наизусть. Все сказки, которые "
        "только могла запомнить ключница, были мне пересказаны; песни баб наводили на меня "
        "тоску.\r\n");
}

// The prose sample over and over, until the text holds at least `size` bytes.
inline std::string ProseOfSize(std::size_t size) {
    const std::string sample = ProseSample();
    std::string text;
    text.reserve(size + sample.size());
    while (text.size() < size)
        text += sample;
    return text;
}

// A duration in milliseconds.
inline double Millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace mv::bench
