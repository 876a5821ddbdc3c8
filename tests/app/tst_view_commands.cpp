// The context menu's view commands on the started window: word wrap by the item's own check, the
// status bar and the option panel by their visibility (the panel also by a double click on the
// toolbar), clearing the recent chains, the states the menu shows as it opens, and the commands
// refused while another one runs; the font dialog's start and what its OK sets.
#include <QAction>
#include <QFontDialog>
#include <QFontInfo>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "app/core/main_settings.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/font_dialog.h"
#include "platform/qt/qt_text.h"

using mv::FontDescription;
using mv::TMainMorvenkalForm;

namespace {

// Answers the font dialog with what the test says and keeps the fonts it was started from.
class FontDialogAnswers {
public:
    explicit FontDialogAnswers(std::function<mv::FontDialogAnswer(const QFont&)> answer) {
        mv::SetFontDialogHandler([this, answer](const mv::FontDialogRequest& request) {
            starts.push_back(request.font);
            return answer(request.font);
        });
    }
    ~FontDialogAnswers() { mv::SetFontDialogHandler({}); }
    FontDialogAnswers(const FontDialogAnswers&) = delete;
    FontDialogAnswers& operator=(const FontDialogAnswers&) = delete;

    std::vector<QFont> starts;
};

FontDescription EditorFont(TMainMorvenkalForm& form) {
    FontDescription description;
    mv::StrToFont(description, mvtest::Internals(form).EditorFontToStr());
    return description;
}

} // namespace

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
    void fontDialogOkWithoutChange();
    void fontDialogSetsChosenFont();
    void fontDialogCancelled();
    void fontDialogOkKeepsTheStyle_data();
    void fontDialogOkKeepsTheStyle();

private:
    // A bold 12-point font of the editor in blue, with a character set of its own.
    FontDescription SetBlueFont();
    void OpenMenu() { emit mvtest::Controls(form).PopupMenu1->aboutToShow(); }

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
    QVERIFY(mvtest::Controls(form).WrdWrap->isEnabled());
    const bool before = mvtest::Controls(form).Editor->WordWrap();
    QCOMPARE(mvtest::Controls(form).WrdWrap->isChecked(), before);
    for (bool expected : {!before, before, !before}) {
        mvtest::Controls(form).WrdWrap->trigger();
        QCOMPARE(mvtest::Controls(form).WrdWrap->isChecked(), expected);
        QCOMPARE(mvtest::Controls(form).Editor->WordWrap(), expected);
    }
}

void TestViewCommands::statusBarByVisibility() {
    QVERIFY(mvtest::Controls(form).N3->isEnabled());
    const bool before = mvtest::Controls(form).StatBar->isVisibleTo(form);
    // A check mark out of step with the bar does not turn the toggle round.
    mvtest::Controls(form).N3->setChecked(!before);
    mvtest::Controls(form).N3->trigger();
    QCOMPARE(mvtest::Controls(form).StatBar->isVisibleTo(form), !before);
    mvtest::Controls(form).N3->trigger();
    QCOMPARE(mvtest::Controls(form).StatBar->isVisibleTo(form), before);
    for (bool visible : {false, true}) {
        mvtest::Controls(form).StatBar->setVisible(visible);
        mvtest::Controls(form).N3->setChecked(!visible);
        OpenMenu();
        QCOMPARE(mvtest::Controls(form).N3->isChecked(), visible);
    }
}

void TestViewCommands::optionPanelByVisibility() {
    QVERIFY(mvtest::Controls(form).Optionpanel1->isEnabled());
    QVERIFY(mvtest::Controls(form).Optionpanel1->isCheckable());
    const bool before = mvtest::Controls(form).PageC->isVisibleTo(form);
    mvtest::Controls(form).Optionpanel1->setChecked(!before);
    mvtest::Controls(form).Optionpanel1->trigger();
    QCOMPARE(mvtest::Controls(form).PageC->isVisibleTo(form), !before);
    mvtest::Controls(form).Optionpanel1->trigger();
    QCOMPARE(mvtest::Controls(form).PageC->isVisibleTo(form), before);
    for (bool visible : {false, true}) {
        mvtest::Controls(form).PageC->setVisible(visible);
        mvtest::Controls(form).Optionpanel1->setChecked(!visible);
        OpenMenu();
        QCOMPARE(mvtest::Controls(form).Optionpanel1->isChecked(), visible);
    }
}

void TestViewCommands::optionPanelByDoubleClick() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    const bool before = mvtest::Controls(form).PageC->isVisibleTo(form);
    const QPoint spot(mvtest::Controls(form).Panel1->width() - 3,
                      mvtest::Controls(form).Panel1->height() / 2);
    QTest::mouseDClick(mvtest::Controls(form).Panel1, Qt::LeftButton, Qt::NoModifier, spot);
    QCOMPARE(mvtest::Controls(form).PageC->isVisibleTo(form), !before);
    QTest::mouseDClick(mvtest::Controls(form).Panel1, Qt::LeftButton, Qt::NoModifier, spot);
    QCOMPARE(mvtest::Controls(form).PageC->isVisibleTo(form), before);
    // Shown, the panel has the focus on its page; hidden, the editor has it.
    if (!before)
        QTest::mouseDClick(mvtest::Controls(form).Panel1, Qt::LeftButton, Qt::NoModifier, spot);
    QVERIFY(mvtest::Controls(form).PageC->isAncestorOf(QApplication::focusWidget()));
    QTest::mouseDClick(mvtest::Controls(form).Panel1, Qt::LeftButton, Qt::NoModifier, spot);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(mvtest::Controls(form).Editor));
}

void TestViewCommands::recentChainsCleared() {
    mvtest::Internals(form).RecognitionEngine.SetRecentChains("");
    OpenMenu();
    QVERIFY(!mvtest::Controls(form).N13->isEnabled());
    mvtest::Internals(form).RecognitionEngine.SetRecentChains("KW;WD;");
    OpenMenu();
    QVERIFY(mvtest::Controls(form).N13->isEnabled());
    mvtest::Controls(form).N13->trigger();
    QCOMPARE(mvtest::Internals(form).RecognitionEngine.GetRecentChains(), std::string());
    OpenMenu();
    QVERIFY(!mvtest::Controls(form).N13->isEnabled());
}

void TestViewCommands::refusedWhileCommandRuns() {
    mvtest::Internals(form).RecognitionEngine.SetRecentChains("KW;");
    OpenMenu();
    const bool wrap = mvtest::Controls(form).Editor->WordWrap();
    const bool status = mvtest::Controls(form).StatBar->isVisibleTo(form);
    const bool panel = mvtest::Controls(form).PageC->isVisibleTo(form);
    {
        const TMainMorvenkalForm::CommandScope busy(*form);
        mvtest::Controls(form).WrdWrap->trigger();
        mvtest::Controls(form).N3->trigger();
        mvtest::Controls(form).Optionpanel1->trigger();
        mvtest::Controls(form).N13->trigger();
    }
    QCOMPARE(mvtest::Controls(form).Editor->WordWrap(), wrap);
    QCOMPARE(mvtest::Controls(form).WrdWrap->isChecked(), wrap);
    QCOMPARE(mvtest::Controls(form).StatBar->isVisibleTo(form), status);
    QCOMPARE(mvtest::Controls(form).PageC->isVisibleTo(form), panel);
    QCOMPARE(mvtest::Internals(form).RecognitionEngine.GetRecentChains(), std::string("KW;"));

    FontDialogAnswers fonts([](const QFont& font) { return mv::FontDialogAnswer{true, font}; });
    const std::string font = mvtest::Internals(form).EditorFontToStr();
    {
        const TMainMorvenkalForm::CommandScope busy(*form);
        mvtest::Controls(form).FontBtn->click();
    }
    QVERIFY(fonts.starts.empty());
    QCOMPARE(mvtest::Internals(form).EditorFontToStr(), font);
}

FontDescription TestViewCommands::SetBlueFont() {
    FontDescription blue;
    blue.Name = "Courier New";
    blue.CharSet = 238;
    blue.Color = 0x00FF0000;
    blue.Size = 12;
    blue.Bold = true;
    form->EditorStrToFont(mv::FontToStr(blue));
    blue.Name = mv::ToAnsi(QFontInfo(mvtest::Controls(form).Editor->font()).family());
    return blue;
}

void TestViewCommands::fontDialogOkWithoutChange() {
    const FontDescription blue = SetBlueFont();
    const int pixels = QFontInfo(mvtest::Controls(form).Editor->font()).pixelSize();
    FontDialogAnswers fonts([](const QFont& font) { return mv::FontDialogAnswer{true, font}; });
    mvtest::Controls(form).FontBtn->click();
    QCOMPARE(fonts.starts.size(), std::size_t(1));
    // The dialog starts from the family on the screen at the size in points.
    QCOMPARE(mv::ToAnsi(fonts.starts[0].family()), blue.Name);
    QCOMPARE(fonts.starts[0].pointSize(), 12);
    QVERIFY(fonts.starts[0].bold());
    QVERIFY(!fonts.starts[0].italic());
    QVERIFY(EditorFont(*form) == blue);
    QCOMPARE(QFontInfo(mvtest::Controls(form).Editor->font()).pixelSize(), pixels);
}

void TestViewCommands::fontDialogSetsChosenFont() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));
    mvtest::Controls(form).FontBtn->setFocus();
    FontDescription expected = SetBlueFont();
    FontDialogAnswers fonts([](const QFont& start) {
        QFont chosen(start.family(), 16);
        chosen.setItalic(true);
        return mv::FontDialogAnswer{true, chosen};
    });
    mvtest::Controls(form).FontBtn->click();
    expected.Size = 16;
    expected.Bold = false;
    expected.Italic = true;
    // The colour and the character set stay as they were.
    QVERIFY(EditorFont(*form) == expected);
    QCOMPARE(mvtest::Internals(form).EditorFontToStr(), mv::FontToStr(expected));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(mvtest::Controls(form).Editor));
}

void TestViewCommands::fontDialogCancelled() {
    SetBlueFont();
    const std::string font = mvtest::Internals(form).EditorFontToStr();
    FontDialogAnswers fonts([](const QFont&) { return mv::FontDialogAnswer{}; });
    mvtest::Controls(form).FontBtn->click();
    QCOMPARE(fonts.starts.size(), std::size_t(1));
    QCOMPARE(mvtest::Internals(form).EditorFontToStr(), font);
}

void TestViewCommands::fontDialogOkKeepsTheStyle_data() {
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("newSize"); // 0: OK without a change
    QTest::newRow("plain, OK") << false << false << 0;
    QTest::newRow("plain, another size") << false << false << 14;
    QTest::newRow("bold, OK") << true << false << 0;
    QTest::newRow("italic, OK") << false << true << 0;
    QTest::newRow("bold italic, another size") << true << true << 9;
}

// The real dialog, started from what the program hands it and confirmed at once: the font OK
// would give back, with only the size changed when the row asks for it.
void TestViewCommands::fontDialogOkKeepsTheStyle() {
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(int, newSize);
    FontDescription font;
    font.Size = 11;
    font.Bold = bold;
    font.Italic = italic;
    form->EditorStrToFont(mv::FontToStr(font));
    FontDescription expected = EditorFont(*form);
    // The dialog names the family the editor really shows.
    expected.Name = mv::ToAnsi(QFontInfo(mvtest::Controls(form).Editor->font()).family());
    FontDialogAnswers fonts([newSize](const QFont& start) {
        QFontDialog dialog(start);
        QFont chosen = dialog.currentFont();
        if (newSize > 0) chosen.setPointSize(newSize); // the size list changes nothing else
        return mv::FontDialogAnswer{true, chosen};
    });
    mvtest::Controls(form).FontBtn->click();
    QCOMPARE(fonts.starts.size(), std::size_t(1));
    if (newSize > 0) expected.Size = newSize;
    QCOMPARE(mv::FromAnsi(mvtest::Internals(form).EditorFontToStr()),
             mv::FromAnsi(mv::FontToStr(expected)));
}

QTEST_MAIN(TestViewCommands)
#include "tst_view_commands.moc"
