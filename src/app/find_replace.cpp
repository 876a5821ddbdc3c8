#include "app/find_replace.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

#include "app/core/file_data.h"
#include "app/core/text_search.h"
#include "app/dialogs/find_dialog.h"
#include "app/dialogs/replace_dialog.h"
#include "app/main_window_host.h"
#include "encodings/texts.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

struct ManualCaptions {
    TextPair Off{"Вручную"_ru, "Manual"};
    TextPair On{"Отмена"_ru, "Cancel"};
};
constexpr ManualCaptions kManual;

// The status bar shows the count of a long replace-all this often, not at every replacement.
constexpr int kProgressIntervalMs = 250;

constexpr QPalette::ColorGroup kGroups[3] = {QPalette::Active, QPalette::Inactive,
                                             QPalette::Disabled};

} // namespace

TFindReplace::TFindReplace(MainWindowHost& host, const FindReplaceControls& controls)
    : QObject(&host.HostWindow()), Host(host), Ui(controls) {
    setObjectName(QStringLiteral("FindReplace"));
    FindDialog = new TFindDialog(&host.HostWindow());
    ReplaceDialog = new TReplaceDialog(&host.HostWindow());
    connect(FindDialog, &TFindDialog::FindNext, this, [this] { FindDlgFind(); });
    connect(FindDialog, &TFindDialog::FindTextChanged, this, [this] { UpdateFindNextItem(); });
    connect(ReplaceDialog, &TReplaceDialog::FindNext, this, [this] { ReplaceDlgFind(); });
    connect(ReplaceDialog, &TReplaceDialog::Replace, this, [this] { ReplaceDlgReplace(false); });
    connect(ReplaceDialog, &TReplaceDialog::ReplaceAll, this, [this] { ReplaceDlgReplace(true); });
    connect(Ui.N10, &QAction::triggered, this, [this] { N10Click(); });
    connect(Ui.N12, &QAction::triggered, this, [this] { N12Click(); });
    connect(Ui.N11, &QAction::triggered, this, [this] { N11Click(); });
    connect(Ui.PopupMenu1, &QMenu::aboutToShow, this, [this] { UpdateFindNextItem(); });
    connect(Ui.ManualBtn, &QPushButton::clicked, this, [this] { ManualBtnClick(); });
    Ui.Editor->installEventFilter(this);
    UpdateFindNextItem();
}

void TFindReplace::UpdateFindNextItem() {
    Ui.N12->setEnabled(!FindDialog->FindText().empty());
}

void TFindReplace::SetLanguage(std::uint8_t language) {
    FindDialog->SetLanguage(language);
    ReplaceDialog->SetLanguage(language);
    UpdateManualCaption();
}

// ---- find ------------------------------------------------------------------------------------

void TFindReplace::N10Click() {
    if (Host.CommandRunning()) return;
    Host.LeaveCtrlMode();
    FindDialog->show();
    FindDialog->raise();
    FindDialog->activateWindow();
}

void TFindReplace::N11Click() {
    if (Host.CommandRunning()) return;
    Host.LeaveCtrlMode();
    ReplaceDialog->show();
    ReplaceDialog->raise();
    ReplaceDialog->activateWindow();
}

void TFindReplace::N12Click() {
    if (Host.CommandRunning()) return;
    Host.LeaveCtrlMode();
    FindDlgFind();
}

void TFindReplace::FindDlgFind() {
    if (Host.CommandRunning()) return;
    const MainWindowHost::CommandScope scope(Host);
    SearchText(FindDialog->FindText(), FindDialog->Down(), FindDialog->MatchCase(),
               FindDialog->WholeWord(), true);
}

void TFindReplace::ReplaceDlgFind() {
    if (Host.CommandRunning()) return;
    const MainWindowHost::CommandScope scope(Host);
    SearchText(ReplaceDialog->FindText(), true, ReplaceDialog->MatchCase(),
               ReplaceDialog->WholeWord(), true);
}

bool TFindReplace::SearchText(const std::string& text1251, bool down, bool matchCase,
                              bool wholeWord, bool message) {
    // An empty text has no hit and nothing to say about it.
    if (text1251.empty()) return false;
    AnsiEditor& editor = *Ui.Editor;
    // The caret's own place is never tried, so a repeated search moves past the hit it selected.
    const std::int64_t start = editor.SelStart();
    const std::int64_t hit = FindInText(editor.Text(), text1251, down ? start + 1 : start - 1,
                                        {down, matchCase, wholeWord});
    if (hit >= 0) {
        editor.SetSelection(static_cast<int>(hit), static_cast<int>(text1251.size()));
        return true;
    }
    if (message) {
        const MainWindowHost::CommandScope scope(Host);
        ShowMessageBox(std::string("Строка '"_ru) + text1251 + std::string("' не найдена."_ru),
                       std::string("Морвель"_ru), 0);
    }
    return false;
}

// ---- replace ---------------------------------------------------------------------------------

void TFindReplace::ReplaceDlgReplace(bool all) {
    if (Host.CommandRunning()) return;
    const MainWindowHost::CommandScope scope(Host);
    const std::string f = ReplaceDialog->FindText();
    const std::string r = ReplaceDialog->ReplaceText();
    AnsiEditor& editor = *Ui.Editor;
    if (f.empty() || f == r) return;
    if (!all && editor.SelLength() == 0) return;
    const SearchOptions options{true, ReplaceDialog->MatchCase(), ReplaceDialog->WholeWord()};
    FlagScope editing(Host.ProgramEditingFlag());
    TFileData* const document = Host.ShownDocument();
    if (all) {
        std::string before = editor.Text();
        const int caret = editor.SelStart();
        QElapsedTimer shown;
        shown.start();
        const auto progress = [&](std::int64_t count) {
            if (shown.elapsed() < kProgressIntervalMs) return;
            Host.ShowStatus(std::string("Найдено: "_ru) + std::to_string(count));
            // Paint the count, but let no typing or click change the text under the loop.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            shown.restart();
        };
        ReplaceAllResult result = ReplaceAllInText(before, f, r, options, progress);
        if (result.Count > 0) {
            editor.SetText(result.Text);
            editor.SetSelection(static_cast<int>(result.Last), 0);
        }
        // Each text of a large file is held once: the former one by the undo record, the new one
        // by the document as the editor shows it.
        if (document && result.Count > 0) {
            document->SetWholeUndo(std::move(before), caret);
            document->Text = std::move(result.Text);
        } else if (document) {
            document->Text = std::move(before);
        }
        Host.ShowStatus(ReplaceAllMessage(result.Count, f, r));
    } else {
        const int start = editor.SelStart();
        const int length = static_cast<int>(r.size());
        if (document) document->SetFragmentUndo(editor.SelText(), start, length);
        editor.ReplaceSel(r);
        // The next search begins right after the inserted text, which may be empty: a hit at the
        // replace point itself still counts.
        const std::int64_t hit = FindInText(editor.Text(), f, start + length, options);
        if (hit >= 0)
            editor.SetSelection(static_cast<int>(hit), static_cast<int>(f.size()));
        else
            editor.SetSelection(start + length, 0);
    }
    editing.Lower();
    Host.UpdateUndoControls();
}

// ---- the manual swap -------------------------------------------------------------------------

void TFindReplace::ManualBtnClick() {
    if (Host.CommandRunning()) return;
    AnsiEditor& editor = *Ui.Editor;
    QPalette palette = editor.palette();
    Manual = !Manual;
    for (int i = 0; i < 3; ++i) {
        if (Manual) {
            FormerBase[i] = palette.brush(kGroups[i], QPalette::Base);
            palette.setColor(kGroups[i], QPalette::Base, Qt::yellow);
        } else {
            palette.setBrush(kGroups[i], QPalette::Base, FormerBase[i]);
        }
    }
    editor.setPalette(palette);
    Ui.ManualBtn->setProperty("tag", Manual ? 1 : 0);
    editor.SetSelection(editor.SelStart(), 0);
    UpdateManualCaption();
    editor.setFocus();
}

void TFindReplace::UpdateManualCaption() {
    const TextPair& caption = Manual ? kManual.On : kManual.Off;
    Ui.ManualBtn->setText(FromAnsi(caption.In(Host.InterfaceLanguage())));
}

bool TFindReplace::EditorKeyPress(unsigned char key) {
    if (!Manual || key <= 32) return false;
    AnsiEditor& editor = *Ui.Editor;
    std::string data = editor.Text();
    const int p = editor.SelStart();
    // At the end of the text or of a line there is nothing to swap with: the key types.
    if (p >= static_cast<int>(data.size()) || data[p] == '\r' || data[p] == '\n') return false;
    // A command pumping events owns the text; the key is dropped rather than typed into it.
    if (Host.CommandRunning()) return true;
    const MainWindowHost::CommandScope scope(Host);
    const int line = editor.FirstVisibleLine();
    const int column = editor.HorizontalScroll();
    editor.setUpdatesEnabled(false);
    if (static_cast<unsigned char>(data[p]) != key) {
        SwapCharacters(data, data[p], static_cast<char>(key));
        editor.SetText(data);
    }
    editor.SetSelection(p + 1, 0);
    editor.SetFirstVisibleLine(line);
    editor.SetHorizontalScroll(column);
    editor.setUpdatesEnabled(true);
    return true;
}

bool TFindReplace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Ui.Editor && Manual) {
        QString typed;
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                typed = key->text();
        } else if (event->type() == QEvent::InputMethod) {
            // An input method hands over a finished character as a commit instead of a key.
            const auto* input = static_cast<QInputMethodEvent*>(event);
            if (input->preeditString().isEmpty() && input->replacementLength() == 0)
                typed = input->commitString();
        }
        // One printable character the code page has; any other is typed as usual.
        if (typed.size() == 1 && typed[0].isPrint()) {
            const std::string byte = ToAnsi(typed);
            if ((byte != "?" || typed == QStringLiteral("?")) &&
                EditorKeyPress(static_cast<unsigned char>(byte[0])))
                return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void InstallFindReplace(MainWindowHost& host, const FindReplaceControls& controls) {
    new TFindReplace(host, controls);
}

TFindReplace& FindReplaceOf(MainWindowHost& host) {
    return *host.HostWindow().findChild<TFindReplace*>(QStringLiteral("FindReplace"),
                                                       Qt::FindDirectChildrenOnly);
}

} // namespace mv
