// Fragment mode on a large text: how long the window goes without a message pump, how long a
// stop takes to end the recognition, and how much the kept candidates hold (their digits and the
// word numbers they share). The text is 50 MB of
// prose paragraphs, each garbled by one of several chains, with a paragraph no chain reads among
// them, so that the search runs on until the stop.
#include <algorithm>
#include <chrono>
#include <cstring>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include "bench_data.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string LargeFragmentText(const mv::Engine& engine, size_t size) {
    static const char* const chains[] = {"AB", "AC", "AE", "ABAC", "BA", "ACBD", "ad", "1D"};
    const std::string prose = mv::bench::ProseSample();
    std::string reversed;
    for (size_t start = 0; start < prose.size();) {
        size_t end = start;
        while (end < prose.size() && static_cast<unsigned char>(prose[end]) >= 0x80)
            ++end;
        if (end == start) {
            reversed += prose[start++];
            continue;
        }
        reversed.append(prose.rbegin() + static_cast<std::ptrdiff_t>(prose.size() - end),
                        prose.rbegin() + static_cast<std::ptrdiff_t>(prose.size() - start));
        start = end;
    }
    std::string text;
    text.reserve(size + 2 * prose.size());
    for (size_t i = 0; text.size() < size; ++i) {
        std::string paragraph = i % 10 == 9 ? reversed : prose;
        const char* chain = chains[i % std::size(chains)];
        for (size_t k = 0; k + 1 < std::strlen(chain); k += 2)
            engine.Tables.TranslateString(paragraph, chain[k], chain[k + 1]);
        text += paragraph;
        text += "\r\n";
    }
    return text;
}

size_t KeptBytes(const mv::Engine& engine) {
    size_t bytes = 0;
    for (const auto* list : {&engine.Candidates, &engine.Fragments})
        for (const mv::CandidateEntry& entry : *list)
            bytes += entry.Descr.ClassDigits.capacity();
    return bytes + engine.WordIds.capacity() * sizeof(int32_t);
}

// The argument is the number of seconds after which the stop button is pressed. Outside fragment
// mode the text is judged with "Ограниченная длина" off, all of its words at once.
void Run(benchmark::State& state, bool fragments) {
    auto engine = mv::bench::MakeShippedEngine();
    engine->LoadDictionary();
    const std::string source = LargeFragmentText(*engine, 50u << 20);
    mv::EngineOptions options;
    options.FragBox = fragments;
    options.CheckBox5 = false;
    options.AutoBox = options.CheckBox3 = options.CheckBox7 = false;
    const auto stopAfter = std::chrono::seconds(state.range(0));
    double longestGap = 0;
    double longestGapShown = 0;
    double stopToReturn = 0;
    double stopToStatus = 0;
    size_t kept = 0;
    size_t entries = 0;
    int64_t pumps = 0;
    for (auto _ : state) {
        std::string text = source;
        const auto start = Clock::now();
        auto last = start;
        bool shown = false;
        Clock::time_point stopped{};
        engine->Callbacks.ShowProgress = [&] { shown = true; };
        engine->Callbacks.ShowStatus = [&](const std::string&) {
            if (stopped != Clock::time_point{})
                stopToStatus = mv::bench::Millis(Clock::now() - stopped);
        };
        engine->Callbacks.PumpMessages = [&] {
            const auto now = Clock::now();
            const double gap = mv::bench::Millis(now - last);
            longestGap = std::max(longestGap, gap);
            if (shown) longestGapShown = std::max(longestGapShown, gap);
            last = now;
            ++pumps;
            kept = std::max(kept, KeptBytes(*engine));
            if (stopped == Clock::time_point{} && now - start >= stopAfter) {
                stopped = now;
                engine->StopSearch();
                entries = engine->Candidates.size() + engine->Fragments.size();
            }
        };
        engine->ClearStatus();
        engine->RecognizeText(text, options);
        if (stopped != Clock::time_point{})
            stopToReturn = mv::bench::Millis(Clock::now() - stopped);
        benchmark::DoNotOptimize(text);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["longest_gap_ms"] = longestGap;
    state.counters["longest_gap_dialog_ms"] = longestGapShown;
    state.counters["stop_to_return_ms"] = stopToReturn;
    state.counters["stop_to_status_ms"] = stopToStatus;
    state.counters["kept_digits_MB"] = static_cast<double>(kept) / (1 << 20);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;
    state.counters["pumps"] = static_cast<double>(pumps);
    state.counters["kept_at_stop"] = static_cast<double>(entries);
    state.counters["candidates"] = static_cast<double>(engine->CandidateCount);
}

void BM_FiftyMegabytesByFragments(benchmark::State& state) {
    Run(state, true);
}
void BM_FiftyMegabytesUnlimited(benchmark::State& state) {
    Run(state, false);
}

} // namespace

BENCHMARK(BM_FiftyMegabytesByFragments)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(60)
    ->Arg(20);
BENCHMARK(BM_FiftyMegabytesUnlimited)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(60)
    ->Arg(20);
BENCHMARK_MAIN();
