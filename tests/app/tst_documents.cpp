// Documents, tabs and undo: the sequences of opening, replacing, closing and switching documents,
// their stored editor state, and the single undo record.
#include <QCheckBox>
#include <QtTest>

#include "app/crazy_btn.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/message_box.h"
#include "platform/qt/multi_row_tabs.h"

using mv::TMainMorvenkalForm;

namespace {
QString EntryName(TMainMorvenkalForm& form, int i) {
    return QString::fromStdString(mvtest::Internals(form).Documents[i].Name);
}

// Fills the current document the way paste and load end, without reading a clipboard or a file.
void Fill(TMainMorvenkalForm& form, const std::string& text) {
    // The command's own scopes, dropped as it returns.
    const mv::TMainMorvenkalForm::FlagScope changing(mvtest::Internals(form).DocumentsChanging);
    const mv::TMainMorvenkalForm::FlagScope editing(mvtest::Internals(form).ProgramEditing);
    mvtest::Internals(form).CurrentDocument->Text = text;
    mvtest::Internals(form).ShowDocument();
}

// Without the greeting the first document is blank and the first text opened takes its place.
void ClearGreeting(TMainMorvenkalForm& form) {
    mvtest::Internals(form).ProgramEditing = true;
    mvtest::Controls(form).Editor->SetText(std::string());
    mvtest::Internals(form).ProgramEditing = false;
}

// The user picks a tab with the mouse; the change event switches the documents.
void ClickTab(TMainMorvenkalForm& form, int index) {
    if (!form.isVisible()) {
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
    }
    QApplication::processEvents();
    QTest::mouseClick(mvtest::Controls(form).Tabs, Qt::LeftButton, {},
                      mvtest::Controls(form).Tabs->tabRect(index).center());
}

void Open(TMainMorvenkalForm& form, const std::string& name, const std::string& text) {
    mvtest::Internals(form).SaveDocumentState();
    mvtest::Internals(form).NewDocument(name);
    Fill(form, text);
}
} // namespace

class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstDocumentIsBlankAndHasNoTabs();
    void secondDocumentAddsTwoTabs();
    void closingOneOfTwoRemovesTabs();
    void sameFileReplacesItsDocumentAsLastTab();
    void clipboardStaysSingle();
    void blankFirstDocumentIsReplacedWhileEmpty();
    void greetingCountsAsText();
    void closingLastLeavesEmptyDocument();
    void closingFirstOrThirdOfThree_data();
    void closingFirstOrThirdOfThree();
    void switchingTabsKeepsEachState();
    void storedPositionsAreClampedToText();
    void closeAllLeavesNoCurrentDocument();

    void undoDecodedFragmentSelectsIt();
    void undoPasteRestoresRawTextWithCaretAtStart();
    void undoOfReplaceByEmptyTextPutsFragmentBack();
    void typingDropsUndo();
    void firstKeyAfterCloseDropsUndoOfShownDocument();
    void dropUndoIfUnchanged();
    void undoShortcutWorksWithMenuClosed();
    void altLetterOfADisabledCommandTypesNothing_data();
    void altLetterOfADisabledCommandTypesNothing();

    void statusAndCaption();
    void oneLineTabsOption();

private:
    std::unique_ptr<TMainMorvenkalForm> form;
};

void TestDocuments::init() {
    // The first show may report a missing data file; nothing here waits for a person.
    mv::SetMessageBoxHandler([](const std::string&, unsigned, const std::string&) { return 1; });
    form = std::make_unique<TMainMorvenkalForm>();
}

void TestDocuments::cleanup() {
    form.reset();
    mv::SetMessageBoxHandler({});
}

void TestDocuments::firstDocumentIsBlankAndHasNoTabs() {
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
    QVERIFY(mvtest::Internals(form).CurrentDocument ==
            mvtest::Internals(form).Documents[0].Data.get());
    QVERIFY(mvtest::Internals(form).CurrentDocument->IsBlank());
    QCOMPARE(mvtest::Internals(form).TabCount(), 0);
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
}

void TestDocuments::secondDocumentAddsTwoTabs() {
    ClearGreeting(*form);
    Open(*form, "/tmp/a.txt", "aaa");
    Open(*form, "/tmp/dir/b.txt", "bbb");
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(2));
    QCOMPARE(mvtest::Internals(form).TabCount(), 2);
    QCOMPARE(mvtest::Internals(form).TabCaption(0), QStringLiteral("a.txt"));
    QCOMPARE(mvtest::Internals(form).TabCaption(1), QStringLiteral("b.txt"));
    QCOMPARE(mvtest::Internals(form).TabIndex(), 1);
    QCOMPARE(EntryName(*form, 1), QStringLiteral("b.txt"));
    QVERIFY(mvtest::Internals(form).CurrentDocument ==
            mvtest::Internals(form).Documents[1].Data.get());
}

void TestDocuments::closingOneOfTwoRemovesTabs() {
    ClearGreeting(*form);
    Open(*form, "/tmp/a.txt", "aaa");
    Open(*form, "/tmp/b.txt", "bbb");
    form->N1Click();
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
    QCOMPARE(mvtest::Internals(form).TabCount(), 0);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("aaa"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Морвель: a.txt"));
}

void TestDocuments::sameFileReplacesItsDocumentAsLastTab() {
    ClearGreeting(*form);
    Open(*form, "/tmp/a.txt", "aaa");
    Open(*form, "/tmp/b.txt", "bbb");
    Open(*form, "/tmp/a.txt", "new a");
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(2));
    QCOMPARE(EntryName(*form, 0), QStringLiteral("b.txt"));
    QCOMPARE(EntryName(*form, 1), QStringLiteral("a.txt"));
    QCOMPARE(mvtest::Internals(form).TabIndex(), 1);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("new a"));
    // The name must match exactly, case and all.
    Open(*form, "/tmp/A.txt", "upper");
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(3));
}

void TestDocuments::clipboardStaysSingle() {
    ClearGreeting(*form);
    Open(*form, "<Clipboard>", "one");
    Open(*form, "/tmp/a.txt", "aaa");
    Open(*form, "<Clipboard>", "two");
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(2));
    QCOMPARE(EntryName(*form, 1), QStringLiteral("<Clipboard>"));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("two"));
}

void TestDocuments::blankFirstDocumentIsReplacedWhileEmpty() {
    ClearGreeting(*form);
    Open(*form, "/tmp/a.txt", "aaa");
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
    QCOMPARE(mvtest::Internals(form).TabCount(), 0);
    QCOMPARE(EntryName(*form, 0), QStringLiteral("a.txt"));
}

void TestDocuments::greetingCountsAsText() {
    QVERIFY(mvtest::Controls(form).Editor->Text().rfind(mv::MainWindowTestAccess::GreetingText(),
                                                        0) == 0);
    Open(*form, "/tmp/a.txt", "aaa");
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(2));
    QCOMPARE(mvtest::Internals(form).TabCount(), 2);
}

void TestDocuments::closingLastLeavesEmptyDocument() {
    Open(*form, "/tmp/a.txt", "aaa");
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(2));
    form->N1Click();
    form->N1Click();
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
    QVERIFY(mvtest::Internals(form).CurrentDocument->FileName.empty());
    QCOMPARE(mvtest::Internals(form).CurrentDocument->Encoding,
             mvtest::Internals(form).CurrentEncoding);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string());
    QCOMPARE(form->windowTitle(), QStringLiteral("Морвель: "));
    QCOMPARE(mvtest::Internals(form).TabCount(), 0);
    QVERIFY(!mvtest::Internals(form).DocumentsChanging);
    QVERIFY(!mvtest::Internals(form).ProgramEditing);
}

void TestDocuments::closingFirstOrThirdOfThree_data() {
    QTest::addColumn<int>("closed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("selectedTab");
    QTest::newRow("first shows the new first") << 0 << "two" << 0;
    QTest::newRow("second shows the first") << 1 << "one" << 0;
    QTest::newRow("third shows the second") << 2 << "two" << 1;
}

void TestDocuments::closingFirstOrThirdOfThree() {
    QFETCH(int, closed);
    QFETCH(QString, shown);
    QFETCH(int, selectedTab);
    ClearGreeting(*form);
    Open(*form, "/tmp/1", "one");
    Open(*form, "/tmp/2", "two");
    Open(*form, "/tmp/3", "three");
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(3));
    ClickTab(*form, closed);
    QCOMPARE(mvtest::Internals(form).TabIndex(), closed);
    form->N1Click();
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(2));
    QCOMPARE(QString::fromStdString(mvtest::Controls(form).Editor->Text()), shown);
    QCOMPARE(mvtest::Internals(form).TabIndex(), selectedTab);
    QCOMPARE(mvtest::Internals(form).TabCount(), 2);
    QVERIFY(mvtest::Internals(form).CurrentDocument ==
            mvtest::Internals(form).Documents[selectedTab].Data.get());
}

void TestDocuments::switchingTabsKeepsEachState() {
    Open(*form, "/tmp/a.txt", "first text");
    mvtest::Controls(form).Editor->SetSelection(2, 3);
    form->ShowStatus("status a");
    mvtest::Internals(form).ShowTime("0:00:01");
    Open(*form, "/tmp/b.txt", "second text here");
    mvtest::Controls(form).Editor->SetSelection(7, 4);
    form->ShowStatus("status b");

    ClickTab(*form, 1); // a.txt was opened after the greeting's document
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("first text"));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 2);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 3);
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(2), QStringLiteral("status a"));
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(1), QStringLiteral("0:00:01"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Морвель: a.txt"));

    ClickTab(*form, 2);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("second text here"));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 7);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 4);
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(2), QStringLiteral("status b"));
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(1), QString());
    QVERIFY(!mvtest::Internals(form).ProgramEditing);
}

void TestDocuments::storedPositionsAreClampedToText() {
    Open(*form, "/tmp/a.txt", "short");
    mvtest::Internals(form).CurrentDocument->SelStart = 1000;
    mvtest::Internals(form).CurrentDocument->SelLength = 50;
    mvtest::Internals(form).RestoreDocumentState();
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 5);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 0);
    mvtest::Internals(form).CurrentDocument->SelStart = -4;
    mvtest::Internals(form).CurrentDocument->SelLength = 3;
    mvtest::Internals(form).RestoreDocumentState();
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 0);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 3);
}

void TestDocuments::closeAllLeavesNoCurrentDocument() {
    Open(*form, "/tmp/a.txt", "aaa");
    mvtest::Internals(form).CloseAllDocuments();
    QVERIFY(mvtest::Internals(form).Documents.empty());
    QVERIFY(mvtest::Internals(form).CurrentDocument == nullptr);
    QCOMPARE(mvtest::Internals(form).TabCount(), 0);
    QVERIFY(!mvtest::Internals(form).DocumentsChanging);
    // The next command creates the next document.
    mvtest::Internals(form).NewDocument("/tmp/b.txt");
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
}

void TestDocuments::undoDecodedFragmentSelectsIt() {
    Open(*form, "/tmp/a.txt", "hello XYZ!");
    mvtest::Internals(form).CurrentDocument->SetFragmentUndo("world", 6, 3);
    form->UpdateUndoControls();
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
    QVERIFY(mvtest::Controls(form).N5->isEnabled());
    form->UndoBtnClick();
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("hello world!"));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 6);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 5);
    QVERIFY(!mvtest::Internals(form).CurrentDocument->HasUndo());
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
    QVERIFY(!mvtest::Controls(form).N5->isEnabled());
    QVERIFY(!mvtest::Internals(form).ProgramEditing);
    form->UndoBtnClick(); // nothing left: no redo
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("hello world!"));
}

void TestDocuments::undoPasteRestoresRawTextWithCaretAtStart() {
    Open(*form, "<Clipboard>", "decoded text");
    mvtest::Internals(form).CurrentDocument->SetWholeUndo("\xEA\xEE\xE4 raw", 0);
    form->UpdateUndoControls();
    mvtest::Controls(form).Editor->SetSelection(4, 2);
    QTest::mouseClick(mvtest::Controls(form).UndoBtn, Qt::LeftButton);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("\xEA\xEE\xE4 raw"));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 0);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 0);
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
}

void TestDocuments::undoOfReplaceByEmptyTextPutsFragmentBack() {
    // A replace by an empty text leaves a record of length 0 that is not the whole text.
    Open(*form, "/tmp/a.txt", "xxyy");
    mvtest::Internals(form).CurrentDocument->SetFragmentUndo("abc", 2, 0);
    form->UndoBtnClick();
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("xxabcyy"));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 2);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 3);
}

void TestDocuments::typingDropsUndo() {
    Open(*form, "/tmp/a.txt", "text");
    mvtest::Internals(form).CurrentDocument->SetWholeUndo("raw", 0);
    form->UpdateUndoControls();
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
    mvtest::Controls(form).Editor->setFocus();
    QTest::keyClicks(mvtest::Controls(form).Editor, "x");
    QVERIFY(!mvtest::Internals(form).CurrentDocument->HasUndo());
    QVERIFY(mvtest::Internals(form).CurrentDocument->UndoText.empty());
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
    QVERIFY(!mvtest::Controls(form).N5->isEnabled());
}

void TestDocuments::firstKeyAfterCloseDropsUndoOfShownDocument() {
    Open(*form, "/tmp/a.txt", "aaa");
    mvtest::Internals(form).CurrentDocument->SetWholeUndo("raw a", 0);
    Open(*form, "/tmp/b.txt", "bbb");
    form->N1Click();
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("aaa"));
    QVERIFY(mvtest::Internals(form).CurrentDocument->HasUndo());
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
    QTest::keyClicks(mvtest::Controls(form).Editor, "z");
    QVERIFY(!mvtest::Internals(form).CurrentDocument->HasUndo());
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
}

void TestDocuments::dropUndoIfUnchanged() {
    Open(*form, "/tmp/a.txt", "same");
    mvtest::Internals(form).CurrentDocument->SetWholeUndo("same", 0);
    mvtest::Internals(form).DropUndoIfUnchanged("other");
    QVERIFY(mvtest::Internals(form).CurrentDocument->HasUndo());
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
    mvtest::Internals(form).DropUndoIfUnchanged("same");
    QVERIFY(!mvtest::Internals(form).CurrentDocument->HasUndo());
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
}

void TestDocuments::undoShortcutWorksWithMenuClosed() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Shortcuts reach the active window only.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    Open(*form, "/tmp/a.txt", "new");
    mvtest::Internals(form).CurrentDocument->SetWholeUndo("old", 0);
    form->UpdateUndoControls();
    QVERIFY(!mvtest::Controls(form).PopupMenu1->isVisible());
    QTest::keyClick(mvtest::Controls(form).Editor, Qt::Key_U, Qt::AltModifier);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("old"));
    // Ctrl+F4 closes the current document.
    Open(*form, "/tmp/b.txt", "bbb");
    const size_t before = mvtest::Internals(form).Documents.size();
    QTest::keyClick(mvtest::Controls(form).Editor, Qt::Key_F4, Qt::ControlModifier);
    QCOMPARE(mvtest::Internals(form).Documents.size(), before - 1);
}

void TestDocuments::altLetterOfADisabledCommandTypesNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("item");
    // The option panel and the status bar, printing and undo without an undo record.
    QTest::newRow("Alt+O") << int(Qt::Key_O) << "Optionpanel1";
    QTest::newRow("Alt+T") << int(Qt::Key_T) << "N3";
    QTest::newRow("Alt+N") << int(Qt::Key_N) << "print1";
    QTest::newRow("Alt+U") << int(Qt::Key_U) << "N5";
}

void TestDocuments::altLetterOfADisabledCommandTypesNothing() {
    QFETCH(int, key);
    QFETCH(QString, item);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    Open(*form, "/tmp/a.txt", "text");
    const bool undoKey = item == QLatin1String("N5");
    // With an undo record, every key but the undo key itself must leave it in place.
    if (!undoKey) {
        mvtest::Internals(form).CurrentDocument->SetWholeUndo("old", 0);
        form->UpdateUndoControls();
    }
    auto* action = form->findChild<QAction*>(item);
    QVERIFY(action);
    action->setEnabled(false);
    mvtest::Controls(form).Editor->setFocus();
    mvtest::Controls(form).Editor->SetSelStart(2);
    QTest::keyClick(mvtest::Controls(form).Editor, Qt::Key(key), Qt::AltModifier);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("text"));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->HasUndo(), !undoKey);
    QCOMPARE(mvtest::Controls(form).UndoBtn->isEnabled(), !undoKey);
}

void TestDocuments::statusAndCaption() {
    mvtest::Controls(form).StatBar->SetSimplePanel(true);
    mvtest::Internals(form).ShowTime("0:00:02");
    form->ShowStatus("\xC3\xEE\xF2\xEE\xE2\xEE"); // "Готово" in Windows-1251
    QVERIFY(!mvtest::Controls(form).StatBar->SimplePanel());
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(1), QString());
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(2), QStringLiteral("Готово"));
    mvtest::Internals(form).ShowFileStatus("/tmp/dir/notes.txt",
                                           " \xE7\xE0\xE3\xF0\xF3\xE6\xE5\xED."); // " загружен."
    QCOMPARE(form->windowTitle(), QStringLiteral("Морвель: notes.txt"));
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(2),
             QStringLiteral("Файл /tmp/dir/notes.txt загружен."));
}

void TestDocuments::oneLineTabsOption() {
    QVERIFY(!mvtest::Controls(form).CheckBox11->isChecked());
    form->CheckBox11Click();
    QVERIFY(mvtest::Internals(form).TabsMultiLine());
    mvtest::Controls(form).CheckBox11->click();
    QVERIFY(!mvtest::Internals(form).TabsMultiLine());
    mvtest::Controls(form).CheckBox11->click();
    QVERIFY(mvtest::Internals(form).TabsMultiLine());
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
