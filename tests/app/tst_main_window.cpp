// The main window: its layout as designed, the menu and its shortcuts, the first show, the
// pending-open queue with its idle handler, dropped files, and the progress dialog's wiring.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>

#include "app/crazy_btn.h"
#include "app/dialogs/ini_form.h"
#include "app/dialogs/progr_form.h"
#include "app/main_window.h"
#include "app/main_window_design.h"
#include "app/program_main.h"
#include "app/status_bar.h"
#include "helpers/window_controls.h"
#include "platform/core/settings_store.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/help_window.h"
#include "platform/qt/message_box.h"

using mv::TMainMorvenkalForm;

namespace {
// The width a check box or radio button needs for its whole caption: where the style puts the
// caption, and the caption's width.
int CaptionNeeds(const QAbstractButton* button) {
    // initFrom copies the widget's rectangle, state and font metrics but not its caption. That is
    // enough for the left edge; the caption is measured on its own below.
    QStyleOptionButton option;
    option.initFrom(button);
    // The cast gives null for anything that is not a radio button, so every other button is
    // measured as a check box. Callers must sort out push buttons first.
    const QStyle::SubElement element = qobject_cast<const QRadioButton*>(button)
                                           ? QStyle::SE_RadioButtonContents
                                           : QStyle::SE_CheckBoxContents;
    const int left = button->style()->subElementRect(element, &option, button).left();
    // With the contents starting at 20 and a caption 100 pixels wide the result is 120. An
    // ampersand in the caption would be counted as a character.
    return left + button->fontMetrics().horizontalAdvance(button->text());
}
} // namespace

// Qt Test runs the slots in the order declared. A slot ending in _data fills the rows for the slot
// it is named after, which then runs once per row.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test and before each data row, so a test may change the form, its queue and
    // its callbacks without putting them back.
    void init();
    void cleanup();

    void windowDesign();
    void componentOrder();
    void toolbarButtons_data();
    void toolbarButtons();
    void statusBarPanels();
    void optionPages();
    void optionControls_data();
    void optionControls();
    void captionsFitAndStayUncovered();
    void popupMenu();
    void latMenu();
    void dialogs();
    void designTableNamesBuiltControls();
    void laterCommandsAreDisabled();
    void rightClickOpensPopupMenu();
    void helpTopicForEveryContext();

    void firstShowQueuesTailAndFreesSplash();
    void firstShowWithoutTail();
    void idleDrainsPasteTokenAloneThenFiles();
    void idleWaitsWhileCommandRuns();
    void idleWaitsInsideMessageBox();
    void queueWaitsWithoutLoadCommand();
    void openRequestOpensInNewDocuments();
    void droppedFiles_data();
    void droppedFiles();
    void dropEventIsCopy();
    void startAddsNothingToCaptions();

    void progressDialogWiring();
    void engineOptionsFromControls();

    void screenshot();

private:
    // Owned here and rebuilt by init for each test. firstShowWithoutTail also replaces it halfway,
    // so take no raw pointer to its controls across that reset.
    std::unique_ptr<TMainMorvenkalForm> form;
};

void TestMainWindow::init() {
    // A box raised during a test gets the answer 1 from this handler, so no test waits for a
    // person. idleWaitsInsideMessageBox installs its own in its place.
    mv::SetMessageBoxHandler([](const std::string&, unsigned, const std::string&) { return 1; });
    // The program's quoted path and a space, with nothing after it: an empty tail. A test that
    // wants a tail sets its own line before show(), because the first show is what queues it.
    mv::SetProcessCommandLine("\"/usr/bin/morvenkal\" ");
    form = std::make_unique<TMainMorvenkalForm>();
}

void TestMainWindow::cleanup() {
    // The form goes first, while the handler is still installed, so a box raised during its
    // destruction would still be answered.
    form.reset();
    mv::SetMessageBoxHandler({});
}

void TestMainWindow::windowDesign() {
    QCOMPARE(form->objectName(), QStringLiteral("MainMorvenkalForm"));
    QCOMPARE(form->windowTitle(), QStringLiteral("Морвель"));
    QCOMPARE(form->size(), QSize(580, 314));
    QCOMPARE(form->property("helpContext").toInt(), 1);
    QCOMPARE(form->font().pixelSize(), 11);
    QVERIFY(mvtest::Controls(form).Editor->Text().rfind(
                "*** \xCF\xCE\xC7\xC4\xD0\xC0\xC2\xCB\xDF\xDE \xD1 \xCF\xC5\xD0\xC2\xDB\xCC "
                "\xC7\xC0\xCF\xD3\xD1\xCA\xCE\xCC \xCF\xD0\xCE\xC3\xD0\xC0\xCC\xCC\xDB MORVENKAL "
                "!!! ***\r\n(\xFD\xF2\xEE\xF2 ",
                0) == 0);
    QVERIFY(mvtest::Controls(form).Editor->font().pixelSize() == 13);
    QVERIFY(QFontDatabase::writingSystems(QFontInfo(mvtest::Controls(form).Editor->font()).family())
                .contains(QFontDatabase::Cyrillic));
    QVERIFY(!mvtest::Controls(form).Editor->WordWrap());
}

void TestMainWindow::componentOrder() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    mvtest::Controls(form).PageC->show(); // hidden in the design; the settings show it
    mvtest::Controls(form).FilePanel->show();
    QApplication::processEvents();
    QList<QWidget*> order = {mvtest::Controls(form).Panel1, mvtest::Controls(form).PageC,
                             mvtest::Controls(form).TabContr, mvtest::Controls(form).FilePanel,
                             mvtest::Controls(form).StatBar};
    for (int i = 1; i < order.size(); ++i)
        QVERIFY2(order[i - 1]->geometry().bottom() < order[i]->geometry().top(),
                 qPrintable(order[i]->objectName()));
    QCOMPARE(mvtest::Controls(form).Panel1->height(), 27);
    QCOMPARE(mvtest::Controls(form).PageC->height(), 70);
    QCOMPARE(mvtest::Controls(form).FilePanel->height(), 23);
    QCOMPARE(mvtest::Controls(form).StatBar->height(), 19);
    QCOMPARE(mvtest::Controls(form).StatBar->geometry().bottom(), form->height() - 1);
    QVERIFY(mvtest::Controls(form).Editor->parentWidget() == mvtest::Controls(form).TabContr);
}

// The first seven buttons stand in a row with one free pixel between them: PasteBtn at 5 with
// width 39 ends before 44, and CopyBtn starts at 45. LatBtn stands apart at 495. A changed width
// therefore moves the buttons after it.
void TestMainWindow::toolbarButtons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("hint");
    QTest::newRow("PasteBtn") << "PasteBtn"
                              << "&Paste" << 5 << 39 << "Вставить из буфера обмена";
    QTest::newRow("CopyBtn") << "CopyBtn"
                             << "&Copy" << 45 << 38 << "Копировать в буфер обмена";
    QTest::newRow("LoadBtn") << "LoadBtn"
                             << "&Load" << 84 << 37 << "Загрузить из файла";
    QTest::newRow("SaveBtn") << "SaveBtn"
                             << "&Save" << 122 << 37 << "Сохранить в файле";
    QTest::newRow("DecodeBtn") << "DecodeBtn"
                               << "&Decode" << 160 << 48 << "Раскодировать выделенный фрагмент";
    QTest::newRow("UndoBtn") << "UndoBtn"
                             << "&Undo" << 209 << 37 << "Отменить раскодирование";
    QTest::newRow("PrintBtn") << "PrintBtn"
                              << "Pri&nt" << 247 << 37 << "Распечатать текст на принтере";
    QTest::newRow("LatBtn") << "LatBtn"
                            << "LAT" << 495 << 36 << "Латинская транскрипция";
}

void TestMainWindow::toolbarButtons() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, left);
    QFETCH(int, width);
    QFETCH(QString, hint);
    auto* button = mvtest::Controls(form).Panel1->findChild<TCrazyBtn*>(name);
    QVERIFY(button);
    QCOMPARE(button->Caption(), caption);
    QCOMPARE(button->geometry(), QRect(left, 2, width, 23));
    QCOMPARE(button->toolTip(), hint);
    QVERIFY(!button->Raised());
    QVERIFY(!button->AcceptFocus());
    QVERIFY(!button->DragAccept());
    QCOMPARE(button->CanDrag(), name == QStringLiteral("LatBtn"));
}

void TestMainWindow::statusBarPanels() {
    // The design texts, before the first show puts the encoding bar and the settings in.
    QCOMPARE(mvtest::Controls(form).StatBar->PanelWidth(0), 50);
    QCOMPARE(mvtest::Controls(form).StatBar->PanelWidth(1), 60);
    QCOMPARE(mvtest::Controls(form).StatBar->PanelWidth(2), 150);
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(0), QStringLiteral("WIN"));
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(1), QString());
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(2),
             QStringLiteral("F1 - помощь, F10 - меню,  Alt+O (или Double-Click по рабочей "
                            "панели) - параметры"));
    QVERIFY(!mvtest::Controls(form).StatBar->SimplePanel());
}

void TestMainWindow::optionPages() {
    QVERIFY(mvtest::Controls(form).PageC->isHidden());
    QCOMPARE(mvtest::Controls(form).PageC->property("helpContext").toInt(), 13);
    const QStringList names = {"TabSheet1", "TabSheet4", "TabSheet2", "TabSheet3"};
    const QStringList captions = {"Общее", "Распознавание", "Буфер обмена, файлы, окна",
                                  "Дополнительно"};
    const QList<int> helps = {9, 12, 0, 10};
    QCOMPARE(mvtest::Controls(form).PageC->count(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(mvtest::Controls(form).PageC->widget(i)->objectName(), names[i]);
        QCOMPARE(mvtest::Controls(form).PageC->tabText(i), captions[i]);
        QCOMPARE(mvtest::Controls(form).PageC->widget(i)->property("helpContext").toInt(),
                 helps[i]);
    }
    QCOMPARE(mvtest::Controls(form).PageC->currentIndex(), 0);
}

void TestMainWindow::optionControls_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("help");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QRect>("place");
    // The control's name serves twice, as the row's tag in the test report and as a column. It
    // must therefore be unique over all pages.
    auto row = [](const char* page, const char* name, const char* caption, int help, bool checked,
                  QRect place) {
        QTest::newRow(name) << page << name << QString::fromUtf8(caption) << help << checked
                            << place;
    };
    // Each page's boxes stand on lines at 0, 15 and 30. With a height of 14 one free pixel remains
    // between the lines.
    row("TabSheet1", "CheckBox1", "Автораспознавание", 20, true, {8, 0, 127, 14});
    row("TabSheet1", "FragBox", "По фрагментам", 21, false, {8, 15, 106, 14});
    row("TabSheet1", "CheckBox5", "Ограниченная длина", 22, true, {8, 30, 130, 14});
    row("TabSheet1", "CheckBox14", "Неполные схемы", 25, true, {315, 0, 112, 14});
    row("TabSheet1", "CheckBox15", "Полные схемы", 25, true, {315, 15, 99, 14});
    row("TabSheet1", "CheckBox16", "Странные схемы", 25, false, {315, 30, 111, 14});
    row("TabSheet4", "CheckBox2", "LAT транслитерация", 30, true, {8, 0, 157, 14});
    row("TabSheet4", "AutoBox", "Html->txt преобразование", 31, true, {8, 15, 157, 14});
    row("TabSheet4", "CheckBox3", "Quoted printable", 32, true, {8, 30, 157, 14});
    row("TabSheet4", "CheckBox13", "Unicode и концы строк", 33, true, {168, 0, 198, 14});
    row("TabSheet4", "CheckBox7", "Encoded - вставки", 34, true, {168, 15, 198, 14});
    row("TabSheet4", "CheckBox12", "Проверять вставку на текст", 35, true, {168, 30, 198, 14});
    row("TabSheet2", "CheckBox9", "Следить за сменой б.о.", 40, false, {8, 0, 144, 14});
    row("TabSheet2", "CheckBox10", "Автоисправление б.о.", 41, false, {8, 15, 135, 14});
    row("TabSheet2", "CheckBox8", "Буф. обм. при запуске", 42, false, {8, 30, 137, 14});
    row("TabSheet2", "CheckBox11", "Закладки в одну строку", 46, false, {168, 0, 139, 14});
    row("TabSheet2", "CheckBox6", "Раскрывать в новом окне", 43, false, {168, 15, 161, 14});
    row("TabSheet2", "CheckBox4", "Подтверждение на загрузку файлов >", 44, false,
        {168, 30, 216, 14});
}

void TestMainWindow::optionControls() {
    QFETCH(QString, page);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(int, help);
    QFETCH(bool, checked);
    QFETCH(QRect, place);
    auto* sheet = mvtest::Controls(form).PageC->findChild<QWidget*>(page);
    QVERIFY(sheet);
    auto* box = sheet->findChild<QCheckBox*>(name);
    QVERIFY(box);
    QCOMPARE(box->text(), caption);
    QCOMPARE(box->property("helpContext").toInt(), help);
    QCOMPARE(box->isChecked(), checked);
    // The design's place; a caption wider than the design's width widens its box to fit, and
    // the boxes right of a widened one move aside.
    QCOMPARE(box->y(), place.y());
    QVERIFY(box->x() >= place.x() && box->x() < place.x() + 20);
    QCOMPARE(box->height(), place.height());
    QVERIFY(box->width() == place.width() || box->width() == CaptionNeeds(box));
    QVERIFY(!box->toolTip().isEmpty());
}

void TestMainWindow::captionsFitAndStayUncovered() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    mvtest::Controls(form).PageC->show();
    for (int index = 0; index < mvtest::Controls(form).PageC->count(); ++index) {
        QWidget* page = mvtest::Controls(form).PageC->widget(index);
        mvtest::Controls(form).PageC->setCurrentIndex(index);
        QApplication::processEvents();
        const QList<QWidget*> controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls) {
            if (!control->isVisibleTo(page)) continue;
            const QString name = control->objectName();
            if (auto* label = qobject_cast<QLabel*>(control)) {
                const int needed = label->fontMetrics().horizontalAdvance(label->text());
                QVERIFY2(label->contentsRect().width() >= needed, qPrintable(name));
                continue;
            }
            if (!qobject_cast<QAbstractButton*>(control) || qobject_cast<QPushButton*>(control))
                continue;
            // A check box or radio button shows its whole caption, and no other control lies
            // over any part of it.
            QVERIFY2(control->width() >= CaptionNeeds(static_cast<QAbstractButton*>(control)),
                     qPrintable(name));
            QVERIFY2(control->geometry().right() < page->width(), qPrintable(name));
            for (QWidget* other : controls) {
                if (other == control || !other->isVisibleTo(page)) continue;
                QVERIFY2(!control->geometry().intersects(other->geometry()),
                         qPrintable(name + QStringLiteral(" under ") + other->objectName()));
            }
        }
    }
}

void TestMainWindow::popupMenu() {
    struct Item {
        const char* name;
        const char* caption;
        const char* shortcut;
    };
    const Item items[] = {
        {"Paste1", "Вставить", "Alt+P"},
        {"N17", "... в новое окно", "Ctrl+Alt+P"},
        {"Copy1", "Скопировать", "Alt+C"},
        {"N1", "Закрыть окно", "Ctrl+F4"},
        {"N4", "", ""},
        {"Load1", "Загрузить", "Alt+L"},
        {"N16", "... в новое окно", "Ctrl+Alt+L"},
        {"Save1", "Сохранить", "Alt+S"},
        {"print1", "Печатать", "Alt+N"},
        {"FilesMenu", "Сохранить файл", ""},
        {"N9", "", ""},
        {"Decode1", "Раскодировать", "Alt+D"},
        {"Html1", "Html -> текст", "Alt+H"},
        {"N5", "Отменить", "Alt+U"},
        {"N13", "Очистить список", ""},
        {"N6", "", ""},
        {"N10", "Найти...", "Ctrl+F"},
        {"N12", "Найти дальше", "Ctrl+N"},
        {"N11", "Заменить...", "Ctrl+R"},
        {"N2", "", ""},
        {"Optionpanel1", "Параметры", "Alt+O"},
        {"N3", "Статус", "Alt+T"},
        {"WrdWrap", "Переносить слова", ""},
    };
    const QList<QAction*> actions = mvtest::Controls(form).PopupMenu1->actions();
    QCOMPARE(actions.size(), int(std::size(items)));
    for (int i = 0; i < actions.size(); ++i) {
        QCOMPARE(actions[i]->objectName(), QString::fromLatin1(items[i].name));
        QCOMPARE(actions[i]->isSeparator(), QByteArray(items[i].caption).isEmpty());
        if (!actions[i]->isSeparator())
            QCOMPARE(actions[i]->text(), QString::fromUtf8(items[i].caption));
        QCOMPARE(actions[i]->shortcut(), QKeySequence(QString::fromLatin1(items[i].shortcut)));
        // The window holds the items too, so their keys work with the menu closed.
        QVERIFY(form->actions().contains(actions[i]));
    }
    QCOMPARE(mvtest::Controls(form).PopupMenu1->property("helpContext").toInt(), 4);
    QVERIFY(mvtest::Controls(form).N3->isChecked());
    QVERIFY(!mvtest::Controls(form).WrdWrap->isChecked());
    QCOMPARE(mvtest::Controls(form).FilesMenu->actions().size(), 1);
    QCOMPARE(mvtest::Controls(form).N15->text(), QStringLiteral("(нет)"));
    QVERIFY(!mvtest::Controls(form).N15->isEnabled());
    QCOMPARE(mvtest::Controls(form).N1->statusTip(), QStringLiteral("Закрыть текущее окно"));
}

// The language switch finds each control of the design table by its name: every entry must name
// a control of the built window, and every text it will set must exist in both languages.
void TestMainWindow::designTableNamesBuiltControls() {
    QCOMPARE(mv::MainDesignOf("NoSuchControl").Name, std::string_view());
    for (const mv::DesignEntry& entry : mv::MainWindowDesign()) {
        const QString name = QString::fromLatin1(entry.Name.data(), qsizetype(entry.Name.size()));
        QVERIFY2(form->objectName() == name || form->findChild<QObject*>(name) != nullptr,
                 qPrintable(name));
        QCOMPARE(&mv::MainDesignOf(entry.Name), &entry);
        QCOMPARE(entry.Caption.ru.empty(), entry.Caption.en.empty());
        QCOMPARE(entry.Hint.ru.empty(), entry.Hint.en.empty());
    }
}

void TestMainWindow::latMenu() {
    const QList<QAction*> actions = mvtest::Controls(form).LatMenu->actions();
    QCOMPARE(actions.size(), 2);
    QVERIFY(actions[0]->isSeparator());
    QCOMPARE(actions[0]->objectName(), QStringLiteral("N7"));
    QCOMPARE(actions[1]->objectName(), QStringLiteral("N8"));
    QCOMPARE(actions[1]->text(), QStringLiteral("Изменить схему"));
    QCOMPARE(mvtest::Controls(form).LatMenu->property("helpContext").toInt(), 6);
}

void TestMainWindow::dialogs() {
    QCOMPARE(mvtest::Internals(form).OpenDlg.helpContext, 2);
    QVERIFY(mvtest::Internals(form).OpenDlg.multiSelect);
    QCOMPARE(mvtest::Internals(form).OpenDlg.title,
             std::string("\xCE\xF2\xEA\xF0\xFB\xF2\xFC \xF4\xE0\xE9\xEB..."));
    QCOMPARE(mvtest::Internals(form).SaveDlg.helpContext, 2);
    QVERIFY(mvtest::Internals(form).SaveDlg.overwritePrompt);
    QCOMPARE(mvtest::Internals(form).SaveDec.helpContext, 14);
    QCOMPARE(mvtest::Internals(form).SaveDec.filter,
             std::string("\xC2\xF1\xE5 \xF4\xE0\xE9\xEB\xFB|*.*"));
    QCOMPARE(mvtest::Internals(form).PrintDlg.FromPage, 1);
    QCOMPARE(mvtest::Internals(form).PrintDlg.ToPage, 1);
    QCOMPARE(mvtest::Internals(form).FindDlg.HelpContext, 3);
    QCOMPARE(mvtest::Internals(form).ReplaceDlg.HelpContext, 3);
}

void TestMainWindow::laterCommandsAreDisabled() {
    // No toolbar button can be pressed without a command behind it.
    for (TCrazyBtn* button : {mvtest::Controls(form).PasteBtn, mvtest::Controls(form).CopyBtn,
                              mvtest::Controls(form).LoadBtn, mvtest::Controls(form).SaveBtn,
                              mvtest::Controls(form).DecodeBtn, mvtest::Controls(form).PrintBtn,
                              mvtest::Controls(form).LatBtn, mvtest::Controls(form).UndoBtn})
        QVERIFY2(!button->isEnabled() || button->OnClick, qPrintable(button->objectName()));
    // Nothing to undo yet.
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
    QVERIFY(!mvtest::Controls(form).N5->isEnabled());
    QVERIFY(mvtest::Controls(form).N1->isEnabled());
    // Find and replace and the manual swap are there; find next waits for a text to find.
    for (QAction* item : {mvtest::Controls(form).N10, mvtest::Controls(form).N11})
        QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
    QVERIFY(mvtest::Controls(form).ManualBtn->isEnabled());
    // The view toggles are there; clearing the recent list waits for a remembered chain.
    for (QAction* item : {mvtest::Controls(form).Optionpanel1, mvtest::Controls(form).N3,
                          mvtest::Controls(form).WrdWrap})
        QVERIFY2(item->isEnabled(), qPrintable(item->objectName()));
    QVERIFY(!mvtest::Controls(form).N13->isEnabled());
    // Printing is there; find next waits for a text.
    QVERIFY(mvtest::Controls(form).PrintBtn->isEnabled());
    QVERIFY(mvtest::Controls(form).print1->isEnabled());
    QVERIFY(!mvtest::Controls(form).N12->isEnabled());
    // The language and the font of the last page are there.
    for (QPushButton* button : {mvtest::Controls(form).LangBtn, mvtest::Controls(form).FontBtn})
        QVERIFY2(button->isEnabled(), qPrintable(button->objectName()));
    QVERIFY(mvtest::Controls(form).UninstallBtn->isEnabled());
    // The batch window is built.
    QVERIFY(mvtest::Controls(form).Button1->isEnabled());
}

void TestMainWindow::rightClickOpensPopupMenu() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10),
                            mvtest::Controls(form).Panel1->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(mvtest::Controls(form).Panel1, &event);
    QTRY_VERIFY(mvtest::Controls(form).PopupMenu1->isVisible());
    mvtest::Controls(form).PopupMenu1->close();
    // The editor gives way to the window's menu (it runs the menu's own loop).
    bool shownOverEditor = false;
    QTimer::singleShot(100, form.get(), [&] {
        shownOverEditor = mvtest::Controls(form).PopupMenu1->isVisible();
        mvtest::Controls(form).PopupMenu1->close();
    });
    QContextMenuEvent editorEvent(QContextMenuEvent::Mouse, QPoint(10, 10),
                                  mvtest::Controls(form).Editor->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(mvtest::Controls(form).Editor->viewport(), &editorEvent);
    QTRY_VERIFY(shownOverEditor);
}

void TestMainWindow::helpTopicForEveryContext() {
    QFile file(QStringLiteral(MORVENKAL_DATA_DIR "/morvenkal.hlp"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The set holds the context number of each topic in the help file; the controls are checked
    // against it.
    QSet<int> topics;
    for (const mv::HelpTopic& topic : mv::ParseHelpFile(file.readAll()))
        topics.insert(topic.context);
    // A local object, so it is gone before cleanup resets the form it was built with.
    mv::TProgrForm progress(form.get());
    QObjectList objects = form->findChildren<QObject*>();
    objects << form.get() << &progress << progress.findChildren<QObject*>();
    int contexts = 0;
    for (QObject* object : objects) {
        // An object without the property reads as 0 and is passed over, as is one whose context is
        // 0 by design.
        const int context = object->property("helpContext").toInt();
        if (context > 0) {
            ++contexts;
            QVERIFY2(topics.contains(context),
                     qPrintable(object->objectName() + QStringLiteral(" %1").arg(context)));
        }
    }
    // Without this the test would pass with nothing checked if the controls lost their help
    // contexts.
    QVERIFY(contexts > 40);
}

void TestMainWindow::firstShowQueuesTailAndFreesSplash() {
    mv::SetProcessArguments({"/tmp/my notes.txt"});
    form->SetSplash(std::make_unique<mv::TIniForm>());
    mvtest::Internals(form).QueuedLoad =
        nullptr; // without a loader the file stays queued, so the test can see it
    mvtest::Internals(form).PendingNewWindow = true;
    QVERIFY(!mvtest::Internals(form).IdleInstalled());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(!mvtest::Internals(form).HasSplash());
    QVERIFY(mvtest::Internals(form).IdleInstalled());
    QCOMPARE(mvtest::Internals(form).PendingFiles, std::vector<std::string>{"/tmp/my notes.txt"});
    QVERIFY(!mvtest::Internals(form).PendingNewWindow);
    // The editor is the window's focus; it holds the keyboard once the window is active.
    form->activateWindow();
    QTRY_VERIFY(mvtest::Controls(form).Editor->hasFocus() ||
                QApplication::focusWidget() == mvtest::Controls(form).Editor);
    QTest::qWait(50);
    QCOMPARE(mvtest::Internals(form).PendingFiles.size(), size_t(1));
}

void TestMainWindow::firstShowWithoutTail() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(mvtest::Internals(form).PendingFiles.empty());

    // With "Буф. обм. при запуске" checked an empty tail asks for a paste of the clipboard.
    form.reset();
    mv::SettingsStore settings = mv::SettingsStore::Load();
    settings.SetValue("AutoClipboard", "1");
    QVERIFY(settings.Save());
    form = std::make_unique<TMainMorvenkalForm>();
    mvtest::Internals(form).QueuedPaste =
        nullptr; // the paste waits in the queue, so the test can see it
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    std::filesystem::remove(mv::SettingsStore::DefaultPath());
    QVERIFY(mvtest::Controls(form).CheckBox8->isChecked());
    QCOMPARE(mvtest::Internals(form).PendingFiles, std::vector<std::string>{"<>"});
}

void TestMainWindow::idleDrainsPasteTokenAloneThenFiles() {
    std::vector<std::string> log;
    mvtest::Internals(form).QueuedPaste = [&] { log.push_back("paste"); };
    mvtest::Internals(form).QueuedLoad = [&](std::vector<std::string> files, bool newWindow) {
        for (const std::string& f : files)
            log.push_back("load " + f + (newWindow ? " new" : " replace"));
    };
    mvtest::Internals(form).PendingFiles = {"<>", "/tmp/a", "<>"};
    mvtest::Internals(form).PendingNewWindow = true;
    form->AppIdle();
    QCOMPARE(log, std::vector<std::string>{"paste"});
    QCOMPARE(mvtest::Internals(form).PendingFiles, (std::vector<std::string>{"/tmp/a", "<>"}));
    form->AppIdle();
    // A token behind file names goes to the loader, which skips it like any name that is no file.
    QCOMPARE(log, (std::vector<std::string>{"paste", "load /tmp/a new", "load <> new"}));
    QVERIFY(mvtest::Internals(form).PendingFiles.empty());
    form->AppIdle(); // empty queue: nothing
    QCOMPARE(log.size(), size_t(3));

    // Through the real event loop once the window has been shown.
    log.clear();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    mvtest::Internals(form).PendingFiles = {"<>", "/tmp/b"};
    mvtest::Internals(form).PendingNewWindow = false;
    mvtest::Internals(form).WakeIdle();
    QTRY_COMPARE(log, (std::vector<std::string>{"paste", "load /tmp/b replace"}));
}

void TestMainWindow::idleWaitsWhileCommandRuns() {
    int loads = 0;
    mvtest::Internals(form).QueuedLoad = [&](std::vector<std::string>, bool) { ++loads; };
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    {
        const TMainMorvenkalForm::CommandScope command(*form);
        mvtest::Internals(form).PendingFiles = {"/tmp/a"};
        mvtest::Internals(form).WakeIdle();
        QVERIFY(!mvtest::Internals(form).IdleAllowed());
        QTest::qWait(50);
        QCOMPARE(loads, 0);
    }
    {
        mvtest::Internals(form).RecognitionEngine.SearchRunning = true;
        QVERIFY(!mvtest::Internals(form).IdleAllowed());
        QTest::qWait(50);
        QCOMPARE(loads, 0);
        mvtest::Internals(form).RecognitionEngine.SearchRunning = false;
    }
    QTRY_COMPARE(loads, 1);
}

void TestMainWindow::idleWaitsInsideMessageBox() {
    int loads = 0;
    mvtest::Internals(form).QueuedLoad = [&](std::vector<std::string>, bool) { ++loads; };
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    bool allowedInside = true;
    mv::SetMessageBoxHandler([&](const std::string&, unsigned, const std::string&) {
        mvtest::Internals(form).PendingFiles = {"/tmp/a"};
        mvtest::Internals(form).WakeIdle();
        allowedInside = mvtest::Internals(form).IdleAllowed();
        QTest::qWait(50); // a nested loop, as a real box runs one
        return 1;
    });
    QCOMPARE(form->ShowMessage("?", 0x21), 1);
    QVERIFY(!allowedInside);
    QCOMPARE(loads, 0);
    QTRY_COMPARE(loads, 1);
}

void TestMainWindow::queueWaitsWithoutLoadCommand() {
    mvtest::Internals(form).QueuedPaste = nullptr;
    mvtest::Internals(form).QueuedLoad = nullptr;
    mvtest::Internals(form).PendingFiles = {"/tmp/a", "/tmp/b"};
    form->AppIdle();
    QCOMPARE(mvtest::Internals(form).PendingFiles.size(), size_t(2));
    mvtest::Internals(form).PendingFiles = {"<>"};
    form->AppIdle();
    QCOMPARE(mvtest::Internals(form).PendingFiles.size(), size_t(1));
}

void TestMainWindow::openRequestOpensInNewDocuments() {
    mvtest::Controls(form).CheckBox6->setChecked(false);
    form->WMOpenRequest("\"/tmp/a b.txt\"");
    QCOMPARE(mvtest::Internals(form).PendingFiles, std::vector<std::string>{"\"/tmp/a b.txt\""});
    QVERIFY(mvtest::Internals(form).PendingNewWindow);
}

// newWindow is true when either the option or Ctrl asks for it.
void TestMainWindow::droppedFiles_data() {
    QTest::addColumn<bool>("option");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("newWindow");
    QTest::newRow("option off, no Ctrl: replace") << false << false << false;
    QTest::newRow("option off, Ctrl held: new documents") << false << true << true;
    QTest::newRow("option on: new documents") << true << false << true;
}

void TestMainWindow::droppedFiles() {
    QFETCH(bool, option);
    QFETCH(bool, ctrl);
    QFETCH(bool, newWindow);
    mvtest::Controls(form).CheckBox6->setChecked(option);
    form->WMDropFiles({"/tmp/1", "/tmp/2", "/tmp/3"}, ctrl);
    QCOMPARE(mvtest::Internals(form).PendingFiles,
             (std::vector<std::string>{"/tmp/1", "/tmp/2", "/tmp/3"}));
    QCOMPARE(mvtest::Internals(form).PendingNewWindow, newWindow);
}

void TestMainWindow::dropEventIsCopy() {
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/x 1.txt"), QUrl::fromLocalFile("/tmp/y.txt")});
    const QPoint at = mvtest::Controls(form).StatBar->geometry().center();
    QDragEnterEvent enter(at, Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton,
                          Qt::ControlModifier);
    QApplication::sendEvent(form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    QDropEvent drop(QPointF(at), Qt::MoveAction | Qt::CopyAction, &mime, Qt::LeftButton,
                    Qt::ControlModifier);
    QApplication::sendEvent(form.get(), &drop);
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(mvtest::Internals(form).PendingFiles,
             (std::vector<std::string>{"/tmp/x 1.txt", "/tmp/y.txt"}));
    QVERIFY(mvtest::Internals(form).PendingNewWindow);
    // Dropped on the editor, the files are not inserted as text but queued the same way.
    mvtest::Internals(form).PendingFiles.clear();
    const std::string before = mvtest::Controls(form).Editor->Text();
    QDragEnterEvent enterEditor(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                                Qt::NoModifier);
    QApplication::sendEvent(mvtest::Controls(form).Editor->viewport(), &enterEditor);
    QDropEvent onEditor(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mvtest::Controls(form).Editor->viewport(), &onEditor);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), before);
    QCOMPARE(mvtest::Internals(form).PendingFiles.size(), size_t(2));
    QVERIFY(!mvtest::Internals(form).PendingNewWindow);
}

void TestMainWindow::startAddsNothingToCaptions() {
    // The desktop appends an application's display name to every caption it shows; with none,
    // the main window reads "Морвель: notes.txt" there as it does here.
    std::unique_ptr<mv::TIniForm> splash = mv::StartApplication();
    // The splash belongs to the caller; here it lives until the end of the test.
    QVERIFY(splash->isVisible());
    QVERIFY(!QApplication::windowIcon().isNull());
    // Qt returns the application name when no display name has been set, so equal values mean that
    // none was set apart from it.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

void TestMainWindow::progressDialogWiring() {
    mv::TProgrForm progress(form.get());
    form->AttachProgressDialog(&progress);
    mv::Engine& engine = mvtest::Internals(form).RecognitionEngine;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));

    // Stop in fragment mode asks for decoding by fragments; Esc and closing do not.
    engine.FragmentMode = true;
    engine.Candidates.resize(1);
    engine.Fragments.resize(1);
    engine.FragmentCount = 0;
    engine.SearchRunning = true;
    engine.ExpressMode = false;
    engine.Callbacks.ShowProgress();
    QVERIFY(progress.isVisible());
    QVERIFY(!form->isEnabled());
    QVERIFY(engine.LabelRefreshDue);
    QTest::mouseClick(progress.StopBtn, Qt::LeftButton);
    QVERIFY(!engine.SearchRunning);
    QCOMPARE(engine.FragmentCount, 2);
    QVERIFY(progress.isVisible());
    engine.Callbacks.CloseProgress();
    QVERIFY(form->isEnabled());

    engine.FragmentCount = 0;
    engine.SearchRunning = true;
    engine.Callbacks.ShowProgress();
    QTest::keyClick(&progress, Qt::Key_Escape);
    QVERIFY(!engine.SearchRunning);
    QCOMPARE(engine.FragmentCount, 0);
    QVERIFY(form->isEnabled());
    engine.Callbacks.CloseProgress(); // the driver closes it again: only re-enables
    QVERIFY(form->isEnabled());

    engine.SearchRunning = true;
    engine.Callbacks.ShowProgress();
    progress.close();
    QVERIFY(!engine.SearchRunning);
    QCOMPARE(engine.FragmentCount, 0);

    // Express mode comes from the engine; the details state goes back to it.
    engine.ExpressMode = true;
    engine.Callbacks.ShowProgress();
    QVERIFY(!progress.DetBtn->isEnabled());
    engine.Callbacks.CloseProgress();
    engine.ExpressMode = false;
    engine.Callbacks.ShowProgress();
    QTest::mouseClick(progress.DetBtn, Qt::LeftButton);
    QVERIFY(engine.DetailsShown);
    engine.Callbacks.ProgressLabel("WIN\x97>KOI   ");
    QCOMPARE(progress.Label1->text(), QStringLiteral("WIN—>KOI   "));
    engine.Callbacks.CloseProgress();
    form->AttachProgressDialog(nullptr);
}

void TestMainWindow::engineOptionsFromControls() {
    mvtest::Controls(form).Track->setValue(0);
    mvtest::Controls(form).DepthTrack->setValue(7);
    mvtest::Controls(form).FragBox->setChecked(true);
    mvtest::Controls(form).CheckBox16->setChecked(true);
    mvtest::Controls(form).CheckBox3->setChecked(false);
    const mv::EngineOptions options = form->ReadEngineOptions();
    QCOMPARE(options.Track, 0);
    QCOMPARE(options.DepthTrack, 7);
    QVERIFY(options.FragBox);
    QVERIFY(options.CheckBox16);
    QVERIFY(!options.CheckBox3);
    QVERIFY(options.CheckBox5);
    QVERIFY(options.CheckBox14 && options.CheckBox15);
    QVERIFY(options.CheckBox2 && options.AutoBox && options.CheckBox7);
}

// Pictures of the window for a person to look at: tools/screenshot.sh runs this under Xvfb with
// MORVENKAL_SCREENSHOT_DIR set.
void TestMainWindow::screenshot() {
    const QString dir = qEnvironmentVariable("MORVENKAL_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("MORVENKAL_SCREENSHOT_DIR is not set");
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QVERIFY(form->grab().save(dir + QStringLiteral("/main_window.png")));
    // The option panel as the settings show it, with each of its pages, and two documents.
    mvtest::Controls(form).PageC->show();
    mvtest::Internals(form).SaveDocumentState();
    mvtest::Internals(form).NewDocument("/tmp/second document.txt");
    for (int page = 0; page < mvtest::Controls(form).PageC->count(); ++page) {
        mvtest::Controls(form).PageC->setCurrentIndex(page);
        QApplication::processEvents();
        QVERIFY(form->grab().save(dir + QStringLiteral("/main_window_page%1.png").arg(page + 1)));
    }
}

// Makes the QApplication the widgets need and runs the slots. The moc file is included below
// because a class with Q_OBJECT is defined in this source rather than in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
