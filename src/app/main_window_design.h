// The main window's design as one table of design entries, and the window's other texts.
#pragma once

#include <span>
#include <string_view>

#include "app/design_entry.h"
#include "encodings/texts.h"

class QAbstractButton;

namespace mv {

// Every control of the main window's design, the window itself first.
std::span<const DesignEntry> MainWindowDesign();
// The entry of the control named `name`; an entry with an empty name when there is none.
const DesignEntry& MainDesignOf(std::string_view name);

// The design's widths were made for a narrower face than this platform's: the width a check box or
// radio button needs for its whole caption, so that it is widened to it rather than clipped.
int OptionCaptionWidth(const QAbstractButton* button);

// The window's other texts in both languages.
inline constexpr TextPair kProductName{"Морвель"_ru, "Morvenkal"};
inline constexpr TextPair kHelpLine{
    "F1 - помощь, F10 - меню,  Alt+O (или Double-Click по рабочей панели) - параметры"_ru,
    "F1 - Help, F10 - Menu, Alt+O (or Double-click on work panel) - show/hide parameters"};
inline constexpr TextPair kSaveDecTitle{"Сохранить файл как..."_ru, "Save file as..."};
inline constexpr TextPair kSaveDecFilter{"Все файлы|*.*"_ru, "All files|*.*"};

} // namespace mv
