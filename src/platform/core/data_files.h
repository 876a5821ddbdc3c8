// Where the program's data files (.ncd, .vcb, .lat, help) are read and written.
//
// A data file keeps the executable's base name ("morvenkal.ncd"). It is read from the user's copy
// in the config folder when there is one, else from beside the executable, else from the installed
// share folder; it is always saved to the user's copy, since the program's own folder is usually
// not writable on Linux.
#pragma once

#include <filesystem>
#include <string>

namespace mv {

// The user's config folder: $XDG_CONFIG_HOME/morvenkal, or ~/.config/morvenkal, always a full
// path: a relative $XDG_CONFIG_HOME or $HOME is ignored, and without $HOME the home folder is the
// one of the user's account entry.
std::filesystem::path UserConfigDir();

// The user's data folder: $XDG_DATA_HOME, or ~/.local/share, by the same rules.
std::filesystem::path UserDataHome();

// The folder of the running executable (empty when it cannot be found).
std::filesystem::path ExecutableDir();

// The base name of the data files ("morvenkal").
std::string DataBaseName();

// The path to read a data file with the given extension (".ncd") from: the first of the user's
// copy, the copy beside the executable and the installed one that exists; the user's copy when none
// exists (so a message can name it).
std::filesystem::path DataFileForReading(const std::string& extension);

// The path to save a data file to: always the user's copy. The folder is not created here.
std::filesystem::path DataFileForWriting(const std::string& extension);

} // namespace mv
