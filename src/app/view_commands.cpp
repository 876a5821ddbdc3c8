#include "app/view_commands.h"

#include <QAction>
#include <QEvent>
#include <QFontInfo>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/core/main_settings.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/font_dialog.h"
#include "platform/qt/qt_text.h"

namespace mv {

TViewCommands::TViewCommands(TMainMorvenkalForm& form) : QObject(&form), Form(form) {
    setObjectName(QStringLiteral("ViewCommands"));
    Form.Optionpanel1->setCheckable(true);
    connect(Form.WrdWrap, &QAction::triggered, this, [this] { WrdWrapClick(); });
    connect(Form.N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(Form.Optionpanel1, &QAction::triggered, this, [this] { Panel1DblClick(); });
    connect(Form.N13, &QAction::triggered, this, [this] { N13Click(); });
    connect(Form.FontBtn, &QPushButton::clicked, this, [this] { Font1Click(); });
    connect(Form.PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenuStates(); });
    Form.Panel1->installEventFilter(this);
    for (QAction* item : {Form.WrdWrap, Form.N3, Form.Optionpanel1, Form.N13})
        item->setEnabled(true);
    Form.FontBtn->setEnabled(true);
    PopupMenuStates();
}

bool TViewCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Form.Panel1 && event->type() == QEvent::MouseButtonDblClick) {
        Panel1DblClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TViewCommands::WrdWrapClick() {
    // A refused click takes its check mark back, so the mark keeps telling the editor's state.
    if (Form.CommandRunning()) {
        Form.WrdWrap->setChecked(Form.Editor->WordWrap());
        return;
    }
    const TMainMorvenkalForm::CommandScope scope(Form);
    Form.Editor->SetWordWrap(Form.WrdWrap->isChecked());
}

void TViewCommands::N3Click() {
    if (Form.CommandRunning()) return;
    const TMainMorvenkalForm::CommandScope scope(Form);
    Form.StatBar->setVisible(!Form.StatBar->isVisibleTo(&Form));
    Form.N3->setChecked(Form.StatBar->isVisibleTo(&Form));
}

void TViewCommands::Panel1DblClick() {
    if (Form.CommandRunning()) return;
    const TMainMorvenkalForm::CommandScope scope(Form);
    const bool show = !Form.PageC->isVisibleTo(&Form);
    Form.PageC->setVisible(show);
    Form.Optionpanel1->setChecked(show);
    QWidget* page = Form.PageC->currentWidget();
    if (show && page)
        page->setFocus();
    else
        Form.Editor->setFocus();
}

void TViewCommands::N13Click() {
    if (Form.CommandRunning()) return;
    const TMainMorvenkalForm::CommandScope scope(Form);
    Form.RecognitionEngine.SetRecentChains(std::string());
}

void TViewCommands::Font1Click() {
    if (Form.CommandRunning()) return;
    const TMainMorvenkalForm::CommandScope scope(Form);
    Form.SetCtrlMode(false);
    // The editor's font is set in pixels over a list of fallback families; given as it is, the
    // dialog would open on another font, and OK would change it unasked. The style goes by its
    // own name too: a face whose upright style is not called "Regular" or "Normal" ("Book")
    // would have the dialog fall back to the first style it lists, an oblique one.
    FontDescription description = Form.EditorFontDescription();
    const QFontInfo shown(Form.Editor->font());
    QFont start(shown.family());
    start.setPointSize(std::max<std::int32_t>(1, description.Size));
    start.setBold(description.Bold);
    start.setItalic(description.Italic);
    start.setUnderline(description.Underline);
    start.setStyleName(shown.styleName());
    const FontDialogAnswer answer = GetFont({start, &Form});
    if (answer.accepted) {
        const QFont& chosen = answer.font;
        description.Name = ToAnsi(chosen.family());
        if (chosen.pointSizeF() > 0) description.Size = std::lround(chosen.pointSizeF());
        description.Bold = chosen.bold();
        description.Italic = chosen.italic();
        description.Underline = chosen.underline();
        Form.EditorStrToFont(FontToStr(description));
    }
    Form.Editor->setFocus();
}

void TViewCommands::PopupMenuStates() {
    Form.Optionpanel1->setChecked(Form.PageC->isVisibleTo(&Form));
    Form.N13->setEnabled(!Form.RecognitionEngine.GetRecentChains().empty());
    Form.N3->setChecked(Form.StatBar->isVisibleTo(&Form));
}

void InstallViewCommands(TMainMorvenkalForm& form) {
    new TViewCommands(form);
}

TViewCommands& ViewCommandsOf(TMainMorvenkalForm& form) {
    return *form.findChild<TViewCommands*>(QStringLiteral("ViewCommands"),
                                           Qt::FindDirectChildrenOnly);
}

} // namespace mv
