// The progress dialog: its heights, the details button, express mode, Stop versus Esc and
// closing, the main window disabled while it is up, and the wrapped best result.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/dialogs/progr_form.h"

using mv::TProgrForm;

class TestProgressDialog : public QObject {
    Q_OBJECT
private slots:
    void opensCollapsedThenAsTheUserLeftIt();
    void aDialogFrameWithoutMinimiseOrMaximise();
    void expressModeDisablesDetails();
    void stopVersusEscAndClose();
    void closingHiddenDialogOnlyEnablesMainWindow();
    void design();
    void languageSwitch();
    void scaledHeights_data();
    void scaledHeights();
    void bestResultInMemo();
    void labelKeepsCrLfAsLineBreak();

private:
    struct Calls {
        int stop = 0, abort = 0, refresh = 0;
    };
    static void Hook(TProgrForm& form, Calls& calls) {
        form.OnStop = [&calls] { ++calls.stop; };
        form.OnAbort = [&calls] { ++calls.abort; };
        form.OnLabelRefreshDue = [&calls] { ++calls.refresh; };
    }
};

void TestProgressDialog::opensCollapsedThenAsTheUserLeftIt() {
    QWidget mainWindow;
    TProgrForm form(&mainWindow);
    QCOMPARE(form.FormHeight(), TProgrForm::CollapsedHeight);
    QVERIFY(!form.DetailsShown);
    QCOMPARE(form.DetBtn->text(), QStringLiteral("Лучший результат >>"));
    form.show();
    QVERIFY(!mainWindow.isEnabled());
    QVERIFY(form.Timer1.isActive());
    QVERIFY(form.DetBtn->isEnabled());
    QTest::mouseClick(form.DetBtn, Qt::LeftButton);
    QVERIFY(form.DetailsShown);
    QCOMPARE(form.FormHeight(), TProgrForm::ExpandedHeight);
    QVERIFY(form.Memo1->isVisibleTo(&form));
    QCOMPARE(form.DetBtn->text(), QStringLiteral("<< Лучший результат"));
    form.CloseDialog();
    QVERIFY(mainWindow.isEnabled());
    QVERIFY(!form.Timer1.isActive());
    // The next (not express) search opens with the details as the user left them.
    form.ExpressMode = false;
    form.show();
    QCOMPARE(form.FormHeight(), TProgrForm::ExpandedHeight);
    form.CloseDialog();
}

void TestProgressDialog::aDialogFrameWithoutMinimiseOrMaximise() {
    QWidget mainWindow;
    mainWindow.show();
    TProgrForm form(&mainWindow);
    // Only the buttons it names: a caption with its system menu and the close box.
    const Qt::WindowFlags flags = form.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    for (const Qt::WindowType none :
         {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
          Qt::WindowFullscreenButtonHint, Qt::WindowContextHelpButtonHint})
        QVERIFY(!flags.testFlag(none));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Fixed in size, and standing for the main window (which is not its parent).
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(form.windowHandle()->transientParent() == mainWindow.windowHandle());
    QVERIFY(!form.parentWidget());
    form.CloseDialog();
}

void TestProgressDialog::expressModeDisablesDetails() {
    QWidget mainWindow;
    TProgrForm form(&mainWindow);
    form.SetDetailsVisible(true);
    form.ExpressMode = true;
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(!form.DetBtn->isEnabled());
    QVERIFY(!form.DetailsShown);
    QCOMPARE(form.FormHeight(), TProgrForm::CollapsedHeight);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form.StopBtn));
    form.CloseDialog();
    // After an express search the details start hidden.
    form.ExpressMode = false;
    form.show();
    QVERIFY(form.DetBtn->isEnabled());
    QVERIFY(!form.DetailsShown);
    form.CloseDialog();
}

void TestProgressDialog::stopVersusEscAndClose() {
    QWidget mainWindow;
    TProgrForm form(&mainWindow);
    Calls calls;
    Hook(form, calls);

    form.show();
    QCOMPARE(calls.refresh, 1);
    QTest::mouseClick(form.StopBtn, Qt::LeftButton);
    QCOMPARE(calls.stop, 1);
    QCOMPARE(calls.abort, 0);
    // Stop leaves the dialog to the search, which closes it when it has ended.
    QVERIFY(form.isVisible());
    QVERIFY(!mainWindow.isEnabled());
    form.CloseDialog();
    QCOMPARE(calls.abort, 1);
    QVERIFY(mainWindow.isEnabled());

    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(!form.isVisible());
    QCOMPARE(calls.stop, 1);
    QCOMPARE(calls.abort, 2);
    QVERIFY(mainWindow.isEnabled());

    form.show();
    form.close();
    QCOMPARE(calls.stop, 1);
    QCOMPARE(calls.abort, 3);
    QVERIFY(mainWindow.isEnabled());
}

void TestProgressDialog::closingHiddenDialogOnlyEnablesMainWindow() {
    QWidget mainWindow;
    TProgrForm form(&mainWindow);
    Calls calls;
    Hook(form, calls);
    form.show();
    QTest::keyClick(&form, Qt::Key_Escape);
    mainWindow.setEnabled(false);
    form.CloseDialog();
    QVERIFY(mainWindow.isEnabled());
    QVERIFY(!form.isVisible());
}

// The design's places, captions, hints and help context; the hints read the same in English.
void TestProgressDialog::design() {
    TProgrForm form(nullptr);
    QCOMPARE(form.windowTitle(), QStringLiteral("Идет распознавание кодировки..."));
    QCOMPARE(form.property("helpContext").toInt(), 5);
    QCOMPARE(form.width(), 381);
    const struct {
        const char* name;
        QRect place;
        const char* hint;
    } controls[] = {
        {"Bevel1", QRect(4, 8, 373, 55), ""},
        {"Animate1", QRect(6, 10, 80, 50), ""},
        {"Label1", QRect(94, 24, 275, 27), ""},
        {"StopBtn", QRect(230, 68, 147, 29), "Прервать распознавание"},
        {"DetBtn", QRect(4, 68, 147, 29), "Показать лучшую из проверенных кодировок"},
        {"Memo1", QRect(4, 103, 373, 112), ""},
    };
    for (std::uint8_t language : {0, 1}) {
        form.SetLanguage(language);
        for (const auto& control : controls) {
            auto* widget = form.findChild<QWidget*>(QString::fromLatin1(control.name));
            QVERIFY2(widget != nullptr, control.name);
            QCOMPARE(widget->geometry(), control.place);
            QCOMPARE(widget->toolTip(), QString::fromUtf8(control.hint));
        }
    }
    QCOMPARE(form.StopBtn->text(), QStringLiteral("Abort"));
}

void TestProgressDialog::languageSwitch() {
    TProgrForm form(nullptr);
    form.SetDetailsVisible(true);
    form.SetLanguage(1);
    QCOMPARE(form.DetBtn->text(), QStringLiteral("<< Best result"));
    QCOMPARE(form.StopBtn->text(), QStringLiteral("Abort"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Autodetection in progress..."));
    form.SetDetailsVisible(false);
    QCOMPARE(form.DetBtn->text(), QStringLiteral("Best result >>"));
    form.SetLanguage(0);
    QCOMPARE(form.DetBtn->text(), QStringLiteral("Лучший результат >>"));
    QCOMPARE(form.StopBtn->text(), QStringLiteral("Прервать"));
}

void TestProgressDialog::scaledHeights_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("ppi");
    QTest::addColumn<int>("scaled");
    QTest::newRow("collapsed at 96 dpi") << 127 << 96 << 127;
    QTest::newRow("expanded at 96 dpi") << 245 << 96 << 245;
    QTest::newRow("expanded at 120 dpi") << 245 << 120 << 306;
    QTest::newRow("collapsed at 120 dpi") << 127 << 120 << 158;
}

void TestProgressDialog::scaledHeights() {
    QFETCH(int, height);
    QFETCH(int, ppi);
    QFETCH(int, scaled);
    QCOMPARE(mv::ScaledFormHeight(height, ppi), scaled);
}

void TestProgressDialog::bestResultInMemo() {
    TProgrForm form(nullptr);
    form.BestResultHeader = [] { return std::string("WIN  (96%)\r\n"); };
    form.BestResultSample = [] { return std::string("one two"); };
    form.ShowBestResult(); // hidden details: the memo is left alone
    QVERIFY(form.Memo1->toPlainText().isEmpty());
    form.SetDetailsVisible(true);
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("WIN  (96%)\n\none two"));
}

void TestProgressDialog::labelKeepsCrLfAsLineBreak() {
    TProgrForm form(nullptr);
    form.SetProgressLabel("A   B   C   D\r\nE   ");
    QCOMPARE(form.Label1->text(), QStringLiteral("A   B   C   D\nE   "));
}

QTEST_MAIN(TestProgressDialog)
#include "tst_progress_dialog.moc"
