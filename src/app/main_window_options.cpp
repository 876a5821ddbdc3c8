// The option panel's engine options and small handlers (depth label, express mode, size limit, step
// families), the hint modes with the application's hint, the file dialogs' filters and the
// attachment entries of the popup menu.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <vector>

#include "app/core/file_filters.h"
#include "app/crazy_btn.h"
#include "app/dialogs/batch_form.h"
#include "app/dialogs/progr_form.h"
#include "app/file_buffer.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "platform/core/file_registration.h"
#include "platform/core/settings_store.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

// The hint that applies to a widget: its own, or that of its nearest container that has one.
QString HintFor(const QWidget* widget) {
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
        if (!widget->toolTip().isEmpty()) return widget->toolTip();
    return QString();
}

// Follows the mouse over the program's controls for the application's hint, and sees the size
// limit's field lose the focus.
class OptionEventFilter : public QObject {
public:
    OptionEventFilter(TMainMorvenkalForm& form, QString& applicationHint, QLineEdit* maxSizeEdit)
        : QObject(&form), Form(form), ApplicationHint(applicationHint), MaxSizeEdit(maxSizeEdit) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
            // A menu reports the item under the mouse itself.
            if (auto* widget = qobject_cast<QWidget*>(watched);
                widget && !qobject_cast<QMenu*>(widget)) {
                const QWidget* under =
                    event->type() == QEvent::Enter
                        ? widget
                        : (widget->isWindow() ? nullptr : widget->parentWidget());
                SetHint(HintFor(under));
            }
            break;
        case QEvent::FocusOut:
            // Leaving the field, not the window or a menu opening over it.
            if (watched == MaxSizeEdit) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                    Form.MaxSizeEditExit();
            }
            break;
        default:
            break;
        }
        return false;
    }

    void SetHint(const QString& hint) {
        if (hint == ApplicationHint) return;
        ApplicationHint = hint;
        Form.AppHint();
    }

private:
    TMainMorvenkalForm& Form;
    QString& ApplicationHint; // the window's
    QLineEdit* MaxSizeEdit;
};

} // namespace

void TMainMorvenkalForm::WireOptionPanel() {
    connect(Ui.DepthTrack, &QSlider::valueChanged, this, [this] { DepthTrackChange(); });
    connect(Ui.Track, &QSlider::valueChanged, this, [this] { TrackChange(); });
    // The mode applies whatever checks a button: a click, the settings, assistive technology.
    for (QRadioButton* radio : {Ui.RadioButton1, Ui.RadioButton2, Ui.RadioButton3})
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            if (on) ChangeHintDisplay();
        });
    connect(Ui.PopupMenu1, &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });

    auto* filter = new OptionEventFilter(*this, ApplicationHint, Ui.MaxSizeEdit);
    Ui.MaxSizeEdit->installEventFilter(filter);
    qApp->installEventFilter(filter);
    for (QMenu* menu : {Ui.PopupMenu1, Ui.FilesMenu, Ui.LatMenu}) {
        connect(menu, &QMenu::hovered, filter,
                [filter](QAction* item) { filter->SetHint(item->statusTip()); });
        connect(menu, &QMenu::aboutToHide, filter, [filter] { filter->SetHint(QString()); });
    }
}

// ---- the option panel ---------------------------------------------------------------------------

// The engine's options as the option panel sets them now.
EngineOptions TMainMorvenkalForm::ReadEngineOptions() const {
    EngineOptions options;
    options.Track = Ui.Track->value();
    options.CheckBox5 = Ui.CheckBox5->isChecked();
    options.FragBox = Ui.FragBox->isChecked();
    options.DepthTrack = Ui.DepthTrack->value();
    options.CheckBox15 = Ui.CheckBox15->isChecked();
    options.CheckBox14 = Ui.CheckBox14->isChecked();
    options.CheckBox16 = Ui.CheckBox16->isChecked();
    options.CheckBox2 = Ui.CheckBox2->isChecked();
    options.AutoBox = Ui.AutoBox->isChecked();
    options.CheckBox3 = Ui.CheckBox3->isChecked();
    options.CheckBox7 = Ui.CheckBox7->isChecked();
    options.Language = Language;
    return options;
}

void TMainMorvenkalForm::DepthTrackChange() {
    Ui.Label8->setText(QStringLiteral("<%1>").arg(Ui.DepthTrack->value()));
}

void TMainMorvenkalForm::TrackChange() {
    // Express mode judges the text as it comes: no length limit and no fragments to offer.
    const bool express = Ui.Track->value() == 0;
    Ui.CheckBox5->setVisible(!express);
    Ui.FragBox->setVisible(!express);
    Ui.Label10->setVisible(express);
}

void TMainMorvenkalForm::CheckBox14Click(QCheckBox* sender) {
    // At least one family of steps always takes part in the search.
    if (!Ui.CheckBox14->isChecked() && !Ui.CheckBox15->isChecked() && !Ui.CheckBox16->isChecked() &&
        sender)
        sender->setChecked(true);
}

void TMainMorvenkalForm::MaxSizeEditExit() {
    const std::optional<std::int32_t> size = ParseSettingsInteger(ToAnsi(Ui.MaxSizeEdit->text()));
    Ui.MaxSizeEdit->setText(size ? QString::number(*size) : QStringLiteral("100"));
}

// ---- hints --------------------------------------------------------------------------------------

void TMainMorvenkalForm::SetHintMode(int mode) {
    switch (mode) {
    case 0:
        Ui.RadioButton1->setChecked(true);
        break;
    case 1:
        Ui.RadioButton2->setChecked(true);
        break;
    case 2:
        Ui.RadioButton3->setChecked(true);
        break;
    default:
        break;
    }
}

int TMainMorvenkalForm::GetHintMode() const {
    if (Ui.RadioButton2->isChecked()) return 1;
    if (Ui.RadioButton3->isChecked()) return 2;
    return 0;
}

void TMainMorvenkalForm::ChangeHintDisplay() {
    const bool show = GetHintMode() == 0;
    for (QWidget* control : {static_cast<QWidget*>(Ui.Panel1), static_cast<QWidget*>(Ui.FilePanel),
                             static_cast<QWidget*>(Ui.PageC)})
        SetShowHint(control, show);
    if (ProgrForm) SetShowHint(ProgrForm, show);
    ShowEditorHints(show);
    Ui.StatBar->SetSimplePanel(false);
}

void TMainMorvenkalForm::AppHint() {
    if (Dragging) {
        ShowDragStatus();
        return;
    }
    if (GetHintMode() != 1) return;
    Ui.StatBar->SetSimpleText(ApplicationHint);
    Ui.StatBar->SetSimplePanel(!ApplicationHint.isEmpty());
}

// ---- the file dialogs' filters ------------------------------------------------------------------

void TMainMorvenkalForm::UpdateFileFilters() {
    // The filters offer the types registered with the desktop; one the desktop can never
    // register stays listed for the field, but is no pattern to offer.
    UpdateFileTypes();
    std::vector<std::string> types = RegisteredTypeList(RegisteredTypes);
    std::erase_if(types, [this](const std::string& type) {
        return !Shell().CanHaveOurExtension(type) && !Shell().ExtensionClass(type);
    });
    const FileFilters filters = MakeFileFilters(types, Language);
    UnicodeFilterIndex = filters.UnicodeFilterIndex;
    OpenDlg.filter = filters.Open;
    if (auto* batch = findChild<TBatchForm*>(QString(), Qt::FindDirectChildrenOnly))
        batch->OpDial.filter = filters.Open;
    SaveDlg.filter = filters.Save;
}

// ---- the popup menu -----------------------------------------------------------------------------

void TMainMorvenkalForm::PopupMenu1Popup() {
    // "Сохранить файл" offers one item per attachment, and is there only while one exists.
    const bool any = !Attachments.empty();
    Ui.FilesMenu->menuAction()->setVisible(any);
    Ui.FilesMenu->menuAction()->setEnabled(any);
    if (!any) return;
    // The designed "(нет)" goes with the first rebuild, like every item after it.
    Ui.FilesMenu->clear();
    Ui.N15 = nullptr;
    for (std::size_t i = 0; i < Attachments.size(); ++i) {
        const TFileBuffer* buffer = Attachments[i].Buffer.get();
        QAction* item = Ui.FilesMenu->addAction(
            buffer && buffer->Button ? buffer->Button->Caption() : FromAnsi(Attachments[i].Name));
        item->setData(static_cast<int>(i));
        connect(item, &QAction::triggered, this, [this, item] { SaveFileMenuClick(item); });
    }
}

} // namespace mv
