// A dialog built from its design table (app/design_entry.h): the window makes its controls, then
// places them from the table, and its SetLanguage sets the texts from the same table.
#pragma once

#include <QWidget>
#include <cstdint>
#include <span>

#include "app/design_entry.h"

class QAbstractButton;

namespace mv {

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
// The caption and hint of one control (the window's title for a window) in the language, for a
// window that lays its controls out itself and holds them rather than finding them by name.
void ControlTextsFromDesign(QWidget* control, const DesignEntry& entry, std::uint8_t language);
// A check box or radio button as wide as its place, or wider where this platform's face needs more
// room for the caption beside the indicator.
void FitCaption(QAbstractButton* button, int placeWidth);
// Centres the window on the screen of the window that owns it (its own screen when it has none).
void CenterOnScreen(QWidget* window);

} // namespace mv
