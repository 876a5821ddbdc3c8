// The character bank: the 256 symbols by which every encoding describes its codes 0x80..0xFF.
#pragma once

#include <string>

namespace mv {

// Index to Unicode code point. 0xB8..0xBB lie outside 16 bits; all 256 are distinct.
extern const char32_t kCharBank[256];

// The 66 letters: 0x00..0x3F (А..я in Windows-1251 order), 0x40 Ё, 0x50 ё.
constexpr bool IsBankLetter(int index) {
    return (index >= 0x00 && index <= 0x3F) || index == 0x40 || index == 0x50;
}

// Index to cell text: two upper-case hexadecimal digits ("0A", "B0").
std::string BankIndexToCellText(int index);

// Cell text to index: the value of two hexadecimal digits (either case), or -1 when the cell is
// undefined ("??") or is not made of two hexadecimal digits.
int CellTextToBankIndex(char first, char second);

// The bank index of a Unicode code point, or -1 when the bank lacks it.
int BankIndexOf(char32_t codePoint);

} // namespace mv
