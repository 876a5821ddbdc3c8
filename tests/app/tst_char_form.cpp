// The encoding editor on the started main window, with the first five shipped encodings (the
// fixed Windows-1251 and four editable ones) and message boxes answered by the test: reordering,
// editing and closing, adding and deleting, the keys of the window, and the two grids with their
// typing, dragging and cell clipboard.
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>

#include "app/crazy_btn.h"
#include "app/dialogs/bank_pictures.h"
#include "app/dialogs/char_form.h"
#include "app/dialogs/char_form_launch.h"
#include "app/dialogs/progr_form.h"
#include "app/dialogs/symbol_grid.h"
#include "app/main_window.h"
#include "encodings/char_bank.h"
#include "encodings/cp1251.h"
#include "helpers/control_changes.h"
#include "helpers/layout_checks.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/qt/drag_manager.h"
#include "platform/qt/help_window.h"
#include "platform/qt/multi_row_tabs.h"
#include "platform/qt/qt_text.h"

using mv::TCharForm;
using mvtest::StartedWindow;

namespace {

// Names and messages in the coding list are Windows-1251 bytes held in std::string, while the
// literals here are UTF-8. An expected value with Cyrillic letters has to pass through this before
// the two can be compared.
std::string Ansi(const char* utf8) {
    return mv::Utf8ToWin1251(utf8);
}

// The table text of a list, entry by entry, as the close question compares it.
std::string TextOf(const mv::CodingList& list) {
    // One string covers the order and the stored content of a whole list, so a test can build the
    // list it expects and check everything with a single comparison.
    return mv::CodingsToText(list);
}

// The result is in the grid's own coordinates. In the code table column 0 and row 0 are headers,
// so code 0x80 sits at (1, 1); the bank has no headers and starts at (0, 0).
QPoint CellCentre(const mv::SymbolGrid* grid, int col, int row) {
    return grid->CellRect(col, row).center();
}

// The point is in the coordinates of the list's viewport, so mouse events built from it go to the
// viewport and not to the list itself. The row must exist, as the rectangle is taken from its
// item.
QPoint RowCentre(const TCharForm* form, int row) {
    return form->CodeList->visualItemRect(form->CodeList->item(row)).center();
}

// A press on the source, a move past the drag threshold, then the drop at the target point.
void DragAndDrop(QWidget* source, QPoint from, QWidget* target, QPoint to) {
    // Source and target may be different widgets, so after the press and the first move the rest
    // goes through the drag manager in global coordinates. A QVERIFY that fails here returns from
    // this helper alone: the failure is recorded, but the calling test runs on.
    QTest::mousePress(source, Qt::LeftButton, {}, from);
    const QPoint away = from + QPoint(QApplication::startDragDistance() + 2, 0);
    // The move has to carry the left button in its button state, since a move without a held
    // button is no drag. The distance is the platform's threshold plus 2 pixels, so it is long
    // enough whatever the desktop setting.
    QMouseEvent move(QEvent::MouseMove, away, source->mapToGlobal(away), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(source, &move);
    QVERIFY(mv::DragManager::Instance().Dragging());
    mv::DragManager::Instance().MoveTo(target->mapToGlobal(to), {});
    mv::DragManager::Instance().Drop(target->mapToGlobal(to), {});
    QVERIFY(!mv::DragManager::Instance().Dragging());
}

// Characters typed one by one, as a keyboard layout that has them sends them.
void Type(QWidget* w, const QString& text) {
    // QTest::keyClicks reduces each character to Latin-1 and would lose Cyrillic letters. These
    // events therefore have key code 0 and carry the letter in their text, which is what a
    // text-reading widget looks at.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Unlike the raw events in Type, keyClick offers the key to the window's shortcuts before the
// widget gets it, as a real key press does. The tests of Ins and Del in the list need that.
void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(w, key, modifiers);
}

} // namespace

class TestCharForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void windowFollowsItsDesign();
    void listIsFilledAtTheFirstShowOnly();
    void reorderAsTable_data();
    void reorderAsTable();
    void walkingTheSelectionChangesNothing();
    void nameShowsInTheListAfterFocusOut();
    void answerNoRebuildsAndSelectsFirst();
    void escDoesNothingCloseBoxAsks();
    void enterPressesNoButton();
    void flagsFollowTheUserNotTheFill();
    void changesMadeAnyWayReachTheEntry_data();
    void changesMadeAnyWayReachTheEntry();
    void fixedEntryDisablesEditing();
    void menuKeysActOnlyInTheList();
    void newAtTheEdges();
    void deleteAtTheEdges();
    void typingAsTable();
    void cellClipboard();
    void clearAndCut();
    void bankPutsByEnterAndDoubleClick();
    void tabChangeResetsTheBankCell();
    void tableDrags();
    void undefinedCellDrawsAsRedQuestion();
    void allBankPicturesRender();
    void gridsAreTablesOfCells();
    void currentCellIsTheFocusedChild();
    void nothingClippedOrCovered_data();
    void nothingClippedOrCovered();
    void setLanguage();
    void codeButtonOpensTheEditor();
    void failedSaveStillClosesWithOkAndApplies();
    void editorWaitsForRunningCommand();
    void queuedDeepSearchStopsWithEscWhileOpen();
    void screenshot();

private:
    TCharForm* Open();
    mv::CodingList& List() { return mvtest::Internals(w->Form()).CodingModel.CodeList; }
    void Select(int row);
    std::unique_ptr<StartedWindow> w;
    TCharForm* editor = nullptr;
};

void TestCharForm::init() {
    w = std::make_unique<StartedWindow>();
    mv::CodingStore& store = mvtest::Internals(w->Form()).CodingModel;
    QVERIFY(store.CodeList.size() >= 5);
    store.CodeList.resize(5);
    store.SavedText = store.CodingsToText();
    editor = nullptr;
}

void TestCharForm::cleanup() {
    // A test may end, or fail halfway, with the editor open and the list changed. Closing it here
    // answers the question it may ask; if nothing changed, no question comes and the queued answer
    // goes away with the window.
    if (editor && editor->isVisible()) {
        w->Boxes().Queue(7); // No: nothing is saved into the test's config folder
        editor->close();
    }
    editor = nullptr;
    w.reset();
}

// Shows the window without a modal loop, so the test keeps control and drives it step by step. The
// tests that need the modal loop go through the main window's button handler instead.
TCharForm* TestCharForm::Open() {
    editor = &mv::CodingEditor(w->Form());
    editor->show();
    // A window that is slow or not exposed gives a warning and not a failure, here and for the
    // activation below. The checks of the test itself then decide, and the warning in the log
    // explains a failed focus check.
    if (!QTest::qWaitForWindowExposed(editor)) qWarning("the editor was not exposed");
    // On a real display the keyboard comes to the window only when it asks for it.
    editor->activateWindow();
    // QApplication::focusWidget() reports a widget of the active window, and several tests compare
    // it, so the activation is waited for before any focus is set.
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == editor; }))
        qWarning("the editor is not active");
    return editor;
}

// Selects by a real click, so the editor goes through the same steps as for a user. Needs Open
// first. The check stops this helper on failure but not its caller.
void TestCharForm::Select(int row) {
    QTest::mouseClick(editor->CodeList->viewport(), Qt::LeftButton, {}, RowCentre(editor, row));
    QCOMPARE(editor->CodeList->currentRow(), row);
}

void TestCharForm::windowFollowsItsDesign() {
    Open();
    // As wide as designed; taller only by what this platform's tabs need below the bank.
    QCOMPARE(editor->width(), 528);
    QVERIFY(editor->height() >= 260);
    QVERIFY(editor->height() <= editor->CTab->geometry().bottom() + 1 + 2 ||
            editor->height() == 260);
    QCOMPARE(editor->windowTitle(), QString::fromUtf8("Описание кодировок"));
    QCOMPARE(editor->property("helpContext").toInt(), 11);
    QCOMPARE(mv::HelpContextOf(editor->CurGrid), 11);
    QFile help(QStringLiteral(MORVENKAL_DATA_DIR "/morvenkal.hlp"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    bool topic = false;
    for (const mv::HelpTopic& t : mv::ParseHelpFile(help.readAll()))
        topic = topic || (t.context == 11 && t.title == QString::fromUtf8("Описание кодировок"));
    QVERIFY(topic);
    QCOMPARE(editor->CodeList->geometry(), QRect(4, 18, 134, 103));
    QCOMPARE(editor->CurGrid->geometry(), QRect(259, 18, 262, 211));
    QCOMPARE(editor->CTab->geometry().topLeft(), QPoint(4, 127));
    QCOMPARE(editor->CTab->width(), 251);
    QVERIFY(editor->CTab->height() >= 123);
    QVERIFY(editor->rect().contains(editor->CTab->geometry()));
    QCOMPARE(editor->DelBtn->geometry(), QRect(335, 233, 66, 25));
    QCOMPARE(editor->CTabTabs->tabs(),
             (QStringList{QString::fromUtf8("Буквы"), QString::fromUtf8("Знаки"),
                          QString::fromUtf8("Псевдографика"), QString::fromUtf8("Математ.")}));
    QCOMPARE(editor->CTabTabs->currentIndex(), 0);
    QCOMPARE(editor->CurGrid->toolTip(),
             QString::fromUtf8("Таблица символов, определяющая кодовую станицу"));
    // The whole table fits: the last data cell lies inside the grid.
    QVERIFY(editor->CurGrid->rect().contains(editor->CurGrid->CellRect(16, 8)));
    QVERIFY(editor->CGrid->rect().contains(editor->CGrid->CellRect(15, 3)));
    QVERIFY(editor->CTab->rect().contains(editor->CTabTabs->geometry()));
    QCOMPARE(QApplication::focusWidget(), editor->CodeList);
    for (QPushButton* b : {editor->NewButton, editor->DelBtn, editor->CloseBtn})
        QVERIFY(!b->autoDefault() && !b->isDefault());
}

void TestCharForm::listIsFilledAtTheFirstShowOnly() {
    // Asking for the editor creates it without showing it, and its list is still empty then. The
    // second call must return the same object, as the selection and the cell buffer have to
    // outlive a closing.
    TCharForm& form = mv::CodingEditor(w->Form());
    QCOMPARE(form.CodeList->count(), 0);
    QCOMPARE(&mv::CodingEditor(w->Form()), &form);
    Open();
    QCOMPARE(editor->CodeList->count(), 5);
    QCOMPARE(editor->CodeList->currentRow(), 0);
    QCOMPARE(editor->Edit1->text(), QString::fromUtf8("Windows-1251"));
    // A later showing goes on where the last one ended.
    Select(3);
    // Both the row and the grid cell are moved off their starting places, so that a refill or a
    // reset at the second showing would be noticed.
    editor->CurGrid->SetCurrent(4, 4);
    editor->close();
    QCOMPARE(w->Boxes().Count(), 0);
    Open();
    QCOMPARE(editor->CodeList->currentRow(), 3);
    QCOMPARE(editor->CurGrid->Col(), 4);
}

void TestCharForm::reorderAsTable_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");       // the drop target, or -1 for below the last entry
    // A reorder exchanges two entries and does not insert. Dragging 4 onto 1 turns A B C D E into
    // A E C D B: entries 2 and 3 keep their places.
    QTest::addColumn<int>("swapWith"); // -1: nothing moves
    QTest::addColumn<int>("selected");
    // The fixed entry holds place 0 for good. Nothing may be moved onto it, so the entry below it
    // stays where it is and stays selected.
    QTest::newRow("Shift+Up at 1 onto the fixed entry") << "up" << 1 << 0 << -1 << 1;
    QTest::newRow("Shift+Down at 1") << "down" << 1 << 2 << 2 << 2;
    QTest::newRow("Shift+Down at the last") << "down" << 4 << 5 << -1 << 4;
    QTest::newRow("Shift+Up at 3") << "up" << 3 << 2 << 2 << 2;
    QTest::newRow("drag 4 onto 1") << "drag" << 4 << 1 << 1 << 1;
    QTest::newRow("drag onto the fixed entry") << "drag" << 2 << 0 << -1 << 2;
    QTest::newRow("drag onto itself") << "drag" << 2 << 2 << -1 << 2;
    QTest::newRow("drag below the last") << "drag" << 2 << -1 << -1 << 2;
}

// The same checks serve keys and drags. The column "to" is read for drags alone; for the key rows
// it just shows where the step would lead.
void TestCharForm::reorderAsTable() {
    QFETCH(QString, action);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, swapWith);
    QFETCH(int, selected);
    Open();
    Select(from);
    // A marker: the cell is moved to column 3 before the reorder and must still be there at the
    // end.
    editor->CurGrid->SetCurrent(3, 3);
    // A copy, so the swap below builds the expected order while the live list stays untouched
    // until the action.
    mv::CodingList expected = List();
    if (swapWith >= 0) std::swap(expected[from], expected[swapWith]);
    std::vector<std::string> names;
    for (const mv::TCoding& c : expected)
        names.push_back(c.Name);

    if (action == "up" || action == "down") {
        editor->CodeList->setFocus();
        Key(editor->CodeList, action == "up" ? Qt::Key_Up : Qt::Key_Down, Qt::ShiftModifier);
    } else {
        // Below the last entry there is no item to take a centre from, so the drop goes 3 pixels
        // above the bottom of the viewport, which the five rows leave empty.
        const QPoint target = to >= 0 ? RowCentre(editor, to)
                                      : QPoint(10, editor->CodeList->viewport()->height() - 3);
        DragAndDrop(editor->CodeList->viewport(), RowCentre(editor, from),
                    editor->CodeList->viewport(), target);
    }
    QCOMPARE(TextOf(List()), TextOf(expected));
    QCOMPARE(editor->CodeList->currentRow(), selected);
    // The editor keeps the shown names in ItemTexts beside the list widget. Both must follow the
    // move, or a later rename or delete would work with the name of another entry.
    QCOMPARE(editor->ItemTexts, names);
    for (int i = 0; i < editor->CodeList->count(); ++i)
        QCOMPARE(editor->CodeList->item(i)->text(), mv::FromAnsi(names[i]));
    // The moved entry is still the one shown, and nothing was filled again.
    QCOMPARE(mv::ToAnsi(editor->Edit1->text()), List()[selected].Name);
    QCOMPARE(editor->CurGrid->Col(), 3);
}

// Showing an entry fills the edit fields, boxes and grid from it. If that filling were taken for
// user input, it would write back into the list, so every row is visited by keys and by clicks and
// the list text must not change.
void TestCharForm::walkingTheSelectionChangesNothing() {
    Open();
    const std::string before = TextOf(List());
    editor->CodeList->setFocus();
    for (int i = 0; i < 4; ++i)
        Key(editor->CodeList, Qt::Key_Down);
    QCOMPARE(editor->CodeList->currentRow(), 4);
    for (int i = 0; i < 4; ++i)
        Key(editor->CodeList, Qt::Key_Up);
    for (int i = 4; i >= 0; --i)
        Select(i);
    QCOMPARE(TextOf(List()), before);
    editor->close();
    QVERIFY(!editor->isVisible());
    QCOMPARE(w->Boxes().Count(), 0);
}

void TestCharForm::nameShowsInTheListAfterFocusOut() {
    Open();
    Select(2);
    const QString old = editor->CodeList->item(2)->text();
    editor->Edit1->setFocus();
    // Puts the cursor behind the name without selecting it, so the typed letter is appended and
    // does not replace the name.
    editor->Edit1->end(false);
    Type(editor->Edit1, QString::fromUtf8("ж"));
    // The model takes each keystroke at once, while the list row keeps the old text until the
    // field loses the focus. The two checks before and after the focus change pin both halves.
    QCOMPARE(List()[2].Name, mv::ToAnsi(old) + Ansi("ж"));
    QCOMPARE(editor->CodeList->item(2)->text(), old);
    editor->Edit2->setFocus();
    QCOMPARE(editor->CodeList->item(2)->text(), old + QString::fromUtf8("ж"));
    QCOMPARE(editor->ItemTexts[2], List()[2].Name);
    // The name typed back: no change to ask about.
    editor->Edit1->setFocus();
    editor->Edit1->end(false);
    // Removes the one letter added above. Closing without a question then shows that the contents
    // are compared and that having typed something does not count as a change.
    Key(editor->Edit1, Qt::Key_Backspace);
    QCOMPARE(List()[2].Name, mv::ToAnsi(old));
    editor->close();
    QVERIFY(!editor->isVisible());
    QCOMPARE(w->Boxes().Count(), 0);
}

void TestCharForm::answerNoRebuildsAndSelectsFirst() {
    Open();
    const std::string before = TextOf(List());
    const std::string oldName = List()[3].Name;
    Select(3);
    editor->Edit1->setFocus();
    QTest::keyClicks(editor->Edit1, QStringLiteral("X"));
    editor->Edit2->setFocus(); // the list shows the new name
    QCOMPARE(editor->CodeList->item(3)->text(), mv::FromAnsi(oldName + "X"));
    // Moves the selection away from the first row and from the edited entry, so that row 0 after
    // the answer can come from the rebuild alone.
    Select(4);
    w->Boxes().Queue(7);
    editor->CloseBtn->click();
    QVERIFY(!editor->isVisible());
    // No gives Rejected, the result that does not tell the main window to apply anything. By then
    // the list must already be back to the saved state, in the model as well as in the widget and
    // ItemTexts.
    QCOMPARE(editor->result(), int(QDialog::Rejected));
    QCOMPARE(w->Boxes().Count(), 1);
    QCOMPARE(w->Boxes().Calls()[0].flags, 0x23u);
    QCOMPARE(TextOf(List()), before);
    QCOMPARE(editor->CodeList->currentRow(), 0);
    QCOMPARE(editor->CodeList->item(3)->text(), mv::FromAnsi(oldName));
    QCOMPARE(editor->ItemTexts[3], oldName);
    Open();
    QCOMPARE(editor->CodeList->currentRow(), 0);
    QCOMPARE(editor->Edit1->text(), QString::fromUtf8("Windows-1251"));
}

void TestCharForm::escDoesNothingCloseBoxAsks() {
    Open();
    Select(1);
    editor->Edit2->setFocus();
    QTest::keyClicks(editor->Edit2, QStringLiteral("8"));
    // QDialog closes on Esc by default, and the key reaches it from whichever child has the focus.
    // That is why it is tried in an edit field, the list, the grid and the window itself, with an
    // unsaved change present.
    for (QWidget* target : std::initializer_list<QWidget*>{editor->Edit2, editor->CodeList,
                                                           editor->CurGrid, editor}) {
        target->setFocus();
        Key(target, Qt::Key_Escape);
        QVERIFY(editor->isVisible());
    }
    QCOMPARE(w->Boxes().Count(), 0);
    // The close box asks; Cancel keeps the window open with the change.
    w->Boxes().Queue(2);
    // QWidget::close() returns false when the close event is ignored, which is how Cancel keeps
    // the window on the screen.
    QVERIFY(!editor->close());
    QVERIFY(editor->isVisible());
    QCOMPARE(w->Boxes().Count(), 1);
    QCOMPARE(List()[1].ShortName, std::string("KOI8"));
}

// Enter in the bank does have an effect, as it puts a symbol into the table. The test therefore
// looks at the window, the message boxes and the number of entries, and does not compare the list
// text.
void TestCharForm::enterPressesNoButton() {
    Open();
    Select(2);
    const std::size_t count = List().size();
    for (QWidget* target : std::initializer_list<QWidget*>{
             editor->CodeList, editor->Edit1, editor->Edit2, editor->CheckBox1, editor->CheckBox2,
             editor->CGrid, editor->CurGrid, editor}) {
        // The main key and the keypad key have different codes in Qt, so a handler that blocks one
        // may still let the other through. The focus is set again each time because a key may have
        // moved it.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            target->setFocus();
            Key(target, key);
            QVERIFY2(editor->isVisible(), qPrintable(target->objectName()));
            QCOMPARE(w->Boxes().Count(), 0);
            QCOMPARE(List().size(), count);
        }
    }
}

void TestCharForm::flagsFollowTheUserNotTheFill() {
    Open();
    List()[2].Detect = 0;
    List()[2].Button = 1;
    Select(1);
    Select(2);
    QVERIFY(!editor->CheckBox1->isChecked());
    QVERIFY(editor->CheckBox2->isChecked());
    // Showing another entry writes nothing into either.
    Select(1);
    QCOMPARE(int(List()[2].Detect), 0);
    QCOMPARE(int(List()[1].Detect), 1);
    QTest::mouseClick(editor->CheckBox1, Qt::LeftButton);
    QCOMPARE(int(List()[1].Detect), 0);
    QCOMPARE(int(List()[1].Button), 1);
    editor->CheckBox2->setFocus();
    Key(editor->CheckBox2, Qt::Key_Space);
    QCOMPARE(int(List()[1].Button), 0);
    QCOMPARE(int(List()[2].Button), 1);
}

void TestCharForm::changesMadeAnyWayReachTheEntry_data() {
    mvtest::AddChangeWayRows();
}

// Not only clicks and keystrokes: a change of the controls' state made by their setters or by
// assistive technology goes into the shown entry, and the fill for another entry still does not.
void TestCharForm::changesMadeAnyWayReachTheEntry() {
    QFETCH(int, way);
    const mvtest::ChangeWay by = mvtest::WayOf(way);
    Open();
    List()[2].Detect = 0;
    List()[2].Button = 1;
    const mv::TCoding other = List()[1];
    Select(1);
    Select(2);
    mvtest::SetChecked(editor->CheckBox1, true, by);
    QCOMPARE(int(List()[2].Detect), 1);
    mvtest::SetChecked(editor->CheckBox2, false, by);
    QCOMPARE(int(List()[2].Button), 0);
    mvtest::SetText(editor->Edit1, QString::fromUtf8("Моя"), by);
    QCOMPARE(List()[2].Name, Ansi("Моя"));
    mvtest::SetText(editor->Edit2, QStringLiteral("MY"), by);
    QCOMPARE(List()[2].ShortName, std::string("MY"));
    const std::string changed = TextOf(List());
    QVERIFY(changed != mvtest::Internals(w->Form()).CodingModel.SavedText);
    Select(1);
    Select(2);
    QCOMPARE(TextOf(List()), changed);
    QCOMPARE(List()[1].Name, other.Name);
    QCOMPARE(List()[1].ShortName, other.ShortName);
    QCOMPARE(editor->Edit1->text(), QString::fromUtf8("Моя"));
    QVERIFY(editor->CheckBox1->isChecked());
    QVERIFY(!editor->CheckBox2->isChecked());
}

void TestCharForm::fixedEntryDisablesEditing() {
    Open();
    Select(0);
    for (QWidget* control : std::initializer_list<QWidget*>{
             editor->Edit1, editor->Edit2, editor->CheckBox1, editor->CheckBox2, editor->CurGrid,
             editor->CGrid, editor->DelBtn})
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    // The menu item has to be disabled together with the button, as its shortcut would otherwise
    // still delete the fixed entry.
    QVERIFY(!editor->N2->isEnabled());
    for (QWidget* control : std::initializer_list<QWidget*>{editor->CodeList, editor->CTabTabs,
                                                            editor->NewButton, editor->CloseBtn})
        QVERIFY(control->isEnabled());
    QVERIFY(editor->N1->isEnabled());
    // Shown in full all the same.
    QCOMPARE(editor->Edit2->text(), QStringLiteral("WIN"));
    // Cell (1, 5) is code 0xC0: four rows of 16 after 0x80. A disabled grid must still show its
    // bank index, here 00.
    QCOMPARE(editor->CellText(1, 5), std::string("00"));
    editor->CodeList->setFocus();
    Key(editor->CodeList, Qt::Key_Delete);
    QCOMPARE(w->Boxes().Count(), 0);
    QCOMPARE(List().size(), std::size_t(5));
    Select(1);
    QVERIFY(editor->CurGrid->isEnabled() && editor->DelBtn->isEnabled() && editor->N2->isEnabled());
}

void TestCharForm::menuKeysActOnlyInTheList() {
    Open();
    Select(4);
    // Ins and Del have their own meaning in the grids and the edit fields. The menu's shortcuts
    // must not act there, or editing a short name could end in deleting an entry.
    editor->CurGrid->setFocus();
    Key(editor->CurGrid, Qt::Key_Insert);
    editor->Edit2->setFocus();
    Key(editor->Edit2, Qt::Key_Delete);
    QCOMPARE(List().size(), std::size_t(5));
    QCOMPARE(w->Boxes().Count(), 0);
    editor->CodeList->setFocus();
    Key(editor->CodeList, Qt::Key_Insert);
    QCOMPARE(List().size(), std::size_t(6));
    // Adding an entry moves the focus to the name field, so the list needs it back before Del can
    // reach the menu item.
    editor->CodeList->setFocus();
    w->Boxes().Queue(1);
    Key(editor->CodeList, Qt::Key_Delete);
    QCOMPARE(w->Boxes().Count(), 1);
    QCOMPARE(List().size(), std::size_t(5));
    QCOMPARE(editor->N1->shortcut(), QKeySequence(Qt::Key_Insert));
    QCOMPARE(editor->N2->shortcut(), QKeySequence(Qt::Key_Delete));
}

void TestCharForm::newAtTheEdges() {
    // The list is extended before the first showing, so that the editor fills its widget with 25
    // rows. One more entry then reaches the limit of 26.
    while (List().size() < 25)
        List().emplace_back("Extra " + std::to_string(List().size()));
    Open();
    QCOMPARE(editor->CodeList->count(), 25);
    editor->NewButton->click();
    QCOMPARE(List().size(), std::size_t(26));
    QCOMPARE(List().back().Name, Ansi("Новая"));
    QCOMPARE(editor->CodeList->currentRow(), 25);
    QCOMPARE(editor->CodeList->item(25)->text(), QString::fromUtf8("Новая"));
    QCOMPARE(QApplication::focusWidget(), editor->Edit1);
    QCOMPARE(editor->GridToTable(), std::string(256, '?'));
    QVERIFY(editor->CurGrid->isEnabled());
    QCOMPARE(int(List().back().Editable), 1);
    QCOMPARE(int(List().back().Detect) + int(List().back().Button), 0);
    // The 27th is refused silently.
    editor->NewButton->click();
    QCOMPARE(List().size(), std::size_t(26));
    QCOMPARE(editor->CodeList->count(), 26);
    QCOMPARE(w->Boxes().Count(), 0);
}

void TestCharForm::deleteAtTheEdges() {
    Open();
    Select(4);
    // Copied because the entry itself is gone by the time later checks run, and the question must
    // quote exactly this name.
    const std::string name = List()[4].Name;
    // Cancel keeps it.
    w->Boxes().Queue(2);
    editor->DelBtn->click();
    QCOMPARE(List().size(), std::size_t(5));
    QCOMPARE(w->Boxes().LastText(), Ansi("Удалить кодировку '") + name + "'?");
    QCOMPARE(w->Boxes().Calls().back().flags, 0x21u);
    // The last one: the new last is selected.
    w->Boxes().Queue(1);
    editor->DelBtn->click();
    // Entry 4 was the last, so no entry takes its place and the selection steps back to row 3. The
    // fields must show that entry and not the deleted one.
    QCOMPARE(List().size(), std::size_t(4));
    QCOMPARE(editor->CodeList->count(), 4);
    QCOMPARE(editor->CodeList->currentRow(), 3);
    QCOMPARE(mv::ToAnsi(editor->Edit1->text()), List()[3].Name);
    // One in the middle: the same place.
    Select(1);
    // With entry 1 deleted, the former entry 2 moves up into row 1. The selection keeps its number
    // but the shown name must change.
    const std::string next = List()[2].Name;
    w->Boxes().Queue(1);
    editor->DelBtn->click();
    QCOMPARE(editor->CodeList->currentRow(), 1);
    QCOMPARE(mv::ToAnsi(editor->Edit1->text()), next);
    QCOMPARE(editor->ItemTexts[1], next);

    // The only entry (answering No brings the five back first).
    w->Boxes().Queue(7);
    editor->close();
    QVERIFY(!editor->isVisible());
    QCOMPARE(List().size(), std::size_t(5));
    // Done while the window is hidden. The one entry left is the former fifth, which is editable,
    // so the delete button is enabled for it.
    List().erase(List().begin(), List().begin() + 4);
    QCOMPARE(List().size(), std::size_t(1));
    Open();
    QCOMPARE(editor->CodeList->count(), 1);
    w->Boxes().Queue(1);
    editor->DelBtn->click();
    // With the list empty there is no current entry: the row is -1, the fields are blank, the
    // controls are disabled and the table reads as undefined. Code that uses the current row as an
    // index has to expect this state.
    QVERIFY(List().empty());
    QCOMPARE(editor->CodeList->count(), 0);
    QCOMPARE(editor->CodeList->currentRow(), -1);
    QVERIFY(editor->Edit1->text().isEmpty() && editor->Edit2->text().isEmpty());
    QVERIFY(!editor->CheckBox1->isChecked() && !editor->CheckBox2->isChecked());
    for (QWidget* control : std::initializer_list<QWidget*>{editor->Edit1, editor->Edit2,
                                                            editor->CurGrid, editor->DelBtn})
        QVERIFY(!control->isEnabled());
    QCOMPARE(editor->GridToTable(), std::string(256, '?'));
    // Deleting again is nothing.
    const int boxes = w->Boxes().Count();
    // The handler is called directly because click() on a disabled button does nothing. Even so it
    // must return without a question when there is no entry.
    editor->DelBtnClick();
    QCOMPARE(w->Boxes().Count(), boxes);
}

void TestCharForm::typingAsTable() {
    Open();
    Select(1);
    mv::SymbolGrid* grid = editor->CurGrid;
    grid->setFocus();
    grid->SetCurrent(1, 1);
    Type(grid, QString::fromUtf8("я"));
    QCOMPARE(editor->CellText(1, 1), std::string("3F"));
    // The table is stored as two hexadecimal digits per code from 0x80 on, so cell (1, 1) is the
    // first two characters. The digits name a symbol of the bank and are not the character's own
    // code.
    QCOMPARE(List()[1].Table.substr(0, 2), std::string("3F"));
    QCOMPARE(grid->Col(), 2);
    // The last cell, code 0xFF. After it the current cell wraps to (1, 1), so typing never runs
    // off the table.
    grid->SetCurrent(16, 8);
    Type(grid, QString::fromUtf8("я"));
    QCOMPARE(editor->CellText(16, 8), std::string("3F"));
    QCOMPARE(grid->Col(), 1);
    QCOMPARE(grid->Row(), 1);
    // Two letters across the end of a row: the first fills (16, 3), the second lands in (1, 4),
    // and the current cell ends at (2, 4).
    grid->SetCurrent(16, 3);
    Type(grid, QString::fromUtf8("ёЁ"));
    QCOMPARE(editor->CellText(16, 3), std::string("50"));
    QCOMPARE(editor->CellText(1, 4), std::string("40"));
    QCOMPARE(grid->Col(), 2);
    QCOMPARE(grid->Row(), 4);
    const std::string table = List()[1].Table;
    // Latin letters, digits and the space must neither change a cell nor move on. A position that
    // advanced here would put the next Cyrillic letter under the wrong code.
    QTest::keyClicks(grid, QStringLiteral("a5Z "));
    QCOMPARE(List()[1].Table, table);
    QCOMPARE(grid->Col(), 2);
    QCOMPARE(grid->Row(), 4);
    Key(grid, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != grid);
}

void TestCharForm::cellClipboard() {
    // A marker in the system clipboard. The cells are copied through the editor's own CellBuffer,
    // and the marker must still be there at the end.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    Open();
    Select(1);
    mv::SymbolGrid* bank = editor->CGrid;
    mv::SymbolGrid* table = editor->CurGrid;

    // The whole first bank row, pasted at column 5: the pairs past column 16 are dropped.
    bank->setFocus();
    bank->SetCurrent(0, 0);
    Key(bank, Qt::Key_End, Qt::ShiftModifier);
    Key(bank, Qt::Key_Insert, Qt::ControlModifier);
    // The buffer format is plain text: two characters per cell, and a line break of carriage
    // return and line feed after each row, the last one included.
    QCOMPARE(editor->CellBuffer, std::string("000102030405060708090A0B0C0D0E0F\r\n"));
    const std::string before = List()[1].Table;
    table->setFocus();
    table->SetCurrent(5, 2);
    Key(table, Qt::Key_Insert, Qt::ShiftModifier);
    std::string row2;
    for (int c = 1; c <= 16; ++c)
        row2 += editor->CellText(c, 2).empty() ? std::string("??") : editor->CellText(c, 2);
    // Row 2 starts at character 32, and its first four cells take 8 characters that must stay.
    // Columns 5 to 16 have room for 12 pairs, 00 to 0B; 0C to 0F are cut off and do not run on
    // into row 3.
    QCOMPARE(row2, before.substr(32, 8) + "000102030405060708090A0B");
    QCOMPARE(List()[1].Table.substr(0, 32), before.substr(0, 32));
    QCOMPARE(List()[1].Table.substr(64), before.substr(64));
    QCOMPARE(editor->CellBuffer, std::string("000102030405060708090A0B0C0D0E0F\r\n"));

    // A four-row block at row 7: rows 7 and 8 are filled, the other two dropped.
    bank->setFocus();
    editor->CTabTabs->setCurrentIndex(2);
    // Each tab shows 64 symbols, so tab 2 starts at bank index 0x80. The handler is called by hand
    // after the index is set, and the bank's current cell is (0, 0) when the selection below
    // begins.
    editor->CTabChange();
    Key(bank, Qt::Key_Right, Qt::ShiftModifier);
    for (int i = 0; i < 3; ++i)
        Key(bank, Qt::Key_Down, Qt::ShiftModifier);
    // Shift and Alt may be held with Ctrl in the bank.
    Key(bank, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    QCOMPARE(editor->CellBuffer, std::string("8081\r\n9091\r\nA0A1\r\nB0B1\r\n"));
    const std::string beforeBlock = List()[1].Table;
    table->setFocus();
    table->SetCurrent(3, 7);
    Key(table, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(editor->CellText(3, 7), std::string("80"));
    QCOMPARE(editor->CellText(4, 7), std::string("81"));
    QCOMPARE(editor->CellText(3, 8), std::string("90"));
    QCOMPARE(editor->CellText(4, 8), std::string("91"));
    std::string expected = beforeBlock;
    // Row 7 has six full rows before it and column 3 has two cells before it, so the place is 2 *
    // (96 + 2) = 196. The row below lies 32 characters further, at 228.
    expected.replace(2 * (16 * 6 + 2), 4, "8081");
    expected.replace(2 * (16 * 7 + 2), 4, "9091");
    QCOMPARE(List()[1].Table, expected);

    // Two table cells, the second undefined: "??" in the buffer, an undefined cell when pasted.
    editor->SetTableCell(1, 1, "21");
    editor->SetTableCell(2, 1, "");
    table->SetCurrent(1, 1);
    Key(table, Qt::Key_Right, Qt::ShiftModifier);
    Key(table, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(editor->CellBuffer, std::string("21??\r\n"));
    table->SetCurrent(9, 3);
    Key(table, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(editor->CellText(9, 3), std::string("21"));
    QCOMPARE(editor->CellText(10, 3), std::string());
    QCOMPARE(List()[1].Table.substr(2 * (16 * 2 + 8), 4), std::string("21??"));

    // Ctrl+Shift+Ins in the table is no copy; Ctrl+Ins with the keypad flag is.
    table->SetCurrent(9, 3);
    Key(table, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(editor->CellBuffer, std::string("21??\r\n"));
    // The keypad flag tells where the key sits and is no modifier held by the user, so Ctrl+Ins
    // from the keypad must copy. One cell is selected here, hence the single pair.
    Key(table, Qt::Key_Insert, Qt::ControlModifier | Qt::KeypadModifier);
    QCOMPARE(editor->CellBuffer, std::string("21\r\n"));

    // The buffer lives on across entries and showings.
    editor->close();
    w->Boxes().Queue(7);
    Open();
    QCOMPARE(editor->CellBuffer, std::string("21\r\n"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

void TestCharForm::clearAndCut() {
    Open();
    Select(2);
    mv::SymbolGrid* table = editor->CurGrid;
    table->setFocus();
    // A marker in the buffer: Del clears the cells without copying them, so this text must survive
    // the first half of the test.
    editor->CellBuffer = "77\r\n";
    table->SetCurrent(1, 5);
    const std::string a = editor->CellText(1, 5), b = editor->CellText(2, 5);
    // Both cells must be defined to begin with, or finding them empty afterwards would prove
    // nothing.
    QVERIFY(!a.empty() && !b.empty());
    Key(table, Qt::Key_Right, Qt::ShiftModifier);
    Key(table, Qt::Key_Delete);
    QVERIFY(editor->CellText(1, 5).empty() && editor->CellText(2, 5).empty());
    QCOMPARE(editor->CellBuffer, std::string("77\r\n"));
    // Row 5 comes after four rows of 16 cells, so it starts at character 2 * 64 = 128. Two cleared
    // cells give four question marks.
    QCOMPARE(List()[2].Table.substr(2 * 64, 4), std::string("????"));

    const std::string c = editor->CellText(1, 6), d = editor->CellText(2, 6);
    table->SetCurrent(1, 6);
    Key(table, Qt::Key_Right, Qt::ShiftModifier);
    // Shift+Del cuts: the buffer must get the old contents, so the copy has to come before the
    // clearing.
    Key(table, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(editor->CellBuffer, c + d + "\r\n");
    QVERIFY(editor->CellText(1, 6).empty() && editor->CellText(2, 6).empty());
    // Ctrl+Del is neither.
    table->SetCurrent(3, 6);
    const std::string e = editor->CellText(3, 6);
    Key(table, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(editor->CellText(3, 6), e);
    QCOMPARE(editor->CellBuffer, c + d + "\r\n");
}

void TestCharForm::bankPutsByEnterAndDoubleClick() {
    Open();
    Select(3);
    mv::SymbolGrid* bank = editor->CGrid;
    // The bank writes into the table's current cell. It is set to the end of row 2, so that the
    // first Enter also shows the step to the start of row 3.
    editor->CurGrid->SetCurrent(16, 2);
    bank->setFocus();
    bank->SetCurrent(5, 1); // 0x15
    Key(bank, Qt::Key_Return);
    QCOMPARE(editor->CellText(16, 2), std::string("15"));
    QCOMPARE(editor->CurGrid->Col(), 1);
    QCOMPARE(editor->CurGrid->Row(), 3);
    // The focus stays in the bank, which lets the user put several symbols one after another. The
    // next two lines do that with 0x16.
    QCOMPARE(QApplication::focusWidget(), bank);
    Key(bank, Qt::Key_Right);
    Key(bank, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(editor->CellText(1, 3), std::string("16"));
    // Enter with Shift puts nothing.
    Key(bank, Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(editor->CurGrid->Col(), 2);
    // Column 2 of row 3 on the first tab is bank index 3 * 16 + 2 = 50, or 0x32. The double click
    // selects that cell by itself; the target is again the table's current cell, (2, 3) by now.
    QTest::mouseDClick(bank, Qt::LeftButton, {}, CellCentre(bank, 2, 3));
    QCOMPARE(QString::fromStdString(editor->CellText(2, 3)), QStringLiteral("32"));
    QCOMPARE(List()[3].Table, editor->GridToTable());
}

void TestCharForm::tabChangeResetsTheBankCell() {
    Open();
    Select(1);
    editor->CGrid->SetCurrent(7, 3);
    const QRect tab = editor->CTabTabs->tabRect(3);
    QTest::mouseClick(editor->CTabTabs, Qt::LeftButton, {}, tab.center());
    QCOMPARE(editor->CTabTabs->currentIndex(), 3);
    QCOMPARE(editor->CGrid->Col(), 0);
    QCOMPARE(editor->CGrid->Row(), 0);
    // The last cell of the last tab: 3 * 64 + 3 * 16 + 15 = 255. The four tabs together cover the
    // bank from 0x00 to 0xFF.
    QCOMPARE(editor->BankIndexAt(15, 3), 0xFF);
}

void TestCharForm::tableDrags() {
    Open();
    Select(1);
    mv::SymbolGrid* bank = editor->CGrid;
    mv::SymbolGrid* table = editor->CurGrid;
    const std::string saved = mvtest::Internals(w->Form()).CodingModel.SavedText;

    // Bank 0x21 onto the cell of code 0xE1.
    DragAndDrop(bank, CellCentre(bank, 1, 2), table, CellCentre(table, 2, 7));
    QCOMPARE(editor->CellText(2, 7), std::string("21"));
    QCOMPARE(List()[1].Table.substr(2 * 0x61, 2), std::string("21"));
    QVERIFY(TextOf(List()) != saved);

    // 0x80 and 0x81 swap; a defined cell onto an undefined one moves and leaves the origin empty.
    const std::string c80 = editor->CellText(1, 1), c81 = editor->CellText(2, 1);
    DragAndDrop(table, CellCentre(table, 1, 1), table, CellCentre(table, 2, 1));
    QCOMPARE(editor->CellText(1, 1), c81);
    QCOMPARE(editor->CellText(2, 1), c80);
    editor->SetTableCell(4, 1, "");
    DragAndDrop(table, CellCentre(table, 3, 1), table, CellCentre(table, 4, 1));
    QVERIFY(editor->CellText(3, 1).empty());
    QVERIFY(!editor->CellText(4, 1).empty());

    // Onto a header, onto the origin, from a header and into the bank: nothing changes.
    const std::string table1 = List()[1].Table;
    DragAndDrop(table, CellCentre(table, 5, 1), table, CellCentre(table, 0, 3));
    DragAndDrop(table, CellCentre(table, 5, 1), table, CellCentre(table, 5, 0));
    DragAndDrop(table, CellCentre(table, 5, 2), table, CellCentre(table, 5, 2));
    DragAndDrop(bank, CellCentre(bank, 3, 0), table, CellCentre(table, 0, 0));
    DragAndDrop(table, CellCentre(table, 6, 2), bank, CellCentre(bank, 1, 1));
    QCOMPARE(List()[1].Table, table1);
    QCOMPARE(editor->GridToTable(), table1);

    // The close question counts the drags.
    w->Boxes().Queue(2);
    editor->close();
    QCOMPARE(w->Boxes().Count(), 1);
}

void TestCharForm::undefinedCellDrawsAsRedQuestion() {
    // A hand-edited file may hold any two characters in a cell: only two hexadecimal digits
    // name a symbol, any other cell is drawn undefined and copied as its text.
    List()[2].Table.replace(0, 4, "ZZ5g");
    mvtest::Internals(w->Form()).CodingModel.SavedText =
        mvtest::Internals(w->Form()).CodingModel.CodingsToText();
    Open();
    Select(2);
    QCOMPARE(editor->CellText(1, 1), std::string("ZZ"));
    const QImage image = editor->CurGrid->grab().toImage();
    auto hasRed = [&](int col, int row) {
        const QRect cell = editor->CurGrid->CellRect(col, row);
        const qreal ratio = image.devicePixelRatio();
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(int(x * ratio), int(y * ratio));
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
            }
        return false;
    };
    QVERIFY(hasRed(1, 1));
    QVERIFY(hasRed(2, 1));
    QVERIFY(!hasRed(3, 1));
    editor->CurGrid->setFocus();
    editor->CurGrid->SetCurrent(1, 1);
    Key(editor->CurGrid, Qt::Key_Right, Qt::ShiftModifier);
    Key(editor->CurGrid, Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(editor->CellBuffer, std::string("ZZ5g\r\n"));
    // Stored back unchanged: the editor does not rewrite what it cannot read.
    QCOMPARE(List()[2].Table.substr(0, 4), std::string("ZZ5g"));
}

void TestCharForm::allBankPicturesRender() {
    for (int index = 0; index < 256; ++index) {
        const QImage& picture = mv::BankPicture(index);
        QCOMPARE(picture.size(), QSize(12, 20));
        bool inked = false;
        for (int y = 0; y < picture.height() && !inked; ++y)
            for (int x = 0; x < picture.width() && !inked; ++x)
                inked = qAlpha(picture.pixel(x, y)) > 0;
        // A picture counts as drawn when at least one pixel is not fully transparent. Index 0xB0
        // is the one symbol that must be blank; an empty picture anywhere else means a symbol that
        // failed to render.
        QVERIFY2(inked == (index != 0xB0), qPrintable(QString::number(index, 16)));
    }
    // An index outside 0 to 255 gives a null image, so a caller can tell a bad index from the
    // blank symbol, which has the full 12 by 20 size.
    QVERIFY(mv::BankPicture(256).isNull());
    QVERIFY(mv::BankPicture(-1).isNull());
    // The four strokes are distinct pictures.
    QVERIFY(mv::BankPicture(0xB8) != mv::BankPicture(0xB9));
    QVERIFY(mv::BankPicture(0xBA) != mv::BankPicture(0xBB));
}

namespace {

// The cell of an accessible table, with the texts a screen reader would say for it.
struct ReadCell {
    QAccessible::Role role;
    QString name;
    QString description;
};

ReadCell Read(QAccessibleTableInterface* table, int row, int col) {
    QAccessibleInterface* cell = table->cellAt(row, col);
    if (!cell) return {QAccessible::NoRole, "<none>", "<none>"};
    return {cell->role(), cell->text(QAccessible::Name), cell->text(QAccessible::Description)};
}

} // namespace

// Both grids are tables of cells for assistive technology: the bank's cells read as their
// symbols with their indexes, the table's as the symbol each code names under its row and
// column headers, following every change.
void TestCharForm::gridsAreTablesOfCells() {
    Open();
    Select(1); // KOI8-R
    QAccessibleInterface* bank = QAccessible::queryAccessibleInterface(editor->CGrid);
    QVERIFY(bank);
    QCOMPARE(bank->role(), QAccessible::Table);
    QCOMPARE(bank->text(QAccessible::Description), editor->CGrid->toolTip());
    QAccessibleTableInterface* bankTable = bank->tableInterface();
    QVERIFY(bankTable);
    QCOMPARE(bankTable->rowCount(), 4);
    QCOMPARE(bankTable->columnCount(), 16);
    QCOMPARE(bank->childCount(), 64);
    const struct {
        int tab, row, col;
        const char* name;
        const char* index;
    } bankCells[] = {{0, 0, 0, "А", "00"},
                     {0, 3, 15, "я", "3F"},
                     {1, 0, 0, "Ё", "40"},
                     {2, 0, 0, "░", "80"},
                     {3, 3, 15, "²", "FF"}};
    for (const auto& c : bankCells) {
        editor->CTabTabs->setCurrentIndex(c.tab);
        editor->CTabChange();
        const ReadCell cell = Read(bankTable, c.row, c.col);
        QCOMPARE(cell.role, QAccessible::Cell);
        QCOMPARE(cell.name, QString::fromUtf8(c.name));
        QCOMPARE(cell.description, QString::fromLatin1(c.index));
    }
    editor->CTabTabs->setCurrentIndex(0);
    editor->CTabChange();

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(editor->CurGrid);
    QVERIFY(table);
    QCOMPARE(table->role(), QAccessible::Table);
    QAccessibleTableInterface* codes = table->tableInterface();
    QVERIFY(codes);
    QCOMPARE(codes->rowCount(), 9);
    QCOMPARE(codes->columnCount(), 17);
    QCOMPARE(Read(codes, 0, 2).role, QAccessible::ColumnHeader);
    QCOMPARE(Read(codes, 0, 2).name, QStringLiteral("1"));
    QCOMPARE(Read(codes, 5, 0).role, QAccessible::RowHeader);
    QCOMPARE(Read(codes, 5, 0).name, QString::fromUtf8("C…"));
    QCOMPARE(codes->columnDescription(2), QStringLiteral("1"));
    QCOMPARE(codes->rowDescription(5), QString::fromUtf8("C…"));
    // KOI8-R has "а" (bank 20) at 0xC1: row C…, column 1.
    QCOMPARE(Read(codes, 5, 2).role, QAccessible::Cell);
    QCOMPARE(Read(codes, 5, 2).name, QString::fromUtf8("а"));
    QCOMPARE(Read(codes, 5, 2).description, QStringLiteral("20"));
    QAccessibleInterface* cell = codes->cellAt(5, 2);
    QAccessibleTableCellInterface* place = cell->tableCellInterface();
    QVERIFY(place);
    QCOMPARE(place->rowIndex(), 5);
    QCOMPARE(place->columnIndex(), 2);
    QCOMPARE(place->columnHeaderCells().value(0), codes->cellAt(0, 2));
    QCOMPARE(place->rowHeaderCells().value(0), codes->cellAt(5, 0));
    QCOMPARE(cell->parent(), table);
    QCOMPARE(table->child(table->indexOfChild(cell)), cell);
    const QRect rect(editor->CurGrid->mapToGlobal(editor->CurGrid->CellRect(2, 5).topLeft()),
                     editor->CurGrid->CellRect(2, 5).size());
    QCOMPARE(cell->rect(), rect);
    QCOMPARE(table->childAt(rect.center().x(), rect.center().y()), cell);
    // The current cell is the selected one, and focused while the grid has the focus.
    editor->CurGrid->setFocus();
    editor->CurGrid->SetCurrent(2, 5);
    QVERIFY(cell->state().selected);
    QCOMPARE(cell->state().focused, editor->CurGrid->hasFocus());
    QCOMPARE(codes->selectedCellCount(), 1);
    QCOMPARE(codes->selectedCells().value(0), cell);
    // The texts follow the table: a code made undefined reads "?", a symbol put from the bank
    // reads as that symbol.
    editor->SetTableCell(2, 5, "");
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("?"));
    QCOMPARE(cell->text(QAccessible::Description), QString());
    editor->CurGrid->SetCurrent(2, 5);
    QTest::mouseDClick(editor->CGrid, Qt::LeftButton, {}, CellCentre(editor->CGrid, 4, 1));
    QCOMPARE(cell->text(QAccessible::Name), QString::fromUtf8("Ф"));
    QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("14"));
    // A fixed entry's grids are there to read, not to change.
    Select(0);
    QVERIFY(cell->state().disabled);
    QVERIFY(bankTable->cellAt(0, 0)->state().disabled);
}

// Walking the table with the keys moves the cell a screen reader takes for the focused one.
void TestCharForm::currentCellIsTheFocusedChild() {
    Open();
    Select(1);
    editor->CurGrid->setFocus();
    QVERIFY(QTest::qWaitFor([this] { return editor->CurGrid->hasFocus(); }));
    editor->CurGrid->SetCurrent(3, 2);
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(editor->CurGrid);
    QCOMPARE(table->focusChild(), table->tableInterface()->cellAt(2, 3));
    Key(editor->CurGrid, Qt::Key_Right);
    Key(editor->CurGrid, Qt::Key_Down);
    QAccessibleInterface* cell = table->tableInterface()->cellAt(3, 4);
    QCOMPARE(table->focusChild(), cell);
    QVERIFY(cell->state().focused);
    QVERIFY(!table->tableInterface()->cellAt(2, 3)->state().focused);
    editor->CodeList->setFocus();
    QVERIFY(QTest::qWaitFor([this] { return !editor->CurGrid->hasFocus(); }));
    QCOMPARE(table->focusChild(), nullptr);
    QVERIFY(!cell->state().focused);
}

void TestCharForm::nothingClippedOrCovered_data() {
    QTest::addColumn<int>("language");
    QTest::newRow("Russian") << 0;
    QTest::newRow("English") << 1;
}

// In both languages and on every tab: every caption fits, no control covers another, and the
// bank's four rows lie whole above the tabs, so a double-click anywhere in a cell reaches it.
void TestCharForm::nothingClippedOrCovered() {
    QFETCH(int, language);
    Open();
    Select(1);
    editor->SetLanguage(static_cast<uint8_t>(language));
    QApplication::processEvents();
    for (int tab = 0; tab < editor->CTabTabs->count(); ++tab) {
        editor->CTabTabs->setCurrentIndex(tab);
        editor->CTabChange();
        QApplication::processEvents();
        const QStringList clipped = mvtest::ClippedCaptions(editor);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(", ")));
        const QStringList covered = mvtest::OverlappingControls(editor);
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(", ")));
        QVERIFY(!editor->CGrid->geometry().intersects(editor->CTabTabs->geometry()));
        QVERIFY(editor->CTab->rect().contains(editor->CTabTabs->geometry()));
        QVERIFY(editor->CTab->rect().contains(editor->CGrid->geometry()));
        for (int col = 0; col < 16; ++col) {
            const QRect cell = editor->CGrid->CellRect(col, 3);
            const QPoint lower = editor->CGrid->mapTo(editor, cell.bottomLeft() + QPoint(3, -2));
            QCOMPARE(editor->childAt(lower), static_cast<QWidget*>(editor->CGrid));
        }
        // A double-click in the lower half of a cell of the last row, sent where the window
        // would send it, puts that cell's symbol.
        const QPoint spot = editor->CGrid->mapTo(
            editor, editor->CGrid->CellRect(10, 3).bottomLeft() + QPoint(3, -3));
        QWidget* under = editor->childAt(spot);
        QVERIFY(under);
        editor->CurGrid->SetCurrent(1, 1);
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(editor, spot));
        QTest::mouseDClick(under, Qt::LeftButton, {}, under->mapFrom(editor, spot));
        QCOMPARE(editor->CellText(1, 1), mv::BankIndexToCellText(tab * 64 + 0x3A));
    }
}

void TestCharForm::setLanguage() {
    Open();
    Select(2);
    // A tab other than the first is chosen before the switch, since replacing the captions must
    // not throw the user back to tab 0.
    editor->CTabTabs->setCurrentIndex(1);
    editor->SetLanguage(1);
    QCOMPARE(editor->windowTitle(), QStringLiteral("Encodings description"));
    QCOMPARE(editor->Label1->text(), QStringLiteral("Encoding name"));
    QCOMPARE(editor->CheckBox2->text(), QStringLiteral("Button on panel"));
    QCOMPARE(editor->CloseBtn->text(), QStringLiteral("Close"));
    QCOMPARE(editor->N1->text(), QStringLiteral("Add new"));
    QCOMPARE(editor->CGrid->toolTip(), QStringLiteral("Bank od symbols for encoding definition"));
    QCOMPARE(editor->CTabTabs->tabs(),
             (QStringList{"Letters", "Symbols", "Graphics", "Mathemat."}));
    QCOMPARE(editor->CTabTabs->currentIndex(), 1);
    // The names are data and stay as they are.
    QCOMPARE(editor->CodeList->item(0)->text(), QStringLiteral("Windows-1251"));
    editor->SetLanguage(1);
    QCOMPARE(editor->Language, 1);
    // The default name follows the language at the moment of adding and is stored as data from
    // then on. Cancelling the deletion below keeps this entry, so the list stays changed and
    // closing has something to ask about.
    editor->NewButton->click();
    QCOMPARE(List().back().Name, std::string("New"));
    w->Boxes().Queue(2);
    editor->DelBtn->click();
    QCOMPARE(w->Boxes().LastText(), std::string("Delete encodnig 'New'?"));
    w->Boxes().Queue(2);
    editor->close();
    QCOMPARE(w->Boxes().LastText(), std::string("Save changes in encoding descriptions?"));
    editor->SetLanguage(0);
    QCOMPARE(editor->Label2->text(), QString::fromUtf8("Краткое:"));
    QCOMPARE(editor->N2->text(), QString::fromUtf8("Удалить"));
    QCOMPARE(editor->Edit1->toolTip(), QString::fromUtf8("Описание (для подсказки)"));
}

void TestCharForm::codeButtonOpensTheEditor() {
    TCharForm& form = mv::CodingEditor(w->Form());
    QVERIFY(mvtest::Controls(w->Form()).CodeBtn->isEnabled());
    bool shown = false;
    bool modal = false;
    QTimer::singleShot(0, &form, [&] {
        shown = form.isVisible();
        modal = QApplication::activeModalWidget() == &form;
        // A change saved with Yes closes with OK, and the main window applies the list.
        form.Codings.CodeList[1].ShortName = "KOI8";
        w->Boxes().Queue(6);
        form.close();
    });
    QTest::mouseClick(mvtest::Controls(w->Form()).CodeBtn, Qt::LeftButton);
    QVERIFY(shown);
    QVERIFY(modal);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
    QStringList captions;
    for (TCrazyBtn* button : mvtest::Controls(w->Form()).EncodingButtons)
        captions << button->Caption();
    QVERIFY(captions.contains(QStringLiteral("KOI8")));
    QCOMPARE(mvtest::Internals(w->Form()).CodingModel.SavedText,
             mvtest::Internals(w->Form()).CodingModel.CodingsToText());
}

void TestCharForm::failedSaveStillClosesWithOkAndApplies() {
    // The list is checked and taken as saved; the file could not be written: the message says so,
    // and the window still closes with OK so that the program works with what the user sees.
    mv::TMainMorvenkalForm& form = w->Form();
    // A folder stands where the file should go.
    QVERIFY(QDir(w->Folder()).mkdir(QStringLiteral("morvenkal.ncd")));
    mvtest::Internals(form).CodingModel.Path = w->FilePath("morvenkal.ncd");
    TCharForm& editorForm = mv::CodingEditor(form);
    QTimer::singleShot(0, &editorForm, [&] {
        editorForm.Codings.CodeList[2].ShortName = "CP866";
        w->Boxes().Queue(6);
        w->Boxes().Queue(1);
        editorForm.CloseBtn->click();
    });
    form.CodeBtnClick();
    QVERIFY(!editorForm.isVisible());
    QCOMPARE(editorForm.result(), int(QDialog::Accepted));
    QCOMPARE(w->Boxes().Count(), 2);
    QVERIFY(w->Boxes().LastText().starts_with(Ansi("Не могу сохранить файл с кодировками ")));
    QStringList captions;
    for (TCrazyBtn* button : mvtest::Controls(form).EncodingButtons)
        captions << button->Caption();
    QVERIFY(captions.contains(QStringLiteral("CP866")));
    QVERIFY(QFileInfo(QString::fromStdString(w->FilePath("morvenkal.ncd"))).isDir());
}

void TestCharForm::editorWaitsForRunningCommand() {
    TCharForm& form = mv::CodingEditor(w->Form());
    bool opened = false;
    // If the editor did open, CodeBtnClick would sit in its modal loop; closing it from here lets
    // the test fail and not hang.
    QTimer::singleShot(0, &form, [&] {
        opened = form.isVisible();
        if (opened) form.close();
    });
    {
        // The scope object marks a command as running for as long as it lives. The braces end it
        // before the events are processed.
        const mv::TMainMorvenkalForm::CommandScope command(w->Form());
        w->Form().CodeBtnClick();
    }
    // When CodeBtnClick returns at once, the timer has not fired yet. This lets it run, so that
    // "opened" holds a real observation and not just its starting value.
    QApplication::processEvents();
    QVERIFY(!opened);
}

void TestCharForm::queuedDeepSearchStopsWithEscWhileOpen() {
    // A second start hands over a file while the editor is open: it is loaded at once, and its
    // deep search shows the progress dialog, which must take Esc although the editor is modal.
    mv::TMainMorvenkalForm& form = w->Form();
    QVERIFY(mvtest::Internals(form).ProgrForm);
    mvtest::Controls(form).CheckBox1->setChecked(true);
    mvtest::Controls(form).DepthTrack->setValue(mvtest::Controls(form).DepthTrack->maximum());
    const std::string path = w->FilePath("consonants.txt");
    {
        QFile file(QString::fromStdString(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += Ansi("Бвгд жзкл мнпр стфх цчшщ ");
        file.write(text.data(), qint64(text.size()));
    }
    TCharForm& editorForm = mv::CodingEditor(form);
    bool progressShown = false, progressOnTop = false, searchStopped = false, loaded = false;
    QTimer poll;
    poll.setInterval(20);
    QElapsedTimer clock;
    clock.start();
    connect(&poll, &QTimer::timeout, &editorForm, [&] {
        if (!progressShown && mvtest::Internals(form).ProgrForm->isVisible()) {
            progressShown = true;
            progressOnTop = QApplication::activeModalWidget() == mvtest::Internals(form).ProgrForm;
            QTest::keyClick(mvtest::Internals(form).ProgrForm, Qt::Key_Escape);
            searchStopped = !mvtest::Internals(form).RecognitionEngine.SearchRunning;
            return;
        }
        loaded = !mvtest::Internals(form).Documents.empty() &&
                 mvtest::Internals(form).CurrentDocument &&
                 mvtest::Internals(form).CurrentDocument->FileName == path;
        // The time limit only keeps a broken build from waiting for ever: on a busy machine the
        // load and the search take a while to come.
        if ((loaded && !mvtest::Internals(form).RecognitionEngine.IsBusy()) ||
            clock.elapsed() > 120000) {
            poll.stop();
            if (mvtest::Internals(form).RecognitionEngine.SearchRunning)
                mvtest::Internals(form).RecognitionEngine.AbortSearch();
            editorForm.close();
        }
    });
    QTimer::singleShot(0, &editorForm, [&] {
        form.WMOpenRequest(path);
        poll.start();
    });
    form.CodeBtnClick();
    QVERIFY(progressShown);
    QVERIFY(progressOnTop);
    QVERIFY(searchStopped);
    QVERIFY(loaded);
    QVERIFY(!mvtest::Internals(form).ProgrForm->isVisible());
    QVERIFY(form.isEnabled());
    QVERIFY(editorForm.isEnabled());
}

// A picture for a person to look at, under Xvfb with MORVENKAL_SCREENSHOT_DIR set.
void TestCharForm::screenshot() {
    const QString dir = qEnvironmentVariable("MORVENKAL_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("MORVENKAL_SCREENSHOT_DIR is not set");
    Open();
    Select(1);
    editor->CurGrid->setFocus();
    editor->CurGrid->SetCurrent(3, 2);
    Key(editor->CurGrid, Qt::Key_Right, Qt::ShiftModifier);
    QTest::qWait(200);
    QVERIFY(editor->grab().save(dir + "/char_form.png"));
    editor->CTabTabs->setCurrentIndex(2);
    editor->CTabChange();
    Select(0);
    QTest::qWait(200);
    QVERIFY(editor->grab().save(dir + "/char_form_fixed.png"));
    editor->SetLanguage(1);
    Select(1);
    QTest::qWait(200);
    QVERIFY(editor->grab().save(dir + "/char_form_english.png"));
}

// Supplies main() with a QApplication, which the widgets need. The moc include below is required
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestCharForm)
#include "tst_char_form.moc"
