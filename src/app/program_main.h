// The program's entry: the hand-over to a running instance, the splash window, the windows in
// their order of creation and the message loop.
#pragma once

#include <memory>

#include "app/core/command_line.h"

namespace mv {

class TIniForm;
class TMainMorvenkalForm;
class SingleInstanceServer;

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
