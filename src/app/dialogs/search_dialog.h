// What the find and the replace dialogs share: the find text and its label, the whole-word and
// match-case options, Find Next and Cancel, and their captions. Each dialog adds its own controls
// in between and lays them all out itself; the pieces are made in the order the dialog asks for
// them, so Tab goes through the controls in the order they stand.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

#include "encodings/texts.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mv {

// A one-line edit keeps a pasted line break; the search texts end at the first CR or LF.
void KeepFirstLine(QLineEdit* edit);

class TSearchDialog : public QDialog {
    Q_OBJECT
public:
    // The find text in Windows-1251, and the options.
    std::string FindText() const;
    bool MatchCase() const;
    bool WholeWord() const;

    QLineEdit* FindEdit = nullptr;
    QCheckBox* WholeWordBox = nullptr;
    QCheckBox* MatchCaseBox = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* CancelButton = nullptr;

signals:
    void FindNext();

protected:
    // A modeless window with the find text's label and edit.
    TSearchDialog(QWidget* parent, const QString& name);
    void AddOptions();
    // The default button; it reports FindNext.
    void AddFindNextButton();
    // Hides the window.
    void AddCancelButton();
    // The captions of the shared controls.
    void SetSearchTexts(std::uint8_t language);

    QLabel* FindLabel = nullptr;
};

} // namespace mv
