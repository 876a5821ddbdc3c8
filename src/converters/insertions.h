// Encoded insertions: uuencode, xxencode, base64 and BinHex 4.0 blocks inside a mail text are
// found, removed together with their header lines and decoded; decoded bytes that look like text
// go back into the text, everything else is handed over as an attachment.
//
// Positions are 0-based indexes into the text; every line is taken to end with CR LF, and a
// line's text runs from its first character up to its CR (or the end of the text).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "util/callbacks.h"

namespace mv {

// Receives the bytes of a decoded insertion that is not put back as text, with its proposed file
// name: a bare file name (never a path), empty when the insertion names no file. The data's
// ownership passes to the receiver.
using AddFileBufferFn = std::function<void(std::string data, std::string fileName)>;

// Insertion kinds in the order in which they are tried (a tie between two measurements goes to
// the lower kind).
enum InsertionKind : int {
    kXXEncode = 1,
    kUUEncode = 2,
    kBase64 = 3,
    kBinHex = 4,
};

// The first position at or after `start` where `key` occurs in `line`, letters compared in upper
// case; std::string_view::npos when it does not occur.
std::size_t PosNoCase(std::string_view key, std::string_view line, std::size_t start);

// A header value at `pos` of `line`: blanks are passed over; a value in double quotes runs to the
// closing quote (or the line's end), any other to the next blank (or the line's end).
std::string ReadHeaderValue(std::string_view line, std::size_t pos);

// The start of the line above the line that starts at `pos` (an empty line starts at its CR;
// the first line has none above it and gives 0).
std::size_t PrevLineStart(std::string_view text, std::size_t pos);

// The line's text from `pos` up to its CR or the end of the text.
std::string ReadLine(std::string_view text, std::size_t pos);

// Whether decoded bytes may go back into the text: no control bytes but tab, LF, form feed and CR,
// and the words that look like words outweigh the long or punctuation-laden ones. Always false
// while the option "check an insertion for text" (`checkText`) is off.
bool LooksLikeText(std::string_view data, bool checkText);

// A name taken from the input reduced to a bare file name that is safe to propose in a save
// dialog: the part after the last "/", "\" or ":", without control characters, never "." or "..",
// at most 255 bytes once written in UTF-8; empty when nothing is left.
std::string SafeAttachmentName(std::string_view name);

// The name a first save proposes for an attachment: its safe name without the leading dots, so
// that one click cannot make a hidden file (a start-up file in the home folder, say).
std::string ProposedAttachmentName(std::string_view name);

// The insertion decoder. Its state (alphabet, decoded data, file name) describes one insertion at
// a time, so one object scans one text at a time.
class Decods {
public:
    // The run-length expanded BinHex streams of one text never hold more than this many bytes
    // in all: a block that would grow past what the blocks before it left is cut there.
    static constexpr std::size_t kBinHexStreamCeiling = std::size_t{256} << 20;

    explicit Decods(std::size_t binHexStreamCeiling = kBinHexStreamCeiling);

    // Finds, removes and decodes every insertion of the Windows-1251 `text`: one status word per
    // decoded block ("xx", "uu", "b64", "bh", or `CutStatus` for a BinHex block that the
    // ceiling cut) through `addStatus`; text-like data goes back in
    // place between CR LF pairs, other data goes to `addFileBuffer` with its safe file name.
    // `checkText` is the option "check an insertion for text": while off, every block becomes an
    // attachment.
    void DecodeInsertions(std::string& text, bool checkText, const StatusFn& addStatus,
                          const AddFileBufferFn& addFileBuffer);

    // The number of characters from `start` that form a block of `kind`; 0 when the first line
    // does not fit. Sets the alphabet of the kind.
    std::size_t MeasureBlock(std::string_view text, std::size_t start, int kind);

    // Fills the alphabet table for `kind` (an unknown kind gives an empty alphabet).
    void SetAlphabet(int kind);

    // Decode a block measured for their kind, with the kind's alphabet set, into DecodedData.
    // DecodeBinHex also takes the file name from the BinHex header while none is known yet, and
    // expands no more than what is left of the ceiling since the last DecodeInsertions began.
    void DecodeUUXX(std::string_view block);
    void DecodeBase64(std::string_view block);
    void DecodeBinHex(std::string_view block);

    // Takes the file name from a "filename=" or else a "name=" value (any letter case) of a header
    // line while no name is known yet.
    void ParseHeaderLine(std::string_view line);

    // A character's value 0..63 in the current alphabet, 128 for "=" under base64, 255 outside.
    unsigned char AlphabetValue(unsigned char c) const { return alphabetTable_[c]; }
    const std::string& DecodedData() const { return decodedData_; }
    std::size_t DecodedSize() const { return decodedData_.size(); }
    const std::string& InsertionName() const { return insertionName_; }
    void SetInsertionName(std::string name) { insertionName_ = std::move(name); }
    // Whether the last DecodeBinHex stopped at the ceiling with more of the stream to expand.
    bool BinHexCut() const { return binHexCut_; }
    // The status word of a BinHex block that the ceiling cut.
    std::string CutStatus() const;

private:
    bool LineFits(std::string_view line) const;
    std::size_t MeasureBinHex(std::string_view text, std::size_t start) const;
    // Where the removal of a block begins in `above` (the text before the block; `below` is the
    // text from the block on), taking the file name from the header lines on the way.
    std::size_t RemovalStart(std::string_view above, std::string_view below);

    std::array<unsigned char, 256> alphabetTable_{};
    int alphabetKind_ = 0;
    std::size_t binHexStreamCeiling_;
    std::size_t binHexAllowance_;
    bool binHexCut_ = false;
    std::string decodedData_;
    std::string insertionName_;
};

// One scan with a fresh decoder: the call the recognition pre-pass makes.
void DecodeInsertions(std::string& text, bool checkText, const StatusFn& addStatus,
                      const AddFileBufferFn& addFileBuffer);

} // namespace mv
