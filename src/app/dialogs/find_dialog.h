// The find and replace dialogs: modeless windows beside the main window, made once and only hidden
// by Esc or their close box, so they keep their texts and options for the program's life. Their
// buttons report through signals; the search itself is the window's.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QGroupBox;

namespace mv {

// A one-line edit keeps a pasted line break; the search texts end at the first CR or LF.
void KeepFirstLine(QLineEdit* edit);

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent);

    // The find text in Windows-1251, and the options.
    std::string FindText() const;
    bool Down() const;
    bool MatchCase() const;
    bool WholeWord() const;
    void SetLanguage(std::uint8_t language);

    QLineEdit* FindEdit = nullptr;
    QCheckBox* WholeWordBox = nullptr;
    QCheckBox* MatchCaseBox = nullptr;
    QGroupBox* DirectionBox = nullptr;
    QRadioButton* UpButton = nullptr;
    QRadioButton* DownButton = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* CancelButton = nullptr;

signals:
    void FindNext();
    // The find text changed (typed, pasted or set by the program).
    void FindTextChanged();

private:
    QLabel* FindLabel = nullptr;
};

} // namespace mv
