// The pre-passes on large texts: a text garbled by one step, recognized and decoded with the
// insertions, HTML and quoted-printable passes on at their defaults, against one TranslateString
// pass over it; the time of each pre-pass, and the memory a recognition needs beyond its text.
#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "bench_data.h"
#include "converters/html_options.h"
#include "converters/scheme_store.h"
#include "encodings/unicode.h"
#include "engine/converter_wiring.h"

namespace {

using Clock = std::chrono::steady_clock;
using mv::bench::Millis;
using mv::bench::ProseOfSize;

// The process's resident peak in bytes since the last reset (VmHWM), or -1 when unreadable.
long long PeakResident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return -1;
}

long long CurrentResident() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return -1;
}

// Lets the next PeakResident start from what is resident now; false where the kernel can't.
bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// A pre-pass hook that adds its running time to `total`.
mv::ConverterHooks::TextPass Timed(mv::ConverterHooks::TextPass pass, double& total) {
    return [pass = std::move(pass), &total](std::string& text, const mv::StatusFn& addStatus) {
        const auto start = Clock::now();
        pass(text, addStatus);
        total += Millis(Clock::now() - start);
    };
}

// Every byte of 0x80 and above as a quoted-printable escape.
std::string Escaped(const std::string& text) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
            continue;
        }
        out += '=';
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

// A page of the text's paragraphs.
std::string Page(const std::string& text) {
    std::string out = "<HTML><BODY>";
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find("\r\n", at), text.size());
        out += "<P>";
        out.append(text, at, end - at);
        at = end + 2;
    }
    out += "</BODY></HTML>";
    return out;
}

enum Kind { kPlain, kEscaped, kPage };

// Arguments: the garbled text's size in MB, and how it is given: as it is, with every letter
// escaped as quoted-printable, or as an HTML page. The counters are the means per iteration;
// `ratio` is the recognition against one translation of the text given, `best_ratio` the same
// for the fastest run of each, and `peak_factor` the recognition's resident peak (the text
// included) against the size of the text given.
void BM_PrepassesOneStep(benchmark::State& state) {
    auto engine = mv::bench::MakeShippedEngine();
    engine->LoadDictionary();
    mv::HtmlOptionsModel html;
    mv::SchemeStoreModel lat(std::filesystem::path(MORVENKAL_DATA_DIR) / "morvenkal.lat",
                             mv::DataFileForWriting(".lat"));
    mv::WireConverters(*engine, html, lat, [] { return true; }, {});
    double insertions = 0;
    double htmlPass = 0;
    double quotedPrintable = 0;
    engine->Hooks.DecodeInsertions = Timed(engine->Hooks.DecodeInsertions, insertions);
    engine->Hooks.HtmlToText = Timed(engine->Hooks.HtmlToText, htmlPass);
    engine->Hooks.DecodeQuotedPrintable =
        Timed(engine->Hooks.DecodeQuotedPrintable, quotedPrintable);
    const mv::EngineOptions options;

    const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
    const auto kind = static_cast<Kind>(state.range(1));
    const std::string original = ProseOfSize(size);
    std::string garbled = original;
    engine->Tables.TranslateString(garbled, 'A', 'B');
    if (kind == kEscaped) garbled = Escaped(garbled);
    if (kind == kPage) garbled = Page(garbled);
    std::string text;
    double translate = 0;
    double recognize = 0;
    double bestTranslate = 1e300;
    double bestRecognize = 1e300;
    double peakFactor = 0;
    for (auto _ : state) {
        text = garbled;
        auto t0 = Clock::now();
        engine->Tables.TranslateString(text, 'B', 'A');
        const double translated = Millis(Clock::now() - t0);
        benchmark::DoNotOptimize(text.data());
        text = garbled;
        engine->ClearStatus();
        const bool peakKnown = ResetPeakResident();
        const long long before = CurrentResident();
        t0 = Clock::now();
        engine->RecognizeText(text, options);
        const double recognized = Millis(Clock::now() - t0);
        translate += translated;
        recognize += recognized;
        bestTranslate = std::min(bestTranslate, translated);
        bestRecognize = std::min(bestRecognize, recognized);
        const long long peak = PeakResident();
        benchmark::DoNotOptimize(text.data());
        // A page comes back as wrapped lines, so only the other two can be compared.
        if (kind != kPage && text != original) state.SkipWithError("decoded text differs");
        if (peakKnown && before > 0 && peak > 0)
            peakFactor = std::max(peakFactor, static_cast<double>(peak - before + garbled.size()) /
                                                  static_cast<double>(garbled.size()));
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["translate_ms"] = translate / n;
    state.counters["recognize_ms"] = recognize / n;
    state.counters["insertions_ms"] = insertions / n;
    state.counters["html_ms"] = htmlPass / n;
    state.counters["qp_ms"] = quotedPrintable / n;
    state.counters["search_ms"] = (recognize - insertions - htmlPass - quotedPrintable) / n;
    state.counters["ratio"] = recognize / translate;
    // The fastest of each against each other: on a shared machine the means carry the other
    // programs' load.
    state.counters["best_ratio"] = bestRecognize / bestTranslate;
    state.counters["peak_factor"] = peakFactor;
}

// The repair a loaded file gets before it is recognized (the UTF-16 test, the UTF-8 test, the cut
// at the first NUL and the line ends) against one TranslateString pass over the same bytes.
// Arguments: the size in MB and the file: Windows-1251 prose with CR LF (which needs nothing), the
// same with LF line ends, or the prose as UTF-8.
enum RepairKind { kAnsi, kLineFeeds, kUtf8 };

void BM_LoadRepair(benchmark::State& state) {
    const mv::ConversionTables tables;
    const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
    std::string source = ProseOfSize(size);
    const auto kind = static_cast<RepairKind>(state.range(1));
    if (kind == kLineFeeds)
        source.erase(std::remove(source.begin(), source.end(), '\r'), source.end());
    if (kind == kUtf8) source = mv::Win1251ToUtf8(source);
    double translate = 0;
    double repair = 0;
    double bestTranslate = 1e300;
    double bestRepair = 1e300;
    double peakFactor = 0;
    for (auto _ : state) {
        std::string text = source;
        auto t0 = Clock::now();
        tables.TranslateString(text, '1', 'A');
        const double translated = Millis(Clock::now() - t0);
        benchmark::DoNotOptimize(text.data());
        text = source;
        const bool peakKnown = ResetPeakResident();
        const long long before = CurrentResident();
        t0 = Clock::now();
        text = mv::RepairLoadedFile(std::move(text), true, {});
        const double repaired = Millis(Clock::now() - t0);
        const long long peak = PeakResident();
        benchmark::DoNotOptimize(text.data());
        translate += translated;
        repair += repaired;
        bestTranslate = std::min(bestTranslate, translated);
        bestRepair = std::min(bestRepair, repaired);
        // The peak against the bytes given to the repair, which it owns from then on.
        if (peakKnown && before > 0 && peak > 0)
            peakFactor = std::max(peakFactor, static_cast<double>(peak - before + source.size()) /
                                                  static_cast<double>(source.size()));
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["translate_ms"] = translate / n;
    state.counters["repair_ms"] = repair / n;
    state.counters["ratio"] = repair / translate;
    state.counters["best_ratio"] = bestRepair / bestTranslate;
    state.counters["peak_factor"] = peakFactor;
}

} // namespace

BENCHMARK(BM_PrepassesOneStep)->Unit(benchmark::kMillisecond)->Iterations(50)->Args({1, kPlain});
BENCHMARK(BM_PrepassesOneStep)->Unit(benchmark::kMillisecond)->Iterations(3)->Args({128, kPlain});
BENCHMARK(BM_PrepassesOneStep)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Args({32, kEscaped})
    ->Args({32, kPage});
BENCHMARK(BM_LoadRepair)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Args({1, kAnsi})
    ->Args({128, kAnsi})
    ->Args({128, kLineFeeds})
    ->Args({128, kUtf8});
BENCHMARK_MAIN();
