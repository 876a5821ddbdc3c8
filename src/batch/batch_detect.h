// Which encoding a listed file is in: its blocks judged one by one by the engine, UTF-16LE told
// by its zero and 0x04 high bytes, and a UTF-8 file of Russian text marked as one the list cannot
// recode from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.h"
#include "util/plain_file.h"

namespace mv {

// Source encoding numbers of the list besides the active encodings 0 .. N - 1.
constexpr int kUndecided = -1;      // no block gave words to judge: "- - -"
constexpr int kUtf16 = -2;          // UTF-16LE: "Uni"
constexpr int kNoneFits = -3;       // no active encoding fits: "???"
constexpr int kNotDetectedNow = -4; // the engine was busy; never stored in the list

// The label of a source encoding number: the short name in upper case, "- - -", "Uni" or "???"
// (also for a number the current list no longer has).
std::string EncodingLabel(int number, const ConversionTables& tables);

// The engine, the recognition options of the moment and the two composed tables a detection
// works with.
struct Detector {
    Engine& engine;
    EngineOptions options;
    ComposedTable identity = IdentityComposedTable();
    ComposedTable work{};
};

// One block: kUtf16 when more than a third of its byte pairs have 0x00 or 0x04 as second byte,
// otherwise the engine's answer; kNotDetectedNow while the engine is busy.
int DetectBlock(Detector& detector, std::string_view block);

struct FileDetection {
    enum class Status { Detected, Unreadable, EngineBusy };
    Status status = Status::Unreadable;
    int number = kUndecided;
    std::string label;      // EncodingLabel(number)
    std::string numberText; // the number in decimal
    bool noneFits = false;  // number == kNoneFits: the item shows the faded picture
    uint64_t size = 0;      // bytes
    // The file as it was judged: a run recodes it only while it is still the same.
    std::optional<FileStamp> stamp;
};

// The file judged block by block (4096 bytes) until a block gives more than kUndecided; an empty
// file is undecided. A valid UTF-8 file of Russian text (the test a loaded file gets) is
// kNoneFits. Only a plain file is read, and a pipe or a device is never waited for.
FileDetection DetectFileEncoding(Detector& detector, const std::filesystem::path& path);

} // namespace mv
