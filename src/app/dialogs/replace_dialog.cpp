#include "app/dialogs/replace_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

namespace mv {

namespace {

struct ReplaceDialogTexts {
    TextPair Caption{"Заменить"_ru, "Replace"};
    TextPair ReplaceWith{"Заменить &на:"_ru, "Re&place with:"};
    TextPair Replace{"&Заменить"_ru, "&Replace"};
    TextPair ReplaceAll{"Заменить &все"_ru, "Replace &All"};
};
constexpr ReplaceDialogTexts kTexts;

} // namespace

TReplaceDialog::TReplaceDialog(QWidget* parent)
    : TSearchDialog(parent, QStringLiteral("ReplaceDlg")) {
    ReplaceLabel = new QLabel(this);
    ReplaceEdit = new QLineEdit(this);
    ReplaceEdit->setObjectName(QStringLiteral("ReplaceEdit"));
    ReplaceLabel->setBuddy(ReplaceEdit);
    KeepFirstLine(ReplaceEdit);
    AddOptions();
    AddFindNextButton();
    ReplaceButton = new QPushButton(this);
    ReplaceButton->setObjectName(QStringLiteral("ReplaceButton"));
    ReplaceAllButton = new QPushButton(this);
    ReplaceAllButton->setObjectName(QStringLiteral("ReplaceAllButton"));
    AddCancelButton();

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
    connect(ReplaceButton, &QPushButton::clicked, this, [this] { emit Replace(); });
    connect(ReplaceAllButton, &QPushButton::clicked, this, [this] { emit ReplaceAll(); });
    SetLanguage(0);
}

std::string TReplaceDialog::ReplaceText() const {
    return ToAnsi(ReplaceEdit->text());
}

void TReplaceDialog::SetLanguage(std::uint8_t language) {
    setWindowTitle(Text(kTexts.Caption, language));
    SetSearchTexts(language);
    ReplaceLabel->setText(Text(kTexts.ReplaceWith, language));
    ReplaceButton->setText(Text(kTexts.Replace, language));
    ReplaceAllButton->setText(Text(kTexts.ReplaceAll, language));
}

} // namespace mv
