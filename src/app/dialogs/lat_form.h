// The scheme editor window: the transliteration schemes and the auto-replacement lines of the .lat
// file, shown modally from the main window. It is a view over `SchemeStoreModel`, which keeps the
// file, sorts and searches the names and decides every question: the window shows the model's
// items and texts, passes each edit of the user into it at once and, after each of the model's
// handlers it calls, shows the model's state again.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <cstdint>
#include <span>
#include <string>

#include "app/dialogs/dialog_design.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace mv {

class SchemeStoreModel;

// The scheme box: typing a name never completes it to an existing one (saving would then write
// over that scheme), Enter adds nothing and selects nothing, and the wheel leaves the selection
// alone.
class SchemeBox : public QComboBox {
    Q_OBJECT
public:
    explicit SchemeBox(QWidget* parent);

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TLatForm : public QDialog {
    Q_OBJECT
public:
    TLatForm(SchemeStoreModel& model, QWidget* parent);

    static std::span<const DesignEntry> Design();

    // Re-captions the window; nothing when the model has this language already. The messages
    // follow the same byte.
    void SetLanguage(std::uint8_t language);

    // Handlers: each hands the user's action to the model and shows the model's state after it.
    void SchComboClick();
    void SchComboChange();
    void SaveBtnClick();
    void DelBtnClick();
    void CloseBtnClick();
    bool FormCloseQuery();
    void FormShow();

    QLabel* Label1 = nullptr;
    SchemeBox* SchCombo = nullptr;
    QPlainTextEdit* Conv = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* AutoCor = nullptr;
    QPushButton* SaveBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* DelBtn = nullptr;
    QCheckBox* CheckBox1 = nullptr;

    // Every way of closing (CloseBtn, Esc, the close box) asks the model first.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The box, both memos and the check box show the model's state; nothing of it counts as an
    // edit.
    void ShowModel();

    SchemeStoreModel& Model;
};

} // namespace mv
