// The batch recoding window as the main window opens it: made at the first use and kept for the
// program's life.
#pragma once

namespace mv {

class MainWindowHost;
class TBatchForm;

// The batch window of the host, made at the first call.
TBatchForm& BatchDialog(MainWindowHost& host);

} // namespace mv
