// Speed of batch recoding: large files recoded against a plain read and write of the same files,
// files per second on 10,000 small ones against `cp -r` of the same files followed by `sync`,
// the peak memory of a run, and the detection of a 1 KB file. Every run ends as the dialog's
// does: with its new files on the disk.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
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
constexpr size_t kLargeSize = 64 << 20;
constexpr int kSmallFiles = 10000;

// The process's peak resident memory so far, in bytes (VmHWM).
double PeakMemory() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;
    return 0;
}

// The files recoded into `out` as a start of the dialog does, each checked against what its
// listing found, and the new files synced at the end.
void RecodeAll(benchmark::State& state, const std::vector<std::string>& paths,
               const std::vector<mv::FileDetection>& listed, const fs::path& out, int to) {
    const mv::ConversionTables& tables = SharedEngine().Tables;
    mv::GatheredSyncs syncs;
    for (size_t i = 0; i < paths.size(); ++i) {
        mv::RecodeJob job;
        job.source = paths[i];
        job.target =
            mv::MakeTargetName(out.string(), fs::path(paths[i]).filename().string(), "*.*");
        job.from = listed[i].number;
        job.to = to;
        job.backups = false;
        job.detected = listed[i].stamp;
        job.syncs = &syncs;
        if (!mv::RecodeFile(job, tables, 0, {}).done) state.SkipWithError("recoding failed");
    }
    if (!syncs.SyncAll()) state.SkipWithError("sync failed");
}

// What adding the files to the list finds.
std::vector<mv::FileDetection> List(const std::vector<std::string>& paths) {
    mv::Detector detector{SharedEngine(), mv::EngineOptions{}};
    std::vector<mv::FileDetection> listed;
    for (const std::string& path : paths)
        listed.push_back(mv::DetectFileEncoding(detector, path));
    return listed;
}

// Runs a program with its arguments (no shell); true when it ends with 0.
bool RunProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

// KOI to WIN (or Unicode) into another folder: MB/s of source bytes, and the peak memory, which
// must not grow with the files.
void BM_RecodeLargeFiles(benchmark::State& state) {
    const fs::path in = Folder("large-in");
    const fs::path out = Folder("large-out");
    const auto paths = WriteFiles(in, kLargeFiles, kLargeSize);
    const auto listed = List(paths);
    const double before = PeakMemory();
    for (auto _ : state)
        RecodeAll(state, paths, listed, out, static_cast<int>(state.range(0)));
    state.SetBytesProcessed(state.iterations() * kLargeFiles * static_cast<int64_t>(kLargeSize));
    state.counters["peak_MB"] = PeakMemory() / (1 << 20);
    state.counters["peak_growth_MB"] = (PeakMemory() - before) / (1 << 20);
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

// 10,000 files of 1 KB listed and then recoded as a start of the dialog does, into a new folder:
// files per second of the start.
void BM_SmallFiles(benchmark::State& state) {
    const fs::path in = Folder("small-in");
    const fs::path out = Folder("small-out");
    const auto paths = WriteFiles(in, kSmallFiles, 1024);
    const auto listed = List(paths);
    ::sync();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        fs::create_directories(out);
        ::sync();
        state.ResumeTiming();
        RecodeAll(state, paths, listed, out, 0);
    }
    state.SetItemsProcessed(state.iterations() * kSmallFiles);
    fs::remove_all(in);
    fs::remove_all(out);
}

// The same files detected and recoded one after the other, as the harness does.
void BM_SmallFilesDetectedAndRecoded(benchmark::State& state) {
    const fs::path in = Folder("small-both-in");
    const fs::path out = Folder("small-both-out");
    const auto paths = WriteFiles(in, kSmallFiles, 1024);
    ::sync();
    for (auto _ : state)
        RecodeAll(state, paths, List(paths), out, 0);
    state.SetItemsProcessed(state.iterations() * kSmallFiles);
    fs::remove_all(in);
    fs::remove_all(out);
}

// The same 10,000 files read and written plainly, without any sync, for comparison.
void BM_PlainSmallFiles(benchmark::State& state) {
    const fs::path in = Folder("plain-small-in");
    const fs::path out = Folder("plain-small-out");
    const auto paths = WriteFiles(in, kSmallFiles, 1024);
    std::vector<char> block(1 << 16);
    for (auto _ : state)
        CopyPlainly(state, paths, out, block);
    state.SetItemsProcessed(state.iterations() * kSmallFiles);
    fs::remove_all(in);
    fs::remove_all(out);
}

// The same 10,000 files copied by `cp -r` into a new folder and put on the disk by `sync`: what
// a start may cost at most 2.5 times.
void BM_CopyTreeAndSync(benchmark::State& state) {
    const fs::path in = Folder("copy-in");
    const fs::path out = Folder("copy-out") / "tree";
    WriteFiles(in, kSmallFiles, 1024);
    ::sync();
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(out);
        ::sync();
        state.ResumeTiming();
        if (!RunProgram({"cp", "-r", in.string(), out.string()}) || !RunProgram({"sync"}))
            state.SkipWithError("cp -r or sync failed");
    }
    state.SetItemsProcessed(state.iterations() * kSmallFiles);
    fs::remove_all(in);
    fs::remove_all(out.parent_path());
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
// The start and the copy side by side, several times each, so their minima come from one run.
BENCHMARK(BM_SmallFiles)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_CopyTreeAndSync)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(5);
BENCHMARK(BM_SmallFilesDetectedAndRecoded)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_PlainSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DetectSmallFile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DetectBlock)->Unit(benchmark::kMicrosecond)->DenseRange(0, 4);
BENCHMARK_MAIN();
