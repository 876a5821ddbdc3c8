// The command tail the program opens as a file: cut from the whole command line, which is built
// from the arguments Linux hands the program one by one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mv {

// The command tail of a whole command line: after the program name (a quoted name ends at its
// closing quote) everything up to and including the first blank goes, then the leading blanks;
// what is left is one file name, blanks and quotes kept.
std::string GetCmdLineArgs(std::string_view commandLine);

// The command tail of this process (set up by ProgramMain from its arguments).
std::string GetCmdLineArgs();

// Linux hands a program its arguments one by one; the command line the tail is cut from is the
// quoted program path, a blank and the arguments joined with blanks, so a file name with blanks
// arrives whole.
std::string BuildCommandLine(const std::string& programPath, const std::vector<std::string>& args);

// An argument that names an existing file relative to this process's working folder becomes its
// absolute path: the running instance that may take the name over works in another folder.
// Other arguments stay as they are.
std::vector<std::string> AbsoluteFileArguments(std::vector<std::string> args);

// The command line GetCmdLineArgs() reads; ProgramMain sets it, tests may too.
void SetProcessCommandLine(std::string commandLine);
const std::string& ProcessCommandLine();

} // namespace mv
