// morvenkal-recognize: runs the recognizer with the shipped data on each file given and prints
// one tab-separated line a file: the file name, the chain found as letters, its display form, the
// status text, the number of candidates and the time in microseconds. Texts are read and written
// as Windows-1251 bytes, as the program keeps them.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_data.h"
#include "converters/html_options.h"
#include "converters/scheme_store.h"
#include "engine/converter_wiring.h"
#include "util/safe_file.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: morvenkal-recognize [--strictness N] [--depth N] [--families "
                         "full,letters,fixed] [--fragments] [--unlimited] [--out DIR] FILE...\n");
    return 2;
}

bool ParseInt(const char* text, int low, int high, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

bool ParseFamilies(std::string text, mv::EngineOptions& options) {
    options.CheckBox15 = options.CheckBox14 = options.CheckBox16 = false;
    text += ',';
    for (size_t start = 0, end; (end = text.find(',', start)) != std::string::npos;
         start = end + 1) {
        const std::string name = text.substr(start, end - start);
        if (name == "full")
            options.CheckBox15 = true;
        else if (name == "letters")
            options.CheckBox14 = true;
        else if (name == "fixed")
            options.CheckBox16 = true;
        else if (!name.empty())
            return false;
    }
    return options.CheckBox15 || options.CheckBox14 || options.CheckBox16;
}

} // namespace

int main(int argc, char** argv) {
    mv::EngineOptions options;
    std::filesystem::path outDir;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--strictness" && hasValue) {
            if (!ParseInt(argv[++i], 0, 4, options.Track)) return Usage();
        } else if (arg == "--depth" && hasValue) {
            if (!ParseInt(argv[++i], 1, 10, options.DepthTrack)) return Usage();
        } else if (arg == "--families" && hasValue) {
            if (!ParseFamilies(argv[++i], options)) return Usage();
        } else if (arg == "--fragments") {
            options.FragBox = true;
        } else if (arg == "--unlimited") {
            options.CheckBox5 = false;
        } else if (arg == "--out" && hasValue) {
            outDir = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            return Usage();
        } else {
            files.emplace_back(arg);
        }
    }
    if (files.empty()) return Usage();

    auto engine = mv::bench::MakeShippedEngine();
    const auto dataDir = std::filesystem::path(MORVENKAL_DATA_DIR);
    const auto latPath = mv::bench::FileIsThere(mv::DataFileForReading(".lat"))
                             ? mv::DataFileForReading(".lat")
                             : dataDir / "morvenkal.lat";
    mv::HtmlOptionsModel html;
    mv::SchemeStoreModel lat(latPath, mv::DataFileForWriting(".lat"));
    lat.SetMessageBox(engine->Callbacks.ShowMessageBox);
    mv::WireConverters(*engine, html, lat, [] { return true; }, {});

    int failures = 0;
    for (const auto& file : files) {
        std::optional<std::string> data = mv::ReadWholeFile(file);
        if (!data) {
            std::fprintf(stderr, "can't read %s\n", file.c_str());
            ++failures;
            continue;
        }
        std::string text = std::move(*data);
        engine->ClearStatus();
        const auto start = std::chrono::steady_clock::now();
        engine->RecognizeText(text, options);
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count();
        std::printf("%s\t%s\t%s\t%s\t%lld\t%lld\n", file.filename().c_str(),
                    engine->BestChain.c_str(), engine->ChainDisplayName(engine->BestChain).c_str(),
                    engine->StatusList.c_str(), static_cast<long long>(engine->CandidateCount),
                    static_cast<long long>(micros));
        if (!outDir.empty() && !mv::WriteFileAtomically(outDir / file.filename(), text)) {
            std::fprintf(stderr, "can't write %s\n", (outDir / file.filename()).c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
