#include "app/popup_hints.h"

#include <QVariant>
#include <QWidget>

namespace mv {

namespace {
const char* const kShowHintProperty = "showHint";
} // namespace

void SetShowHint(QWidget* control, bool show) {
    if (control) control->setProperty(kShowHintProperty, show);
}

bool ShowHintOf(const QWidget* control) {
    // A control without a setting of its own follows its parent.
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        const QVariant value = w->property(kShowHintProperty);
        if (value.isValid()) return value.toBool();
        if (w->isWindow()) break;
    }
    return true;
}

} // namespace mv
