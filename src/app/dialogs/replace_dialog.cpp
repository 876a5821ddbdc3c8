#include "app/dialogs/replace_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/dialogs/find_dialog.h"
#include "encodings/texts.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

// The platform's replace dialog spoke the desktop's language; ours follows the program's.
struct ReplaceDialogTexts {
    TextPair Caption{"Заменить"_ru, "Replace"};
    TextPair FindWhat{"&Образец:"_ru, "Fi&nd what:"};
    TextPair ReplaceWith{"Заменить &на:"_ru, "Re&place with:"};
    TextPair WholeWord{"Только слово &целиком"_ru, "Match &whole word only"};
    TextPair MatchCase{"С учетом &регистра"_ru, "Match &case"};
    TextPair FindNext{"&Найти далее"_ru, "&Find Next"};
    TextPair Replace{"&Заменить"_ru, "&Replace"};
    TextPair ReplaceAll{"Заменить &все"_ru, "Replace &All"};
    TextPair Cancel{"Отмена"_ru, "Cancel"};
};
constexpr ReplaceDialogTexts kTexts;

QString Text(const TextPair& pair, std::uint8_t language) {
    return FromAnsi(pair.In(language));
}

} // namespace

TReplaceDialog::TReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ReplaceDlg"));
    setProperty("helpContext", 3);
    setModal(false);

    FindLabel = new QLabel(this);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindLabel->setBuddy(FindEdit);
    KeepFirstLine(FindEdit);
    ReplaceLabel = new QLabel(this);
    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    ReplaceLabel->setBuddy(ReplaceEdit);
    KeepFirstLine(ReplaceEdit);
    WholeWordBox = new QCheckBox(this);
    WholeWordBox->setObjectName(QStringLiteral("WholeWordBox"));
    MatchCaseBox = new QCheckBox(this);
    MatchCaseBox->setObjectName(QStringLiteral("MatchCaseBox"));
    FindNextButton = new QPushButton(this);
    FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    FindNextButton->setDefault(true);
    ReplaceButton = new QPushButton(this);
    ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
    ReplaceAllButton = new QPushButton(this);
    ReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(FindLabel, 0, 0);
    grid->addWidget(FindEdit, 0, 1);
    grid->addWidget(ReplaceLabel, 1, 0);
    grid->addWidget(ReplaceEdit, 1, 1);
    grid->addWidget(WholeWordBox, 2, 0, 1, 2);
    grid->addWidget(MatchCaseBox, 3, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {FindNextButton, ReplaceButton, ReplaceAllButton, CancelButton})
        buttons->addWidget(button);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 4, 1);

    const auto update = [this] {
        const bool any = !FindEdit->text().isEmpty();
        for (QPushButton* button : {FindNextButton, ReplaceButton, ReplaceAllButton})
            button->setEnabled(any);
    };
    connect(FindEdit, &QLineEdit::textChanged, this, update);
    update();
    connect(FindNextButton, &QPushButton::clicked, this, [this] { emit FindNext(); });
    connect(ReplaceButton, &QPushButton::clicked, this, [this] { emit Replace(); });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { emit ReplaceAll(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    SetLanguage(0);
}

std::string TReplaceDialog::FindText() const {
    return ToAnsi(FindEdit->text());
}
std::string TReplaceDialog::ReplaceText() const {
    return ToAnsi(ReplaceEdit->text());
}
bool TReplaceDialog::MatchCase() const {
    return MatchCaseBox->isChecked();
}
bool TReplaceDialog::WholeWord() const {
    return WholeWordBox->isChecked();
}

void TReplaceDialog::SetLanguage(std::uint8_t language) {
    setWindowTitle(Text(kTexts.Caption, language));
    FindLabel->setText(Text(kTexts.FindWhat, language));
    ReplaceLabel->setText(Text(kTexts.ReplaceWith, language));
    WholeWordBox->setText(Text(kTexts.WholeWord, language));
    MatchCaseBox->setText(Text(kTexts.MatchCase, language));
    FindNextButton->setText(Text(kTexts.FindNext, language));
    ReplaceButton->setText(Text(kTexts.Replace, language));
    ReplaceAllButton->setText(Text(kTexts.ReplaceAll, language));
    CancelButton->setText(Text(kTexts.Cancel, language));
}

} // namespace mv
