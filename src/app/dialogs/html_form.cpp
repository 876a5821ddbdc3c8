#include "app/dialogs/html_form.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

#include "app/design_font.h"
#include "converters/html_options.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

constexpr DesignEntry kDesign[] = {
    {"", {"Преобразовать HTML -> TXT"_ru, "Transform HTML -> TXT"}, {}, {0, 0, 286, 249}, 8},
    {"GroupBox1", {"Вставлять"_ru, "Insert"}, {}, {2, 1, 281, 41}},
    {"CheckBox1",
     {"заголовок"_ru, "header"},
     {"Вставлять заголовок документа в текст"_ru, "Insert document header in text"},
     {8, 16, 81, 17}},
    {"CheckBox2",
     {"скрипты"_ru, "scripts"},
     {"Вставлять скрипты в текст"_ru, "Insert scripts in text"},
     {96, 16, 68, 17}},
    {"CheckBox3",
     {"комментарии"_ru, "comments"},
     {"Вставлять комментарии в текст"_ru, "Insert commentss in text"},
     {176, 16, 95, 17}},
    {"GroupBox3",
     {"Нумерованные списки"_ru, "Numered lists"},
     {"Способ представления нумерованных списков"_ru, "Mode of numered lists presentation"},
     {2, 49, 137, 121}},
    {"RadioButton6", {"1.  Элемент"_ru, "1.  Element"}, {}, {6, 16, 87, 17}},
    {"RadioButton7", {"2)  Элемент"_ru, "2)  Element"}, {}, {6, 32, 87, 17}},
    {"RadioButton8", {"A.  Элемент"_ru, "A.  Element"}, {}, {6, 48, 87, 17}},
    {"RadioButton9", {"B)  Элемент"_ru, "B)  Element"}, {}, {6, 64, 87, 17}},
    {"RadioButton10", {"a.  Элемент"_ru, "a.  Element"}, {}, {6, 80, 87, 17}},
    {"RadioButton11", {"b)  Элемент"_ru, "b)  Element"}, {}, {6, 96, 87, 17}},
    {"GroupBox4",
     {"Ненумеров. списки"_ru, "Bullet list"},
     {"Способ представления ненумерованных списков"_ru, "Mode of unnumered lists presentation"},
     {146, 49, 137, 121}},
    {"RadioButton1", {"—  Элемент"_ru, "—  Element"_ru}, {}, {8, 16, 83, 17}},
    {"RadioButton2", {"•  Элемент"_ru, "•  Element"_ru}, {}, {8, 32, 83, 17}},
    {"RadioButton3", {"*  Элемент"_ru, "*  Element"}, {}, {8, 48, 83, 17}},
    {"RadioButton4", {">  Элемент"_ru, ">  Element"}, {}, {8, 64, 83, 17}},
    {"RadioButton5", {"другое:"_ru, "other:"}, {}, {8, 80, 60, 17}},
    {"Edit1", {}, {}, {72, 80, 27, 21}},
    {"GroupBox2", {"Разное"_ru, "Miscelaneous"}, {}, {2, 171, 201, 73}},
    {"ParaBox",
     {"Параграф как пустая строка"_ru, "Paragraph as empty line"},
     {"Представлять границу между переграфами как пустую строку"_ru,
      "Show paragraph end as empty string"},
     {8, 16, 177, 17}},
    {"CheckBox5",
     {"Гориз. линии как — — — — —"_ru, "Horiz. lines as — — — — —"_ru},
     {"Преобразовывать горизонтальные линии в строку с дефисами"_ru,
      "Show horisontal bars as - - - line"},
     {8, 32, 161, 17}},
    {"CheckBox6",
     {"Перенос слов на"_ru, "Word wrap at"},
     {"Переносить текст, чтобы длина строки не превышала заданное количество знаков"_ru,
      "Wrap lines at defined columns"},
     {8, 48, 108, 17}},
    {"Edit2",
     {},
     {"Максимальное количество знаков в строке"_ru, "Maximum columns in one line"},
     {120, 48, 30, 21}},
    {"Label1", {"знаках"_ru, "columns"}, {}, {154, 49, 35, 13}},
    {"OkBtn", {"ОК"_ru, "OK"}, {}, {208, 188, 75, 25}},
    {"CancelBtn", {"Отмена"_ru, "Cancel"}, {}, {208, 219, 75, 25}},
};

} // namespace

std::span<const DesignEntry> THtmlForm::Design() {
    return kDesign;
}

THtmlForm::THtmlForm(HtmlOptionsModel& model, QWidget* parent) : QDialog(parent), Model(model) {
    setObjectName(QStringLiteral("HtmlForm"));
    setFont(DesignFont());
    setModal(true);
    setWindowFlags(kDialogFrame);

    // In tab order.
    GroupBox1 = MakeControl<QGroupBox>(this, "GroupBox1");
    CheckBox1 = MakeControl<QCheckBox>(GroupBox1, "CheckBox1");
    CheckBox2 = MakeControl<QCheckBox>(GroupBox1, "CheckBox2");
    CheckBox3 = MakeControl<QCheckBox>(GroupBox1, "CheckBox3");
    GroupBox3 = MakeControl<QGroupBox>(this, "GroupBox3");
    auto* numbers = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "RadioButton" + QByteArray::number(6 + i);
        NumberButtons[i] = MakeControl<QRadioButton>(GroupBox3, name.constData());
        numbers->addButton(NumberButtons[i], i + 1);
    }
    GroupBox4 = MakeControl<QGroupBox>(this, "GroupBox4");
    auto* bullets = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "RadioButton" + QByteArray::number(1 + i);
        BulletButtons[i] = MakeControl<QRadioButton>(GroupBox4, name.constData());
        bullets->addButton(BulletButtons[i], i + 1);
    }
    Edit1 = MakeControl<QLineEdit>(GroupBox4, "Edit1");
    GroupBox2 = MakeControl<QGroupBox>(this, "GroupBox2");
    ParaBox = MakeControl<QCheckBox>(GroupBox2, "ParaBox");
    CheckBox5 = MakeControl<QCheckBox>(GroupBox2, "CheckBox5");
    CheckBox6 = MakeControl<QCheckBox>(GroupBox2, "CheckBox6");
    Edit2 = MakeControl<QLineEdit>(GroupBox2, "Edit2");
    Label1 = MakeControl<QLabel>(GroupBox2, "Label1");
    OkBtn = MakeControl<QPushButton>(this, "OkBtn");
    CancelBtn = MakeControl<QPushButton>(this, "CancelBtn");
    // OK is the one default button: Enter in a field confirms. Esc and the close box are Cancel.
    OkBtn->setDefault(true);
    CancelBtn->setAutoDefault(false);

    PlaceFromDesign(this, kDesign);
    TextsFromDesign(this, kDesign, Language);

    // A control's change goes into the model at once, whatever made it: a click, a key, or
    // assistive technology's toggle and set-text actions. Filling the controls at a show writes
    // nothing back.
    const auto flag = [this](QCheckBox* box, bool HtmlOptionsModel::*field) {
        connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
            if (!Filling) Model.*field = on;
        });
    };
    flag(CheckBox1, &HtmlOptionsModel::CheckBox1);
    flag(CheckBox2, &HtmlOptionsModel::CheckBox2);
    flag(CheckBox3, &HtmlOptionsModel::CheckBox3);
    flag(ParaBox, &HtmlOptionsModel::ParaBox);
    flag(CheckBox5, &HtmlOptionsModel::CheckBox5);
    flag(CheckBox6, &HtmlOptionsModel::CheckBox6);
    // A style follows its button whoever checks it, the user or the program.
    connect(numbers, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) NStyleChange(id);
    });
    connect(bullets, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on) UStyleChange(id);
    });
    connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!Filling) Model.Edit1 = ToAnsi(text);
    });
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!Filling) Model.Edit2 = ToAnsi(text);
    });
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

std::string THtmlForm::GetOptions() const {
    return Model.GetOptions();
}

void THtmlForm::SetOptions(const std::string& options) {
    Model.SetOptions(options);
    ShowModel();
}

void THtmlForm::SetLanguage(std::uint8_t language) {
    if (language == Language) return;
    TextsFromDesign(this, kDesign, language);
    Language = language;
}

void THtmlForm::NStyleChange(int tag) {
    Model.NumberStyle = tag;
}

void THtmlForm::UStyleChange(int tag) {
    Model.BulletStyle = tag;
}

void THtmlForm::ShowModel() {
    const FillScope filling(Filling);
    CheckBox1->setChecked(Model.CheckBox1);
    CheckBox2->setChecked(Model.CheckBox2);
    CheckBox3->setChecked(Model.CheckBox3);
    ParaBox->setChecked(Model.ParaBox);
    CheckBox5->setChecked(Model.CheckBox5);
    CheckBox6->setChecked(Model.CheckBox6);
    if (Model.NumberStyle >= 1 && Model.NumberStyle <= 6)
        NumberButtons[Model.NumberStyle - 1]->setChecked(true);
    if (Model.BulletStyle >= 1 && Model.BulletStyle <= 5)
        BulletButtons[Model.BulletStyle - 1]->setChecked(true);
    Edit1->setText(FromAnsi(Model.Edit1));
    Edit2->setText(FromAnsi(Model.Edit2));
}

void THtmlForm::FormShow() {
    ShowModel();
    OkBtn->setFocus();
}

void THtmlForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        CenterOnScreen(this);
        FormShow();
    }
    QDialog::showEvent(event);
}

} // namespace mv
