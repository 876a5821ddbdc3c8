#include "app/dialogs/find_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <iterator>

#include "app/dialogs/dialog_design.h"

namespace mv {

namespace {

// The window, the direction box and its two choices; the dialog lays them out itself.
constexpr DesignEntry kDesign[] = {
    {"", {"Найти"_ru, "Find"}, {}, {}},
    {"DirectionBox", {"Направление"_ru, "Direction"}, {}, {}},
    {"UpButton", {"&Вверх"_ru, "&Up"}, {}, {}},
    {"DownButton", {"В&низ"_ru, "&Down"}, {}, {}},
};

} // namespace

TFindDialog::TFindDialog(QWidget* parent) : TSearchDialog(parent, QStringLiteral("FindDlg")) {
    AddOptions();
    DirectionBox = new QGroupBox(this);
    UpButton = new QRadioButton(DirectionBox);
    UpButton->setObjectName(QStringLiteral("UpButton"));
    DownButton = new QRadioButton(DirectionBox);
    DownButton->setObjectName(QStringLiteral("DownButton"));
    DownButton->setChecked(true);
    auto* directions = new QHBoxLayout(DirectionBox);
    directions->addWidget(UpButton);
    directions->addWidget(DownButton);
    AddFindNextButton();
    AddCancelButton();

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
    SetLanguage(0);
}

bool TFindDialog::Down() const {
    return DownButton->isChecked();
}

void TFindDialog::SetLanguage(std::uint8_t language) {
    SetSearchTexts(language);
    QWidget* const controls[] = {this, DirectionBox, UpButton, DownButton};
    for (std::size_t i = 0; i < std::size(controls); ++i)
        ControlTextsFromDesign(controls[i], kDesign[i], language);
}

} // namespace mv
