// Quoted-printable, URL and rich-text escapes: "=HH", "%HH" and "\'HH" decoded in place, but
// only in a text that shows a run of them, so that a stray "=" or "%" in an ordinary text stays.
#pragma once

#include <string>
#include <string_view>

#include "util/callbacks.h"
#include "util/hex_digit.h"

namespace mv {

// The value 0..255 of exactly two hexadecimal digits; 0 when the length is not 2 or a character
// is no digit (so the digits 00 and an invalid pair look alike: both are no escape).
int HexToByte(std::string_view digits);

// Decodes every escape of the Windows-1251 `text` in place once two of them stand close together
// (the next one starting at most 5 characters after the previous one), removes the soft line
// breaks "=" CR LF (but for the "=" that closes an encoded word of a mail header,
// "=?charset?Q?...?=" or "=?charset?B?...?=" on its line, which ends the header line) and undoes
// one level of "=3D" double encoding; then adds "qp" through `addStatus` (once). A text without
// such a pair is left alone. Never produces a NUL byte.
void DecodeQuotedPrintable(std::string& text, const StatusFn& addStatus);

} // namespace mv
