// The scheme editor window over a small scheme file of the test's own: what only the window can
// get wrong (completion of a typed name, Enter and the wheel in the box, the close question by
// every way out) and the commands that open it, with queued work waiting until it closes.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <QtTest>

#include "app/crazy_btn.h"
#include "app/dialogs/lat_form.h"
#include "app/main_window.h"
#include "encodings/cp1251.h"
#include "helpers/control_changes.h"
#include "helpers/started_window.h"
#include "helpers/while_modal.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"
#include "util/safe_file.h"

using mvtest::Bytes;
using mvtest::ReadFile;
using mvtest::StartedWindow;
using mvtest::WhileModal;

namespace {

constexpr int IdCancel = 2;
constexpr int IdYes = 6;
constexpr int IdNo = 7;

std::string Ansi(const char* utf8) {
    return mv::Utf8ToWin1251(utf8);
}

// Two schemes whose names share a beginning, and an auto-replacement section.
const char* const kFixture = ":Universal\r\n"
                             " a=\xE0\r\n"
                             "\r\n"
                             ":Other\r\n"
                             " b=\xE1\r\n"
                             "\r\n"
                             "@ \xC0\xE2\xF2\xEE\xE7\xE0\xEC\xE5\xED\xE0:\r\n";

QStringList Items(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Closes the editor by its Close button, by Esc, or by the close box (any other way).
void CloseTheWay(mv::TLatForm* editor, const QString& way) {
    if (way == QLatin1String("CloseBtn"))
        editor->CloseBtn->click();
    else if (way == QLatin1String("Esc"))
        QTest::keyClick(editor, Qt::Key_Escape);
    else
        editor->close();
}

} // namespace

class TestLatForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typedPrefixOfANameIsSavedAsTyped();
    void enterAndWheelInTheBoxChangeNothing();
    void emptyNameSaveWarnsAndFocusesTheBox();
    void showThenCloseAsksNothing_data();
    void showThenCloseAsksNothing();
    void editThenCloseAsks_data();
    void editThenCloseAsks();
    void queuedWorkWaitsUntilTheEditorCloses();
    void standardSchemeBoxFollowsEveryChange_data();
    void standardSchemeBoxFollowsEveryChange();
    void opensFromTheButtonAndTheMenuItem();

private:
    // Opens the editor by its button and runs `body` inside it.
    void InEditor(const std::function<void()>& body);

    std::unique_ptr<StartedWindow> w;
    std::string file;
    mv::TLatForm* editor = nullptr;
};

void TestLatForm::init() {
    w = std::make_unique<StartedWindow>();
    file = w->FilePath("schemes.lat");
    QVERIFY(mv::WriteFileAtomically(file, kFixture));
    mv::TMainMorvenkalForm& form = w->Form();
    // The store reads and writes the test's file; the window shows the same object.
    mvtest::Internals(form).SchemeModel = mv::SchemeStoreModel(file, file);
    mvtest::Internals(form).SchemeModel.SetMessageBox(
        [&form](const std::string& text, unsigned flags) { return form.ShowMessage(text, flags); });
    mvtest::Internals(form).SchemeModel.SetLatHint([&form](const std::string& hint) {
        mvtest::Controls(form).LatBtn->setToolTip(mv::FromAnsi(hint));
    });
    mvtest::Internals(form).SchemeModel.SetCurrentScheme("Universal");
    editor = mvtest::Internals(form).LatWindow.get();
    QVERIFY(editor);
}

void TestLatForm::cleanup() {
    editor = nullptr;
    w.reset();
}

void TestLatForm::InEditor(const std::function<void()>& body) {
    QVERIFY(WhileModal(
        editor, [this] { mvtest::Controls(w->Form()).TransBtn->click(); }, body));
}

void TestLatForm::typedPrefixOfANameIsSavedAsTyped() {
    InEditor([this] {
        QCOMPARE(editor->SchCombo->currentText(), QStringLiteral("Universal"));
        QLineEdit* name = editor->SchCombo->lineEdit();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Uni"));
        QCOMPARE(name->text(), QStringLiteral("Uni"));
        // The LAT button's hint follows the typed name.
        QCOMPARE(mv::ToAnsi(mvtest::Controls(w->Form()).LatBtn->toolTip()),
                 Ansi("Латинская транскрипция (Uni)"));
        QTest::keyClicks(editor->Conv, QStringLiteral("u=y"));
        editor->SaveBtn->click();
        QCOMPARE(w->Boxes().Count(), 0);
        QCOMPARE(Items(editor->SchCombo),
                 QStringList({QStringLiteral("Other"), QStringLiteral("Uni"),
                              QStringLiteral("Universal")}));
        QCOMPARE(editor->SchCombo->currentText(), QStringLiteral("Uni"));
        editor->CloseBtn->click();
        QVERIFY(!editor->isVisible());
    });
    const std::string written = ReadFile(file);
    // The new block stands before the auto-replacement section; the old scheme is untouched.
    QVERIFY2(written.find(":Universal\r\n a=\xE0\r\n") != std::string::npos, written.c_str());
    QVERIFY2(written.find(":Uni\r\n") != std::string::npos, written.c_str());
    QVERIFY(written.find(":Uni\r\n") < written.find("@ "));
    QCOMPARE(mvtest::Internals(w->Form()).SchemeModel.CurrentScheme(), std::string("Uni"));
}

void TestLatForm::enterAndWheelInTheBoxChangeNothing() {
    InEditor([this] {
        QLineEdit* name = editor->SchCombo->lineEdit();
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("oth"));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(name, key);
            QCOMPARE(name->text(), QStringLiteral("oth"));
            QCOMPARE(editor->SchCombo->count(), 2);
            QVERIFY(editor->isVisible());
        }
        QCOMPARE(mvtest::Internals(w->Form()).SchemeModel.SchComboText(), std::string("oth"));
        // The wheel over the box, both ways: neither the name nor the scheme shown changes.
        const QString conv = editor->Conv->toPlainText();
        for (const int delta : {120, -120}) {
            const QPointF at(5, 5);
            QWheelEvent wheel(at, editor->SchCombo->mapToGlobal(at), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(editor->SchCombo, &wheel);
            QCOMPARE(name->text(), QStringLiteral("oth"));
            QCOMPARE(editor->Conv->toPlainText(), conv);
        }
        QCOMPARE(mvtest::Internals(w->Form()).SchemeModel.SchComboText(), std::string("oth"));
        QCOMPARE(mvtest::Internals(w->Form()).SchemeModel.CurrentScheme(),
                 std::string("Universal"));
        QVERIFY(!mvtest::Internals(w->Form()).SchemeModel.ConvModified());
    });
    QCOMPARE(w->Boxes().Count(), 0);
    QCOMPARE(Bytes(ReadFile(file)), Bytes(kFixture));
}

void TestLatForm::emptyNameSaveWarnsAndFocusesTheBox() {
    InEditor([this] {
        QLineEdit* name = editor->SchCombo->lineEdit();
        name->selectAll();
        QTest::keyClick(name, Qt::Key_Delete);
        QCOMPARE(name->text(), QString());
        editor->Conv->setFocus();
        QTest::keyClicks(editor->Conv, QStringLiteral("z"));
        editor->SaveBtn->click();
        QCOMPARE(w->Boxes().Count(), 1);
        QCOMPARE(w->Boxes().LastText(), Ansi("Введите название схемы."));
        QVERIFY(editor->focusWidget() == editor->SchCombo || editor->focusWidget() == name);
        // Closing with Yes meets the same warning and keeps the window open, the box focused.
        editor->Conv->setFocus();
        w->Boxes().Queue(IdYes);
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(w->Boxes().Count(), 3);
        QVERIFY(editor->isVisible());
        QVERIFY(editor->focusWidget() == editor->SchCombo || editor->focusWidget() == name);
        w->Boxes().Queue(IdNo);
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
    });
    QCOMPARE(Bytes(ReadFile(file)), Bytes(kFixture));
}

void TestLatForm::showThenCloseAsksNothing_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("CloseBtn") << "CloseBtn";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close box";
}

void TestLatForm::showThenCloseAsksNothing() {
    QFETCH(QString, way);
    // The showing fills the box and the memos; none of it counts as an edit.
    InEditor([&] {
        QCOMPARE(editor->Conv->toPlainText(), QString::fromLatin1("a=") + QChar(0x0430));
        CloseTheWay(editor, way);
        QVERIFY(!editor->isVisible());
    });
    QCOMPARE(w->Boxes().Count(), 0);
    QCOMPARE(Bytes(ReadFile(file)), Bytes(kFixture));
}

void TestLatForm::editThenCloseAsks_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Esc, Yes") << "Esc" << IdYes << false << true;
    QTest::newRow("Esc, No") << "Esc" << IdNo << false << false;
    QTest::newRow("Esc, Cancel") << "Esc" << IdCancel << true << false;
    QTest::newRow("close box, No") << "close box" << IdNo << false << false;
    QTest::newRow("CloseBtn, Cancel") << "CloseBtn" << IdCancel << true << false;
}

void TestLatForm::editThenCloseAsks() {
    QFETCH(QString, way);
    QFETCH(int, answer);
    QFETCH(bool, staysOpen);
    QFETCH(bool, saved);
    InEditor([&] {
        QTest::keyClicks(editor->AutoCor, QStringLiteral("x=y"));
        w->Boxes().Queue(answer);
        CloseTheWay(editor, way);
        QCOMPARE(w->Boxes().Count(), 1);
        QCOMPARE(w->Boxes().LastText(), Ansi("Сохранить исправления?"));
        QCOMPARE(editor->isVisible(), staysOpen);
        // An answer that keeps the window open drops the edits: the memo shows the store again.
        if (staysOpen) QCOMPARE(editor->AutoCor->toPlainText(), QString());
    });
    const std::string written = ReadFile(file);
    QCOMPARE(written.find("x=y") != std::string::npos, saved);
}

void TestLatForm::standardSchemeBoxFollowsEveryChange_data() {
    mvtest::AddChangeWayRows({mvtest::ChangeWay::Setter, mvtest::ChangeWay::Accessible});
}

// "Добавлять стандартную" changed by its setter or by assistive technology is what the
// transliteration then reads; showing the editor again writes nothing back.
void TestLatForm::standardSchemeBoxFollowsEveryChange() {
    QFETCH(int, way);
    const mvtest::ChangeWay by = mvtest::WayOf(way);
    mv::SchemeStoreModel& model = mvtest::Internals(w->Form()).SchemeModel;
    model.SetCheckBox1Checked(false);
    InEditor([&] {
        QVERIFY(!editor->CheckBox1->isChecked());
        mvtest::SetChecked(editor->CheckBox1, true, by);
        QVERIFY(model.CheckBox1Checked());
        mvtest::SetChecked(editor->CheckBox1, false, by);
        QVERIFY(!model.CheckBox1Checked());
        mvtest::SetChecked(editor->CheckBox1, true, by);
        editor->CloseBtn->click();
    });
    QVERIFY(model.CheckBox1Checked());
    model.SetCheckBox1Checked(false);
    InEditor([&] {
        QVERIFY(!editor->CheckBox1->isChecked());
        editor->CloseBtn->click();
    });
    QVERIFY(!model.CheckBox1Checked());
}

void TestLatForm::queuedWorkWaitsUntilTheEditorCloses() {
    mv::TMainMorvenkalForm& form = w->Form();
    // Follow the clipboard, and have a paste queued as well.
    mvtest::Controls(form).CheckBox9->click();
    QVERIFY(mvtest::Internals(form).IsClipboardWatching());
    const std::string before = mvtest::Controls(form).Editor->Text();
    const QString latin = QStringLiteral("Privet! Segodnya my poluchili tvoe pis'mo i ochen' "
                                         "obradovalis'.\nMama peredaet tebe bol'shoj privet.\n");
    InEditor([&] {
        editor->Conv->moveCursor(QTextCursor::End);
        QTest::keyClick(editor->Conv, Qt::Key_Return);
        QTest::keyClicks(editor->Conv, QStringLiteral("c=c"));
        QGuiApplication::clipboard()->setText(latin);
        mvtest::Internals(form).PendingFiles.push_back("<>");
        mvtest::Internals(form).WakeIdle();
        QTest::qWait(300);
        // Nothing was pasted and the recognition did not go through the schemes being edited.
        QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(before));
        QCOMPARE(mvtest::Internals(form).PendingFiles.size(), size_t(1));
        QVERIFY(mvtest::Internals(form).SchemeModel.ConvModified());
        QCOMPARE(editor->SchCombo->currentText(), QStringLiteral("Universal"));
        QVERIFY(editor->Conv->toPlainText().endsWith(QStringLiteral("c=c")));
        w->Boxes().Queue(IdYes);
        editor->CloseBtn->click();
        QCOMPARE(w->Boxes().Count(), 1);
    });
    QVERIFY(!editor->isVisible());
    // The edit was saved under its scheme, and the queued paste runs now.
    QVERIFY2(ReadFile(file).find(":Universal\r\n a=\xE0\r\n c=c\r\n") != std::string::npos,
             ReadFile(file).c_str());
    QTRY_VERIFY(mvtest::Internals(form).PendingFiles.empty());
    QTRY_VERIFY(mvtest::Controls(form).Editor->Text().find("Privet") != std::string::npos ||
                mvtest::Controls(form).Editor->Text() != before);
}

void TestLatForm::opensFromTheButtonAndTheMenuItem() {
    mv::TMainMorvenkalForm& form = w->Form();
    QVERIFY(mvtest::Controls(form).TransBtn->isEnabled());
    QVERIFY(mvtest::Controls(form).N8->isEnabled());
    QVERIFY(WhileModal(
        editor, [&] { mvtest::Controls(form).N8->trigger(); }, [&] { editor->CloseBtn->click(); }));
    // Made once: every opening shows the same window.
    QCOMPARE(mvtest::Internals(form).LatWindow.get(), editor);
    QCOMPARE(editor->property("helpContext").toInt(), 7);
    // Not while a command runs.
    const mv::TMainMorvenkalForm::CommandScope scope(form);
    QVERIFY(!WhileModal(
        editor, [&] { mvtest::Controls(form).TransBtn->click(); }, [] {}));
}

QTEST_MAIN(TestLatForm)
#include "tst_lat_form.moc"
