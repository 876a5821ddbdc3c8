// Reading and sorting an encoding list of many entries: both must grow in step with the file, so
// that a large file that is no encodings file at all does not stall the start-up. Checking a list
// before a save costs the ten messages it shows, however many problems it counts.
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

// One entry whose 128 cells all name the same symbol (8128 equal pairs) under a name of the given
// size in KB: every message names the entry, and only the ten shown may copy the name.
void BM_CollectCodingErrors(benchmark::State& state) {
    mv::TCoding coding(std::string(static_cast<std::size_t>(state.range(0)) * 1024, 'N'));
    coding.ShortName = std::string(1, 'S');
    for (std::size_t at = 0; at < coding.Table.size(); at += 2) {
        coding.Table[at] = '4';
        coding.Table[at + 1] = '0';
    }
    const mv::CodingList list = {coding};
    std::string errors;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mv::CollectCodingErrors(list, 0, errors));
        benchmark::DoNotOptimize(errors.data());
    }
    state.counters["messages"] = static_cast<double>(mv::CollectCodingErrors(list, 0, errors));
}

} // namespace

BENCHMARK(BM_ParseCodings)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_SortCodings)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_CollectCodingErrors)
    ->Arg(1)
    ->Arg(1024)
    ->Arg(4096)
    ->Arg(40960)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
