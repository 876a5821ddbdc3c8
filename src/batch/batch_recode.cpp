#include "batch/batch_recode.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "encodings/cp1251.h"
#include "encodings/unicode.h"
#include "util/plain_file.h"

namespace mv {

namespace fs = std::filesystem;

namespace {

// The recoding's messages; "старыйц" is how the program has always spelt it.
constexpr TextPair kOpenFailed{"Не удается открыть файл "_ru, "Can't open file "};
constexpr TextPair kRenameFailed{"Не удается переименовать старыйц файл "_ru,
                                 "Can't rename old file "};
constexpr TextPair kWriteFailed{"Не удается записать файл "_ru, "Can't write file "};
constexpr TextPair kFolderFailed{"Не получается создать папку "_ru, "Can't create directory "};

// Messages name files in the program's own character set.
std::string PathText(const std::string& path) {
    return Utf8ToWin1251(path);
}

} // namespace

ByteRecoder::ByteRecoder(const ConversionTables& tables, int from, int to)
    : FromUnicode(from == kUtf16), ToUnicode(to == kUtf16) {
    // UTF-16LE passes through the base encoding, and so does a file nothing was decided for.
    const int source = std::max(from, 0);
    const int target = std::max(to, 0);
    Copy = FromUnicode == ToUnicode && source == target;
    if (!Copy && source != target)
        Table =
            &tables.GetStepTable(static_cast<char>('A' + source), static_cast<char>('A' + target));
}

void ByteRecoder::Feed(std::string_view piece, std::string& out) {
    if (Copy) {
        out.append(piece);
        return;
    }
    const auto* const table = Table != nullptr ? Table->data() : nullptr;
    if (FromUnicode) {
        // Units are byte pairs, low byte first; a pair the piece cuts is finished by the next.
        std::string joined;
        if (HasOdd) {
            joined.reserve(piece.size() + 1);
            joined.push_back(OddByte);
            joined.append(piece);
            piece = joined;
            HasOdd = false;
        }
        if (AtStart) {
            if (piece.empty()) return;
            if (piece.size() < 2) {
                OddByte = piece[0];
                HasOdd = true;
                return;
            }
            AtStart = false;
            if (piece.substr(0, 2) == "\xFF\xFE") piece.remove_prefix(2);
        }
        const size_t units = piece.size() / 2;
        out.reserve(out.size() + units);
        for (size_t i = 0; i < units; ++i) {
            const auto unit = static_cast<uint16_t>(static_cast<uint8_t>(piece[2 * i]) |
                                                    static_cast<uint8_t>(piece[2 * i + 1]) << 8);
            uint8_t b = UnicodeToAnsiChar(unit);
            if (table != nullptr) b = table[b];
            out.push_back(static_cast<char>(b));
        }
        if (piece.size() % 2 != 0) {
            OddByte = piece.back();
            HasOdd = true;
        }
        return;
    }
    if (ToUnicode) {
        if (piece.empty()) return;
        if (!MarkWritten) {
            out.append("\xFF\xFE");
            MarkWritten = true;
        }
        out.reserve(out.size() + 2 * piece.size());
        for (const char c : piece) {
            auto b = static_cast<uint8_t>(c);
            if (table != nullptr) b = table[b];
            const char16_t unit = Win1251ToUnicode(b);
            out.push_back(static_cast<char>(unit & 0xFF));
            out.push_back(static_cast<char>(unit >> 8));
        }
        return;
    }
    out.reserve(out.size() + piece.size());
    for (const char c : piece)
        out.push_back(static_cast<char>(table[static_cast<uint8_t>(c)]));
}

RecodeAttempt AttemptRecode(const RecodeJob& job, const ConversionTables& tables, FileOps& ops) {
    RecodeAttempt attempt;
    const auto fail = [&](RecodeStage stage, const std::string& path) {
        attempt.stage = stage;
        attempt.path = path;
        attempt.targetSize = 0;
        attempt.ontoItself = false;
        return attempt;
    };
    // A name that would make the target a folder, or put it in another one, is never written:
    // a folder is never renamed or replaced.
    if (!job.target.usable) return fail(RecodeStage::Write, job.target.path);

    std::error_code ec;
    const bool sameFile = fs::equivalent(job.source, job.target.path, ec) && !ec;
    ByteRecoder recoder(tables, job.from, job.to);
    if (sameFile && recoder.Copies()) {
        attempt.nothingToDo = true;
        return attempt;
    }

    PlainFileReader source(job.source, ops);
    if (!source.IsOpen()) return fail(RecodeStage::Open, job.source);
    // Judged on what was opened, so the file read is the file checked.
    if (job.detected && source.Stamp() != job.detected) {
        attempt.changed = true;
        return attempt;
    }
    FileReplacement out(ops);
    if (!out.Begin(job.target.path, false, job.syncs))
        return fail(RecodeStage::Write, job.target.path);

    const size_t blockSize = std::max<size_t>(job.blockSize, 1);
    std::vector<char> block(blockSize);
    std::string converted;
    for (;;) {
        const ssize_t n = source.ReadBlock(block.data(), blockSize);
        if (n < 0) return fail(RecodeStage::Open, job.source);
        if (n == 0) break;
        converted.clear();
        recoder.Feed(std::string_view(block.data(), static_cast<size_t>(n)), converted);
        if (!out.Write(converted)) return fail(RecodeStage::Write, job.target.path);
        attempt.targetSize += converted.size();
    }

    FileReplacement::BackupName backupName;
    if (job.backups)
        backupName = [&](int k) -> std::optional<fs::path> {
            if (k > 999) return std::nullopt;
            return fs::path(BackupName(job.target.path, k));
        };
    switch (out.Commit(backupName)) {
    case FileReplacement::CommitResult::Done:
        break;
    case FileReplacement::CommitResult::BackupFailed:
        return fail(RecodeStage::Rename, job.target.path);
    case FileReplacement::CommitResult::WriteFailed:
        return fail(RecodeStage::Write, job.target.path);
    }
    attempt.ontoItself = sameFile;
    attempt.backup = out.Backup().string();
    attempt.written = out.Written();
    return attempt;
}

std::string RecodeMessage(RecodeStage stage, const std::string& path, uint8_t language) {
    const TextPair* text = &kWriteFailed;
    if (stage == RecodeStage::Open) text = &kOpenFailed;
    if (stage == RecodeStage::Rename) text = &kRenameFailed;
    return text->Str(language) + PathText(path);
}

RecodeOutcome RecodeFile(const RecodeJob& job, const ConversionTables& tables, uint8_t language,
                         const MessageBoxFn& ask, FileOps& ops) {
    RecodeOutcome outcome;
    RecodeJob current = job;
    int changes = 0;
    for (;;) {
        outcome.last = AttemptRecode(current, tables, ops);
        if (outcome.last.changed) {
            // Another run or another program wrote the file after it was listed.
            constexpr int kMaxChanges = 3;
            std::optional<FileDetection> again;
            if (current.detectAgain && ++changes <= kMaxChanges)
                again = current.detectAgain(current.source);
            if (again && again->status == FileDetection::Status::Detected) {
                outcome.redetected = again;
                if (again->number == kNoneFits) {
                    outcome.noneFitsNow = true;
                    return outcome;
                }
                current.from = again->number;
                current.detected = again->stamp;
                continue;
            }
            outcome.last.changed = false;
            outcome.last.stage = RecodeStage::Open;
            outcome.last.path = current.source;
        }
        if (outcome.last.stage == RecodeStage::None) {
            outcome.done = true;
            outcome.failed = false;
            return outcome;
        }
        outcome.failed = true;
        const int answer = ask ? ask(RecodeMessage(outcome.last.stage, outcome.last.path, language),
                                     MB_ERROR_ABORT_RETRY)
                               : ID_IGNORE;
        if (answer == ID_RETRY) {
            changes = 0;
            continue;
        }
        if (answer == ID_ABORT) {
            outcome.goOn = false;
            return outcome;
        }
        outcome.done = true;
        return outcome;
    }
}

std::string RunFolder(std::string_view folder) {
    if (!folder.empty()) return std::string(folder);
    std::error_code ec;
    return fs::current_path(ec).string();
}

bool MakeRunFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec);
}

std::string FolderMessage(const std::string& folder, uint8_t language) {
    return kFolderFailed.Str(language) + PathText(folder);
}

} // namespace mv
