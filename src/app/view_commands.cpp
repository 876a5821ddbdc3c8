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
#include "app/main_window_host.h"
#include "app/status_bar.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/font_dialog.h"
#include "platform/qt/qt_text.h"

namespace mv {

TViewCommands::TViewCommands(MainWindowHost& host, const ViewCommandsControls& controls)
    : QObject(&host.HostWindow()), Host(host), Ui(controls) {
    setObjectName(QStringLiteral("ViewCommands"));
    Ui.Optionpanel1->setCheckable(true);
    connect(Ui.WrdWrap, &QAction::triggered, this, [this] { WrdWrapClick(); });
    connect(Ui.N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(Ui.Optionpanel1, &QAction::triggered, this, [this] { Panel1DblClick(); });
    connect(Ui.N13, &QAction::triggered, this, [this] { N13Click(); });
    connect(Ui.FontBtn, &QPushButton::clicked, this, [this] { Font1Click(); });
    connect(Ui.PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenuStates(); });
    Ui.Panel1->installEventFilter(this);
    for (QAction* item : {Ui.WrdWrap, Ui.N3, Ui.Optionpanel1, Ui.N13})
        item->setEnabled(true);
    Ui.FontBtn->setEnabled(true);
    PopupMenuStates();
}

bool TViewCommands::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Ui.Panel1 && event->type() == QEvent::MouseButtonDblClick) {
        Panel1DblClick();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void TViewCommands::WrdWrapClick() {
    // A refused click takes its check mark back, so the mark keeps telling the editor's state.
    if (Host.CommandRunning()) {
        Ui.WrdWrap->setChecked(Ui.Editor->WordWrap());
        return;
    }
    const MainWindowHost::CommandScope scope(Host);
    Ui.Editor->SetWordWrap(Ui.WrdWrap->isChecked());
}

void TViewCommands::N3Click() {
    if (Host.CommandRunning()) return;
    const MainWindowHost::CommandScope scope(Host);
    Ui.StatBar->setVisible(!Ui.StatBar->isVisibleTo(&Host.HostWindow()));
    Ui.N3->setChecked(Ui.StatBar->isVisibleTo(&Host.HostWindow()));
}

void TViewCommands::Panel1DblClick() {
    if (Host.CommandRunning()) return;
    const MainWindowHost::CommandScope scope(Host);
    const bool show = !Ui.PageC->isVisibleTo(&Host.HostWindow());
    Ui.PageC->setVisible(show);
    Ui.Optionpanel1->setChecked(show);
    QWidget* page = Ui.PageC->currentWidget();
    if (show && page)
        page->setFocus();
    else
        Ui.Editor->setFocus();
}

void TViewCommands::N13Click() {
    if (Host.CommandRunning()) return;
    const MainWindowHost::CommandScope scope(Host);
    Host.SharedEngine().SetRecentChains(std::string());
}

void TViewCommands::Font1Click() {
    if (Host.CommandRunning()) return;
    const MainWindowHost::CommandScope scope(Host);
    Host.LeaveCtrlMode();
    // The editor's font is set in pixels over a list of fallback families; given as it is, the
    // dialog would open on another font, and OK would change it unasked. The style goes by its
    // own name too: a face whose upright style is not called "Regular" or "Normal" ("Book")
    // would have the dialog fall back to the first style it lists, an oblique one.
    FontDescription description = Host.EditorFontDescription();
    const QFontInfo shown(Ui.Editor->font());
    QFont start(shown.family());
    start.setPointSize(std::max<std::int32_t>(1, description.Size));
    start.setBold(description.Bold);
    start.setItalic(description.Italic);
    start.setUnderline(description.Underline);
    start.setStyleName(shown.styleName());
    const FontDialogAnswer answer = GetFont({start, &Host.HostWindow()});
    if (answer.accepted) {
        const QFont& chosen = answer.font;
        description.Name = ToAnsi(chosen.family());
        if (chosen.pointSizeF() > 0) description.Size = std::lround(chosen.pointSizeF());
        description.Bold = chosen.bold();
        description.Italic = chosen.italic();
        description.Underline = chosen.underline();
        Host.EditorStrToFont(FontToStr(description));
    }
    Ui.Editor->setFocus();
}

void TViewCommands::PopupMenuStates() {
    Ui.Optionpanel1->setChecked(Ui.PageC->isVisibleTo(&Host.HostWindow()));
    Ui.N13->setEnabled(!Host.SharedEngine().GetRecentChains().empty());
    Ui.N3->setChecked(Ui.StatBar->isVisibleTo(&Host.HostWindow()));
}

void InstallViewCommands(MainWindowHost& host, const ViewCommandsControls& controls) {
    new TViewCommands(host, controls);
}

TViewCommands& ViewCommandsOf(MainWindowHost& host) {
    return *host.HostWindow().findChild<TViewCommands*>(QStringLiteral("ViewCommands"),
                                                        Qt::FindDirectChildrenOnly);
}

} // namespace mv
