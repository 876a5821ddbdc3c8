// morvenkal-batch: detects each file given as the batch dialog's list does and recodes it as its
// start button would, answering Ignore to every error box. Prints one tab-separated line a file:
// the path, the source encoding number, its short name, the target path, the result (recoded,
// unchanged, skipped or failed), the file's bytes and the microseconds the detection and the
// recoding took. Exits with 0 when every file was recoded, 1 otherwise.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/batch_detect.h"
#include "batch/batch_recode.h"
#include "bench_data.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: morvenkal-batch [--to N|unicode] [--folder DIR] [--mask MASK] "
                         "[--backups] FILE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string to = "unicode"; // the dialog's first target entry
    std::string folder;
    bool folderGiven = false;
    std::string mask = "*.*";
    bool backups = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--to" && hasValue) {
            to = argv[++i];
        } else if (arg == "--folder" && hasValue) {
            folder = argv[++i];
            folderGiven = true;
        } else if (arg == "--mask" && hasValue) {
            mask = argv[++i];
        } else if (arg == "--backups") {
            backups = true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
            return Usage();
        } else {
            if (arg == "--") {
                for (++i; i < argc; ++i)
                    files.emplace_back(argv[i]);
                break;
            }
            files.push_back(arg);
        }
    }
    if (files.empty()) return Usage();

    const auto engine = mv::bench::MakeShippedEngine();
    const mv::ConversionTables& tables = engine->Tables;
    int target = mv::kUtf16;
    if (to != "unicode") {
        char* end = nullptr;
        const long n = std::strtol(to.c_str(), &end, 10);
        if (end == to.c_str() || *end != '\0' || n < 0 || n >= tables.ActiveCodingCount)
            return Usage();
        target = static_cast<int>(n);
    }
    // As in the dialog: the folder of the first file unless one is given, the current folder when
    // that is empty, made with its parents.
    if (!folderGiven) folder = std::filesystem::path(files.front()).parent_path().string();
    folder = mv::RunFolder(folder);
    if (!mv::MakeRunFolder(folder)) {
        std::fprintf(stderr, "%s\n", mv::Win1251ToUtf8(mv::FolderMessage(folder, 0)).c_str());
        return 1;
    }
    const mv::MessageBoxFn ignore = [](const std::string& text, unsigned) {
        std::fprintf(stderr, "%s\n", mv::Win1251ToUtf8(text).c_str());
        return static_cast<int>(mv::ID_IGNORE);
    };

    // Read before the first file, so that its time is its own.
    engine->LoadDictionary();
    mv::Detector detector{*engine, mv::EngineOptions{}};
    const auto detectAgain = [&detector](const std::string& path) {
        return mv::DetectFileEncoding(detector, path);
    };
    // As in the dialog: the new files are synced together once the run is over.
    mv::GatheredSyncs syncs;
    bool allRecoded = true;
    for (const std::string& path : files) {
        const auto start = std::chrono::steady_clock::now();
        const mv::FileDetection found = mv::DetectFileEncoding(detector, path);
        const mv::TargetName name =
            mv::MakeTargetName(folder, std::filesystem::path(path).filename().string(), mask);
        std::string result = "skipped";
        if (found.status == mv::FileDetection::Status::Detected && found.number != mv::kNoneFits) {
            mv::RecodeJob job;
            job.source = path;
            job.target = name;
            job.from = found.number;
            job.to = target;
            job.backups = backups;
            job.detected = found.stamp;
            job.detectAgain = detectAgain;
            job.syncs = &syncs;
            const mv::RecodeOutcome outcome = mv::RecodeFile(job, tables, 0, ignore);
            result = outcome.failed ? "failed" : outcome.last.nothingToDo ? "unchanged" : "recoded";
        }
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count();
        if (result == "skipped" || result == "failed") allRecoded = false;
        // A file that could not be read has no number, which is not "- - -".
        const bool detected = found.status == mv::FileDetection::Status::Detected;
        const std::string number = detected ? found.numberText : "";
        const std::string label = detected ? mv::Win1251ToUtf8(found.label) : "";
        std::printf("%s\t%s\t%s\t%s\t%s\t%llu\t%lld\n", path.c_str(), number.c_str(), label.c_str(),
                    name.path.c_str(), result.c_str(), static_cast<unsigned long long>(found.size),
                    static_cast<long long>(micros));
    }
    if (!syncs.SyncAll()) {
        const std::string message = mv::RecodeMessage(mv::RecodeStage::Write, folder, 0);
        std::fprintf(stderr, "%s\n", mv::Win1251ToUtf8(message).c_str());
        allRecoded = false;
    }
    return allRecoded ? 0 : 1;
}
