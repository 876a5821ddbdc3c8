// Find, find next and replace over the editor's text, and the manual swap mode in which a typed
// character and the character right of the caret change places throughout the text. The main
// window owns one of these; the dialogs are the window's children and live as long as it does.
#pragma once

#include <QBrush>
#include <QObject>
#include <cstdint>
#include <string>

class QAction;
class QMenu;
class QPushButton;

namespace mv {

class MainWindowHost;
class AnsiEditor;
class TFindDialog;
class TReplaceDialog;

// The controls of the main window that TFindReplace wires and uses.
struct FindReplaceControls {
    AnsiEditor* Editor = nullptr;
    QAction* N10 = nullptr;
    QAction* N12 = nullptr;
    QAction* N11 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QPushButton* ManualBtn = nullptr;
};

class TFindReplace : public QObject {
    Q_OBJECT
public:
    TFindReplace(MainWindowHost& host, const FindReplaceControls& controls);

    TFindDialog* FindDlg() const { return FindDialog; }
    TReplaceDialog* ReplaceDlg() const { return ReplaceDialog; }

    // The menu items "Найти...", "Найти дальше" and "Заменить...".
    void N10Click();
    void N12Click();
    void N11Click();
    // The dialogs' buttons.
    void FindDlgFind();
    void ReplaceDlgFind();
    void ReplaceDlgReplace(bool all);

    // Selects the next hit after the caret (down) or before it (up) and returns true; otherwise
    // leaves the selection as it is and, when `message` is set, says that nothing was found.
    bool SearchText(const std::string& text1251, bool down, bool matchCase, bool wholeWord,
                    bool message);

    // The manual swap mode: the button switches it; the editor's key presses do the swap.
    void ManualBtnClick();
    bool ManualMode() const { return Manual; }
    void UpdateManualCaption();
    // True when the typed character (Windows-1251) was swapped and must not be typed.
    bool EditorKeyPress(unsigned char key);

    // The dialogs' texts and the manual button's caption in the window's language.
    void SetLanguage(std::uint8_t language);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateFindNextItem();

    MainWindowHost& Host;
    FindReplaceControls Ui;
    TFindDialog* FindDialog = nullptr; // both children of the window, made with it
    TReplaceDialog* ReplaceDialog = nullptr;
    bool Manual = false;
    // The editor's background before the yellow of the manual mode, per colour group.
    QBrush FormerBase[3];
};

// The window's find and replace: made with the window, its menu items and the manual button
// wired and enabled.
void InstallFindReplace(MainWindowHost& host, const FindReplaceControls& controls);
TFindReplace& FindReplaceOf(MainWindowHost& host);

} // namespace mv
