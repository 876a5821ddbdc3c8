// Changes a control's state without a click or a keystroke: through its own setter, or through
// the actions assistive technology uses (the toggle action of a check or radio button, the
// editable-text or value interface of an edit). The window must follow every one of them.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <initializer_list>

namespace mvtest {

enum class ChangeWay { Setter, Accessible, AccessibleValue };

inline const char* ChangeWayName(ChangeWay way) {
    switch (way) {
    case ChangeWay::Setter:
        return "setter";
    case ChangeWay::Accessible:
        return "accessible action";
    case ChangeWay::AccessibleValue:
        return "accessible value";
    }
    return "";
}

// The rows of a data-driven test, one per way, in a column "way" that the test reads with WayOf.
inline void AddChangeWayRows(std::initializer_list<ChangeWay> ways = {ChangeWay::Setter,
                                                                      ChangeWay::Accessible,
                                                                      ChangeWay::AccessibleValue}) {
    QTest::addColumn<int>("way");
    for (ChangeWay way : ways)
        QTest::newRow(ChangeWayName(way)) << int(way);
}
inline ChangeWay WayOf(int way) {
    return static_cast<ChangeWay>(way);
}

// Checks or unchecks the button. An accessible toggle only runs when the state is to change.
inline void SetChecked(QAbstractButton* button, bool on, ChangeWay way) {
    if (way == ChangeWay::Setter) {
        button->setChecked(on);
        return;
    }
    if (button->isChecked() == on) return;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
    QVERIFY(accessible);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
}

// Replaces the edit's whole text.
inline void SetText(QLineEdit* edit, const QString& text, ChangeWay way) {
    if (way == ChangeWay::Setter) {
        edit->setText(text);
        return;
    }
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(edit);
    QVERIFY(accessible);
    if (way == ChangeWay::AccessibleValue) {
        accessible->setText(QAccessible::Value, text);
        return;
    }
    QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
    QVERIFY(editable);
    editable->replaceText(0, int(edit->text().size()), text);
}

} // namespace mvtest
