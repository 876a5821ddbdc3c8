#include "app/dialogs/char_form_launch.h"

#include <QPushButton>

#include "app/dialogs/char_form.h"
#include "app/main_window.h"

namespace mv {

TCharForm& CodingEditor(TMainMorvenkalForm& form) {
    if (auto* editor = form.findChild<TCharForm*>(QString(), Qt::FindDirectChildrenOnly))
        return *editor;
    // A child of the main window, so it lives as long as the window; its destructor touches
    // nothing of the encoding list, which the window's members already dropped by then.
    auto* editor = new TCharForm(
        form.CodingModel,
        [&form](const std::string& text, unsigned flags) { return form.ShowMessage(text, flags); },
        &form);
    // Made after a language switch or a change of the hint mode, it follows them from the start.
    TMainMorvenkalForm::SetShowHint(editor, form.GetHintMode() == 0);
    return *editor;
}

void InstallCodingEditor(TMainMorvenkalForm& form) {
    form.ShowCodingEditor = [&form] { return CodingEditor(form).exec() == QDialog::Accepted; };
    QObject::connect(form.CodeBtn, &QPushButton::clicked, &form, [&form] { form.CodeBtnClick(); });
}

} // namespace mv
