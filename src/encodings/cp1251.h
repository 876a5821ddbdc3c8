// Windows-1251 letter case and the one-to-one Windows-1251 <-> UTF-16 table used at the widget
// edge. The program keeps every text as Windows-1251 bytes; these stand in for the platform's ANSI
// casing with code page 1251.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mv {

// Upper and lower case of one Windows-1251 byte: Latin, Cyrillic А..я, Ё/ё and the other Cyrillic
// pairs of the code page (Ђ/ђ, Ѓ/ѓ, Љ/љ, Њ/њ, Ќ/ќ, Ћ/ћ, Џ/џ, Ў/ў, Ј/ј, Ґ/ґ, Є/є, Ї/ї, І/і, Ѕ/ѕ).
unsigned char AnsiUpperChar(unsigned char c);
unsigned char AnsiLowerChar(unsigned char c);
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);

// The widget edge: every byte has its own UTF-16 unit (0x98, which the chart lacks, is U+0098),
// so a text survives the trip to the editor and back unchanged.
char16_t Win1251ToUnicode(unsigned char c);
// The byte for a UTF-16 unit; a unit Windows-1251 lacks gives '?'.
unsigned char UnicodeToWin1251(char32_t u);
// Whole strings: Windows-1251 bytes to UTF-16 and UTF-8, and back (characters outside the code
// page become '?').
std::u16string Win1251ToUtf16(std::string_view s);
std::string Utf16ToWin1251(std::u16string_view s);
std::string Win1251ToUtf8(std::string_view s);
std::string Utf8ToWin1251(std::string_view s);

} // namespace mv
