// The progress dialog of a deep search: the chain being explored, Stop, and the best result so
// far on request. While it is up the main window is disabled, so its own buttons, Esc and the
// close box are the only ways to act.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <string>

#include "app/core/progress_text.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mv {

class TAnimate;

// The form's height (outer, as the window's frame counts it) scaled from 96 dpi.
int ScaledFormHeight(int height96, int pixelsPerInch);

class TProgrForm : public QDialog {
    Q_OBJECT
public:
    // The main window is disabled while the dialog is shown; it is not the dialog's parent, so
    // that disabling it leaves the dialog alone.
    explicit TProgrForm(QWidget* mainWindow);
    ~TProgrForm() override;

    // Heights of the collapsed and the expanded form at 96 dpi.
    static constexpr int CollapsedHeight = 127;
    static constexpr int ExpandedHeight = 245;

    // The search's side, wired to the engine by the window that runs recognitions. The search
    // itself builds the label text, keeps the best result and watches its running flag.
    std::function<void()> OnStop;                  // Stop: ends the search, may ask for fragments
    std::function<void()> OnAbort;                 // Esc and closing: only end the search
    std::function<void()> OnLabelRefreshDue;       // the label may change at the next candidate
    std::function<void(bool)> OnDetailsShown;      // the memo is shown or hidden
    std::function<std::string()> BestResultHeader; // step names, "(95%)" and CR LF
    std::function<std::string()> BestResultSample; // the word sample decoded by the best chain

    bool ExpressMode = false; // set by the caller before showing: strictness level 0

    bool DetailsShown = false;
    std::uint8_t Language = 0;

    // The chain label: at most four step names on the first line (Windows-1251, CR LF).
    void SetProgressLabel(const std::string& text);
    void ShowBestResult();
    void SetDetailsVisible(bool shown);
    void UpdateDetailsButton();
    void SetLanguage(std::uint8_t language);
    // Closes the dialog, also when it is hidden already (that only re-enables the main window).
    void CloseDialog();
    int FormHeight() const { return CurrentFormHeight; }

    QFrame* Bevel1 = nullptr;
    TAnimate* Animate1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* StopBtn = nullptr;
    QPushButton* DetBtn = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QTimer Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void StopBtnClick();
    void DetBtnClick();
    void Timer1Timer();
    void ApplyFormHeight(int height96);

    QPointer<QWidget> MainWindow;
    int CurrentFormHeight = 0;
};

} // namespace mv
