// The value of one hexadecimal digit, shared by every reader of "HH" pairs.
#pragma once

namespace mv {

// 0..9 for '0'..'9', 10..15 for 'A'..'F' and 'a'..'f', -1 for every other character.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace mv
