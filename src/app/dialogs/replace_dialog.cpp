#include "app/dialogs/replace_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <iterator>

#include "app/dialogs/dialog_design.h"

#include "platform/qt/qt_text.h"

namespace mv {

namespace {

// The window, the replacement's label and the two replace buttons; the dialog lays them out
// itself.
constexpr DesignEntry kDesign[] = {
    {"", {"Заменить"_ru, "Replace"}, {}, {}},
    {"ReplaceLabel", {"Заменить &на:"_ru, "Re&place with:"}, {}, {}},
    {"ReplaceButton", {"&Заменить"_ru, "&Replace"}, {}, {}},
    {"ReplaceAllButton", {"Заменить &все"_ru, "Replace &All"}, {}, {}},
};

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
    SetSearchTexts(language);
    QWidget* const controls[] = {this, ReplaceLabel, ReplaceButton, ReplaceAllButton};
    for (std::size_t i = 0; i < std::size(controls); ++i)
        ControlTextsFromDesign(controls[i], kDesign[i], language);
}

} // namespace mv
