// The encoding list, its .ncd file, its checks and the save-or-revert decision of the editor.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "util/callbacks.h"
#include "util/safe_file.h"

namespace mv {

// One encoding description. Table holds 128 cells of two characters for codes 0x80..0xFF: two
// hexadecimal digits naming a bank symbol, or "??" when the code is undefined.
struct TCoding {
    std::string Name;
    std::string ShortName;
    uint8_t Detect = 0;
    uint8_t Button = 0;
    uint8_t Editable = 1;
    std::string Table;

    // TCoding.Create: no short name, no flags but Editable, every cell undefined.
    explicit TCoding(std::string name = {});

    // The bank index named by the cell of code 0x80 + cell (0..127), or -1 when it is undefined:
    // "??", a cell beyond a short Table, or characters that are not hexadecimal digits.
    int CellValue(int cell) const;
};

using CodingList = std::vector<TCoding>;

// "0".."9" give 0..9, "A".."F" 10..15, any other character its code minus 87.
int HexDigitValue(char c);

// Reads the next data line of the text and removes it from `rest`; empty when the lines are used
// up. Leading blanks (not tabs) are stripped, and lines empty after that are skipped.
std::string NextDataLine(std::string& rest);

// Rebuilds a list from file text whose comment lines are already removed.
CodingList ParseCodings(const std::string& text);

// The list in written form, without the three header lines.
std::string CodingsToText(const CodingList& list);

// The .ncd file's header: two comment lines and an empty one.
extern const char* const kNcdHeaderLines[3];

// The checks run before a save. Returns the number of problems found and fills `errorText` with
// the first ten messages (each behind CR LF); the others are counted, never built. `language` is
// 0 Russian, 1 English. After the checks of each entry and each pair come those of the list as a
// whole: the first entry, the base encoding, must take part in recognition and have a button, and
// some entry must have a button (an empty list has none).
std::int64_t CollectCodingErrors(const CodingList& list, uint8_t language, std::string& errorText);

// The encoding list as the encoding editor holds it for the program's life: the list, its text
// form as last loaded or saved, and the file. The editor window (later) keeps one of these.
class CodingStore {
public:
    CodingList CodeList;
    std::string SavedText;
    uint8_t Language = 0;
    std::filesystem::path Path; // the file the list was read from or is saved to

    // Reads a whole file; nothing when it cannot be read.
    using FileReader = std::optional<std::string> (*)(const std::filesystem::path&);

    // TCharForm.FormCreate's loading: reads `readPath` (the message on failure names it), drops the
    // comment lines, parses, sets SavedText. `savePath` is where later saves go. When `readPath`
    // is there (or may be) but could not be read, every later save is refused: the empty list
    // must not replace a file nobody has seen.
    void Load(const std::filesystem::path& readPath, const std::filesystem::path& savePath,
              const MessageBoxFn& showMessage, FileReader read = ReadWholeFile);

    void ParseCodings(const std::string& text) { CodeList = mv::ParseCodings(text); }
    std::string CodingsToText() const { return mv::CodingsToText(CodeList); }

    // TCharForm.ValidateCodings: true when the list may be saved; otherwise it has shown the
    // errors.
    bool ValidateCodings(const MessageBoxFn& showMessage) const;

    // Writes the list with its header to Path through a temporary file. False on failure (the old
    // file stays as it was) and when saves are refused; the message is not shown here.
    bool SaveFile(const std::string& text) const;

    // TCharForm.FormCloseQuery's decision.
    struct CloseDecision {
        bool canClose = true;
        bool modalResultOk = false; // the editor closes with mrOk: the list was saved (or tried)
        bool reverted = false;      // the list was rebuilt from SavedText: the editor refills
    };
    CloseDecision FormCloseQuery(const MessageBoxFn& showMessage);

private:
    bool saveRefused_ = false;
};

} // namespace mv
