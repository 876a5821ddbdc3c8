// Small pieces of the encoding bar that its window code and its tests share: the single border
// that marks the current button in Ctrl mode, and the bar's texts.
#pragma once

#include <string>

class TCrazyBtn;

namespace mv {

// The button's border: none, or a single line drawn over its bevels (the current encoding's
// button in Ctrl mode).
void SetBorderSingle(TCrazyBtn* button, bool single);
bool BorderSingle(const TCrazyBtn* button);

// The bar's texts in Windows-1251, by language byte (0 Russian, 1 English).
std::string EncodingHintPrefix(int language);   // "Кодировка "
std::string DragStatusPrefix(int language);     // "Преобразовать "
std::string RecodedStatusPrefix(int language);  // "Текст перекодирован из "
std::string RecodedStatusBetween(int language); // " в "
std::string RemapNoticeHeader(int language);    // both lines of the notice, each with CR LF

// Between the two captions of a running drag: blank, em dash, '>', blank.
inline constexpr const char* kDragArrow = " \x97> ";

} // namespace mv
