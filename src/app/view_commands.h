// The context menu's view commands and their states: word wrap, the status bar, the option panel
// (also by a double click on the toolbar), clearing the recent chains and the editor's font. The
// main window owns one of these.
#pragma once

#include <QObject>

namespace mv {

class TMainMorvenkalForm;

class TViewCommands : public QObject {
    Q_OBJECT
public:
    explicit TViewCommands(TMainMorvenkalForm& form);

    // A checkable item has its new check before its handler runs: word wrap follows the check,
    // while the status bar and the option panel toggle by their own visibility.
    void WrdWrapClick();
    void N3Click();
    void Panel1DblClick();
    void N13Click();
    // The font dialog starts from the family and style the editor really shows, at its size in
    // points; OK sets the editor's font as the font string would, keeping its colour and
    // character set.
    void Font1Click();
    // The states the context menu shows, computed as it opens.
    void PopupMenuStates();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TMainMorvenkalForm& Form;
};

// The window's view commands: made with the window, their items wired and enabled.
void InstallViewCommands(TMainMorvenkalForm& form);
TViewCommands& ViewCommandsOf(TMainMorvenkalForm& form);

} // namespace mv
