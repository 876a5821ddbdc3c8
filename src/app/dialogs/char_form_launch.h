// The encoding editor as the main window opens it: made once, at the first need, and kept for the
// program's life.
#pragma once

namespace mv {

class MainWindowHost;
class TCharForm;

// The editor window of the host, made at the first call.
TCharForm& CodingEditor(MainWindowHost& host);

} // namespace mv
