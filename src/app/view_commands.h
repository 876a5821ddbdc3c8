// The context menu's view commands and their states: word wrap, the status bar, the option panel
// (also by a double click on the toolbar), clearing the recent chains and the editor's font. The
// main window owns one of these.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;

namespace mv {

class MainWindowHost;
class AnsiEditor;

// The controls of the main window that TViewCommands wires and uses.
struct ViewCommandsControls {
    AnsiEditor* Editor = nullptr;
    QAction* WrdWrap = nullptr;
    QAction* N3 = nullptr;
    QAction* Optionpanel1 = nullptr;
    QAction* N13 = nullptr;
    QPushButton* FontBtn = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QWidget* Panel1 = nullptr;
    QWidget* StatBar = nullptr;
    QTabWidget* PageC = nullptr;
};

class TViewCommands : public QObject {
    Q_OBJECT
public:
    TViewCommands(MainWindowHost& host, const ViewCommandsControls& controls);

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
    MainWindowHost& Host;
    ViewCommandsControls Ui;
};

// The window's view commands: made with the window, their items wired and enabled.
void InstallViewCommands(MainWindowHost& host, const ViewCommandsControls& controls);
TViewCommands& ViewCommandsOf(MainWindowHost& host);

} // namespace mv
