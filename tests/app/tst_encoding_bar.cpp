// The encoding button bar on the real window with the shipped encodings and transliteration
// schemes: the buttons' making, view-as, drag recoding with the mouse (Shift for letters only),
// transliteration to and from the LAT button, Ctrl mode, the drag hint and status, the scheme
// menu and the re-mapping of the documents after the list was changed.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <filesystem>
#include <memory>

#include "app/crazy_btn.h"
#include "app/encoding_bar.h"
#include "app/main_window.h"
#include "app/program_main.h"
#include "app/status_bar.h"
#include "encodings/cp1251.h"
#include "helpers/config_folder.h"
#include "helpers/platform_seams.h"
#include "helpers/window_controls.h"
#include "platform/core/data_files.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/drag_manager.h"
#include "platform/qt/qt_text.h"

using mv::TMainMorvenkalForm;

namespace {

std::string Ansi(const char* utf8) {
    return mv::Utf8ToWin1251(utf8);
}
QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A Russian sentence with Latin letters, digits and a copyright sign, which KOI8-R keeps at
// another code than Windows-1251 and the letters-only tables leave alone.
const char* const kSentence = "Съешь же ещё этих мягких булок, Ёжик! Tea 42 \xC2\xA9";

} // namespace

class TestEncodingBar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void barIsMadeFromTheList();
    void tagIsTheSortedPosition();
    void listWithoutButtons();
    void viewAs();
    void clickOnTheDownButtonChangesNothing();
    void dragKoiOntoWin_data();
    void dragKoiOntoWin();
    void undoOfRecodingBringsBytesBack();
    void dragOntoItselfIsCancelled();
    void releaseOffTheButtonsCancels();
    void hintAndStatusFollowShift();
    void ctrlModeFromAnyControl();
    void ctrlModeEndsOnDeactivation();
    void ctrlModeRecodesSelectionOnly();
    void ctrlDuringDrag_data();
    void ctrlDuringDrag();
    void firstButtonPressedInCtrlMode();
    void documentShownInCtrlModeKeepsItsEncoding();
    void windowGoesInCtrlMode();
    void latOntoEncodingButton();
    void encodingButtonOntoLat();
    void latMenuListsSchemes();
    void latMenuWithoutSchemes();
    void f10OpensMenuBelowToolbar();
    void remapByCaption();
    void remapFollowsDocumentsNotPositions();
    void editorLeftWithoutSaving();
    void buttonsOnTheAccessibilityBus();
    void pressActionsRunTheHandlers();
    void screenshot();

private:
    void MakeForm();
    void SetText(const std::string& text1251, int selStart = 0, int selLength = 0);
    std::string Bytes() const;
    TCrazyBtn* Btn(const char* caption) const;
    QPoint At(QWidget* w) const { return w->mapTo(form.get(), w->rect().center()); }
    QPoint Below(QWidget* w) const {
        return w->mapTo(form.get(), QPoint(w->width() / 2, w->height() + 1));
    }
    QWindow* Win() const { return form->windowHandle(); }
    // Press on the source and leave it downwards: the drag starts.
    void StartDrag(TCrazyBtn* source, Qt::KeyboardModifiers keys = {});
    void MoveOnto(QWidget* target) { QTest::mouseMove(Win(), At(target)); }
    void Drop(QWidget* over, Qt::KeyboardModifiers keys = {}) {
        QTest::mouseRelease(Win(), Qt::LeftButton, keys, At(over));
    }
    void Drag(TCrazyBtn* source, QWidget* target, Qt::KeyboardModifiers keys = {}) {
        StartDrag(source, keys);
        MoveOnto(target);
        Drop(target, keys);
    }
    QString Status() const { return mvtest::Controls(form).StatBar->PanelText(2); }

    QTemporaryDir config;
    std::filesystem::path userDir;
    std::unique_ptr<mvtest::MessageBoxAnswers> boxes;
    std::unique_ptr<TMainMorvenkalForm> form;
};

void TestEncodingBar::initTestCase() {
    QVERIFY(config.isValid());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    userDir = mv::UserConfigDir();
    std::filesystem::create_directories(userDir);
}

void TestEncodingBar::init() {
    QVERIFY(mvtest::UseConfigFolder(config.path()));
    boxes = std::make_unique<mvtest::MessageBoxAnswers>();
    mv::SetProcessCommandLine("\"/usr/bin/morvenkal\" ");
    MakeForm();
}

void TestEncodingBar::cleanup() {
    form.reset();
    boxes.reset();
    QFile::remove(QString::fromStdString(userDir / "settings"));
}

void TestEncodingBar::MakeForm() {
    form = std::make_unique<TMainMorvenkalForm>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QCOMPARE(mvtest::Controls(form).EncodingButtons.size(), size_t(5));
}

void TestEncodingBar::SetText(const std::string& text1251, int selStart, int selLength) {
    mvtest::Internals(form).ProgramEditing = true;
    mvtest::Controls(form).Editor->SetText(text1251);
    mvtest::Controls(form).Editor->SetSelection(selStart, selLength);
    mvtest::Internals(form).ProgramEditing = false;
    mvtest::Internals(form).CurrentDocument->DropUndo();
    form->UpdateUndoControls();
}

std::string TestEncodingBar::Bytes() const {
    std::string text = mvtest::Controls(form).Editor->Text();
    mvtest::Internals(form).RecognitionEngine.Tables.TranslateString(
        text, 'A', mvtest::Internals(form).CurrentEncoding);
    return text;
}

TCrazyBtn* TestEncodingBar::Btn(const char* caption) const {
    for (TCrazyBtn* button : mvtest::Controls(form).EncodingButtons)
        if (button->Caption() == QLatin1String(caption)) return button;
    return nullptr;
}

void TestEncodingBar::StartDrag(TCrazyBtn* source, Qt::KeyboardModifiers keys) {
    QTest::mousePress(Win(), Qt::LeftButton, keys, At(source));
    QTest::mouseMove(Win(), Below(source));
    QVERIFY(mv::DragManager::Instance().Dragging());
}

// ---- making --------------------------------------------------------------------------------

void TestEncodingBar::barIsMadeFromTheList() {
    const QStringList captions{"WIN", "KOI", "DOS", "ISO", "MAC"};
    for (int i = 0; i < 5; ++i) {
        TCrazyBtn* b = mvtest::Controls(form).EncodingButtons[i];
        QCOMPARE(b->Caption(), captions[i]);
        QCOMPARE(b->geometry(), QRect(304 + 38 * i, 2, 37, 23));
        QCOMPARE(b->Tag(), i);
        QCOMPARE(b->GroupIndex(), 1);
        QVERIFY(b->CanDrag());
        QVERIFY(!b->AcceptFocus());
        QCOMPARE(b->parentWidget(), mvtest::Controls(form).Panel1);
    }
    QCOMPARE(mvtest::Controls(form).EncodingButtons[0]->toolTip(), Q("Кодировка Windows-1251"));
    QCOMPARE(mvtest::Controls(form).EncodingButtons[1]->toolTip(), Q("Кодировка KOI8-R"));
    QCOMPARE(mvtest::Controls(form).LatBtn->x(), 504);
    QVERIFY(mvtest::Controls(form).LatBtn->isEnabled());
    QVERIFY(mvtest::Controls(form).EncodingButtons[0]->Down());
    QCOMPARE(mvtest::Internals(form).CurrentButton, mvtest::Controls(form).EncodingButtons[0]);
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'A');
    QCOMPARE(mvtest::Internals(form).CurrentDocument->Encoding, 'A');
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(0), Q("WIN"));

    // Made anew: the old buttons are gone, the first one is down again.
    Btn("DOS")->Select();
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'C');
    mvtest::Internals(form).ApplyCodings();
    QCOMPARE(mvtest::Controls(form).Panel1->findChildren<TCrazyBtn*>().size(), qsizetype(5 + 8));
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'A');
    QVERIFY(mvtest::Controls(form).EncodingButtons[0]->Down());
}

void TestEncodingBar::tagIsTheSortedPosition() {
    // KOI recognizes without a button; DOS has a button but does not recognize, so it sorts
    // behind the recognizing encodings and its button stands for its own position there.
    mv::CodingList& list = mvtest::Internals(form).CodingModel.CodeList;
    list[1].Button = 0;
    list[2].Detect = 0;
    mvtest::Internals(form).ApplyCodings();
    QStringList captions;
    for (TCrazyBtn* b : mvtest::Controls(form).EncodingButtons)
        captions << b->Caption();
    QCOMPARE(captions, (QStringList{"WIN", "ISO", "MAC", "DOS"}));
    TCrazyBtn* dos = Btn("DOS");
    QCOMPARE(dos->Tag(), 4);

    const std::string text = Ansi(kSentence);
    SetText(text);
    QTest::mousePress(Win(), Qt::LeftButton, {}, At(dos));
    QTest::mouseRelease(Win(), Qt::LeftButton, {}, At(dos));
    std::string expected = text;
    mvtest::Internals(form).RecognitionEngine.Tables.TranslateString(expected, 'E', 'A');
    QCOMPARE(mvtest::Controls(form).Editor->Text(), expected);
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'E');
    // The CP866 reading of Windows-1251 bytes: 'ъ' (0xFA) is the middle dot there, while 'С'
    // (0xD1) is a box-drawing sign that Windows-1251 lacks and stays as it was.
    QVERIFY(expected != text);
    QCOMPARE(mvtest::Controls(form).Editor->Text().substr(0, 2), std::string("\xD1\xB7"));
}

void TestEncodingBar::listWithoutButtons() {
    for (mv::TCoding& coding : mvtest::Internals(form).CodingModel.CodeList)
        coding.Button = 0;
    mvtest::Internals(form).ApplyCodings();
    QVERIFY(mvtest::Controls(form).EncodingButtons.empty());
    QCOMPARE(mvtest::Internals(form).CurrentButton, nullptr);
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'A');
    QCOMPARE(mvtest::Controls(form).LatBtn->x(), 314);
    mvtest::Internals(form).PressEncodingButton();
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'A');
    // Ctrl mode still switches the captions and nothing else.
    mvtest::Internals(form).SetCtrlMode(true);
    QCOMPARE(mvtest::Controls(form).PasteBtn->Caption(), Q("&Paste+"));
    mvtest::Internals(form).SetCtrlMode(false);
}

// ---- view-as -----------------------------------------------------------------------------

void TestEncodingBar::viewAs() {
    // Only А..я and ASCII: every one of these bytes means something in both encodings, so the
    // bytes come back unchanged from the other reading.
    const std::string text = Ansi("Съешь же этих мягких булок! Tea 42");
    SetText(text, 5, 10);
    // An undo record that view-as must leave alone.
    mvtest::Internals(form).CurrentDocument->SetWholeUndo("former", 0);
    form->UpdateUndoControls();
    const std::string bytes = Bytes();

    QTest::mousePress(Win(), Qt::LeftButton, {}, At(Btn("KOI")));
    QTest::mouseRelease(Win(), Qt::LeftButton, {}, At(Btn("KOI")));
    QVERIFY(Btn("KOI")->Down());
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'B');
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(0), Q("KOI"));
    // The same bytes, read as KOI8-R: the letters change, Latin letters and digits stay.
    QCOMPARE(Bytes(), bytes);
    const std::string shown = mvtest::Controls(form).Editor->Text();
    QCOMPARE(shown.substr(0, 5), Ansi("яЗЕЬЭ"));
    QVERIFY(shown.find("Tea 42") != std::string::npos);
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 5);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 10);
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
    QCOMPARE(mvtest::Internals(form).CurrentDocument->UndoText, std::string("former"));
}

void TestEncodingBar::clickOnTheDownButtonChangesNothing() {
    const std::string text = Ansi(kSentence);
    SetText(text);
    QTest::mouseClick(Win(), Qt::LeftButton, {}, At(Btn("WIN")));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), text);
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'A');
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
}

// ---- drag recoding -----------------------------------------------------------------------

void TestEncodingBar::dragKoiOntoWin_data() {
    QTest::addColumn<bool>("shift");
    QTest::newRow("full tables") << false;
    QTest::newRow("letters only with Shift") << true;
}

void TestEncodingBar::dragKoiOntoWin() {
    QFETCH(bool, shift);
    const std::string text = Ansi(kSentence);
    SetText(text);
    Btn("KOI")->Select();
    const std::string bytesBefore = Bytes();
    Drag(Btn("KOI"), Btn("WIN"), shift ? Qt::ShiftModifier : Qt::NoModifier);
    QVERIFY(!mvtest::Internals(form).IsDragging());
    QVERIFY(Btn("WIN")->Down());
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'A');
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
    if (!shift) {
        // Every code went from KOI8-R to Windows-1251: the text looks as it did.
        QCOMPARE(mvtest::Controls(form).Editor->Text(), text);
        QCOMPARE(Status(), Q("Текст перекодирован из KOI в WIN"));
    } else {
        // Only the letters moved; the copyright sign stayed at its KOI8-R code (0xBF, 'ї').
        std::string expected = text;
        expected.back() = '\xBF';
        QCOMPARE(mvtest::Controls(form).Editor->Text(), expected);
        QCOMPARE(Status(), Q("Текст перекодирован из koi в win"));
    }
    QCOMPARE(Bytes(), mvtest::Controls(form).Editor->Text());
    QVERIFY(Bytes() != bytesBefore);
    QCOMPARE(Btn("KOI")->Color(), mvtest::Controls(form).PasteBtn->Color());
    QVERIFY(mvtest::Internals(form).DragSource().empty());
    QCOMPARE(mvtest::Internals(form).DragHintWindow(), nullptr);
    QVERIFY(!Btn("WIN")->DragAccept());
}

void TestEncodingBar::undoOfRecodingBringsBytesBack() {
    // A selection recoded outside Ctrl mode changes the button and with it the reading of the
    // whole text; undo brings back the text and the button, so the bytes are what they were.
    const std::string text = Ansi(kSentence);
    SetText(text, 3, 10);
    QTest::mousePress(Win(), Qt::LeftButton, {}, At(Btn("KOI")));
    QTest::mouseRelease(Win(), Qt::LeftButton, {}, At(Btn("KOI")));
    const std::string koiView = mvtest::Controls(form).Editor->Text();
    const std::string bytesBefore = Bytes();
    Drag(Btn("KOI"), Btn("DOS"));
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'C');
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 3);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 10);
    // The selection's bytes went from KOI8-R to CP866, and the whole text is read as CP866.
    std::string expected = bytesBefore;
    std::string part = expected.substr(3, 10);
    mvtest::Internals(form).RecognitionEngine.Tables.TranslateString(part, 'B', 'C');
    expected.replace(3, 10, part);
    mvtest::Internals(form).RecognitionEngine.Tables.TranslateString(expected, 'C', 'A');
    QCOMPARE(mvtest::Controls(form).Editor->Text(), expected);

    form->UndoBtnClick();
    QCOMPARE(mvtest::Controls(form).Editor->Text(), koiView);
    QVERIFY(Btn("KOI")->Down());
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'B');
    QCOMPARE(Bytes(), bytesBefore);
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
}

void TestEncodingBar::dragOntoItselfIsCancelled() {
    const std::string text = Ansi(kSentence);
    SetText(text);
    TCrazyBtn* koi = Btn("KOI");
    StartDrag(koi);
    QCOMPARE(koi->Color(), QColor(Qt::yellow));
    MoveOnto(koi);
    QVERIFY(!mv::DragManager::Instance().Accepted());
    QVERIFY(!koi->DragAccept());
    QCOMPARE(mvtest::Internals(form).DragHintWindow(), nullptr);
    const std::string viewed = mvtest::Controls(form).Editor->Text();
    Drop(koi);
    QVERIFY(!mvtest::Internals(form).IsDragging());
    QCOMPARE(mvtest::Controls(form).Editor->Text(), viewed);
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
    QCOMPARE(koi->Color(), mvtest::Controls(form).PasteBtn->Color());
}

void TestEncodingBar::releaseOffTheButtonsCancels() {
    const std::string text = Ansi(kSentence);
    SetText(text);
    StartDrag(Btn("ISO"));
    MoveOnto(Btn("MAC"));
    QVERIFY(mvtest::Internals(form).DragHintWindow());
    QTest::mouseMove(Win(), Below(Btn("MAC")));
    QCOMPARE(mvtest::Internals(form).DragHintWindow(), nullptr);
    QTest::mouseRelease(Win(), Qt::LeftButton, {}, Below(Btn("MAC")));
    QVERIFY(!mvtest::Internals(form).IsDragging());
    QVERIFY(Btn("ISO")->Down());
    QVERIFY(!mvtest::Controls(form).UndoBtn->isEnabled());
    QVERIFY(mv::ShowHintOf(mvtest::Controls(form).Panel1));
}

void TestEncodingBar::hintAndStatusFollowShift() {
    SetText(Ansi(kSentence));
    StartDrag(Btn("KOI"));
    QVERIFY(mvtest::Internals(form).IsDragging());
    QCOMPARE(mvtest::Internals(form).DragSource(), std::string("KOI"));
    QCOMPARE(Status(), Q("KOI"));
    QVERIFY(!mv::ShowHintOf(Btn("DOS")));
    QVERIFY(!mv::ShowHintOf(mvtest::Controls(form).PageC));

    TCrazyBtn* win = Btn("WIN");
    MoveOnto(win);
    QVERIFY(win->DragAccept());
    QCOMPARE(mvtest::Internals(form).DragTarget(), std::string("WIN"));
    auto* hint = qobject_cast<QLabel*>(mvtest::Internals(form).DragHintWindow());
    QVERIFY(hint);
    QCOMPARE(hint->text(), Q("KOI"));
    QCOMPARE(mvtest::Internals(form).DragHintPlace(),
             win->mapToGlobal(win->rect().center()) + QPoint(4, 16));
    QCOMPARE(Status(), Q("Преобразовать KOI —> WIN"));

    QTest::keyPress(mvtest::Controls(form).Editor, Qt::Key_Shift);
    hint = qobject_cast<QLabel*>(mvtest::Internals(form).DragHintWindow());
    QVERIFY(hint);
    QCOMPARE(hint->text(), Q("koi"));
    QCOMPARE(Status(), Q("Преобразовать koi —> win"));
    QTest::keyRelease(mvtest::Controls(form).Editor, Qt::Key_Shift);
    hint = qobject_cast<QLabel*>(mvtest::Internals(form).DragHintWindow());
    QVERIFY(hint);
    QCOMPARE(hint->text(), Q("KOI"));
    QCOMPARE(Status(), Q("Преобразовать KOI —> WIN"));

    // Off the target: its look and the hint go, the status empties.
    QTest::mouseMove(Win(), Below(win));
    QVERIFY(!win->DragAccept());
    QCOMPARE(mvtest::Internals(form).DragHintWindow(), nullptr);
    QCOMPARE(Status(), QString());
    QTest::keyClick(mvtest::Controls(form).Editor, Qt::Key_Escape);
    QVERIFY(!mvtest::Internals(form).IsDragging());
    QVERIFY(mv::ShowHintOf(mvtest::Controls(form).PageC));
}

// ---- Ctrl mode -----------------------------------------------------------------------------

void TestEncodingBar::ctrlModeFromAnyControl() {
    const std::string text = Ansi(kSentence);
    SetText(text);
    Btn("KOI")->Select();
    for (QWidget* focused : {static_cast<QWidget*>(mvtest::Controls(form).Editor),
                             static_cast<QWidget*>(mvtest::Controls(form).CheckBox1)}) {
        QTest::keyPress(focused, Qt::Key_Control);
        QVERIFY(mvtest::Internals(form).InCtrlMode());
        QCOMPARE(mvtest::Controls(form).PasteBtn->Caption(), Q("&Paste+"));
        QCOMPARE(mvtest::Controls(form).LoadBtn->Caption(), Q("&Load+"));
        for (TCrazyBtn* b : mvtest::Controls(form).EncodingButtons) {
            const bool current = b == Btn("KOI");
            QCOMPARE(b->GroupIndex(), current ? 1 : 0);
            QCOMPARE(mv::BorderSingle(b), current);
        }
        // A click on another button changes nothing.
        const std::string shown = mvtest::Controls(form).Editor->Text();
        QTest::mouseClick(Win(), Qt::LeftButton, Qt::ControlModifier, At(Btn("ISO")));
        QCOMPARE(mvtest::Controls(form).Editor->Text(), shown);
        QVERIFY(Btn("KOI")->Down());
        QVERIFY(!Btn("ISO")->Down());

        QTest::keyRelease(focused, Qt::Key_Control);
        QVERIFY(!mvtest::Internals(form).InCtrlMode());
        QCOMPARE(mvtest::Controls(form).PasteBtn->Caption(), Q("&Paste"));
        QCOMPARE(mvtest::Controls(form).LoadBtn->Caption(), Q("&Load"));
        for (TCrazyBtn* b : mvtest::Controls(form).EncodingButtons) {
            QCOMPARE(b->GroupIndex(), 1);
            QVERIFY(!mv::BorderSingle(b));
        }
        QVERIFY(Btn("KOI")->Down());
    }
}

void TestEncodingBar::ctrlModeEndsOnDeactivation() {
    QTest::keyPress(mvtest::Controls(form).Editor, Qt::Key_Control);
    QVERIFY(mvtest::Internals(form).InCtrlMode());
    QEvent windowGone(QEvent::WindowDeactivate);
    QApplication::sendEvent(form.get(), &windowGone);
    QVERIFY(!mvtest::Internals(form).InCtrlMode());

    QTest::keyPress(mvtest::Controls(form).Editor, Qt::Key_Control);
    QVERIFY(mvtest::Internals(form).InCtrlMode());
    QEvent programGone(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &programGone);
    QVERIFY(!mvtest::Internals(form).InCtrlMode());
    QTest::keyRelease(mvtest::Controls(form).Editor, Qt::Key_Control);
}

void TestEncodingBar::ctrlModeRecodesSelectionOnly() {
    // WIN current, Ctrl held: KOI dropped on DOS recodes the ten selected bytes from KOI8-R to
    // CP866 and leaves WIN current, so the look of those ten changes; undo puts exactly them back.
    const std::string text = Ansi(kSentence);
    SetText(text, 3, 10);
    QTest::keyPress(mvtest::Controls(form).Editor, Qt::Key_Control);
    Drag(Btn("KOI"), Btn("DOS"), Qt::ControlModifier);
    QVERIFY(mvtest::Internals(form).InCtrlMode());
    QVERIFY(Btn("WIN")->Down());
    QVERIFY(!Btn("KOI")->Down());
    QVERIFY(!Btn("DOS")->Down());
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'A');
    std::string part = text.substr(3, 10);
    mvtest::Internals(form).RecognitionEngine.Tables.TranslateString(part, 'B', 'C');
    QVERIFY(part != text.substr(3, 10));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), text.substr(0, 3) + part + text.substr(13));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 3);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 10);
    QCOMPARE(Status(), Q("Текст перекодирован из KOI в DOS"));
    form->UndoBtnClick();
    QCOMPARE(mvtest::Controls(form).Editor->Text(), text);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 10);
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'A');
    QTest::keyRelease(mvtest::Controls(form).Editor, Qt::Key_Control);
    QVERIFY(!mvtest::Internals(form).InCtrlMode());

    // With KOI current, DOS dropped on ISO leaves KOI down and the other two up.
    Btn("KOI")->Select();
    QTest::keyPress(mvtest::Controls(form).Editor, Qt::Key_Control);
    Drag(Btn("DOS"), Btn("ISO"), Qt::ControlModifier);
    QVERIFY(Btn("KOI")->Down());
    QVERIFY(!Btn("DOS")->Down());
    QVERIFY(!Btn("ISO")->Down());
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'B');
    QTest::keyRelease(mvtest::Controls(form).Editor, Qt::Key_Control);
}

void TestEncodingBar::ctrlDuringDrag_data() {
    QTest::addColumn<bool>("heldAtDrop");
    QTest::newRow("released before the drop") << false;
    QTest::newRow("still held at the drop") << true;
}

void TestEncodingBar::ctrlDuringDrag() {
    QFETCH(bool, heldAtDrop);
    SetText(Ansi(kSentence));
    StartDrag(Btn("KOI"));
    QTest::keyPress(mvtest::Controls(form).Editor, Qt::Key_Control);
    QVERIFY(!mvtest::Internals(form).InCtrlMode());
    MoveOnto(Btn("WIN"));
    if (!heldAtDrop) QTest::keyRelease(mvtest::Controls(form).Editor, Qt::Key_Control);
    Drop(Btn("WIN"), heldAtDrop ? Qt::ControlModifier : Qt::NoModifier);
    QCOMPARE(mvtest::Internals(form).InCtrlMode(), heldAtDrop);
    QVERIFY(Btn("WIN")->Down());
    if (heldAtDrop) {
        QVERIFY(mv::BorderSingle(Btn("WIN")));
        QTest::keyRelease(mvtest::Controls(form).Editor, Qt::Key_Control);
        QVERIFY(!mvtest::Internals(form).InCtrlMode());
    }
}

void TestEncodingBar::firstButtonPressedInCtrlMode() {
    Btn("KOI")->Select();
    QTest::keyPress(mvtest::Controls(form).Editor, Qt::Key_Control);
    QVERIFY(mvtest::Internals(form).InCtrlMode());
    mvtest::Internals(form).PressEncodingButton();
    QVERIFY(Btn("WIN")->Down());
    QVERIFY(!Btn("KOI")->Down());
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'A');
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(0), Q("WIN"));
    QVERIFY(mv::BorderSingle(Btn("WIN")));
    QVERIFY(!mv::BorderSingle(Btn("KOI")));
    QCOMPARE(Btn("KOI")->GroupIndex(), 0);
    QTest::keyRelease(mvtest::Controls(form).Editor, Qt::Key_Control);
    for (TCrazyBtn* b : mvtest::Controls(form).EncodingButtons) {
        QCOMPARE(b->GroupIndex(), 1);
        QVERIFY(!mv::BorderSingle(b));
    }
    QVERIFY(Btn("WIN")->Down());
}

void TestEncodingBar::documentShownInCtrlModeKeepsItsEncoding() {
    // Ctrl+F4 holds Ctrl: the document that comes up is shown in its own encoding even though
    // Ctrl mode has taken its button out of the group.
    SetText(Ansi(kSentence));
    Btn("DOS")->Select();
    mvtest::Internals(form).SaveDocumentState();
    mvtest::Internals(form).NewDocument("/tmp/koi.txt");
    Btn("KOI")->Select();
    QTest::keyPress(mvtest::Controls(form).Editor, Qt::Key_Control);
    QVERIFY(mvtest::Internals(form).InCtrlMode());
    form->N1Click();
    QCOMPARE(mvtest::Internals(form).CurrentDocument->Encoding, 'C');
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'C');
    QVERIFY(Btn("DOS")->Down());
    QVERIFY(mv::BorderSingle(Btn("DOS")));
    QVERIFY(!mv::BorderSingle(Btn("KOI")));
    QTest::keyRelease(mvtest::Controls(form).Editor, Qt::Key_Control);
    QVERIFY(Btn("DOS")->Down());
    for (TCrazyBtn* b : mvtest::Controls(form).EncodingButtons)
        QCOMPARE(b->GroupIndex(), 1);
}

void TestEncodingBar::windowGoesInCtrlMode() {
    // Closing with Ctrl held deactivates the window while it is being torn down.
    QTest::keyPress(mvtest::Controls(form).Editor, Qt::Key_Control);
    QVERIFY(mvtest::Internals(form).InCtrlMode());
    form.reset();
}

// ---- the LAT button ----------------------------------------------------------------------

void TestEncodingBar::latOntoEncodingButton() {
    // "privet" selected in a Latin text becomes Cyrillic; KOI is selected without translating.
    const std::string text = "Tak: privet, mir";
    SetText(text, 5, 6);
    Drag(mvtest::Controls(form).LatBtn, Btn("KOI"));
    const std::string shown = mvtest::Controls(form).Editor->Text();
    QCOMPARE(shown, "Tak: " + Ansi("привет") + ", mir");
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 5);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 6);
    QVERIFY(Btn("KOI")->Down());
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'B');
    QCOMPARE(Status(), Q("Текст перекодирован из LAT в KOI"));
    QCOMPARE(mvtest::Controls(form).LatBtn->Color(), mvtest::Controls(form).PasteBtn->Color());
    // Undo puts the fragment back.
    form->UndoBtnClick();
    QCOMPARE(mvtest::Controls(form).Editor->Text(), text);
}

void TestEncodingBar::encodingButtonOntoLat() {
    const std::string text = Ansi("Щука и Ёж");
    SetText(text);
    Btn("ISO")->Select();
    TCrazyBtn* iso = Btn("ISO");
    Drag(iso, mvtest::Controls(form).LatBtn);
    std::string expected = text;
    mvtest::Internals(form).SchemeModel.Transliterate(expected, true);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), expected);
    QVERIFY(expected.find('\xD9') == std::string::npos);
    QVERIFY(iso->Down());
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'D');
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 0);
    form->UndoBtnClick();
    QCOMPARE(mvtest::Controls(form).Editor->Text(), text);
}

void TestEncodingBar::latMenuListsSchemes() {
    QTest::mouseClick(Win(), Qt::LeftButton, {}, At(mvtest::Controls(form).LatBtn));
    QTRY_VERIFY(mvtest::Controls(form).LatMenu->isVisible());
    QCOMPARE(mvtest::Controls(form).LatMenu->pos(),
             mvtest::Controls(form).LatBtn->mapToGlobal(
                 QPoint(0, mvtest::Controls(form).LatBtn->height())));
    mvtest::Controls(form).LatMenu->hide();
    QTest::mouseClick(Win(), Qt::LeftButton, {}, At(mvtest::Controls(form).LatBtn));
    QTRY_VERIFY(mvtest::Controls(form).LatMenu->isVisible());
    mvtest::Controls(form).LatMenu->hide();

    const std::vector<std::string> names = mvtest::Internals(form).SchemeModel.GetSchemeNames();
    QCOMPARE(names.size(), size_t(4));
    const QList<QAction*> items = mvtest::Controls(form).LatMenu->actions();
    QCOMPARE(items.size(), qsizetype(names.size() + 2));
    QCOMPARE(items[names.size()], mvtest::Controls(form).N7);
    QCOMPARE(items.last(), mvtest::Controls(form).N8);
    QVERIFY(mvtest::Controls(form).N7->isVisible());
    int checked = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        QCOMPARE(mv::ToAnsi(items[i]->text()), names[i]);
        if (items[i]->isChecked()) {
            ++checked;
            QCOMPARE(names[i], mvtest::Internals(form).SchemeModel.SchComboText());
        }
    }
    QCOMPARE(checked, 1);

    // Choosing another scheme makes it current; the LAT button's hint names it.
    QAction* gost = items[0];
    QCOMPARE(gost->text(), Q("ГОСТ 7.79-2000, система Б"));
    gost->trigger();
    QCOMPARE(mvtest::Internals(form).SchemeModel.SchComboText(), mv::ToAnsi(gost->text()));
    QVERIFY(mvtest::Controls(form).LatBtn->toolTip().contains(gost->text()));
    form->LatMenuPopup();
    QVERIFY(mvtest::Controls(form).LatMenu->actions()[0]->isChecked());
    QVERIFY(!mvtest::Controls(form).LatMenu->actions()[1]->isChecked());
}

void TestEncodingBar::latMenuWithoutSchemes() {
    form.reset();
    QFile lat(QString::fromStdString(userDir / "morvenkal.lat"));
    QVERIFY(lat.open(QIODevice::WriteOnly | QIODevice::Truncate));
    lat.write("; no schemes\r\n@ x\r\n");
    lat.close();
    MakeForm();
    form->LatMenuPopup();
    const QList<QAction*> items = mvtest::Controls(form).LatMenu->actions();
    QCOMPARE(items.size(), qsizetype(2));
    QVERIFY(!mvtest::Controls(form).N7->isVisible());
    QCOMPARE(items.last(), mvtest::Controls(form).N8);
}

void TestEncodingBar::f10OpensMenuBelowToolbar() {
    for (QWidget* focused : {static_cast<QWidget*>(mvtest::Controls(form).Editor),
                             static_cast<QWidget*>(mvtest::Controls(form).CheckBox1)}) {
        QTest::keyClick(focused, Qt::Key_F10);
        QTRY_VERIFY(mvtest::Controls(form).PopupMenu1->isVisible());
        QCOMPARE(mvtest::Controls(form).PopupMenu1->pos(),
                 mvtest::Controls(form).Panel1->mapToGlobal(QPoint(0, 27)));
        mvtest::Controls(form).PopupMenu1->hide();
    }
    // With a modifier F10 is not the menu's key.
    QTest::keyClick(mvtest::Controls(form).Editor, Qt::Key_F10, Qt::AltModifier);
    QVERIFY(!mvtest::Controls(form).PopupMenu1->isVisible());
}

// ---- re-mapping after the list was edited ------------------------------------------------

void TestEncodingBar::remapByCaption() {
    // Three documents in KOI, DOS and MAC (the last one shown). The list changes: KOI's short
    // name becomes KOI8 and DOS moves in front of it, so its letter changes too.
    mvtest::Internals(form).CurrentDocument->Encoding = 'A';
    mvtest::Internals(form).SaveDocumentState();
    mvtest::Internals(form).NewDocument("/tmp/koi.txt");
    Btn("KOI")->Select();
    mvtest::Internals(form).SaveDocumentState();
    mvtest::Internals(form).NewDocument("/tmp/dos.txt");
    Btn("DOS")->Select();
    mvtest::Internals(form).SaveDocumentState();
    mvtest::Internals(form).NewDocument("/tmp/mac.txt");
    Btn("MAC")->Select();
    mvtest::Internals(form).RecognitionEngine.SetRecentChains("ABBA;");
    QVERIFY(!mvtest::Internals(form).RecognitionEngine.RecentChains.empty());
    QTest::keyPress(mvtest::Controls(form).Editor, Qt::Key_Control);

    bool ctrlModeInEditor = true;
    mvtest::Internals(form).ShowCodingEditor = [&] {
        ctrlModeInEditor = mvtest::Internals(form).InCtrlMode();
        mv::CodingList& list = mvtest::Internals(form).CodingModel.CodeList;
        list[1].ShortName = "Koi8";
        std::swap(list[1], list[2]);
        return true;
    };
    boxes->Queue(1);
    form->CodeBtnClick();
    QTest::keyRelease(mvtest::Controls(form).Editor, Qt::Key_Control);
    QVERIFY(!ctrlModeInEditor);

    QCOMPARE(mvtest::Controls(form).EncodingButtons[1]->Caption(), Q("DOS"));
    QCOMPARE(mvtest::Controls(form).EncodingButtons[2]->Caption(), Q("KOI8"));
    std::vector<char> letters;
    for (const mv::DocumentEntry& entry : mvtest::Internals(form).Documents)
        letters.push_back(entry.Data->Encoding);
    QCOMPARE(letters, (std::vector<char>{'A', 'A', 'B', 'E'}));
    QVERIFY(Btn("MAC")->Down());
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'E');
    QCOMPARE(boxes->Count(), 1);
    QCOMPARE(boxes->Calls()[0].flags, 0x30u);
    QCOMPARE(boxes->LastText(), Ansi("В связи с изменением кнопок кодировок\r\n"
                                     "для следующих файлов были изменены текущие кодировки:\r\n"
                                     "\r\nkoi.txt : KOI -> WIN"));
    QVERIFY(mvtest::Internals(form).RecognitionEngine.GetRecentChains().empty());
}

void TestEncodingBar::remapFollowsDocumentsNotPositions() {
    // While the editor is open the first document (in KOI) closes and a new one opens: the others
    // keep their encodings, the new one gets the first button's and is not listed.
    mvtest::Internals(form).NewDocument("/tmp/one.txt");
    Btn("KOI")->Select();
    mvtest::Internals(form).SaveDocumentState();
    mvtest::Internals(form).NewDocument("/tmp/two.txt");
    Btn("ISO")->Select();
    mvtest::Internals(form).SaveDocumentState();
    mvtest::Internals(form).NewDocument("/tmp/three.txt");
    Btn("DOS")->Select();
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(3));

    mvtest::Internals(form).ShowCodingEditor = [this] {
        mvtest::Internals(form).CloseDocument(0);
        mvtest::Internals(form).SaveDocumentState();
        mvtest::Internals(form).NewDocument("/tmp/four.txt");
        mvtest::Internals(form).CurrentDocument->Encoding = 'E';
        mvtest::Internals(form).CodingModel.CodeList[2].ShortName = "CP866";
        return true;
    };
    form->CodeBtnClick();
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(3));
    QCOMPARE(mvtest::Internals(form).Documents[0].Data->Encoding, 'D'); // two: ISO
    QCOMPARE(mvtest::Internals(form).Documents[1].Data->Encoding, 'A'); // three: DOS is gone
    QCOMPARE(mvtest::Internals(form).Documents[2].Data->Encoding, 'A'); // four: new
    QCOMPARE(boxes->Count(), 1);
    QVERIFY(boxes->LastText().ends_with("\r\n\r\nthree.txt : DOS -> WIN"));
    QVERIFY(Btn("WIN")->Down());
}

void TestEncodingBar::editorLeftWithoutSaving() {
    Btn("ISO")->Select();
    mvtest::Internals(form).RecognitionEngine.SetRecentChains("ABBA;");
    const std::vector<TCrazyBtn*> before = mvtest::Controls(form).EncodingButtons;
    mvtest::Internals(form).ShowCodingEditor = [] { return false; };
    form->CodeBtnClick();
    QCOMPARE(mvtest::Controls(form).EncodingButtons, before);
    QVERIFY(Btn("ISO")->Down());
    QCOMPARE(mvtest::Internals(form).RecognitionEngine.GetRecentChains(), std::string("ABBA;"));
    QCOMPARE(boxes->Count(), 0);
    // Without an editor window the command does nothing at all.
    mvtest::Internals(form).ShowCodingEditor = nullptr;
    form->CodeBtnClick();
    QVERIFY(Btn("ISO")->Down());
}

// Pictures for a person to look at, under Xvfb with MORVENKAL_SCREENSHOT_DIR set: a drag over a
// target with its hint, and Ctrl mode.
void TestEncodingBar::screenshot() {
    const QString dir = qEnvironmentVariable("MORVENKAL_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("MORVENKAL_SCREENSHOT_DIR is not set");
    SetText(Ansi(kSentence));
    Btn("KOI")->Select();
    StartDrag(Btn("KOI"));
    MoveOnto(Btn("ISO"));
    QApplication::processEvents();
    QVERIFY(form->grab().save(dir + QStringLiteral("/encoding_bar_drag.png")));
    Drop(Btn("ISO"));
    QTest::keyPress(mvtest::Controls(form).Editor, Qt::Key_Control);
    QApplication::processEvents();
    QVERIFY(form->grab().save(dir + QStringLiteral("/encoding_bar_ctrl_mode.png")));
    QTest::keyRelease(mvtest::Controls(form).Editor, Qt::Key_Control);
}

// ---- assistive technology ---------------------------------------------------------------------

namespace {

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

void Press(QObject* object) {
    QAccessibleInterface* accessible = Accessible(object);
    QVERIFY(accessible && accessible->actionInterface());
    QVERIFY(accessible->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

} // namespace

// The toolbar's buttons and the encoding buttons, as a screen reader finds them: under the
// toolbar, with their caption as the name, their hint as the description and their state.
void TestEncodingBar::buttonsOnTheAccessibilityBus() {
    QAccessibleInterface* toolbar = Accessible(mvtest::Controls(form).Panel1);
    QVERIFY(toolbar);
    const std::pair<TCrazyBtn*, QString> tools[] = {
        {mvtest::Controls(form).PasteBtn, "Paste"},   {mvtest::Controls(form).CopyBtn, "Copy"},
        {mvtest::Controls(form).LoadBtn, "Load"},     {mvtest::Controls(form).SaveBtn, "Save"},
        {mvtest::Controls(form).DecodeBtn, "Decode"}, {mvtest::Controls(form).UndoBtn, "Undo"},
        {mvtest::Controls(form).PrintBtn, "Print"},   {mvtest::Controls(form).LatBtn, "LAT"},
    };
    for (const auto& [button, name] : tools) {
        QAccessibleInterface* accessible = Accessible(button);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::Button);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QVERIFY(!button->toolTip().isEmpty());
        QCOMPARE(accessible->text(QAccessible::Description), button->toolTip());
        QCOMPARE(accessible->state().disabled, !button->isEnabled());
        QVERIFY(!accessible->state().invisible);
        QVERIFY(!accessible->state().checkable);
        QCOMPARE(accessible->actionInterface()->actionNames().contains(
                     QAccessibleActionInterface::pressAction()),
                 button->isEnabled());
        QCOMPARE(accessible->parent()->object(),
                 static_cast<QObject*>(mvtest::Controls(form).Panel1));
        QVERIFY(toolbar->indexOfChild(accessible) >= 0);
        QCOMPARE(accessible->rect(), QRect(button->mapToGlobal(QPoint()), button->size()));
    }
    QVERIFY(Accessible(mvtest::Controls(form).UndoBtn)->state().disabled);

    for (TCrazyBtn* button : mvtest::Controls(form).EncodingButtons) {
        QAccessibleInterface* accessible = Accessible(button);
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::RadioButton);
        QCOMPARE(accessible->text(QAccessible::Name), button->Caption());
        QCOMPARE(accessible->text(QAccessible::Description), button->toolTip());
        QVERIFY(accessible->state().checkable);
        QCOMPARE(accessible->state().checked, button == mvtest::Controls(form).EncodingButtons[0]);
        QVERIFY(toolbar->indexOfChild(accessible) >= 0);
    }
    QCOMPARE(Accessible(Btn("KOI"))->text(QAccessible::Description), Q("Кодировка KOI8-R"));
    // The captions follow the program's own changes.
    mvtest::Internals(form).SetCtrlMode(true);
    QCOMPARE(Accessible(mvtest::Controls(form).PasteBtn)->text(QAccessible::Name),
             QStringLiteral("Paste+"));
    mvtest::Internals(form).SetCtrlMode(false);
    QCOMPARE(Accessible(mvtest::Controls(form).PasteBtn)->text(QAccessible::Name),
             QStringLiteral("Paste"));
}

// The press action does what a click does: a tool runs its command, an encoding button is
// pressed as a view-as click presses it, and the one already down changes nothing.
void TestEncodingBar::pressActionsRunTheHandlers() {
    const std::string text = Ansi("Съешь же этих мягких булок! Tea 42");
    SetText(text);
    QGuiApplication::clipboard()->clear();
    Press(mvtest::Controls(form).CopyBtn);
    QCOMPARE(QGuiApplication::clipboard()->text(), mv::FromAnsi(text));

    Press(Btn("KOI"));
    QVERIFY(Btn("KOI")->Down());
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'B');
    QVERIFY(Accessible(Btn("KOI"))->state().checked);
    QVERIFY(!Accessible(Btn("WIN"))->state().checked);
    const std::string shown = mvtest::Controls(form).Editor->Text();
    QVERIFY(shown != text);
    Press(Btn("KOI"));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), shown);
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'B');
    Press(Btn("WIN"));
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, 'A');
    QCOMPARE(mvtest::Controls(form).Editor->Text(), text);

    // Undo becomes pressable once there is something to undo.
    mvtest::Internals(form).CurrentDocument->SetWholeUndo("former", 0);
    form->UpdateUndoControls();
    Press(mvtest::Controls(form).UndoBtn);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("former"));
}

QTEST_MAIN(TestEncodingBar)
#include "tst_encoding_bar.moc"
