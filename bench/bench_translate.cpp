// TranslateString over a large buffer: one table lookup per byte, the baseline of the engine's
// benchmarks.
#include <string>

#include <benchmark/benchmark.h>

#include "encodings/tables.h"

namespace {

std::string MakeText(std::size_t size) {
    // Cyrillic letters with blanks and line ends, like a Windows-1251 text.
    std::string text(size, ' ');
    unsigned state = 12345;
    for (char& c : text) {
        state = state * 1103515245u + 12345u;
        const unsigned r = (state >> 16) % 40;
        c = r < 32 ? static_cast<char>(0xE0 + r) : (r < 39 ? ' ' : '\n');
    }
    return text;
}

void BM_TranslateString(benchmark::State& state) {
    const mv::ConversionTables tables; // the fixed tables need no encoding list
    std::string text = MakeText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        tables.TranslateString(text, '1', 'A'); // Win->Koi
        benchmark::DoNotOptimize(text.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_TranslateString)->Arg(1 << 20)->Arg(16 << 20);

BENCHMARK_MAIN();
