#include "app/dialogs/lat_form.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QWheelEvent>

#include "app/design_font.h"
#include "converters/scheme_store.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

constexpr DesignEntry kDesign[] = {
    {"", {"Схемы латинских транскрипций"_ru, "LAT transliterations"}, {}, {0, 0, 449, 206}, 7},
    {"Label1", {"Текущая схема:"_ru, "Current Scheme"}, {}, {8, 8, 85, 13}},
    {"SchCombo", {}, {"Название текущей схемы"_ru, "Current scheme name"}, {96, 5, 169, 21}},
    {"Conv", {}, {"Описание текущей схемы"_ru, "Description of current scheme"}, {8, 32, 257, 144}},
    {"Label2", {"Автозамена:"_ru, "Autocorrection:"}, {}, {272, 8, 169, 13}},
    {"AutoCor",
     {},
     {"Автозамена после применения неоднозначных схем"_ru,
      "Word autocorrection after non case-sensitive schemes"},
     {272, 32, 169, 144}},
    {"SaveBtn", {"Сохранить"_ru, "Save"}, {}, {192, 180, 75, 25}},
    {"CloseBtn", {"Закрыть"_ru, "Close"}, {}, {368, 180, 75, 25}},
    {"DelBtn", {"Удалить"_ru, "Delete"}, {}, {272, 180, 75, 25}},
    {"CheckBox1",
     {"Добавлять стандартную"_ru, "Add Standard"},
     {"Добавлять стандартную схему ко всем неоднозначным"_ru,
      "Add standard scheme to all non case-sensitive"},
     {8, 184, 180, 17}},
};

// The memos hold the model's CR LF lines.
QString MemoText(const std::string& text1251) {
    QString text = FromAnsi(text1251);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

std::string ModelText(const QPlainTextEdit* memo) {
    QString text = memo->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return ToAnsi(text);
}

QPlainTextEdit* MakeMemo(QWidget* parent, const char* name, bool horizontalBar) {
    auto* memo = MakeControl<QPlainTextEdit>(parent, name);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(13);
    memo->setFont(font);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(horizontalBar ? Qt::ScrollBarAlwaysOn
                                                     : Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control, as in the other fields.
    memo->setTabChangesFocus(true);
    return memo;
}

} // namespace

SchemeBox::SchemeBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(10);
    lineEdit()->installEventFilter(this);
}

void SchemeBox::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

bool SchemeBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QComboBox::eventFilter(watched, event);
}

std::span<const DesignEntry> TLatForm::Design() {
    return kDesign;
}

TLatForm::TLatForm(SchemeStoreModel& model, QWidget* parent) : QDialog(parent), Model(model) {
    setObjectName(QStringLiteral("LatForm"));
    setFont(DesignFont());
    setModal(true);
    setWindowFlags(kDialogFrame);

    // In tab order: the box, Conv, AutoCor, SaveBtn, CloseBtn, DelBtn, CheckBox1.
    Label1 = MakeControl<QLabel>(this, "Label1");
    SchCombo = new SchemeBox(this);
    SchCombo->setObjectName(QStringLiteral("SchCombo"));
    Conv = MakeMemo(this, "Conv", true);
    Label2 = MakeControl<QLabel>(this, "Label2");
    AutoCor = MakeMemo(this, "AutoCor", false);
    SaveBtn = MakeControl<QPushButton>(this, "SaveBtn");
    CloseBtn = MakeControl<QPushButton>(this, "CloseBtn");
    DelBtn = MakeControl<QPushButton>(this, "DelBtn");
    CheckBox1 = MakeControl<QCheckBox>(this, "CheckBox1");
    // No default button: Enter in the box or a memo presses nothing.
    for (QPushButton* button : {SaveBtn, CloseBtn, DelBtn})
        button->setAutoDefault(false);

    PlaceFromDesign(this, kDesign);
    TextsFromDesign(this, kDesign, Model.Language());

    // The box's list is its items; choosing one (by the mouse or the arrow keys) selects the
    // scheme, typing only changes the name.
    connect(SchCombo, &QComboBox::activated, this, [this](int index) {
        {
            const QSignalBlocker blocker(SchCombo->lineEdit());
            SchCombo->setEditText(SchCombo->itemText(index));
        }
        SchComboClick();
    });
    connect(SchCombo->lineEdit(), &QLineEdit::textEdited, this, [this] { SchComboChange(); });
    // ShowModel blocks these signals, so only the user's typing reaches the model.
    connect(Conv, &QPlainTextEdit::textChanged, this,
            [this] { Model.SetConvText(ModelText(Conv)); });
    connect(AutoCor, &QPlainTextEdit::textChanged, this,
            [this] { Model.SetAutoCorText(ModelText(AutoCor)); });
    // Whatever checks the box (a click, a key, assistive technology) changes what the
    // transliteration reads; ShowModel blocks it as it blocks the memos.
    connect(CheckBox1, &QCheckBox::toggled, this,
            [this](bool on) { Model.SetCheckBox1Checked(on); });
    connect(SaveBtn, &QPushButton::clicked, this, [this] { SaveBtnClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
}

void TLatForm::SetLanguage(std::uint8_t language) {
    if (language == Model.Language()) return;
    TextsFromDesign(this, kDesign, language);
    Model.SetLanguage(language);
}

void TLatForm::ShowModel() {
    const QSignalBlocker boxBlocker(SchCombo);
    const QSignalBlocker editBlocker(SchCombo->lineEdit());
    const QSignalBlocker convBlocker(Conv);
    const QSignalBlocker autoCorBlocker(AutoCor);
    const QSignalBlocker checkBoxBlocker(CheckBox1);
    SchCombo->clear();
    int current = -1;
    const auto& items = Model.SchComboItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        SchCombo->addItem(FromAnsi(items[i]));
        if (items[i] == Model.SchComboText()) current = static_cast<int>(i);
    }
    SchCombo->setCurrentIndex(current);
    SchCombo->setEditText(FromAnsi(Model.SchComboText()));
    Conv->setPlainText(MemoText(Model.ConvText()));
    AutoCor->setPlainText(MemoText(Model.AutoCorText()));
    CheckBox1->setChecked(Model.CheckBox1Checked());
}

void TLatForm::SchComboClick() {
    Model.SetSchComboText(ToAnsi(SchCombo->currentText()));
    Model.SchComboClick();
    ShowModel();
}

void TLatForm::SchComboChange() {
    Model.SetSchComboText(ToAnsi(SchCombo->currentText()));
    Model.SchComboChange();
}

void TLatForm::SaveBtnClick() {
    const bool saved = Model.SaveBtnClick();
    ShowModel();
    if (!saved) SchCombo->setFocus();
}

void TLatForm::DelBtnClick() {
    Model.DelBtnClick();
    ShowModel();
}

void TLatForm::CloseBtnClick() {
    accept();
}

bool TLatForm::FormCloseQuery() {
    const bool close = Model.FormCloseQuery();
    ShowModel();
    if (!close && Model.SchComboText().empty()) SchCombo->setFocus();
    return close;
}

void TLatForm::done(int result) {
    if (isVisible() && !FormCloseQuery()) return;
    QDialog::done(result);
}

void TLatForm::FormShow() {
    Model.FormShow();
    ShowModel();
    SchCombo->setFocus();
}

void TLatForm::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        CenterOnScreen(this);
        FormShow();
    }
    QDialog::showEvent(event);
}

} // namespace mv
