// One document of the main window: its file, its text and its single undo record.
#pragma once

#include <cstdint>
#include <string>

namespace mv {

struct TFileData {
    std::string FileName;   // full path, "<Clipboard>" for a pasted text, empty for a blank one
    std::string Text;       // Windows-1251 text as last stored from the editor
    std::string UndoText;   // what Undo puts back: the whole former text or one fragment
    int32_t UndoLength = 0; // length of the fragment that Undo replaces
    int32_t UndoStart = -1; // where the undone text starts; -1 = nothing to undo
    int32_t SelStart = 0;   // saved caret position
    int32_t SelLength = 0;  // saved selection length
    char Encoding = '\0';   // encoding letter; none until the state is first stored
    std::string StatusTime; // saved text of the time panel
    std::string StatusText; // saved text of the message panel
    // Undo puts back the whole text. A record of its own rather than UndoLength 0, so that
    // undoing a replace by an empty text puts back one fragment, not the whole text.
    bool UndoWhole = false;
    // The encoding button that undo presses again ('\0': none), for a recoding that changed the
    // bytes of the whole text together with the current button.
    char UndoEncoding = '\0';
    // Tells documents apart over time: one opened after another closed may take its place in
    // memory, never its number.
    uint64_t Serial = NextSerial();

    bool HasUndo() const { return UndoStart != -1; }
    void DropUndo() {
        UndoStart = -1;
        // The memory goes too: the former text of a large file is as large as the file.
        std::string().swap(UndoText);
        UndoLength = 0;
        UndoWhole = false;
        UndoEncoding = '\0';
    }
    // The record of a command that replaced the whole text (load, paste).
    void SetWholeUndo(std::string former, int32_t caret) {
        UndoText = std::move(former);
        UndoStart = caret;
        UndoLength = 0;
        UndoWhole = true;
        UndoEncoding = '\0';
    }
    // The record of a command that replaced one fragment by `newLength` bytes.
    void SetFragmentUndo(std::string former, int32_t start, int32_t newLength) {
        UndoText = std::move(former);
        UndoStart = start;
        UndoLength = newLength;
        UndoWhole = false;
        UndoEncoding = '\0';
    }
    static uint64_t NextSerial() {
        static uint64_t last = 0;
        return ++last;
    }
    // A blank document: no file, no text, nothing to undo.
    bool IsBlank() const { return FileName.empty() && Text.empty() && UndoStart == -1; }
};

} // namespace mv
