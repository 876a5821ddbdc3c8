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
    for (std::size_t i = 0; i < data.size(); i += 3) {
        std::uint32_t v = 0;
        for (std::size_t j = i; j < i + 3; ++j)
            v = v << 8 | (j < data.size() ? static_cast<unsigned char>(data[j]) : 0u);
        for (std::size_t j = 0; j < 4; ++j)
            out.push_back(i + j <= data.size() ? kBase64[(v >> (18 - 6 * j)) & 0x3F] : '=');
    }
    return out;
}

std::string Binary(std::size_t n, unsigned& state) {
    std::string data(n, '\0');
    for (char& c : data) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return data;
}

// Blocks of one 52-character line each, every other one text-like; a line of words between.
std::string MakeMail(std::size_t size) {
    std::string text;
    text.reserve(size + 200);
    unsigned state = 12345;
    const std::string words = "Plain words of a short letter, put back into the text here.";
    for (std::size_t n = 0; text.size() < size; ++n) {
        text += "Part " + std::to_string(n) + " follows.\r\n";
        if (n % 2 == 0) {
            text += Base64Line(words.substr(0, 39)) + "\r\n";
        } else {
            text += Base64Line(Binary(39, state)) + "\r\n";
        }
    }
    return text;
}

// One long line of text (an HTML page pasted in one line) above 1 MB of padded base64 lines:
// each line is a block by itself, and every block looks for its header lines above it.
std::string MakeLongLineMail(std::size_t lineLength) {
    std::string text(lineLength, 'x');
    text += "\r\n";
    unsigned state = 54321;
    while (text.size() < lineLength + (1 << 20))
        text += Base64Line(Binary(38, state)) + "\r\n";
    return text;
}

void Decode(benchmark::State& state, const std::string& mail) {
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
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * mail.size()));
}

void BM_DecodeInsertions(benchmark::State& state) {
    Decode(state, MakeMail(static_cast<std::size_t>(state.range(0))));
}

void BM_DecodeInsertionsBelowLongLine(benchmark::State& state) {
    Decode(state, MakeLongLineMail(static_cast<std::size_t>(state.range(0))));
}

} // namespace

BENCHMARK(BM_DecodeInsertions)->Arg(1 << 20)->Arg(32 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeInsertionsBelowLongLine)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
