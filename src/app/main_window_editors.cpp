// The windows of the HTML options and of the transliteration schemes, the two commands that open
// them, and the command that opens the batch window.
#include <QAction>
#include <QPushButton>

#include "app/dialogs/batch_form.h"
#include "app/dialogs/batch_form_launch.h"
#include "app/dialogs/char_form.h"
#include "app/dialogs/find_dialog.h"
#include "app/dialogs/html_form.h"
#include "app/dialogs/lat_form.h"
#include "app/dialogs/replace_dialog.h"
#include "app/find_replace.h"
#include "app/main_window.h"
#include "encodings/texts.h"
#include "platform/qt/ansi_editor.h"

namespace mv {

namespace {
constexpr TextPair kHtmlConverted{"Произведено преобразование HTML->TXT."_ru,
                                  "HTML->TXT convertion done."};
constexpr TextPair kHtmlNotConverted{"Преобразование HTML->TXT не произведено."_ru,
                                     "No HTML->TXT convertion done."};
} // namespace

void TMainMorvenkalForm::EditorWindowDeleter::operator()(THtmlForm* window) const {
    delete window;
}

void TMainMorvenkalForm::EditorWindowDeleter::operator()(TLatForm* window) const {
    delete window;
}

void TMainMorvenkalForm::CreateEditorWindows() {
    LatWindow.reset(new TLatForm(SchemeModel, this));
    HtmlWindow.reset(new THtmlForm(HtmlModel, this));
    connect(Ui.TransBtn, &QPushButton::clicked, this, [this] { TransBtnClick(); });
    connect(Ui.N8, &QAction::triggered, this, [this] { TransBtnClick(); });
    connect(Ui.HtmlBtn, &QPushButton::clicked, this, [this] { HtmlBtnClick(); });
    connect(Ui.Html1, &QAction::triggered, this, [this] { HtmlBtnClick(); });
}

void TMainMorvenkalForm::ShowEditorHints(bool show) {
    SetShowHint(LatWindow.get(), show);
    SetShowHint(HtmlWindow.get(), show);
    // The encoding editor and the batch window are made at their first use and take the mode
    // then.
    SetShowHint(findChild<TCharForm*>(QString(), Qt::FindDirectChildrenOnly), show);
    SetShowHint(findChild<TBatchForm*>(QString(), Qt::FindDirectChildrenOnly), show);
    SetShowHint(FindReplaceOf(*this).FindDlg(), show);
    SetShowHint(FindReplaceOf(*this).ReplaceDlg(), show);
}

void TMainMorvenkalForm::HtmlBtnClick() {
    if (CommandRunning() || !CurrentDocument) return;
    // Nothing opens or recognizes a document under the options: OK converts the text that was
    // there when the window opened.
    const CommandScope scope(*this);
    SetCtrlMode(false);
    if (HtmlWindow->exec() != QDialog::Accepted || !CurrentDocument) return;
    const std::string text = Ui.Editor->Text();
    const std::string result = HtmlModel.HtmlToText(text, nullptr);
    if (result == text) {
        ShowStatus(kHtmlNotConverted.Str(Language));
        return;
    }
    const FlagScope editing(ProgramEditing);
    CurrentDocument->SetWholeUndo(text, 0);
    ForceRussianCharset();
    Ui.Editor->SetText(result);
    ForceRussianCharset();
    Ui.Editor->SetSelection(0, 0);
    UpdateUndoControls();
    Ui.Editor->setFocus();
    ShowStatus(kHtmlConverted.Str(Language));
}

void TMainMorvenkalForm::TransBtnClick() {
    if (CommandRunning()) return;
    SetCtrlMode(false);
    const CommandScope scope(*this);
    LatWindow->exec();
}

void TMainMorvenkalForm::Button1Click() {
    TBatchForm& batch = BatchDialog(*this);
    batch.SetLanguage(Language);
    // Pop-up hints only in the pop-up hint mode.
    SetShowHint(&batch, GetHintMode() == 0);
    if (batch.isVisible()) {
        batch.raise();
        batch.activateWindow();
    } else {
        batch.show();
    }
}

} // namespace mv
