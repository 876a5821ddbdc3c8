// Whole-file reads and writes for the data files and the settings. A write goes to a temporary
// file in the same folder that is renamed over the target only once it is complete, so a failed
// save never leaves half a file and never destroys the old one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

// The file's bytes, or nothing when it cannot be read or is no plain file (a pipe, a device, a
// folder), which is never waited for.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// False only when the path surely names nothing: a file that cannot even be looked at (a folder on
// its way we may not enter) may exist, and a save must not replace what it never read.
bool FileMayExist(const std::filesystem::path& path);

// Writes the bytes through a temporary file and a rename; creates the parent folder when asked.
// A symbolic link is written through: the file it names is replaced and the link stays; what is
// there must be a plain file (or nothing), never a device, a pipe or a folder. A new
// file gets the permissions the umask leaves, a replaced one keeps its own. The temporary file is
// ".<name>.tmp" beside the file written; one left by a write that was cut short is removed first,
// while one that another write under way holds makes this write fail. Returns false (and leaves
// any old file as it was) on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         bool createFolder = true);

// The lines of a text as a string list reads them: CR LF, CR or LF end a line; a last line
// without an end counts, an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

} // namespace mv
