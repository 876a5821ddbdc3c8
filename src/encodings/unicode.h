// Windows-1251 <-> UTF-16 character conversions and the load-time Unicode and line-end repair.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/callbacks.h"

namespace mv {

// One UTF-16 code unit to one Windows-1251 byte.
uint8_t UnicodeToAnsiChar(uint16_t unit);

// One byte to its UTF-16LE form: two bytes, low byte first.
std::string AnsiToUnicodeChar(uint8_t b);

// The repair of a loaded file: UTF-16LE parts become Windows-1251 and every line end becomes
// CR LF ("Unicode и концы строк" is `enabled`; "unicode" and "eol" go to addStatus). Returns the
// text up to its first NUL byte.
std::string FixUnicodeAndLineEnds(std::string data, bool enabled, const StatusFn& addStatus);

// What a loaded file becomes, the same for every way a file comes in: the repair above, and a
// file that is no UTF-16LE but valid UTF-8 whose multi-byte characters are mostly Cyrillic
// letters becomes Windows-1251 first (a leading byte-order mark dropped, a character the code
// page lacks becomes "?", "utf8" goes to addStatus). Nothing is changed but the cut at the first
// NUL byte while `enabled` ("Unicode и концы строк") is off.
std::string RepairLoadedFile(std::string data, bool enabled, const StatusFn& addStatus);

} // namespace mv
