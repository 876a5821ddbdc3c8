// The program's entry: the hand-over to a running instance, the splash window, the windows in
// their order of creation and the message loop; and the command tail it passes on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mv {

class TIniForm;
class TMainMorvenkalForm;
class SingleInstanceServer;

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

// The start of a program that runs on its own: the splash window shown and painted at once, the
// program's icon, the help key and Qt's own texts in Russian. The application keeps no title beside
// the windows' captions: the desktop would append it to every caption ("Морвель: file.txt —
// Морвель"), and on it the main window's caption is what the task bar shows anyway.
std::unique_ptr<TIniForm> StartApplication();

// Runs the program and returns its exit code.
// The running instance's side of a second start: a handed-over tail is queued for opening in new
// documents, and a request to come forward raises the window.
void ConnectSingleInstance(SingleInstanceServer& server, TMainMorvenkalForm& window);

int ProgramMain(int argc, char** argv);

} // namespace mv
