// Speed of the recognizer on the shipped list and dictionary: the exhaustive search to depth 4,
// recognizing and decoding texts of one step from 64 bytes to 1 MB, the batch detection of a
// 1 KB block, a 1 MB text against one translation pass, and the dictionary load.
#include <algorithm>
#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_data.h"
#include "converters/html_options.h"
#include "converters/scheme_store.h"
#include "engine/converter_wiring.h"

namespace {

using mv::bench::MakeShippedEngine;
using mv::bench::ProseSample;

// 100 words of prose, every third reversed: no chain of up to four steps passes it, so the search
// to depth 4 tries every chain. Nor does one of five: a chain that passes has to find more
// dictionary words than the text as it stands, and the search to depth 5 tries all 105,025,641.
std::string UnpassableToDepthFourText() {
    const std::string text = ProseSample() + ProseSample();
    std::string out;
    std::string word;
    int words = 0;
    auto flush = [&] {
        if (!word.empty() && (++words + 1) % 3 == 0) word.assign(word.rbegin(), word.rend());
        out += word;
        word.clear();
    };
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            word += c;
        } else {
            flush();
            out += c;
        }
    }
    flush();
    return out;
}

void Exhaustive(benchmark::State& state, bool fixed) {
    auto engine = MakeShippedEngine();
    engine->LoadDictionary();
    mv::EngineOptions options;
    options.CheckBox16 = fixed;
    options.DepthTrack = 4;
    const std::string source = UnpassableToDepthFourText();
    for (auto _ : state) {
        std::string text = source;
        engine->ClearStatus();
        engine->SetRecentChains("");
        engine->RecognizeText(text, options);
        benchmark::DoNotOptimize(text);
        if (engine->Passed) state.SkipWithError("a chain passed: the search was not exhaustive");
    }
    state.counters["candidates"] = engine->CandidateCount;
    state.counters["words"] = engine->WordCount;
}

void BM_ExhaustiveDepth4FullAndLetters(benchmark::State& state) {
    Exhaustive(state, false);
}
void BM_ExhaustiveDepth4AllFamilies(benchmark::State& state) {
    Exhaustive(state, true);
}

// Recognizing and decoding a text garbled by one step, against one TranslateString pass over it;
// with the pre-passes off (argument 0) or wired and on at their defaults (argument 1).
void BM_MegabyteOneStep(benchmark::State& state) {
    auto engine = MakeShippedEngine();
    engine->LoadDictionary();
    mv::EngineOptions options;
    mv::HtmlOptionsModel html;
    mv::SchemeStoreModel lat(std::filesystem::path(MORVENKAL_DATA_DIR) / "morvenkal.lat",
                             mv::DataFileForWriting(".lat"));
    if (state.range(0))
        mv::WireConverters(*engine, html, lat, [] { return true; }, {});
    else
        options.CheckBox7 = options.AutoBox = options.CheckBox3 = false;
    const std::string original = mv::bench::ProseOfSize(1u << 20);
    std::string garbled = original;
    engine->Tables.TranslateString(garbled, 'A', 'B');
    double translate = 0;
    double recognize = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::string text = garbled;
        auto t0 = Clock::now();
        engine->Tables.TranslateString(text, 'B', 'A');
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(text);
        text = garbled;
        auto t2 = Clock::now();
        engine->ClearStatus();
        engine->RecognizeText(text, options);
        auto t3 = Clock::now();
        benchmark::DoNotOptimize(text);
        if (text != original) state.SkipWithError("decoded text differs");
        translate += mv::bench::Millis(t1 - t0);
        recognize += mv::bench::Millis(t3 - t2);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["translate_ms"] = translate / n;
    state.counters["recognize_ms"] = recognize / n;
    state.counters["ratio"] = recognize / translate;
}

// The minimum of the repetitions: on a shared machine the least disturbed run.
double MinimumOf(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
}

// The prose sample repeated and cut to `size` bytes, garbled Windows-1251 to KOI8-R.
struct OneStepText {
    std::string original;
    std::string garbled;
};

OneStepText MakeOneStepText(const mv::Engine& engine, size_t size) {
    OneStepText t;
    t.original = mv::bench::ProseOfSize(size).substr(0, size);
    t.garbled = t.original;
    engine.Tables.TranslateString(t.garbled, 'A', 'B');
    return t;
}

// Recognizing and decoding a text of `state.range(0)` bytes garbled by one step, as the paste
// command does it with the pre-passes off: the set-up of the search weighs most on short texts.
void BM_RecognizeOneStep(benchmark::State& state) {
    auto engine = MakeShippedEngine();
    engine->LoadDictionary();
    mv::EngineOptions options;
    options.CheckBox7 = options.AutoBox = options.CheckBox3 = false;
    const OneStepText t = MakeOneStepText(*engine, static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        std::string text = t.garbled;
        engine->ClearStatus();
        engine->RecognizeText(text, options);
        benchmark::DoNotOptimize(text);
        if (text != t.original) state.SkipWithError("decoded text differs");
    }
    state.counters["candidates"] = static_cast<double>(engine->CandidateCount);
}

// The batch list's detection of one block of `state.range(0)` bytes in KOI8-R, the second
// encoding of the list.
void BM_DetectEncoding(benchmark::State& state) {
    auto engine = MakeShippedEngine();
    engine->LoadDictionary();
    const mv::EngineOptions options;
    const OneStepText t = MakeOneStepText(*engine, static_cast<size_t>(state.range(0)));
    mv::ComposedTable work{};
    for (auto _ : state) {
        const int found =
            engine->DetectEncoding(t.garbled, options, mv::IdentityComposedTable(), work);
        benchmark::DoNotOptimize(found);
        if (found != 1) state.SkipWithError("not detected as KOI8-R");
    }
}

void BM_DictionaryLoad(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = MakeShippedEngine();
        state.ResumeTiming();
        engine->LoadDictionary();
        state.PauseTiming();
        state.counters["entries"] = engine->DictCount;
        engine.reset();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_RecognizeOneStep)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(64)
    ->Arg(1024)
    ->Arg(64 << 10)
    ->Arg(1 << 20)
    ->Repetitions(5)
    ->ComputeStatistics("min", MinimumOf);
BENCHMARK(BM_DetectEncoding)
    ->Unit(benchmark::kMicrosecond)
    ->Arg(1024)
    ->Repetitions(5)
    ->ComputeStatistics("min", MinimumOf);
BENCHMARK(BM_ExhaustiveDepth4FullAndLetters)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ComputeStatistics("min", MinimumOf);
BENCHMARK(BM_ExhaustiveDepth4AllFamilies)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", MinimumOf);
BENCHMARK(BM_MegabyteOneStep)->Unit(benchmark::kMillisecond)->Iterations(20)->Arg(0)->Arg(1);
BENCHMARK(BM_DictionaryLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
