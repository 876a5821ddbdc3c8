// One control of a window's design table: its object name, its caption and hint in both
// languages, its place in its parent and its help context, and for the main window's controls the
// hint it starts with and a menu item's shortcut. Each window builds its controls from its table
// and its language switch walks the same table, so a caption is written down once, beside its
// place.
#pragma once

#include <QRect>
#include <QString>
#include <string_view>

#include "encodings/texts.h"

namespace mv {

struct DesignEntry {
    // The control's object name: the name the rest of the program and the settings know the
    // control by. A dialog's table takes an empty one for the window itself.
    std::string_view Name;
    // The caption (a window's title, a button's, label's, group box's, tab's or menu item's
    // text); an empty pair leaves the control's text alone, as an edit keeps what was typed into
    // it. A caption that reads the same in both languages is the same text twice.
    TextPair Caption;
    // The hint in both languages, as the language switch sets it.
    TextPair Hint;
    // Left, top, width and height in the parent; for a dialog, its fixed client size. Empty for
    // the main window's tab pages and menu items; a main-window label without a width takes its
    // caption's.
    QRect Place;
    // 0: the help of the control's container.
    int HelpContext = 0;
    // The hint the main window starts with, where the form design worded it otherwise than the
    // switch's Russian; empty: Hint.ru.
    std::string_view DesignHint{};
    // A menu item's shortcut; empty: none.
    std::string_view Shortcut{};

    std::string_view StartHint() const { return DesignHint.empty() ? Hint.ru : DesignHint; }
    // `Name` as the Qt object name the control is made and found with.
    QString ObjectName() const { return QString::fromLatin1(Name.data(), qsizetype(Name.size())); }
};

} // namespace mv
