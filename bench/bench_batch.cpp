// Speed of batch recoding: large files recoded against a plain read and write of the same files,
// files per second on 10,000 small ones, and the detection of a 1 KB file.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "batch/batch_detect.h"
#include "batch/batch_recode.h"
#include "bench_data.h"

namespace {

namespace fs = std::filesystem;
using mv::bench::MakeShippedEngine;
using mv::bench::ProseOfSize;

mv::Engine& SharedEngine() {
    static const auto engine = MakeShippedEngine();
    return *engine;
}

// A folder of its own under the temporary folder, emptied at the start.
fs::path Folder(const std::string& name) {
    std::string base = "mv-bench-batch-";
    base += name;
    const fs::path dir = fs::temp_directory_path() / base;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// KOI8-R prose of the given size.
std::string KoiText(size_t size) {
    std::string text = ProseOfSize(size);
    text.resize(size);
    SharedEngine().Tables.TranslateString(text, 'A', 'B');
    return text;
}

std::vector<std::string> WriteFiles(const fs::path& dir, int count, size_t size) {
    const std::string text = KoiText(size);
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
        std::string name = std::to_string(i);
        name += ".txt";
        paths.push_back((dir / name).string());
        std::ofstream(paths.back(), std::ios::binary) << text;
    }
    return paths;
}

constexpr int kLargeFiles = 8;
constexpr size_t kLargeSize = 4 << 20;

void RecodeAll(benchmark::State& state, const std::vector<std::string>& paths, const fs::path& out,
               int to) {
    const mv::ConversionTables& tables = SharedEngine().Tables;
    for (const std::string& path : paths) {
        mv::RecodeJob job;
        job.source = path;
        job.target = mv::MakeTargetName(out.string(), fs::path(path).filename().string(), "*.*");
        job.from = 1;
        job.to = to;
        job.backups = false;
        if (!mv::RecodeFile(job, tables, 0, {}).done) state.SkipWithError("recoding failed");
    }
}

// The files copied into `out` with nothing but the system's reads and writes, through `block`.
void CopyPlainly(benchmark::State& state, const std::vector<std::string>& paths,
                 const fs::path& out, std::vector<char>& block) {
    for (const std::string& path : paths) {
        const int src = ::open(path.c_str(), O_RDONLY);
        const std::string target = (out / fs::path(path).filename()).string();
        const int dst = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ssize_t n;
        while ((n = ::read(src, block.data(), block.size())) > 0)
            if (::write(dst, block.data(), static_cast<size_t>(n)) != n)
                state.SkipWithError("write failed");
        ::close(src);
        ::close(dst);
    }
}

// KOI to WIN into another folder: MB/s of source bytes.
void BM_RecodeLargeFiles(benchmark::State& state) {
    const fs::path in = Folder("large-in");
    const fs::path out = Folder("large-out");
    const auto paths = WriteFiles(in, kLargeFiles, kLargeSize);
    for (auto _ : state)
        RecodeAll(state, paths, out, static_cast<int>(state.range(0)));
    state.SetBytesProcessed(state.iterations() * kLargeFiles * static_cast<int64_t>(kLargeSize));
    fs::remove_all(in);
    fs::remove_all(out);
}

// The same files read and written in 64 KB blocks, straight into a new file: what the disk and the
// system give without any recoding or safety.
void BM_PlainReadWrite(benchmark::State& state) {
    const fs::path in = Folder("plain-in");
    const fs::path out = Folder("plain-out");
    const auto paths = WriteFiles(in, kLargeFiles, kLargeSize);
    std::vector<char> block(1 << 16);
    for (auto _ : state)
        CopyPlainly(state, paths, out, block);
    state.SetBytesProcessed(state.iterations() * kLargeFiles * static_cast<int64_t>(kLargeSize));
    fs::remove_all(in);
    fs::remove_all(out);
}

// 10,000 files of 1 KB detected and recoded as the dialog does: files per second.
void BM_SmallFiles(benchmark::State& state) {
    constexpr int kCount = 10000;
    const fs::path in = Folder("small-in");
    const fs::path out = Folder("small-out");
    const auto paths = WriteFiles(in, kCount, 1024);
    mv::Detector detector{SharedEngine(), mv::EngineOptions{}};
    const mv::ConversionTables& tables = SharedEngine().Tables;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            const mv::FileDetection found = mv::DetectFileEncoding(detector, path);
            mv::RecodeJob job;
            job.source = path;
            job.target =
                mv::MakeTargetName(out.string(), fs::path(path).filename().string(), "*.*");
            job.from = found.number;
            job.to = 0;
            job.backups = false;
            mv::RecodeFile(job, tables, 0, {});
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    fs::remove_all(in);
    fs::remove_all(out);
}

// The same 10,000 files read and written plainly, for comparison.
void BM_PlainSmallFiles(benchmark::State& state) {
    constexpr int kCount = 10000;
    const fs::path in = Folder("plain-small-in");
    const fs::path out = Folder("plain-small-out");
    const auto paths = WriteFiles(in, kCount, 1024);
    std::vector<char> block(1 << 16);
    for (auto _ : state)
        CopyPlainly(state, paths, out, block);
    state.SetItemsProcessed(state.iterations() * kCount);
    fs::remove_all(in);
    fs::remove_all(out);
}

// One 1 KB file detected (opened, read and judged): the list's cost per file.
void BM_DetectSmallFile(benchmark::State& state) {
    const fs::path in = Folder("detect");
    const auto paths = WriteFiles(in, 1, 1024);
    mv::Detector detector{SharedEngine(), mv::EngineOptions{}};
    for (auto _ : state)
        benchmark::DoNotOptimize(mv::DetectFileEncoding(detector, paths[0]).number);
    fs::remove_all(in);
}

// The judging alone, on a block of 1 KB in memory, for each of the five encodings.
void BM_DetectBlock(benchmark::State& state) {
    std::string text = ProseOfSize(1024);
    text.resize(1024);
    const char letter = static_cast<char>('A' + state.range(0));
    SharedEngine().Tables.TranslateString(text, 'A', letter);
    mv::Detector detector{SharedEngine(), mv::EngineOptions{}};
    for (auto _ : state)
        benchmark::DoNotOptimize(mv::DetectBlock(detector, text));
}

} // namespace

BENCHMARK(BM_RecodeLargeFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Arg(0)
    ->Arg(-2);
BENCHMARK(BM_PlainReadWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PlainSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DetectSmallFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetectBlock)->Unit(benchmark::kMicrosecond)->DenseRange(0, 4);
BENCHMARK_MAIN();
