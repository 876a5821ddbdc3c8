#include "app/crazy_btn_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "app/crazy_btn.h"

namespace mv {

namespace {

class CrazyBtnAccessible : public QAccessibleWidget {
public:
    explicit CrazyBtnAccessible(TCrazyBtn* button) : QAccessibleWidget(button) {}

    QAccessible::Role role() const override {
        // A button of a group works as one of a set of radio buttons: pressing it lets the
        // others up.
        return Button()->GroupIndex() != 0 ? QAccessible::RadioButton : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            if (!Button()->accessibleName().isEmpty()) return Button()->accessibleName();
            return WithoutMnemonic(Button()->Caption());
        case QAccessible::Description:
            if (!Button()->accessibleDescription().isEmpty())
                return Button()->accessibleDescription();
            return Button()->toolTip();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        if (Button()->GroupIndex() != 0) {
            s.checkable = true;
            s.checked = Button()->Down();
        }
        s.pressed = Button()->Down();
        return s;
    }

    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (Button()->isEnabled()) names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            if (Button()->isEnabled()) Button()->Click();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QStringList keyBindingsForAction(const QString& actionName) const override {
        if (actionName == pressAction()) return {};
        return QAccessibleWidget::keyBindingsForAction(actionName);
    }

private:
    TCrazyBtn* Button() const { return static_cast<TCrazyBtn*>(widget()); }

    // "&Paste" is read "Paste"; "&&" is one ampersand.
    static QString WithoutMnemonic(const QString& caption) {
        QString name;
        name.reserve(caption.size());
        for (qsizetype i = 0; i < caption.size(); ++i) {
            if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
            name += caption[i];
        }
        return name;
    }
};

// Qt's accessibility keeps the interfaces it is handed and deletes them with their objects.
QAccessibleInterface* CrazyBtnFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TCrazyBtn") && object && object->isWidgetType())
        return new CrazyBtnAccessible(static_cast<TCrazyBtn*>(object));
    return nullptr;
}

} // namespace

void InstallCrazyBtnAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(&CrazyBtnFactory);
        return true;
    }();
    (void)installed;
}

} // namespace mv
