// Qt's own texts (the buttons of message boxes, the file, font and print dialogs, the editors'
// context menus) in the interface's language: Qt speaks English unless its Russian catalogue is
// installed.
#pragma once

#include <cstdint>

namespace mv {

// 0 Russian: Qt's Russian catalogue is installed (one copy, however often this is called); 1
// English: it is removed again. Without the catalogue on this system Qt keeps its English texts.
void UseQtTranslations(std::uint8_t language);

} // namespace mv
