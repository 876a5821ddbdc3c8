#include "app/dialogs/search_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "app/dialogs/dialog_design.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

// The platform's find and replace dialogs spoke the desktop's language; ours follow the program's.
// The dialogs lay their controls out themselves: the entries have no places.
constexpr DesignEntry kFindLabel{"FindLabel", {"&Образец:"_ru, "Fi&nd what:"}, {}, {}};
constexpr DesignEntry kWholeWordBox{
    "WholeWordBox", {"Только слово &целиком"_ru, "Match &whole word only"}, {}, {}};
constexpr DesignEntry kMatchCaseBox{
    "MatchCaseBox", {"С учетом &регистра"_ru, "Match &case"}, {}, {}};
constexpr DesignEntry kFindNextButton{"FindNextButton", {"&Найти далее"_ru, "&Find Next"}, {}, {}};
constexpr DesignEntry kCancelButton{"CancelButton", {"Отмена"_ru, "Cancel"}, {}, {}};

} // namespace

void KeepFirstLine(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const auto end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (end >= 0) edit->setText(text.left(end));
    });
}

TSearchDialog::TSearchDialog(QWidget* parent, const QString& name) : QDialog(parent) {
    setObjectName(name);
    setProperty("helpContext", 3);
    setModal(false);

    FindLabel = new QLabel(this);
    FindEdit = new QLineEdit(this);
    FindEdit->setObjectName(QStringLiteral("FindEdit"));
    FindLabel->setBuddy(FindEdit);
    KeepFirstLine(FindEdit);
}

void TSearchDialog::AddOptions() {
    WholeWordBox = new QCheckBox(this);
    WholeWordBox->setObjectName(QStringLiteral("WholeWordBox"));
    MatchCaseBox = new QCheckBox(this);
    MatchCaseBox->setObjectName(QStringLiteral("MatchCaseBox"));
}

void TSearchDialog::AddFindNextButton() {
    FindNextButton = new QPushButton(this);
    FindNextButton->setObjectName(QStringLiteral("FindNextButton"));
    FindNextButton->setDefault(true);
    connect(FindNextButton, &QPushButton::clicked, this, [this] { emit FindNext(); });
}

void TSearchDialog::AddCancelButton() {
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

std::string TSearchDialog::FindText() const {
    return ToAnsi(FindEdit->text());
}
bool TSearchDialog::MatchCase() const {
    return MatchCaseBox->isChecked();
}
bool TSearchDialog::WholeWord() const {
    return WholeWordBox->isChecked();
}

void TSearchDialog::SetSearchTexts(std::uint8_t language) {
    ControlTextsFromDesign(FindLabel, kFindLabel, language);
    ControlTextsFromDesign(WholeWordBox, kWholeWordBox, language);
    ControlTextsFromDesign(MatchCaseBox, kMatchCaseBox, language);
    ControlTextsFromDesign(FindNextButton, kFindNextButton, language);
    ControlTextsFromDesign(CancelButton, kCancelButton, language);
}

} // namespace mv
