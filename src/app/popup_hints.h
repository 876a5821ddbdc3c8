// Popup hints of a control and the controls inside it, on or off: the main window's hint mode
// reaches every window through this mark.
#pragma once

class QWidget;

namespace mv {

// Marks the control (and the controls inside it that have no mark of their own).
void SetShowHint(QWidget* control, bool show);
// The mark of the control or of its nearest container with one, up to its window; on by default.
bool ShowHintOf(const QWidget* control);

} // namespace mv
