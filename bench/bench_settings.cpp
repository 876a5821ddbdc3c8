// Reading a settings file of many names: the time must grow in step with the file, so that a file
// grown large (or one that is no settings file at all) does not stall the start.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/core/settings_store.h"

namespace {

std::string ManyNames(int count) {
    mv::SettingsStore store;
    for (int i = 0; i < count; ++i)
        store.SetValue("Name" + std::to_string(i), std::to_string(i));
    return store.Serialize();
}

void BM_ParseSettings(benchmark::State& state) {
    const std::string text = ManyNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        mv::SettingsStore store = mv::SettingsStore::Parse(text);
        benchmark::DoNotOptimize(store.Entries().data());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_ParseSettings)->RangeMultiplier(10)->Range(100, 100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
