// The batch recoding window as the main window opens it: made at the first use and kept for the
// program's life.
#pragma once

namespace mv {

class TMainMorvenkalForm;
class TBatchForm;

// The batch window of the main window, made at the first call.
TBatchForm& BatchDialog(TMainMorvenkalForm& form);

// Wires the "Пакетн. перекодирование" button to the window and enables it.
void InstallBatchDialog(TMainMorvenkalForm& form);

} // namespace mv
