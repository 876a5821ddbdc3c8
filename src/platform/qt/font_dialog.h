// The font dialog behind a seam: the program asks through this wrapper, and tests install a
// handler that answers in place of a real dialog.
#pragma once

#include <QFont>
#include <functional>

class QWidget;

namespace mv {

struct FontDialogRequest {
    QFont font;               // the font the dialog starts from
    QWidget* owner = nullptr; // the window the dialog is modal for
};

struct FontDialogAnswer {
    bool accepted = false;
    QFont font; // the chosen font, when accepted
};

FontDialogAnswer GetFont(const FontDialogRequest& request);

using FontDialogHandler = std::function<FontDialogAnswer(const FontDialogRequest&)>;
// An empty function restores the real dialog.
void SetFontDialogHandler(FontDialogHandler handler);

} // namespace mv
