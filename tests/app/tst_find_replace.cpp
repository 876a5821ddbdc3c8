// Find, find next and replace on the started window through the real dialogs, and the manual
// swap mode typed into the real editor.
#include <QAction>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/crazy_btn.h"
#include "app/dialogs/find_dialog.h"
#include "app/dialogs/replace_dialog.h"
#include "app/find_replace.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "encodings/cp1251.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"

using mvtest::Bytes;
using mvtest::StartedWindow;

Q_DECLARE_METATYPE(std::string)

namespace {

std::string Ansi(const char* utf8) {
    return mv::Utf8ToWin1251(utf8);
}

// Shows a text in the current document the way a command does, with nothing to undo.
void ShowText(mv::TMainMorvenkalForm& form, const std::string& text) {
    // The command's own scopes, dropped as it returns.
    const mv::TMainMorvenkalForm::FlagScope changing(mvtest::Internals(form).DocumentsChanging);
    const mv::TMainMorvenkalForm::FlagScope editing(mvtest::Internals(form).ProgramEditing);
    mvtest::Internals(form).CurrentDocument->Text = text;
    mvtest::Internals(form).CurrentDocument->DropUndo();
    mvtest::Internals(form).ShowDocument();
}

std::string StatusText(mv::TMainMorvenkalForm& form) {
    return mv::ToAnsi(mvtest::Controls(form).StatBar->PanelText(2));
}

// One typed character; QTest's own typing knows Latin-1 only.
void Type(QWidget* widget, const QString& character) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, character, Qt::NoModifier);
}

void SetEdit(QLineEdit* edit, const char* utf8) {
    edit->setText(QString::fromUtf8(utf8));
}

} // namespace

class TestFindReplace : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void findTable_data();
    void findTable();
    void findNextFollowsTheFindText();
    void dialogsHideAndKeepTheirTexts();
    void searchTextsEndAtTheFirstLineBreak();

    void replaceAllTable_data();
    void replaceAllTable();
    void replaceAllPluralEndings_data();
    void replaceAllPluralEndings();
    void replaceAllResultShowsOnOneLine();
    void replaceSelectsTheNextHit();
    void replaceByEmptyTextAtStartFindsTheNextHitThere();
    void emptyFindTextChangesNothing();
    void equalTextsOrNoSelectionReplaceNothing();
    void commandsRefusedWhileRecognitionRuns();

    void manualSwapChangesPlaces();
    void manualSwapTypesAtLineEnds();
    void manualSwapIgnoresAltAndKeepsTheView();
    void manualCaptionFollowsLanguage();

private:
    mv::TFindReplace& Find() { return mv::FindReplaceOf(w->Form()); }
    mv::TFindDialog& FindDlg() { return *Find().FindDlg(); }
    mv::TReplaceDialog& ReplaceDlg() { return *Find().ReplaceDlg(); }

    std::unique_ptr<StartedWindow> w;
};

void TestFindReplace::init() {
    w = std::make_unique<StartedWindow>();
}

void TestFindReplace::cleanup() {
    w.reset();
}

// ---- find --------------------------------------------------------------------------------------

void TestFindReplace::findTable_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("pattern");
    QTest::addColumn<int>("caret");
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<int>("hit"); // -1: not found

    const std::string abc = "abc abc";
    QTest::newRow("down skips the caret")
        << abc << std::string("abc") << 0 << true << false << false << 4;
    QTest::newRow("down past the last hit")
        << abc << std::string("abc") << 4 << true << false << false << -1;
    QTest::newRow("up from the end")
        << abc << std::string("abc") << 7 << false << false << false << 4;
    QTest::newRow("up again") << abc << std::string("abc") << 4 << false << false << false << 0;
    const std::string table = Ansi("x столб стол");
    QTest::newRow("inside a word") << table << Ansi("стол") << 0 << true << false << false << 2;
    QTest::newRow("whole word") << table << Ansi("стол") << 0 << true << true << false << 8;
    QTest::newRow("other case") << table << Ansi("СТОЛ") << 0 << true << false << false << 2;
    QTest::newRow("other case, whole word")
        << table << Ansi("СТОЛ") << 0 << true << true << false << 8;
    QTest::newRow("match case") << table << Ansi("СТОЛ") << 0 << true << false << true << -1;
    QTest::newRow("a digit ends a word")
        << std::string("1ab2 ab") << std::string("ab") << 0 << true << true << false << 1;
    QTest::newRow("bytes across CR LF")
        << std::string("ab\r\nab") << std::string("ab") << 0 << true << false << false << 4;
    QTest::newRow("Cyrillic pairs beyond А..я fold")
        << Ansi("їсти Їсти") << Ansi("ЇСТИ") << 0 << true << false << false << 5;
}

void TestFindReplace::findTable() {
    QFETCH(std::string, text);
    QFETCH(std::string, pattern);
    QFETCH(int, caret);
    QFETCH(bool, down);
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(int, hit);
    auto& form = w->Form();
    ShowText(form, text);
    mvtest::Controls(form).Editor->SetSelection(caret, 0);
    mvtest::Controls(form).N10->trigger();
    QVERIFY(FindDlg().isVisible());
    FindDlg().FindEdit->setText(mv::FromAnsi(pattern));
    (down ? FindDlg().DownButton : FindDlg().UpButton)->setChecked(true);
    FindDlg().WholeWordBox->setChecked(wholeWord);
    FindDlg().MatchCaseBox->setChecked(matchCase);
    QTest::mouseClick(FindDlg().FindNextButton, Qt::LeftButton);
    if (hit >= 0) {
        QCOMPARE(w->Boxes().Count(), 0);
        QCOMPARE(mvtest::Controls(form).Editor->SelStart(), hit);
        QCOMPARE(mvtest::Controls(form).Editor->SelLength(), static_cast<int>(pattern.size()));
        QCOMPARE(Bytes(mvtest::Controls(form).Editor->SelText()),
                 Bytes(text.substr(hit, pattern.size())));
    } else {
        // The selection stays, and the notice quotes the text as typed.
        QCOMPARE(mvtest::Controls(form).Editor->SelStart(), caret);
        QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 0);
        QCOMPARE(w->Boxes().Count(), 1);
        const mvtest::MessageBoxCall& box = w->Boxes().Calls().back();
        QCOMPARE(Bytes(box.text), Bytes(Ansi("Строка '") + pattern + Ansi("' не найдена.")));
        QCOMPARE(Bytes(box.caption), Bytes(Ansi("Морвель")));
        QCOMPARE(box.flags, 0u);
    }
}

void TestFindReplace::findNextFollowsTheFindText() {
    auto& form = w->Form();
    ShowText(form, "abc abc abc");
    // Before any search there is nothing to find next, and its shortcut does nothing.
    QVERIFY(!mvtest::Controls(form).N12->isEnabled());
    mvtest::Controls(form).N12->trigger();
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 0);
    QCOMPARE(w->Boxes().Count(), 0);
    SetEdit(FindDlg().FindEdit, "abc");
    QVERIFY(mvtest::Controls(form).N12->isEnabled());
    // Find next works with the dialog closed, with its last text and options.
    QVERIFY(!FindDlg().isVisible());
    mvtest::Controls(form).N12->trigger();
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 4);
    mvtest::Controls(form).N12->trigger();
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 8);
    mvtest::Controls(form).N12->trigger();
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 8);
    QCOMPARE(w->Boxes().Count(), 1);
    FindDlg().FindEdit->clear();
    QVERIFY(!mvtest::Controls(form).N12->isEnabled());
    QVERIFY(!FindDlg().FindNextButton->isEnabled());
}

void TestFindReplace::dialogsHideAndKeepTheirTexts() {
    auto& form = w->Form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const bool replace : {false, true}) {
        QDialog* dialog = replace ? static_cast<QDialog*>(&ReplaceDlg()) : &FindDlg();
        QLineEdit* edit = replace ? ReplaceDlg().FindEdit : FindDlg().FindEdit;
        QPointer<QDialog> alive(dialog);
        QVERIFY(!dialog->isVisible());
        QVERIFY(!dialog->isModal());
        QCOMPARE(dialog->parentWidget(), &form);
        QCOMPARE(dialog->property("helpContext").toInt(), 3);
        (replace ? mvtest::Controls(form).N11 : mvtest::Controls(form).N10)->trigger();
        QVERIFY(dialog->isVisible());
        SetEdit(edit, "kept");
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        (replace ? mvtest::Controls(form).N11 : mvtest::Controls(form).N10)->trigger();
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->close());
        QVERIFY(!dialog->isVisible());
        QApplication::processEvents();
        QVERIFY(alive);
        QCOMPARE(edit->text(), QStringLiteral("kept"));
    }
    // Find starts searching down; replace has no direction to choose.
    QVERIFY(FindDlg().DownButton->isChecked());
    QVERIFY(ReplaceDlg().findChildren<QRadioButton*>().isEmpty());
}

void TestFindReplace::searchTextsEndAtTheFirstLineBreak() {
    for (QLineEdit* edit : {FindDlg().FindEdit, ReplaceDlg().FindEdit, ReplaceDlg().ReplaceEdit}) {
        edit->clear();
        edit->insert(QStringLiteral("ab\r\ncd"));
        QCOMPARE(edit->text(), QStringLiteral("ab"));
        edit->setText(QStringLiteral("x\ny"));
        QCOMPARE(edit->text(), QStringLiteral("x"));
    }
}

// ---- replace -----------------------------------------------------------------------------------

void TestFindReplace::replaceAllTable_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("pattern");
    QTest::addColumn<std::string>("replacement");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<std::string>("result");
    QTest::addColumn<std::string>("message");
    QTest::addColumn<int>("caret"); // right after the last replacement

    QTest::newRow("whole words") << Ansi("а аа а") << Ansi("а") << Ansi("б") << true << false
                                 << Ansi("б аа б") << Ansi("Сделано 2 замены\r\n'а' -> 'б'") << 6;
    // As many as find finds: every Cyrillic pair of the code page folds.
    QTest::newRow("folded like find")
        << Ansi("їсти Їсти їсти") << Ansi("їсти") << std::string("x") << false << false
        << std::string("x x x") << Ansi("Сделано 3 замены\r\n'") + Ansi("їсти") + "' -> 'x'" << 5;
    QTest::newRow("a replacement's letter before the next hit")
        << std::string("11") << std::string("1") << std::string("a") << true << false
        << std::string("a1") << Ansi("Сделана 1 замена\r\n'1' -> 'a'") << 1;
    QTest::newRow("replaced text is not searched again")
        << std::string("aaa") << std::string("a") << std::string("aa") << false << false
        << std::string("aaaaaa") << Ansi("Сделано 3 замены\r\n'a' -> 'aa'") << 6;
    QTest::newRow("by an empty text")
        << std::string("a-b-c") << std::string("-") << std::string() << false << false
        << std::string("abc") << Ansi("Сделано 2 замены\r\n'-' -> ''") << 2;
    QTest::newRow("match case") << std::string("Ab ab") << std::string("ab") << std::string("x")
                                << false << true << std::string("Ab x")
                                << Ansi("Сделана 1 замена\r\n'ab' -> 'x'") << 4;
}

void TestFindReplace::replaceAllTable() {
    QFETCH(std::string, text);
    QFETCH(std::string, pattern);
    QFETCH(std::string, replacement);
    QFETCH(bool, wholeWord);
    QFETCH(bool, matchCase);
    QFETCH(std::string, result);
    QFETCH(std::string, message);
    QFETCH(int, caret);
    auto& form = w->Form();
    ShowText(form, text);
    mvtest::Controls(form).Editor->SetSelection(1, 0);
    mvtest::Controls(form).N11->trigger();
    ReplaceDlg().FindEdit->setText(mv::FromAnsi(pattern));
    ReplaceDlg().ReplaceEdit->setText(mv::FromAnsi(replacement));
    ReplaceDlg().WholeWordBox->setChecked(wholeWord);
    ReplaceDlg().MatchCaseBox->setChecked(matchCase);
    QTest::mouseClick(ReplaceDlg().ReplaceAllButton, Qt::LeftButton);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(result));
    QCOMPARE(Bytes(StatusText(form)), Bytes(message));
    QCOMPARE(w->Boxes().Count(), 0);
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), caret);
    // One undo step gives the whole text back.
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
    form.UndoBtnClick();
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(text));
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
}

void TestFindReplace::replaceAllPluralEndings_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("head");
    QTest::newRow("0") << 0 << QStringLiteral("Сделано 0 замен");
    QTest::newRow("1") << 1 << QStringLiteral("Сделана 1 замена");
    QTest::newRow("3") << 3 << QStringLiteral("Сделано 3 замены");
    QTest::newRow("5") << 5 << QStringLiteral("Сделано 5 замен");
    QTest::newRow("12") << 12 << QStringLiteral("Сделано 12 замен");
    QTest::newRow("21") << 21 << QStringLiteral("Сделана 21 замена");
    QTest::newRow("24") << 24 << QStringLiteral("Сделано 24 замены");
    QTest::newRow("111") << 111 << QStringLiteral("Сделано 111 замен");
    QTest::newRow("112") << 112 << QStringLiteral("Сделано 112 замен");
}

void TestFindReplace::replaceAllPluralEndings() {
    QFETCH(int, count);
    QFETCH(QString, head);
    auto& form = w->Form();
    std::string text = "-";
    text.append(static_cast<std::size_t>(count), 'x');
    std::string result = "-";
    result.append(static_cast<std::size_t>(count), 'y');
    ShowText(form, text);
    SetEdit(ReplaceDlg().FindEdit, "x");
    SetEdit(ReplaceDlg().ReplaceEdit, "y");
    QTest::mouseClick(ReplaceDlg().ReplaceAllButton, Qt::LeftButton);
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(2), head + QStringLiteral("\r\n'x' -> 'y'"));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(result));
    // Nothing replaced: no change and nothing to undo.
    QCOMPARE(mvtest::Controls(form).UndoBtn->isEnabled(), count > 0);
}

// The result's two lines would not fit the one-line panel: both show, joined by a blank, while the
// status keeps the message's own line break.
void TestFindReplace::replaceAllResultShowsOnOneLine() {
    auto& form = w->Form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ShowText(form, "x-x");
    SetEdit(ReplaceDlg().FindEdit, "x");
    SetEdit(ReplaceDlg().ReplaceEdit, "y");
    QTest::mouseClick(ReplaceDlg().ReplaceAllButton, Qt::LeftButton);
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(2),
             QString::fromUtf8("Сделано 2 замены\r\n'x' -> 'y'"));
    QCOMPARE(mvtest::Controls(form).StatBar->ShownText(2),
             QString::fromUtf8("Сделано 2 замены 'x' -> 'y'"));
    const QLabel* panel = nullptr;
    for (const QLabel* label : mvtest::Controls(form).StatBar->findChildren<QLabel*>())
        if (label->text() == mvtest::Controls(form).StatBar->ShownText(2)) panel = label;
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    QVERIFY(panel->sizeHint().height() <= panel->height());
    QVERIFY(panel->fontMetrics().boundingRect(panel->text()).height() <=
            panel->contentsRect().height());
}

void TestFindReplace::replaceSelectsTheNextHit() {
    auto& form = w->Form();
    const std::string text = Ansi("а аа а");
    ShowText(form, text);
    mvtest::Controls(form).N11->trigger();
    SetEdit(ReplaceDlg().FindEdit, "а");
    SetEdit(ReplaceDlg().ReplaceEdit, "бб");
    QTest::mouseClick(ReplaceDlg().FindNextButton, Qt::LeftButton);
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 2); // the caret's own place is skipped
    QTest::mouseClick(ReplaceDlg().ReplaceButton, Qt::LeftButton);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi("а бба а")));
    // The next hit after the inserted text is selected, ready for the next Replace.
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 4);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 1);
    QTest::mouseClick(ReplaceDlg().ReplaceButton, Qt::LeftButton);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi("а бббб а")));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 7);
    QTest::mouseClick(ReplaceDlg().ReplaceButton, Qt::LeftButton);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi("а бббб бб")));
    // No further hit: the caret goes behind the inserted text, silently.
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 9);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 0);
    QCOMPARE(w->Boxes().Count(), 0);
    // Undo puts back only the last replaced fragment.
    form.UndoBtnClick();
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi("а бббб а")));
}

void TestFindReplace::replaceByEmptyTextAtStartFindsTheNextHitThere() {
    auto& form = w->Form();
    ShowText(form, "aab");
    SetEdit(ReplaceDlg().FindEdit, "a");
    mvtest::Controls(form).Editor->SetSelection(0, 1);
    QTest::mouseClick(ReplaceDlg().ReplaceButton, Qt::LeftButton);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes("ab"));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 0);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 1);
    // Undo brings the removed fragment back, not the whole text in place of it.
    form.UndoBtnClick();
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes("aab"));
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
}

void TestFindReplace::emptyFindTextChangesNothing() {
    auto& form = w->Form();
    ShowText(form, "abc");
    mvtest::Controls(form).Editor->SetSelection(1, 1);
    form.ShowStatus("before");
    QVERIFY(ReplaceDlg().FindEdit->text().isEmpty());
    for (QPushButton* button : {ReplaceDlg().FindNextButton, ReplaceDlg().ReplaceButton,
                                ReplaceDlg().ReplaceAllButton, FindDlg().FindNextButton})
        QVERIFY2(!button->isEnabled(), qPrintable(button->objectName()));
    // The handlers too return at once, whatever calls them.
    SetEdit(ReplaceDlg().ReplaceEdit, "x");
    Find().ReplaceDlgReplace(true);
    Find().ReplaceDlgReplace(false);
    Find().ReplaceDlgFind();
    Find().FindDlgFind();
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes("abc"));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 1);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 1);
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(2), QStringLiteral("before"));
    QCOMPARE(w->Boxes().Count(), 0);
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
}

void TestFindReplace::equalTextsOrNoSelectionReplaceNothing() {
    auto& form = w->Form();
    ShowText(form, "abc abc");
    form.ShowStatus("before");
    SetEdit(ReplaceDlg().FindEdit, "abc");
    SetEdit(ReplaceDlg().ReplaceEdit, "abc");
    mvtest::Controls(form).Editor->SetSelection(0, 3);
    QTest::mouseClick(ReplaceDlg().ReplaceButton, Qt::LeftButton);
    QTest::mouseClick(ReplaceDlg().ReplaceAllButton, Qt::LeftButton);
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(2), QStringLiteral("before"));
    SetEdit(ReplaceDlg().ReplaceEdit, "x");
    mvtest::Controls(form).Editor->SetSelection(2, 0);
    QTest::mouseClick(ReplaceDlg().ReplaceButton, Qt::LeftButton);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes("abc abc"));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 2);
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
}

void TestFindReplace::commandsRefusedWhileRecognitionRuns() {
    auto& form = w->Form();
    ShowText(form, "abc abc");
    SetEdit(FindDlg().FindEdit, "abc");
    SetEdit(ReplaceDlg().FindEdit, "abc");
    SetEdit(ReplaceDlg().ReplaceEdit, "x");
    mvtest::Controls(form).Editor->SetSelection(0, 3);
    mvtest::Internals(form).RecognitionEngine.SearchRunning = true;
    QTest::mouseClick(FindDlg().FindNextButton, Qt::LeftButton);
    mvtest::Controls(form).N12->trigger();
    mvtest::Controls(form).N10->trigger();
    mvtest::Controls(form).N11->trigger();
    QTest::mouseClick(ReplaceDlg().ReplaceButton, Qt::LeftButton);
    QTest::mouseClick(ReplaceDlg().ReplaceAllButton, Qt::LeftButton);
    QTest::mouseClick(mvtest::Controls(form).ManualBtn, Qt::LeftButton);
    mvtest::Internals(form).RecognitionEngine.SearchRunning = false;
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes("abc abc"));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 0);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 3);
    QVERIFY(!FindDlg().isVisible());
    QVERIFY(!ReplaceDlg().isVisible());
    QVERIFY(!Find().ManualMode());
    QCOMPARE(w->Boxes().Count(), 0);
    // Afterwards the same command runs.
    QTest::mouseClick(FindDlg().FindNextButton, Qt::LeftButton);
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 4);
}

// ---- the manual swap ---------------------------------------------------------------------------

void TestFindReplace::manualSwapChangesPlaces() {
    auto& form = w->Form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ShowText(form, Ansi("КОТ ТАК"));
    mvtest::Controls(form).Editor->SetSelection(1, 2);
    const QColor base = mvtest::Controls(form).Editor->palette().color(QPalette::Base);
    QTest::mouseClick(mvtest::Controls(form).ManualBtn, Qt::LeftButton);
    QVERIFY(Find().ManualMode());
    QCOMPARE(mvtest::Controls(form).ManualBtn->text(), QStringLiteral("Отмена"));
    QCOMPARE(mvtest::Controls(form).Editor->palette().color(QPalette::Base), QColor(Qt::yellow));
    // The selection is dropped, the caret stays at its start.
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 1);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 0);
    Type(mvtest::Controls(form).Editor, QStringLiteral("А"));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi("КАТ ТОК")));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 2);
    // A swap is the user's change: nothing to undo.
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
    // The character already right of the caret only moves it.
    Type(mvtest::Controls(form).Editor, QStringLiteral("Т"));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi("КАТ ТОК")));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 3);
    // An input method's finished character swaps as a key does.
    mvtest::Controls(form).Editor->SetSelection(0, 0);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("Т"));
    QApplication::sendEvent(mvtest::Controls(form).Editor, &commit);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi("ТАК КОТ")));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 1);
    // The mode ends with the next click, and the background comes back.
    QTest::mouseClick(mvtest::Controls(form).ManualBtn, Qt::LeftButton);
    QVERIFY(!Find().ManualMode());
    QCOMPARE(mvtest::Controls(form).ManualBtn->text(), QStringLiteral("Вручную"));
    QCOMPARE(mvtest::Controls(form).Editor->palette().color(QPalette::Base), base);
    Type(mvtest::Controls(form).Editor, QStringLiteral("О"));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi("ТОАК КОТ")));
}

void TestFindReplace::manualSwapTypesAtLineEnds() {
    auto& form = w->Form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ShowText(form, Ansi("КОТ\r\nОК"));
    QTest::mouseClick(mvtest::Controls(form).ManualBtn, Qt::LeftButton);
    // At a line end and at the end of the text the key types; space is never swapped.
    mvtest::Controls(form).Editor->SetSelection(3, 0);
    Type(mvtest::Controls(form).Editor, QStringLiteral("А"));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi("КОТА\r\nОК")));
    mvtest::Controls(form).Editor->SetSelection(mvtest::Controls(form).Editor->TextLength(), 0);
    Type(mvtest::Controls(form).Editor, QStringLiteral("О"));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi("КОТА\r\nОКО")));
    mvtest::Controls(form).Editor->SetSelection(0, 0);
    Type(mvtest::Controls(form).Editor, QStringLiteral(" "));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi(" КОТА\r\nОКО")));
    // A character the code page lacks is typed as usual.
    mvtest::Controls(form).Editor->SetSelection(1, 0);
    Type(mvtest::Controls(form).Editor, QString(QChar(0x263A)));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(Ansi(" ?КОТА\r\nОКО")));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 2);
}

void TestFindReplace::manualSwapIgnoresAltAndKeepsTheView() {
    auto& form = w->Form();
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += Ansi("КОТ\r\n");
    ShowText(form, text);
    QTest::mouseClick(mvtest::Controls(form).ManualBtn, Qt::LeftButton);
    mvtest::Controls(form).Editor->SetSelection(1, 0);
    QTest::sendKeyEvent(QTest::Click, mvtest::Controls(form).Editor, Qt::Key_unknown,
                        QStringLiteral("А"), Qt::AltModifier);
    QCOMPARE(std::string(mvtest::Controls(form).Editor->Text(), 0, 5), Ansi("КОТ\r\n"));
    // Far down the text: the swap leaves the view where it was.
    const int caret = 250 * 5 + 1;
    mvtest::Controls(form).Editor->SetSelection(caret, 0);
    const int line = mvtest::Controls(form).Editor->FirstVisibleLine();
    QVERIFY(line > 0);
    Type(mvtest::Controls(form).Editor, QStringLiteral("А"));
    QCOMPARE(std::string(mvtest::Controls(form).Editor->Text(), 0, 5), Ansi("КАТ\r\n"));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), caret + 1);
    QCOMPARE(mvtest::Controls(form).Editor->FirstVisibleLine(), line);
}

void TestFindReplace::manualCaptionFollowsLanguage() {
    auto& form = w->Form();
    QTest::mouseClick(mvtest::Controls(form).ManualBtn, Qt::LeftButton);
    mvtest::Internals(form).Language = 1;
    Find().SetLanguage(1);
    QCOMPARE(mvtest::Controls(form).ManualBtn->text(), QStringLiteral("Cancel"));
    QCOMPARE(FindDlg().windowTitle(), QStringLiteral("Find"));
    QCOMPARE(ReplaceDlg().ReplaceAllButton->text(), QStringLiteral("Replace &All"));
    QTest::mouseClick(mvtest::Controls(form).ManualBtn, Qt::LeftButton);
    QCOMPARE(mvtest::Controls(form).ManualBtn->text(), QStringLiteral("Manual"));
    mvtest::Internals(form).Language = 0;
    Find().SetLanguage(0);
    QCOMPARE(mvtest::Controls(form).ManualBtn->text(), QStringLiteral("Вручную"));
    QCOMPARE(FindDlg().windowTitle(), QStringLiteral("Найти"));
}

QTEST_MAIN(TestFindReplace)
#include "tst_find_replace.moc"
