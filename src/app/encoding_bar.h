// Small pieces of the encoding bar that its window code and its tests share: the single border
// that marks the current button in Ctrl mode, and the bar's texts.
#pragma once

#include <cstdint>
#include <string>

class TCrazyBtn;

namespace mv {

// The button's border: none, or a single line drawn over its bevels (the current encoding's
// button in Ctrl mode).
void SetBorderSingle(TCrazyBtn* button, bool single);
bool BorderSingle(const TCrazyBtn* button);

// The bar's texts in Windows-1251, by language byte (0 Russian, 1 English).
std::string EncodingHintPrefix(std::uint8_t language); // "Кодировка "
std::string DragStatusPrefix(std::uint8_t language);   // "Преобразовать "
std::string RecodedStatusPrefix(std::uint8_t language); // "Текст перекодирован из "
std::string RecodedStatusBetween(std::uint8_t language); // " в "
std::string RemapNoticeHeader(std::uint8_t language); // both lines of the notice, each with CR LF

// Between the two captions of a running drag: blank, em dash, '>', blank.
inline constexpr const char* kDragArrow = " \x97> ";

} // namespace mv
