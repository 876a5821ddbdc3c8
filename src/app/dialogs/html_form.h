// The HTML options window: the options of the HTML to text converter, shown modally by the HTML
// command before it converts. It is a view over `HtmlOptionsModel`, which the converter and the
// settings read: every show fills the controls from the model, and every change of a control goes
// into the model at once, so whichever button closes the window, what was changed stays.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "app/dialogs/dialog_design.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mv {

class HtmlOptionsModel;

class THtmlForm : public QDialog {
    Q_OBJECT
public:
    THtmlForm(HtmlOptionsModel& model, QWidget* parent);

    // The window's design: names, captions, hints, places and help contexts.
    static std::span<const DesignEntry> Design();

    // The 17 option flags, as the model keeps them.
    std::string GetOptions() const;
    void SetOptions(const std::string& options);
    // Re-captions the window; nothing when the language is already set.
    void SetLanguage(std::uint8_t language);
    std::uint8_t Language = 0;

    // Handlers.
    void FormShow();
    void NStyleChange(int tag);
    void UStyleChange(int tag);

    QGroupBox* GroupBox1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    // RadioButton6..RadioButton11, numbering styles 1..6.
    std::array<QRadioButton*, 6> NumberButtons{};
    QGroupBox* GroupBox4 = nullptr;
    // RadioButton1..RadioButton5, bullet styles 1..5.
    std::array<QRadioButton*, 5> BulletButtons{};
    QLineEdit* Edit1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QCheckBox* ParaBox = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The controls show the model's state.
    void ShowModel();

    // Raised while ShowModel fills the controls.
    struct FillScope {
        explicit FillScope(bool& flag) : Flag(flag) { Flag = true; }
        ~FillScope() { Flag = false; }
        FillScope(const FillScope&) = delete;
        FillScope& operator=(const FillScope&) = delete;
        bool& Flag;
    };
    bool Filling = false;
    HtmlOptionsModel& Model;
};

} // namespace mv
