// Reading and sorting an encoding list of many entries: both must grow in step with the file, so
// that a large file that is no encodings file at all does not stall the start-up.
#include <string>

#include <benchmark/benchmark.h>

#include "encodings/coding_list.h"
#include "encodings/tables.h"

namespace {

mv::CodingList ManyCodings(int count) {
    mv::CodingList list;
    list.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        list.emplace_back("Encoding " + std::to_string(i));
        list.back().ShortName = std::to_string(i);
        list.back().Detect = static_cast<uint8_t>(i % 3 == 0);
        list.back().Button = static_cast<uint8_t>(i % 2);
    }
    return list;
}

void BM_ParseCodings(benchmark::State& state) {
    const std::string text = mv::CodingsToText(ManyCodings(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        mv::CodingList list = mv::ParseCodings(text);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}

void BM_SortCodings(benchmark::State& state) {
    const mv::CodingList list = ManyCodings(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto sorted = mv::SortCodings(list);
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_ParseCodings)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SortCodings)->Arg(1000)->Arg(10000)->Arg(100000);

BENCHMARK_MAIN();
