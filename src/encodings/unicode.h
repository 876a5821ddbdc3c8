// Windows-1251 <-> UTF-16 character conversions and the load-time Unicode and line-end repair.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "encodings/coding_list.h"
#include "util/callbacks.h"

namespace mv {

// One UTF-16 code unit to one Windows-1251 byte.
uint8_t UnicodeToAnsiChar(uint16_t unit);

// One byte to its UTF-16LE form: two bytes, low byte first.
std::string AnsiToUnicodeChar(uint8_t b);

// The bytes of a Windows-1251 text saved as Unicode: the byte-order mark FF FE, then every
// character's UTF-16LE form. Nothing else: no other header, no line end added, line ends as they
// are in the text.
std::string Utf16LeFileBytes(std::string_view text);

// The repair of a loaded file: UTF-16LE parts become Windows-1251 and every line end becomes
// CR LF ("Unicode и концы строк" is `enabled`; "unicode" and "eol" go to addStatus). Returns the
// text up to its first NUL byte.
std::string FixUnicodeAndLineEnds(std::string data, bool enabled, const StatusFn& addStatus);

// The characters an 8-bit encoding has at its codes 0x80..0xFF by its own table (the bank symbol
// of each defined cell), U+0000 where a code is undefined. Codes below 0x80 are ASCII in all.
using HighHalfCharacters = std::array<char32_t, 128>;

// The encodings of the list that have a letter (take part in recognition or have a button), in
// the list's order, each by its own table.
std::vector<HighHalfCharacters> ActiveCodingCharacters(const CodingList& list);

// What a loaded file becomes, the same for every way a file comes in: the repair above, and a
// file that is no UTF-16LE but valid UTF-8 whose multi-byte characters are mostly Cyrillic
// letters becomes single bytes first (a leading byte-order mark dropped, "utf8" goes to
// addStatus): by the first encoding that has every character of it, Windows-1251 first, then
// `codings` in their order, so that a text read in a wrong encoding and saved as UTF-8 gets back
// the bytes that were misread. When none has them all, Windows-1251 makes each character it lacks
// a "?", and the status word says how many ("utf8 (12 ?)"). Nothing is changed but the cut at the
// first NUL byte while `enabled` ("Unicode и концы строк") is off.
std::string RepairLoadedFile(std::string data, bool enabled, const StatusFn& addStatus,
                             const std::vector<HighHalfCharacters>& codings = {});

// Strictly valid UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) with at least
// one multi-byte character, more than half of which are in the Cyrillic block U+0400..U+04FF.
// An 8-bit Russian text is almost never valid UTF-8; a short one can be (the CP866 word "там" is
// a Braille sign), which the Cyrillic share tells apart. A leading byte-order mark is not counted:
// it is dropped, not converted. The test a loaded file gets.
bool IsCyrillicUtf8(std::string_view data);

// The same test over data that comes piece by piece: a character may be cut between two pieces.
class Utf8Scan {
public:
    void Add(std::string_view piece);
    // False once the data read so far can no longer be valid UTF-8.
    bool StillValid() const { return Valid; }
    // The answer of IsCyrillicUtf8 for all the pieces together.
    bool Finish() const;

private:
    void Scan(std::string_view data, bool pieceGoesOn);
    bool Valid = true;
    std::size_t MultiByte = 0;
    std::size_t Cyrillic = 0;
    bool AtStart = true; // no character read yet
    std::string Pending; // the start of a character the last piece cut
};

} // namespace mv
