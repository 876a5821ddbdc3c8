// Replace-all over texts of growing size with a hit every few bytes: the one pass that builds the
// result as it goes, against splicing each replacement into the whole text, which copies the rest
// of the text at every hit.
#include <benchmark/benchmark.h>

#include <string>

#include "app/core/text_search.h"

namespace {

std::string Sample(std::size_t size) {
    std::string text;
    while (text.size() < size)
        text += "abc def, ";
    text.resize(size);
    return text;
}

const mv::SearchOptions kOptions{true, false, true};

void BM_ReplaceAllOnePass(benchmark::State& state) {
    const std::string text = Sample(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto result = mv::ReplaceAllInText(text, "def", "xy", kOptions);
        benchmark::DoNotOptimize(result.Text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// Every hit spliced into the whole text, found again from the place after the replacement.
void BM_ReplaceAllSpliced(benchmark::State& state) {
    const std::string text = Sample(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::string data = text;
        std::int64_t p = 0;
        while ((p = mv::FindInText(data, "def", p, kOptions)) >= 0) {
            data = data.substr(0, static_cast<std::size_t>(p)) + "xy" +
                   data.substr(static_cast<std::size_t>(p) + 3);
            p += 2;
        }
        benchmark::DoNotOptimize(data.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_ReplaceAllOnePass)->RangeMultiplier(4)->Range(16 << 10, 1 << 20);
BENCHMARK(BM_ReplaceAllSpliced)->RangeMultiplier(4)->Range(16 << 10, 256 << 10);
BENCHMARK_MAIN();
