// The find and replace dialogs: modeless windows beside the main window, made once and only hidden
// by Esc or their close box, so they keep their texts and options for the program's life. Their
// buttons report through signals; the search itself is the window's.
#pragma once

#include <cstdint>

#include "app/dialogs/search_dialog.h"

class QRadioButton;
class QGroupBox;

namespace mv {

class TFindDialog : public TSearchDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent);

    bool Down() const;
    void SetLanguage(std::uint8_t language);

    QGroupBox* DirectionBox = nullptr;
    QRadioButton* UpButton = nullptr;
    QRadioButton* DownButton = nullptr;

signals:
    // The find text changed (typed, pasted or set by the program).
    void FindTextChanged();
};

} // namespace mv
