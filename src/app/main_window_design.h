// The main window's design as one table: for every control its object name, its caption and hint
// in both languages, its place in its parent, its help context and, for a menu item, its shortcut.
// The window builds its controls from the table, and switching the language walks the same table,
// so each caption is written down once, beside its place.
#pragma once

#include <QRect>
#include <QString>

class QAbstractButton;
#include <span>
#include <string_view>

#include "encodings/texts.h"

namespace mv {

struct MainControlDesign {
    // The object name: the name the rest of the program and the settings know the control by.
    std::string_view Name;
    // The caption (a button's, label's, tab's or menu item's text); a control without one has an
    // empty pair. A caption that reads the same in both languages is the same text twice.
    TextPair Caption;
    // The hint in both languages, as the language switch sets it.
    TextPair Hint;
    // The hint the window starts with, where the form design worded it otherwise than the
    // switch's Russian; empty: Hint.ru.
    std::string_view DesignHint;
    // Left, top, width and height in the parent; empty for tab pages and menu items. A label
    // without a width takes its caption's.
    QRect Place;
    // 0: the help of the control's container.
    int HelpContext = 0;
    // A menu item's shortcut; empty: none.
    std::string_view Shortcut;

    std::string_view StartHint() const { return DesignHint.empty() ? Hint.ru : DesignHint; }
    // `Name` as the Qt object name the control is made and found with.
    QString ObjectName() const { return QString::fromLatin1(Name.data(), qsizetype(Name.size())); }
};

// Every control of the main window's design, the window itself first.
std::span<const MainControlDesign> MainWindowDesign();
// The entry of the control named `name`; an entry with an empty name when there is none.
const MainControlDesign& MainDesignOf(std::string_view name);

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
