// The command tail the program opens as a file, from the arguments Linux hands the program one by
// one, and the rule that cuts a tail from a whole command line.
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

// The tail of the arguments after the program's own name, as the system hands them over: joined
// with blanks into one file name, so a file name with blanks arrives whole. The program's path
// plays no part, whatever characters it holds.
std::string TailOfArguments(const std::vector<std::string>& args);

// An argument that names an existing file relative to this process's working folder becomes its
// absolute path: the running instance that may take the name over works in another folder.
// Other arguments stay as they are.
std::vector<std::string> AbsoluteFileArguments(std::vector<std::string> args);

// What GetCmdLineArgs() gives: the tail of the arguments (ProgramMain), or one cut from a whole
// command line (tests).
void SetProcessArguments(const std::vector<std::string>& args);
void SetProcessCommandLine(std::string_view commandLine);

} // namespace mv
