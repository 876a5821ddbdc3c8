// The option panel's handlers: the depth label, express mode, the size limit left by the user, the
// step families that keep one checked; the hint modes with the status bar's hint; the file dialogs'
// filters from the file types; and the attachment items of the popup menu.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/crazy_btn.h"
#include "app/file_buffer.h"
#include "app/main_window.h"
#include "app/program_main.h"
#include "app/status_bar.h"
#include "helpers/control_changes.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/core/shell_registry.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/file_dialogs.h"
#include "platform/qt/multi_row_tabs.h"
#include "platform/qt/qt_text.h"

using mv::TMainMorvenkalForm;

class TestOptionPanel : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void depthLabelFollowsTrack();
    void expressModeLook();
    void sizeLimitLeft_data();
    void sizeLimitLeft();
    void sizeLimitLeftByFocus();
    void oneStepFamilyStaysChecked();
    void hintModes_data();
    void hintModes();
    void hintsOnStatusBar();
    void changesMadeAnyWayTakeEffect_data();
    void changesMadeAnyWayTakeEffect();
    void fileFilters_data();
    void fileFilters();
    void fileFiltersInEnglish();
    void attachmentItems();

private:
    // Enter and Leave stand outside the slots section because Qt Test would run an argumentless
    // private slot as a test, and these are helpers that need a widget.
    void Enter(QWidget* widget);
    void Leave(QWidget* widget);

    // Owns the main window; form only borrows from it and is valid between init and cleanup.
    std::unique_ptr<mvtest::StartedWindow> window;
    TMainMorvenkalForm* form = nullptr;
};

void TestOptionPanel::init() {
    // Qt Test calls init before each test function and again before each data row, so the window
    // starts from its initial state every time.
    window = std::make_unique<mvtest::StartedWindow>();
    form = &window->Form();
}

void TestOptionPanel::cleanup() {
    // The borrowed pointer is cleared before its owner goes. Qt Test runs cleanup after a failed
    // check too, so a failing test does not leave its window to the next one.
    form = nullptr;
    window.reset();
}

void TestOptionPanel::Enter(QWidget* widget) {
    QEvent enter(QEvent::Enter);
    // sendEvent delivers the event before it returns and does not take ownership, so the event can
    // live on the stack and the caller can check the effect on the next line without moving the
    // real mouse.
    QCoreApplication::sendEvent(widget, &enter);
}

void TestOptionPanel::Leave(QWidget* widget) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

void TestOptionPanel::depthLabelFollowsTrack() {
    for (int depth : {7, 1, 10}) {
        mvtest::Controls(form).DepthTrack->setValue(depth);
        QCOMPARE(mvtest::Controls(form).Label8->text(), QStringLiteral("<%1>").arg(depth));
    }
}

void TestOptionPanel::expressModeLook() {
    QWidget* page = mvtest::Controls(form).TabSheet1;
    for (int grade : {0, 3, 0, 1}) {
        mvtest::Controls(form).Track->setValue(grade);
        const bool express = grade == 0;
        QCOMPARE(mvtest::Controls(form).Label10->isVisibleTo(page), express);
        QCOMPARE(mvtest::Controls(form).CheckBox5->isVisibleTo(page), !express);
        QCOMPARE(mvtest::Controls(form).FragBox->isVisibleTo(page), !express);
    }
}

void TestOptionPanel::sizeLimitLeft_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("250") << "250"
                         << "250";
    // A valid number is written back in its plain form, so leading zeros go.
    QTest::newRow("007") << "007"
                         << "7";
    QTest::newRow("abc") << "abc"
                         << "100";
    QTest::newRow("empty") << ""
                           << "100";
    // The sign is accepted and the value is not clamped to a range: -5 stays -5.
    QTest::newRow("sign") << "-5"
                          << "-5";
    // A leading dollar sign marks hexadecimal, and the field gets the decimal value: 1F is 1 * 16
    // + 15 = 31.
    QTest::newRow("hexadecimal") << "$1F"
                                 << "31";
    // Text that is not a number as a whole falls back to 100. The digits before the blank are not
    // salvaged, so the result is 100 and not 12.
    QTest::newRow("trailing blank") << "12 "
                                    << "100";
}

void TestOptionPanel::sizeLimitLeft() {
    QFETCH(QString, typed);
    QFETCH(QString, left);
    mvtest::Controls(form).MaxSizeEdit->setText(typed);
    form->MaxSizeEditExit();
    QCOMPARE(mvtest::Controls(form).MaxSizeEdit->text(), left);
}

void TestOptionPanel::sizeLimitLeftByFocus() {
    mvtest::Controls(form).PageC->setCurrentWidget(mvtest::Controls(form).TabSheet2);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    mvtest::Controls(form).MaxSizeEdit->setFocus(Qt::TabFocusReason);
    mvtest::Controls(form).MaxSizeEdit->setText(QStringLiteral("abc"));
    // The window losing the focus does not count as leaving the field.
    QFocusEvent deactivated(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(mvtest::Controls(form).MaxSizeEdit, &deactivated);
    QCOMPARE(mvtest::Controls(form).MaxSizeEdit->text(), QStringLiteral("abc"));
    mvtest::Controls(form).Edit2->setFocus(Qt::TabFocusReason);
    QCOMPARE(mvtest::Controls(form).MaxSizeEdit->text(), QStringLiteral("100"));
}

void TestOptionPanel::oneStepFamilyStaysChecked() {
    mvtest::Controls(form).PageC->setCurrentWidget(mvtest::Controls(form).TabSheet1);
    QCheckBox* partial = mvtest::Controls(form).CheckBox14;
    QCheckBox* full = mvtest::Controls(form).CheckBox15;
    QCheckBox* strange = mvtest::Controls(form).CheckBox16;
    partial->click();
    QVERIFY(!partial->isChecked());
    QVERIFY(full->isChecked());
    // The last one checked stays so.
    full->click();
    QVERIFY(full->isChecked());
    strange->click();
    QVERIFY(strange->isChecked());
    full->click();
    QVERIFY(!full->isChecked());
    strange->click();
    QVERIFY(strange->isChecked());
}

void TestOptionPanel::hintModes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("popups");
    // The popups column is true for mode 0 alone: the status bar mode has to switch the controls'
    // own popup hints off just as the mode without hints does.
    QTest::newRow("popup") << 0 << 0 << true;
    QTest::newRow("status bar") << 1 << 1 << false;
    QTest::newRow("none") << 2 << 2 << false;
}

void TestOptionPanel::hintModes() {
    QFETCH(int, mode);
    QFETCH(int, read);
    QFETCH(bool, popups);
    mvtest::Internals(form).SetHintMode(mode);
    QCOMPARE(mvtest::Internals(form).GetHintMode(), read);
    // Another number changes nothing.
    mvtest::Internals(form).SetHintMode(3);
    mvtest::Internals(form).SetHintMode(-1);
    QCOMPARE(mvtest::Internals(form).GetHintMode(), read);

    // The radio buttons apply the mode when clicked.
    mvtest::Internals(form).SetHintMode(mode == 0 ? 2 : 0);
    form->ChangeHintDisplay();
    mvtest::Controls(form).PageC->setCurrentWidget(mvtest::Controls(form).TabSheet3);
    QRadioButton* radios[] = {mvtest::Controls(form).RadioButton1,
                              mvtest::Controls(form).RadioButton2,
                              mvtest::Controls(form).RadioButton3};
    QVERIFY(radios[mode]->isEnabled());
    radios[mode]->click();
    QCOMPARE(mvtest::Internals(form).GetHintMode(), read);
    for (QWidget* control : {static_cast<QWidget*>(mvtest::Controls(form).Panel1),
                             static_cast<QWidget*>(mvtest::Controls(form).FilePanel),
                             static_cast<QWidget*>(mvtest::Controls(form).PageC)})
        QCOMPARE(mv::ShowHintOf(control), popups);
    QVERIFY(!mvtest::Controls(form).StatBar->SimplePanel());
}

void TestOptionPanel::hintsOnStatusBar() {
    const QString status = mvtest::Controls(form).StatBar->PanelText(2);
    // Popup hints and no hints leave the status bar alone.
    for (int mode : {0, 2}) {
        mvtest::Internals(form).SetHintMode(mode);
        form->ChangeHintDisplay();
        Enter(mvtest::Controls(form).PasteBtn);
        QVERIFY(!mvtest::Controls(form).StatBar->SimplePanel());
        Leave(mvtest::Controls(form).PasteBtn);
    }

    mvtest::Internals(form).SetHintMode(1);
    form->ChangeHintDisplay();
    Enter(mvtest::Controls(form).PasteBtn);
    QVERIFY(mvtest::Controls(form).StatBar->SimplePanel());
    QCOMPARE(mvtest::Controls(form).StatBar->SimpleText(),
             mvtest::Controls(form).PasteBtn->toolTip());
    Enter(mvtest::Controls(form).CheckBox9);
    QCOMPARE(mvtest::Controls(form).StatBar->SimpleText(),
             mvtest::Controls(form).CheckBox9->toolTip());
    // A control without a hint of its own shows its container's, if any; the editor has none.
    Enter(mvtest::Controls(form).Editor);
    QVERIFY(!mvtest::Controls(form).StatBar->SimplePanel());
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(2), status);
    // Leaving a button for the toolbar, which has no hint, brings the panels back.
    Enter(mvtest::Controls(form).CopyBtn);
    QVERIFY(mvtest::Controls(form).StatBar->SimplePanel());
    Leave(mvtest::Controls(form).CopyBtn);
    QVERIFY(!mvtest::Controls(form).StatBar->SimplePanel());
    // A highlighted menu item shows its own hint.
    emit mvtest::Controls(form).PopupMenu1->hovered(mvtest::Controls(form).Paste1);
    QCOMPARE(mvtest::Controls(form).StatBar->SimpleText(),
             mvtest::Controls(form).Paste1->statusTip());
    // A status message ends the hint.
    form->ShowStatus("x");
    QVERIFY(!mvtest::Controls(form).StatBar->SimplePanel());
}

void TestOptionPanel::changesMadeAnyWayTakeEffect_data() {
    mvtest::AddChangeWayRows({mvtest::ChangeWay::Setter, mvtest::ChangeWay::Accessible});
}

// A check box or radio button of the panel changed by its setter or by assistive technology
// takes effect as a click does: clipboard watching, the tab rows, the hint mode, the rule that
// keeps one step family checked.
void TestOptionPanel::changesMadeAnyWayTakeEffect() {
    QFETCH(int, way);
    const mvtest::ChangeWay by = mvtest::WayOf(way);
    for (QCheckBox* watch : {mvtest::Controls(form).CheckBox9, mvtest::Controls(form).CheckBox10}) {
        QVERIFY(!mvtest::Internals(form).IsClipboardWatching());
        mvtest::SetChecked(watch, true, by);
        QVERIFY(mvtest::Internals(form).IsClipboardWatching());
        mvtest::SetChecked(watch, false, by);
        QVERIFY(!mvtest::Internals(form).IsClipboardWatching());
    }
    for (bool oneLine : {!mvtest::Controls(form).CheckBox11->isChecked(),
                         mvtest::Controls(form).CheckBox11->isChecked()}) {
        mvtest::SetChecked(mvtest::Controls(form).CheckBox11, oneLine, by);
        QCOMPARE(mvtest::Controls(form).Tabs->multiLine(), !oneLine);
    }
    QRadioButton* radios[] = {mvtest::Controls(form).RadioButton1,
                              mvtest::Controls(form).RadioButton2,
                              mvtest::Controls(form).RadioButton3};
    for (int mode : {2, 0, 1, 0}) {
        mvtest::SetChecked(radios[mode], true, by);
        QCOMPARE(mvtest::Internals(form).GetHintMode(), mode);
        QCOMPARE(mv::ShowHintOf(mvtest::Controls(form).Panel1), mode == 0);
        QCOMPARE(mv::ShowHintOf(mvtest::Controls(form).PageC), mode == 0);
    }
    for (QCheckBox* family : {mvtest::Controls(form).CheckBox14, mvtest::Controls(form).CheckBox16})
        mvtest::SetChecked(family, false, by);
    QVERIFY(mvtest::Controls(form).CheckBox15->isChecked());
    mvtest::SetChecked(mvtest::Controls(form).CheckBox15, false, by);
    QVERIFY(mvtest::Controls(form).CheckBox15->isChecked());
}

void TestOptionPanel::fileFilters_data() {
    // Each filter string is a chain of description and pattern pairs separated by bars. The index
    // counts entries from 1 and points at the Unicode one: without types it is the second entry,
    // with types the third.
    QTest::addColumn<QString>("types");
    QTest::addColumn<QString>("open");
    QTest::addColumn<QString>("save");
    QTest::addColumn<int>("unicodeIndex");
    QTest::addColumn<QString>("registered"); // the field afterwards, as registered
    // Without types there is no entry for registered types, and the Unicode entry ends in a bare
    // bar because it has no patterns to repeat.
    QTest::newRow("none") << ""
                          << "Все файлы (*.*)|*.*"
                          << "Все файлы (*.*)|*.*|Текст в формате Unicode|" << 2
                          << QStringLiteral("");
    QTest::newRow("separators only")
        << " ,;. "
        << "Все файлы (*.*)|*.*"
        << "Все файлы (*.*)|*.*|Текст в формате Unicode|" << 2 << QStringLiteral("");
    QTest::newRow("txt") << "txt"
                         << "Зарегестрированные типы|*.txt|Все файлы (*.*)|*.*"
                         << "Зарегестрированные типы|*.txt|Все файлы (*.*)|*.*|Текст в "
                            "формате Unicode|*.txt"
                         << 3 << QStringLiteral("txt");
    QTest::newRow("txt and htm") << "txt, htm"
                                 << "Зарегестрированные типы|*.txt;*.htm|Все файлы (*.*)|*.*"
                                 << "Зарегестрированные типы|*.txt;*.htm|Все файлы (*.*)|*.*|"
                                    "Текст в формате Unicode|*.txt;*.htm"
                                 << 3 << QStringLiteral("txt, htm");
    QTest::newRow("patterns typed") << "*.txt, .htm"
                                    << "Зарегестрированные типы|*.txt;*.htm|Все файлы (*.*)|*.*"
                                    << "Зарегестрированные типы|*.txt;*.htm|Все файлы (*.*)|*.*|"
                                       "Текст в формате Unicode|*.txt;*.htm"
                                    << 3 << QStringLiteral("txt, htm");
    // Repeats are dropped without regard to case and the order of first appearance is kept, so
    // four words give two types. The filters use lower case while the field reads TXT, DOC.
    QTest::newRow("upper and mixed case, twice") << "TXT; Txt, txt Doc"
                                                 << "Зарегестрированные типы|*.txt;*.doc|Все "
                                                    "файлы (*.*)|*.*"
                                                 << "Зарегестрированные типы|*.txt;*.doc|Все "
                                                    "файлы (*.*)|*.*|Текст в формате "
                                                    "Unicode|*.txt;*.doc"
                                                 << 3 << QStringLiteral("TXT, DOC");
    QTest::newRow("Cyrillic type") << "ТЕКСТ"
                                   << "Зарегестрированные типы|*.текст|Все файлы (*.*)|*.*"
                                   << "Зарегестрированные типы|*.текст|Все файлы (*.*)|*.*|"
                                      "Текст в формате Unicode|*.текст"
                                   << 3 << QStringLiteral("ТЕКСТ");
}

void TestOptionPanel::fileFilters() {
    QFETCH(QString, types);
    QFETCH(QString, open);
    QFETCH(QString, save);
    QFETCH(int, unicodeIndex);
    QFETCH(QString, registered);
    // A registry of the test's own: txt and htm have classes, the other types none.
    auto registry = std::make_unique<mv::MemoryRegistry>("/usr/bin/morvenkal");
    registry->Set("HKLM", ".txt", "", "txtfile");
    registry->Set("HKLM", ".htm", "", "htmlfile");
    mvtest::Internals(form).ShellTypes = std::move(registry);
    mvtest::Internals(form).RegisteredTypes.clear();
    mvtest::Controls(form).Edit2->setText(types);
    form->UpdateFileFilters();
    QCOMPARE(mv::FromAnsi(mvtest::Internals(form).OpenDlg.filter), open);
    QCOMPARE(mv::FromAnsi(mvtest::Internals(form).SaveDlg.filter), save);
    QCOMPARE(mvtest::Internals(form).UnicodeFilterIndex, unicodeIndex);
    // The save dialog lists the Unicode entry last, at that index, whatever the types are.
    const std::vector<std::string> shown =
        mv::FileDialogNameFilters(mvtest::Internals(form).SaveDlg.filter);
    QCOMPARE(static_cast<int>(shown.size()), unicodeIndex);
    QVERIFY(mv::FromAnsi(shown.back()).startsWith(QStringLiteral("Текст в формате Unicode (")));
    // The filters offer the types the update registered, and the field shows them.
    QCOMPARE(mvtest::Controls(form).Edit2->text(), registered);
    QCOMPARE(mv::FromAnsi(mvtest::Internals(form).RegisteredTypes), registered);
}

void TestOptionPanel::fileFiltersInEnglish() {
    mvtest::Internals(form).Language = 1;
    mvtest::Controls(form).Edit2->setText(QStringLiteral("txt"));
    form->UpdateFileFilters();
    QCOMPARE(mvtest::Internals(form).OpenDlg.filter,
             std::string("Registered types|*.txt|All files (*.*)|*.*"));
    QCOMPARE(
        mvtest::Internals(form).SaveDlg.filter,
        std::string("Registered types|*.txt|All files (*.*)|*.*|Text in Unicode format|*.txt"));
}

void TestOptionPanel::attachmentItems() {
    QAction* files = mvtest::Controls(form).FilesMenu->menuAction();
    form->PopupMenu1Popup();
    QVERIFY(!files->isVisible());

    mvtest::Internals(form).AddFileBuffer(std::string("\x00\x01\xFF", 3), "report.doc");
    mvtest::Internals(form).AddFileBuffer(std::string("second"), "");
    form->PopupMenu1Popup();
    QVERIFY(files->isVisible());
    QVERIFY(files->isEnabled());
    const QList<QAction*> items = mvtest::Controls(form).FilesMenu->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0]->text(), QStringLiteral("report.doc"));
    QCOMPARE(items[0]->data().toInt(), 0);
    QCOMPARE(items[1]->text(), QStringLiteral("Attachment"));
    QCOMPARE(items[1]->data().toInt(), 1);
    QVERIFY(mvtest::Controls(form).N15 == nullptr);

    // Opening the menu again rebuilds it, one item per attachment.
    form->PopupMenu1Popup();
    QCOMPARE(mvtest::Controls(form).FilesMenu->actions().size(), 2);

    // An item saves its attachment byte for byte.
    QTemporaryDir out;
    const std::string path = mv::ToNativePath(out.filePath(QStringLiteral("r.doc")));
    window->Dialogs().QueueFiles({path});
    mvtest::Controls(form).FilesMenu->actions()[0]->trigger();
    QFile saved(mv::FromNativePath(path));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("\x00\x01\xFF", 3));
    form->PopupMenu1Popup();
    QCOMPARE(mvtest::Controls(form).FilesMenu->actions()[0]->text(), QStringLiteral("r.doc"));

    // With the last attachment gone the submenu goes too.
    mvtest::Internals(form).CloseAllDocuments();
    form->PopupMenu1Popup();
    QVERIFY(!files->isVisible());
}

// Supplies main with an application object and runs the slots of the class. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestOptionPanel)
#include "tst_option_panel.moc"
