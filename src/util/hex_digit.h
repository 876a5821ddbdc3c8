// Hexadecimal digits, shared by every reader and writer of "HH" pairs.
#pragma once

#include <string>

namespace mv {

// 0..9 for '0'..'9', 10..15 for 'A'..'F' and 'a'..'f', -1 for every other character.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The low byte of `value` as two upper-case hexadecimal digits ("0A", "B0").
inline std::string TwoHexDigits(unsigned value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string{kDigits[(value >> 4) & 0x0Fu], kDigits[value & 0x0Fu]};
}

} // namespace mv
