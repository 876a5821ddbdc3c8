// The design of a dialog as one table: each control's object name, its caption and hint in both
// languages, its place in its parent and its help context. The window builds its controls, then
// places them from the table, and its SetLanguage sets the texts from the same table, so a
// caption and its place are written down once.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <span>
#include <string_view>

#include "encodings/texts.h"

namespace mv {

struct DesignEntry {
    // The control's object name; PlaceFromDesign and TextsFromDesign take an empty one for the
    // window itself.
    std::string_view Name;
    // The caption (a window's title, a button's, label's or group box's text); an empty pair
    // leaves the control's text alone, as an edit keeps what was typed into it.
    TextPair Caption;
    TextPair Hint;
    // Left, top, width and height in the parent; for the window, its fixed client size.
    QRect Place;
    // 0: the help of the window that holds the control.
    int HelpContext = 0;

    QString ObjectName() const { return QString::fromLatin1(Name.data(), qsizetype(Name.size())); }
};

// A dialog's frame: the caption with its system menu and close box, and nothing to minimise or
// maximise it with.
inline constexpr Qt::WindowFlags kDialogFrame = Qt::Dialog | Qt::CustomizeWindowHint |
                                                Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                Qt::WindowCloseButtonHint;

// A control in its parent under its object name from the design; the design places it later.
template <typename T> T* MakeControl(QWidget* parent, const char* name) {
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// Places, sizes and help contexts of the window and its controls.
void PlaceFromDesign(QWidget* window, std::span<const DesignEntry> design);
// Captions and hints in the language (0 Russian, 1 English).
void TextsFromDesign(QWidget* window, std::span<const DesignEntry> design, std::uint8_t language);
// Centres the window on the screen of the window that owns it (its own screen when it has none).
void CenterOnScreen(QWidget* window);

} // namespace mv
