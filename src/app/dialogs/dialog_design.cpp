#include "app/dialogs/dialog_design.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QWidget>
#include <algorithm>

#include "platform/qt/qt_text.h"

namespace mv {

namespace {

QWidget* ControlOf(QWidget* window, const DesignEntry& entry) {
    if (entry.Name.empty()) return window;
    return window->findChild<QWidget*>(entry.ObjectName());
}

} // namespace

void PlaceFromDesign(QWidget* window, std::span<const DesignEntry> design) {
    for (const DesignEntry& entry : design) {
        QWidget* control = ControlOf(window, entry);
        if (!control) continue;
        if (control == window)
            window->setFixedSize(entry.Place.size());
        else
            control->setGeometry(entry.Place);
        if (entry.HelpContext > 0) control->setProperty("helpContext", entry.HelpContext);
    }
}

void TextsFromDesign(QWidget* window, std::span<const DesignEntry> design, std::uint8_t language) {
    for (const DesignEntry& entry : design)
        if (QWidget* control = ControlOf(window, entry))
            ControlTextsFromDesign(control, entry, language);
}

void ControlTextsFromDesign(QWidget* control, const DesignEntry& entry, std::uint8_t language) {
    control->setToolTip(FromAnsi(entry.Hint.In(language)));
    const std::string_view caption = entry.Caption.In(language);
    if (entry.Caption.ru.empty() && entry.Caption.en.empty()) return;
    const QString text = FromAnsi(caption);
    if (control->isWindow())
        control->setWindowTitle(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
        // A check or radio button without a place is its layout's.
        if (!entry.Place.isNull()) FitCaption(button, entry.Place.width());
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
        // A label is as wide as its caption, never narrower than its place: this platform's face
        // may need more room than the design's. A label without a place is its layout's.
        if (!entry.Place.isNull())
            label->resize(std::max(entry.Place.width(), label->sizeHint().width()),
                          entry.Place.height());
    } else if (auto* group = qobject_cast<QGroupBox*>(control))
        group->setTitle(text);
}

void FitCaption(QAbstractButton* button, int placeWidth) {
    QStyle::SubElement contents;
    if (qobject_cast<QCheckBox*>(button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button))
        contents = QStyle::SE_RadioButtonContents;
    else
        return;
    // The room the style leaves for the caption at the place's width, against the caption's own.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.rect = QRect(0, 0, placeWidth, button->height());
    const int room = button->style()->subElementRect(contents, &option, button).width();
    const int needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
    button->resize(placeWidth + std::max(0, needed - room), button->height());
}

void CenterOnScreen(QWidget* window) {
    const QWidget* owner = window->parentWidget();
    if (const QScreen* screen = owner ? owner->screen() : window->screen()) {
        QRect frame = window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window->move(frame.topLeft());
    }
}

} // namespace mv
