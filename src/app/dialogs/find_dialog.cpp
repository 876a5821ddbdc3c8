#include "app/dialogs/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "encodings/texts.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

// The platform's find dialog spoke the desktop's language; ours follows the program's.
struct FindDialogTexts {
    TextPair Caption{"Найти"_ru, "Find"};
    TextPair FindWhat{"&Образец:"_ru, "Fi&nd what:"};
    TextPair WholeWord{"Только слово &целиком"_ru, "Match &whole word only"};
    TextPair MatchCase{"С учетом &регистра"_ru, "Match &case"};
    TextPair Direction{"Направление"_ru, "Direction"};
    TextPair Up{"&Вверх"_ru, "&Up"};
    TextPair Down{"В&низ"_ru, "&Down"};
    TextPair FindNext{"&Найти далее"_ru, "&Find Next"};
    TextPair Cancel{"Отмена"_ru, "Cancel"};
};
constexpr FindDialogTexts kTexts;

QString Text(const TextPair& pair, std::uint8_t language) {
    return FromAnsi(pair.In(language));
}

} // namespace

void KeepFirstLine(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const auto end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (end >= 0) edit->setText(text.left(end));
    });
}

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindDlg"));
    setProperty("helpContext", 3);
    setModal(false);

    FindLabel = new QLabel(this);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindLabel->setBuddy(FindEdit);
    KeepFirstLine(FindEdit);
    WholeWordBox = new QCheckBox(this);
    WholeWordBox->setObjectName(QStringLiteral("WholeWordBox"));
    MatchCaseBox = new QCheckBox(this);
    MatchCaseBox->setObjectName(QStringLiteral("MatchCaseBox"));
    DirectionBox = new QGroupBox(this);
    UpButton = new QRadioButton(DirectionBox);
    UpButton->setObjectName(QStringLiteral("UpButton"));
    DownButton = new QRadioButton(DirectionBox);
    DownButton->setObjectName(QStringLiteral("DownButton"));
    DownButton->setChecked(true);
    auto* directions = new QHBoxLayout(DirectionBox);
    directions->addWidget(UpButton);
    directions->addWidget(DownButton);
    FindNextButton = new QPushButton(this);
    FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    FindNextButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(FindLabel, 0, 0);
    grid->addWidget(FindEdit, 0, 1, 1, 2);
    grid->addWidget(WholeWordBox, 1, 0, 1, 2);
    grid->addWidget(MatchCaseBox, 2, 0, 1, 2);
    grid->addWidget(DirectionBox, 1, 2, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(FindNextButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 3, 1);

    const auto update = [this] { FindNextButton->setEnabled(!FindEdit->text().isEmpty()); };
    connect(FindEdit, &QLineEdit::textChanged, this, [this, update] {
        update();
        emit FindTextChanged();
    });
    update();
    connect(FindNextButton, &QPushButton::clicked, this, [this] { emit FindNext(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    SetLanguage(0);
}

std::string TFindDialog::FindText() const {
    return ToAnsi(FindEdit->text());
}
bool TFindDialog::Down() const {
    return DownButton->isChecked();
}
bool TFindDialog::MatchCase() const {
    return MatchCaseBox->isChecked();
}
bool TFindDialog::WholeWord() const {
    return WholeWordBox->isChecked();
}

void TFindDialog::SetLanguage(std::uint8_t language) {
    setWindowTitle(Text(kTexts.Caption, language));
    FindLabel->setText(Text(kTexts.FindWhat, language));
    WholeWordBox->setText(Text(kTexts.WholeWord, language));
    MatchCaseBox->setText(Text(kTexts.MatchCase, language));
    DirectionBox->setTitle(Text(kTexts.Direction, language));
    UpButton->setText(Text(kTexts.Up, language));
    DownButton->setText(Text(kTexts.Down, language));
    FindNextButton->setText(Text(kTexts.FindNext, language));
    CancelButton->setText(Text(kTexts.Cancel, language));
}

} // namespace mv
