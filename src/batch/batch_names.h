// Target names of batch recoding: a file name split at its extension, and the name a recoded file
// gets from the target folder and the name mask.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace mv {

// The name part before the last "." and the extension part after it; without a "." the whole
// name and an empty extension.
std::pair<std::string, std::string> SplitExt(std::string_view name);

// The file name the mask makes of the source file name: "*" stands for the whole name (or
// extension), "?" for the character at the same place of what is built so far, which is dropped
// past the end. Names are the file system's bytes (UTF-8), and "?" counts characters, not bytes.
// A source name ending in "." keeps its dot under an extension pattern with "*" or "?".
std::string MakeTargetFileName(std::string_view source, std::string_view mask);

// False for a name no file can be written under without touching a folder: empty, "." or "..",
// or one holding a "/".
bool IsUsableFileName(std::string_view name);

struct TargetName {
    std::string path;     // the folder, a "/" unless it ends with one, and the file name
    std::string fileName; // the file name alone
    bool usable = false;  // IsUsableFileName(fileName)
};

TargetName MakeTargetName(std::string_view folder, std::string_view source, std::string_view mask);

// The name the old file at `target` is kept under: its extension (from the last "." of the file
// name on, or nothing) replaced by "." and k (0..999) in three digits.
std::string BackupName(std::string_view target, int k);

} // namespace mv
