// The transliteration tests are written in UTF-8; the engine and the store work on Windows-1251.
#pragma once

#include <string>
#include <string_view>

#include "encodings/cp1251.h"

namespace mv::translit_test {

inline std::string W(std::string_view utf8) {
    return Utf8ToWin1251(utf8);
}
inline std::string U(std::string_view cp1251) {
    return Win1251ToUtf8(cp1251);
}

} // namespace mv::translit_test
