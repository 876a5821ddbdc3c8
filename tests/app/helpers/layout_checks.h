// What a person would see cut off in a window: a check box or radio button whose caption is wider
// than the room its place leaves beside the indicator, and visible controls that cover one another.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStringList>
#include <QStyleOptionButton>
#include <QWidget>

namespace mvtest {

// The check and radio buttons of the window whose caption does not fit their place.
inline QStringList ClippedCaptions(const QWidget* window) {
    QStringList clipped;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        QStyle::SubElement contents;
        if (qobject_cast<const QCheckBox*>(button))
            contents = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(button))
            contents = QStyle::SE_RadioButtonContents;
        else
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        option.rect = button->rect();
        const int room = button->style()->subElementRect(contents, &option, button).width();
        const int needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text()).width();
        if (needed > room)
            clipped
                << QStringLiteral("%1 (%2 > %3)").arg(button->objectName()).arg(needed).arg(room);
    }
    return clipped;
}

// Pairs of visible controls with the same parent that overlap, and controls that stick out of
// their parent. A seam of one pixel, where the design lets two places meet, covers nothing.
inline QStringList OverlappingControls(const QWidget* window) {
    QStringList found;
    QList<const QWidget*> parents{window};
    for (const QWidget* child : window->findChildren<QWidget*>())
        parents << child;
    for (const QWidget* parent : parents) {
        QList<const QWidget*> controls;
        for (QObject* object : parent->children()) {
            const auto* control = qobject_cast<const QWidget*>(object);
            if (!control || control->isWindow() || !control->isVisibleTo(window)) continue;
            if (control->objectName().isEmpty() || control->objectName().startsWith("qt_"))
                continue;
            controls << control;
        }
        for (qsizetype i = 0; i < controls.size(); ++i) {
            if (!parent->rect().contains(controls[i]->geometry()))
                found << controls[i]->objectName() + QStringLiteral(" sticks out");
            for (qsizetype j = i + 1; j < controls.size(); ++j)
                if (const QRect both = controls[i]->geometry() & controls[j]->geometry();
                    both.width() > 1 && both.height() > 1)
                    found << controls[i]->objectName() + QStringLiteral(" / ") +
                                 controls[j]->objectName();
        }
    }
    return found;
}

} // namespace mvtest
