// The interface's language: the main window's captions and hints walked from its design table,
// its other texts, and every other window switched through its own SetLanguage.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

#include "app/crazy_btn.h"
#include "app/dialogs/batch_form.h"
#include "app/dialogs/char_form.h"
#include "app/dialogs/html_form.h"
#include "app/dialogs/lat_form.h"
#include "app/dialogs/progr_form.h"
#include "app/encoding_bar.h"
#include "app/find_replace.h"
#include "app/main_window.h"
#include "app/main_window_design.h"
#include "app/status_bar.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_translations.h"

namespace mv {

namespace {

bool HasText(const TextPair& pair) {
    return !pair.ru.empty() || !pair.en.empty();
}

// The option panel's places were made for the Russian captions: a check box, radio button or
// label is widened to what its caption in the new language needs, never narrower than designed,
// so no caption is clipped.
void FitCaption(QObject* control, const DesignEntry& design) {
    auto* widget = qobject_cast<QWidget*>(control);
    if (!widget || !design.Place.isValid()) return;
    int needed = 0;
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget))
        needed = OptionCaptionWidth(static_cast<QAbstractButton*>(widget));
    else if (qobject_cast<QLabel*>(widget))
        needed = widget->sizeHint().width();
    else
        return;
    widget->resize(std::max(design.Place.width(), needed), widget->height());
}

} // namespace

std::vector<QObject*> TMainMorvenkalForm::DesignObjects(const DesignEntry& design) const {
    // Only the window's own toolbar, option panel and menus: the dialogs are children of the
    // window too, and some of their controls carry the same names.
    std::vector<QObject*> found;
    const QString name = design.ObjectName();
    for (QObject* root :
         {static_cast<QObject*>(Ui.Panel1), static_cast<QObject*>(Ui.PageC),
          static_cast<QObject*>(Ui.PopupMenu1), static_cast<QObject*>(Ui.LatMenu)}) {
        if (root->objectName() == name) found.push_back(root);
        for (QObject* child : root->findChildren<QObject*>(name))
            found.push_back(child);
    }
    return found;
}

void TMainMorvenkalForm::SetDesignCaption(QObject* control, const QString& caption) {
    if (auto* button = qobject_cast<TCrazyBtn*>(control)) {
        button->SetCaption(caption);
    } else if (auto* menu = qobject_cast<QMenu*>(control)) {
        menu->setTitle(caption);
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(caption);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(caption);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(caption);
    } else if (auto* page = qobject_cast<QWidget*>(control); page && Ui.PageC->indexOf(page) >= 0) {
        Ui.PageC->setTabText(Ui.PageC->indexOf(page), caption);
    }
}

void TMainMorvenkalForm::SetLanguage(std::uint8_t language) {
    // The language in force already changes nothing.
    if (language == Language) return;
    const QString oldProduct = ProductName();
    Language = language;

    // The captions, walked from the design; the window's own caption keeps its document's name
    // below, and the manual button's depends on the manual mode as well.
    for (const DesignEntry& design : MainWindowDesign()) {
        if (design.Name == "MainMorvenkalForm" || design.Name == "ManualBtn") continue;
        if (HasText(design.Caption)) {
            const QString caption = FromAnsi(design.Caption.In(language));
            for (QObject* control : DesignObjects(design)) {
                SetDesignCaption(control, caption);
                FitCaption(control, design);
            }
        }
        if (design.Name == "Button1") FindReplaceOf(*this).UpdateManualCaption();
    }
    ArrangeOptionPages();

    // The attachment save dialog's title and filter.
    SaveDec.title = kSaveDecTitle.Str(language);
    SaveDec.filter = kSaveDecFilter.Str(language);
    // The help line in the status bar: whatever message stood there goes.
    Ui.StatBar->SetPanelText(2, FromAnsi(kHelpLine.In(language)));
    // The caption begins with the product name in the old language; the rest, such as the
    // document's name, stays.
    QString caption = windowTitle();
    if (caption.startsWith(oldProduct)) caption.remove(0, oldProduct.size());
    setWindowTitle(ProductName() + caption);
    // The hints of the controls, menu items and encoding buttons.
    SetHints();

    // The message boxes' captions and Qt's own dialogs speak the same language.
    SetMessageBoxLanguage(language);
    UseQtTranslations(language);

    // The other windows; the batch window, made at its first use, takes the language then.
    HtmlWindow->SetLanguage(language);
    CodingModel.Language = language;
    if (auto* editor = findChild<TCharForm*>(QString(), Qt::FindDirectChildrenOnly))
        editor->SetLanguage(language);
    LatWindow->SetLanguage(language);
    if (ProgrForm) ProgrForm->SetLanguage(language);
    if (auto* batch = findChild<TBatchForm*>(QString(), Qt::FindDirectChildrenOnly))
        batch->SetLanguage(language);
    FindReplaceOf(*this).SetLanguage(language);
}

void TMainMorvenkalForm::SetHints() {
    // A menu item's hint is its tool tip and the status tip the application's hint reads.
    for (const DesignEntry& design : MainWindowDesign()) {
        if (!HasText(design.Hint)) continue;
        const QString hint = FromAnsi(design.Hint.In(Language));
        for (QObject* control : DesignObjects(design)) {
            if (auto* action = qobject_cast<QAction*>(control)) {
                action->setToolTip(hint);
                action->setStatusTip(hint);
            } else if (auto* widget = qobject_cast<QWidget*>(control);
                       widget && !qobject_cast<QMenu*>(widget)) {
                widget->setToolTip(hint);
            }
        }
    }
    // "Кодировка KOI8-R" becomes "Encoding KOI8-R"; a hint without a blank stays.
    const QString prefix = FromAnsi(EncodingHintPrefix(Language));
    for (TCrazyBtn* button : Ui.EncodingButtons) {
        const QString hint = button->toolTip();
        const qsizetype blank = hint.indexOf(QLatin1Char(' '));
        if (blank >= 0) button->setToolTip(prefix + hint.mid(blank + 1));
    }
}

void TMainMorvenkalForm::LangBtnClick() {
    SetLanguage(1 - Language);
}

} // namespace mv
