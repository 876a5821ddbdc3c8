// Recoding one listed file: between active encodings through the full step tables, from and into
// UTF-16LE through the base encoding. The file is read and written block by block; the result
// goes to a temporary file in the target folder that takes the target's name only once it is
// complete, so no failure ever loses the old file, and with backups on the old target is kept
// under a numbered name.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/batch_detect.h"
#include "batch/batch_names.h"
#include "encodings/tables.h"
#include "encodings/texts.h"
#include "util/callbacks.h"
#include "util/safe_file.h"

namespace mv {

// Turns the bytes of one encoding into another as they come: `from` and `to` are list numbers
// (kUtf16 for UTF-16LE; kUndecided and kNoneFits count as the base encoding).
class ByteRecoder {
public:
    ByteRecoder(const ConversionTables& tables, int from, int to);
    // Appends what the piece becomes to `out`. An odd byte of UTF-16LE waits for the next piece;
    // a byte-order mark counts only at the very start; the output's mark comes with its first
    // character, so an empty source stays empty.
    void Feed(std::string_view piece, std::string& out);
    // True when the bytes are copied as they are.
    bool Copies() const { return Copy; }

private:
    const StepTable* Table = nullptr; // nullptr: no table step
    bool FromUnicode = false;
    bool ToUnicode = false;
    bool Copy = false;
    bool AtStart = true; // no byte seen yet
    bool MarkWritten = false;
    bool HasOdd = false; // a UTF-16LE byte waits for its partner
    char OddByte = 0;
};

// Where an attempt stopped, with the message's path.
enum class RecodeStage { None, Open, Rename, Write };

struct RecodeJob {
    std::string source; // native path
    TargetName target;  // from MakeTargetName
    int from = kUndecided;
    int to = kUtf16;
    bool backups = true; // "Оставлять резервн. копии"
    size_t blockSize = 1 << 16;
    // The source as it was when `from` was detected: a file that has changed since (recoded by
    // another run, edited by another program) is detected again through `detectAgain` before it
    // is recoded. Nothing: no check.
    std::optional<FileStamp> detected;
    std::function<FileDetection(const std::string& path)> detectAgain;
    // Given, a new target file leaves its sync to the run (GatheredSyncs::SyncAll at its end).
    GatheredSyncs* syncs = nullptr;
};

struct RecodeAttempt {
    RecodeStage stage = RecodeStage::None; // None: done
    std::string path;                      // the file the message names
    bool nothingToDo = false;              // the same file in the same encoding: not touched
    bool ontoItself = false;               // the source was replaced by its recoding
    uint64_t targetSize = 0;               // bytes written
    std::string backup;                    // the name the old target was kept under, if any
    bool changed = false;                  // the source is no longer the one detected: untouched
    FileStamp written;                     // the target as it was written
};

// One attempt: nothing is written unless it all succeeds.
RecodeAttempt AttemptRecode(const RecodeJob& job, const ConversionTables& tables,
                            FileOps& ops = SystemFileOps());

// The message of a failed stage (Windows-1251), the path given in the program's character set.
std::string RecodeMessage(RecodeStage stage, const std::string& path, uint8_t language);

struct RecodeOutcome {
    bool goOn = true;    // false when the user chose Abort
    bool done = false;   // recoded, or ignored after an error: the item leaves the list
    bool failed = false; // the last attempt failed (and was ignored or aborted)
    RecodeAttempt last;  // the last attempt
    // The source's detection made again because it had changed, the item's new values.
    std::optional<FileDetection> redetected;
    bool noneFitsNow = false; // detected again as a file no encoding fits: not recoded
};

// The file with the error box: each failure is shown (0x12) through `ask`; Retry repeats the
// whole attempt from reading the source, Abort stops the run, Ignore (or no answer) counts the
// file done. A source that changed since its detection is detected again first; one that keeps
// changing under the run fails in the open stage.
RecodeOutcome RecodeFile(const RecodeJob& job, const ConversionTables& tables, uint8_t language,
                         const MessageBoxFn& ask, FileOps& ops = SystemFileOps());

// The target folder of a run: the given one, or the current folder when it is empty.
std::string RunFolder(std::string_view folder);
// Creates the folder with its missing parents; true when it then exists as a folder.
bool MakeRunFolder(const std::string& folder);
// "Не получается создать папку " + folder (0x10).
std::string FolderMessage(const std::string& folder, uint8_t language);

} // namespace mv
