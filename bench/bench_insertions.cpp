// The insertion pre-pass over a mail text made of many small base64 blocks: each block is cut
// out and either put back as text or handed over as an attachment, so the cost of the pass
// must grow with the text, not with the text times the number of blocks.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "converters/insertions.h"

namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Line(const std::string& data) {
    std::string out;
    for (std::size_t i = 0; i + 3 <= data.size(); i += 3) {
        const std::uint32_t v = static_cast<unsigned char>(data[i]) << 16 |
                                static_cast<unsigned char>(data[i + 1]) << 8 |
                                static_cast<unsigned char>(data[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6)
            out.push_back(kBase64[(v >> shift) & 0x3F]);
    }
    return out;
}

// Blocks of one 52-character line each, every other one text-like; a line of words between.
std::string MakeMail(std::size_t size) {
    std::string text;
    text.reserve(size + 200);
    unsigned state = 12345;
    std::string binary(39, '\0');
    const std::string words = "Plain words of a short letter, put back into the text here.";
    for (std::size_t n = 0; text.size() < size; ++n) {
        text += "Part " + std::to_string(n) + " follows.\r\n";
        if (n % 2 == 0) {
            text += Base64Line(words.substr(0, 39)) + "\r\n";
        } else {
            for (char& c : binary) {
                state = state * 1103515245u + 12345u;
                c = static_cast<char>(state >> 16);
            }
            text += Base64Line(binary) + "\r\n";
        }
    }
    return text;
}

void BM_DecodeInsertions(benchmark::State& state) {
    const std::string mail = MakeMail(static_cast<std::size_t>(state.range(0)));
    std::size_t files = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string text = mail;
        state.ResumeTiming();
        mv::DecodeInsertions(
            text, true, [](const std::string&) {},
            [&files](std::string data, std::string) { files += !data.empty(); });
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["attachments"] = static_cast<double>(files / state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

} // namespace

BENCHMARK(BM_DecodeInsertions)->Arg(1 << 20)->Arg(32 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
