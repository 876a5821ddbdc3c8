// The encoding editor as the main window opens it: made once, at the first need, and kept for the
// program's life.
#pragma once

namespace mv {

class TMainMorvenkalForm;
class TCharForm;

// The editor window of the main window, made at the first call.
TCharForm& CodingEditor(TMainMorvenkalForm& form);

// Wires the "Кодировки..." button to the editor and enables it.
void InstallCodingEditor(TMainMorvenkalForm& form);

} // namespace mv
