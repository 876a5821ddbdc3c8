// The context menu's view commands on the started window: word wrap by the item's own check, the
// status bar and the option panel by their visibility (the panel also by a double click on the
// toolbar), clearing the recent chains, the states the menu shows as it opens, and the commands
// refused while another one runs.
#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "app/status_bar.h"
#include "helpers/started_window.h"
#include "platform/qt/ansi_editor.h"

using mv::TMainMorvenkalForm;

class TestViewCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void wordWrapFollowsCheck();
    void statusBarByVisibility();
    void optionPanelByVisibility();
    void optionPanelByDoubleClick();
    void recentChainsCleared();
    void refusedWhileCommandRuns();

private:
    void OpenMenu() { emit form->PopupMenu1->aboutToShow(); }

    std::unique_ptr<mvtest::StartedWindow> window;
    TMainMorvenkalForm* form = nullptr;
};

void TestViewCommands::init() {
    window = std::make_unique<mvtest::StartedWindow>();
    form = &window->Form();
}

void TestViewCommands::cleanup() {
    form = nullptr;
    window.reset();
}

void TestViewCommands::wordWrapFollowsCheck() {
    QVERIFY(form->WrdWrap->isEnabled());
    const bool before = form->Editor->WordWrap();
    QCOMPARE(form->WrdWrap->isChecked(), before);
    for (bool expected : {!before, before, !before}) {
        form->WrdWrap->trigger();
        QCOMPARE(form->WrdWrap->isChecked(), expected);
        QCOMPARE(form->Editor->WordWrap(), expected);
    }
}

void TestViewCommands::statusBarByVisibility() {
    QVERIFY(form->N3->isEnabled());
    const bool before = form->StatBar->isVisibleTo(form);
    // A check mark out of step with the bar does not turn the toggle round.
    form->N3->setChecked(!before);
    form->N3->trigger();
    QCOMPARE(form->StatBar->isVisibleTo(form), !before);
    form->N3->trigger();
    QCOMPARE(form->StatBar->isVisibleTo(form), before);
    for (bool visible : {false, true}) {
        form->StatBar->setVisible(visible);
        form->N3->setChecked(!visible);
        OpenMenu();
        QCOMPARE(form->N3->isChecked(), visible);
    }
}

void TestViewCommands::optionPanelByVisibility() {
    QVERIFY(form->Optionpanel1->isEnabled());
    QVERIFY(form->Optionpanel1->isCheckable());
    const bool before = form->PageC->isVisibleTo(form);
    form->Optionpanel1->setChecked(!before);
    form->Optionpanel1->trigger();
    QCOMPARE(form->PageC->isVisibleTo(form), !before);
    form->Optionpanel1->trigger();
    QCOMPARE(form->PageC->isVisibleTo(form), before);
    for (bool visible : {false, true}) {
        form->PageC->setVisible(visible);
        form->Optionpanel1->setChecked(!visible);
        OpenMenu();
        QCOMPARE(form->Optionpanel1->isChecked(), visible);
    }
}

void TestViewCommands::optionPanelByDoubleClick() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    const bool before = form->PageC->isVisibleTo(form);
    const QPoint spot(form->Panel1->width() - 3, form->Panel1->height() / 2);
    QTest::mouseDClick(form->Panel1, Qt::LeftButton, Qt::NoModifier, spot);
    QCOMPARE(form->PageC->isVisibleTo(form), !before);
    QTest::mouseDClick(form->Panel1, Qt::LeftButton, Qt::NoModifier, spot);
    QCOMPARE(form->PageC->isVisibleTo(form), before);
    // Shown, the panel has the focus on its page; hidden, the editor has it.
    if (!before) QTest::mouseDClick(form->Panel1, Qt::LeftButton, Qt::NoModifier, spot);
    QVERIFY(form->PageC->isAncestorOf(QApplication::focusWidget()));
    QTest::mouseDClick(form->Panel1, Qt::LeftButton, Qt::NoModifier, spot);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(form->Editor));
}

void TestViewCommands::recentChainsCleared() {
    form->RecognitionEngine.SetRecentChains("");
    OpenMenu();
    QVERIFY(!form->N13->isEnabled());
    form->RecognitionEngine.SetRecentChains("KW;WD;");
    OpenMenu();
    QVERIFY(form->N13->isEnabled());
    form->N13->trigger();
    QCOMPARE(form->RecognitionEngine.GetRecentChains(), std::string());
    OpenMenu();
    QVERIFY(!form->N13->isEnabled());
}

void TestViewCommands::refusedWhileCommandRuns() {
    form->RecognitionEngine.SetRecentChains("KW;");
    OpenMenu();
    const bool wrap = form->Editor->WordWrap();
    const bool status = form->StatBar->isVisibleTo(form);
    const bool panel = form->PageC->isVisibleTo(form);
    {
        const TMainMorvenkalForm::CommandScope busy(*form);
        form->WrdWrap->trigger();
        form->N3->trigger();
        form->Optionpanel1->trigger();
        form->N13->trigger();
    }
    QCOMPARE(form->Editor->WordWrap(), wrap);
    QCOMPARE(form->WrdWrap->isChecked(), wrap);
    QCOMPARE(form->StatBar->isVisibleTo(form), status);
    QCOMPARE(form->PageC->isVisibleTo(form), panel);
    QCOMPARE(form->RecognitionEngine.GetRecentChains(), std::string("KW;"));
}

QTEST_MAIN(TestViewCommands)
#include "tst_view_commands.moc"
