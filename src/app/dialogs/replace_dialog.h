// The replace dialog: the find text, the replacement and the two options; it always searches down.
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace mv {

class TReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* parent);

    // The texts in Windows-1251, and the options.
    std::string FindText() const;
    std::string ReplaceText() const;
    bool MatchCase() const;
    bool WholeWord() const;
    void SetLanguage(std::uint8_t language);

    QLineEdit* FindEdit = nullptr;
    QLineEdit* ReplaceEdit = nullptr;
    QCheckBox* WholeWordBox = nullptr;
    QCheckBox* MatchCaseBox = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* ReplaceButton = nullptr;
    QPushButton* ReplaceAllButton = nullptr;
    QPushButton* CancelButton = nullptr;

signals:
    void FindNext();
    void Replace();
    void ReplaceAll();

private:
    QLabel* FindLabel = nullptr;
    QLabel* ReplaceLabel = nullptr;
};

} // namespace mv
