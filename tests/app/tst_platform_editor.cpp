// The editor adapter: Windows-1251 text with CR LF, byte positions that count a CR LF as two,
// Qt's undo kept out of the way, the window's popup menu and dropped files.
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"

#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QtTest>

using mv::AnsiEditor;

class TestPlatformEditor : public QObject {
    Q_OBJECT
private slots:
    void textRoundTrip_data();
    void textRoundTrip();
    void everyByteSurvives();
    void selectionInBytes_data();
    void selectionInBytes();
    void positionsAreClamped();
    void replaceSelection();
    void modifiedFlagAndChangeSignal();
    void qtUndoStaysOff();
    void shiftEnterMakesALineBreak();
    void keysWithAltOrCtrlTypeNothing_data();
    void keysWithAltOrCtrlTypeNothing();
    void ctrlKeysStillEdit();
    void popupMenuReplacesOwnMenu();
    void droppedFilesGoToTheWindow();
    void pastedTextGoesThroughTheCodePage();
    void scrollPositionRestores();
    void fontHasCyrillic();
};

void TestPlatformEditor::textRoundTrip_data() {
    QTest::addColumn<QByteArray>("in");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("cyrillic crlf") << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0")
                                   << QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2\r\n\xEC\xE8\xF0");
    QTest::newRow("trailing break") << QByteArray("a\r\n") << QByteArray("a\r\n");
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QByteArray("\r\n\r\n");
    QTest::newRow("lone lf") << QByteArray("a\nb") << QByteArray("a\r\nb");
    QTest::newRow("lone cr") << QByteArray("a\rb") << QByteArray("a\r\nb");
    QTest::newRow("lf cr is two") << QByteArray("a\n\rb") << QByteArray("a\r\n\r\nb");
    // A long text goes into the editor in pieces of a mebibyte: a CR LF may stand across the
    // seam of two.
    const QByteArray line(1 << 20, '\xE0');
    QTest::newRow("CR LF across two pieces")
        << line.left((1 << 20) - 1) + "\r\n" + line << line.left((1 << 20) - 1) + "\r\n" + line;
    QTest::newRow("CR at the end of a piece")
        << line.left((1 << 20) - 1) + "\rb" << line.left((1 << 20) - 1) + "\r\nb";
    QTest::newRow("no-break space kept") << QByteArray("a\xA0"
                                                       "b")
                                         << QByteArray("a\xA0"
                                                       "b");
}

void TestPlatformEditor::textRoundTrip() {
    QFETCH(QByteArray, in);
    QFETCH(QByteArray, out);
    AnsiEditor e;
    e.SetText(in.toStdString());
    QCOMPARE(QByteArray::fromStdString(e.Text()), out);
    QCOMPARE(e.TextLength(), int(out.size()));
}

void TestPlatformEditor::everyByteSurvives() {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n') all.push_back(static_cast<char>(b));
    }
    AnsiEditor e;
    e.SetText(all);
    QCOMPARE(e.Text(), all);
}

void TestPlatformEditor::selectionInBytes_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("gotStart");
    QTest::addColumn<int>("gotLength");
    QTest::addColumn<QByteArray>("selText");
    // The text is "Аб\r\nвг\r\n\r\nд": line starts at bytes 0, 4, 8 and 10.
    QTest::newRow("first line") << 0 << 2 << 0 << 2 << QByteArray("\xC0\xE1");
    QTest::newRow("across crlf") << 1 << 4 << 1 << 4 << QByteArray("\xE1\r\n\xE2");
    QTest::newRow("second line") << 4 << 2 << 4 << 2 << QByteArray("\xE2\xE3");
    QTest::newRow("empty line break") << 8 << 2 << 8 << 2 << QByteArray("\r\n");
    QTest::newRow("last letter") << 10 << 1 << 10 << 1 << QByteArray("\xE4");
    QTest::newRow("caret only") << 6 << 0 << 6 << 0 << QByteArray();
    // Inside a CR LF a position falls back to the place before the CR.
    QTest::newRow("start inside crlf") << 3 << 2 << 2 << 2 << QByteArray("\r\n");
    QTest::newRow("end inside crlf") << 0 << 3 << 0 << 2 << QByteArray("\xC0\xE1");
    QTest::newRow("whole text") << 0 << 11 << 0 << 11
                                << QByteArray("\xC0\xE1\r\n\xE2\xE3\r\n\r\n\xE4");
}

void TestPlatformEditor::selectionInBytes() {
    QFETCH(int, start);
    QFETCH(int, length);
    QFETCH(int, gotStart);
    QFETCH(int, gotLength);
    QFETCH(QByteArray, selText);
    AnsiEditor e;
    e.SetText("\xC0\xE1\r\n\xE2\xE3\r\n\r\n\xE4");
    e.SetSelStart(start);
    e.SetSelLength(length);
    QCOMPARE(e.SelStart(), gotStart);
    QCOMPARE(e.SelLength(), gotLength);
    QCOMPARE(QByteArray::fromStdString(e.SelText()), selText);
    e.SetSelection(start, length);
    QCOMPARE(e.SelStart(), gotStart);
    QCOMPARE(e.SelLength(), gotLength);
}

void TestPlatformEditor::positionsAreClamped() {
    AnsiEditor e;
    e.SetText("ab\r\ncd");
    e.SetSelStart(100);
    QCOMPARE(e.SelStart(), 6);
    e.SetSelStart(-5);
    QCOMPARE(e.SelStart(), 0);
    e.SetSelection(4, 1000);
    QCOMPARE(e.SelLength(), 2);
    e.SetSelection(4, -3);
    QCOMPARE(e.SelLength(), 0);
    QCOMPARE(e.DocPosToByte(1000), 6);
    QCOMPARE(e.ByteToDocPos(1000), 5);
}

void TestPlatformEditor::replaceSelection() {
    AnsiEditor e;
    e.SetText("one\r\ntwo\r\nthree");
    e.SetSelection(5, 3);                         // "two"
    e.ReplaceSel("\xE4\xE2\xE0\r\n\xF2\xF0\xE8"); // "два" CR LF "три"
    QCOMPARE(e.Text(), std::string("one\r\n\xE4\xE2\xE0\r\n\xF2\xF0\xE8\r\nthree"));
    QCOMPARE(e.SelStart(), 13); // the caret after the inserted text
    QCOMPARE(e.SelLength(), 0);
    e.SetSelection(0, 5);
    e.ReplaceSel("");
    QCOMPARE(e.Text(), std::string("\xE4\xE2\xE0\r\n\xF2\xF0\xE8\r\nthree"));
}

void TestPlatformEditor::modifiedFlagAndChangeSignal() {
    AnsiEditor e;
    QSignalSpy changes(&e, &AnsiEditor::EditorChange);
    e.SetText("abc");
    QVERIFY(!e.Modified());
    QVERIFY(changes.count() >= 1);
    QCOMPARE(e.SelStart(), 0);
    changes.clear();
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.SetSelStart(3);
    QTest::keyClicks(&e, "d");
    QVERIFY(e.Modified());
    QCOMPARE(e.Text(), std::string("abcd"));
    QCOMPARE(changes.count(), 1);
    e.SetModified(false);
    QVERIFY(!e.Modified());
    e.SetReadOnly(true);
    QTest::keyClicks(&e, "x");
    QCOMPARE(e.Text(), std::string("abcd"));
    QVERIFY(!e.Modified());
}

void TestPlatformEditor::qtUndoStaysOff() {
    AnsiEditor e;
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.SetText("abc");
    e.SetSelStart(3);
    QTest::keyClicks(&e, "xyz");
    QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.Text(), std::string("abcxyz"));
    QVERIFY(!e.document()->isUndoAvailable());
    e.SetQtUndoEnabled(true);
    QTest::keyClicks(&e, "q");
    QTest::keyClick(&e, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(e.Text(), std::string("abcxyz"));
}

void TestPlatformEditor::shiftEnterMakesALineBreak() {
    AnsiEditor e;
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.SetText("ab");
    e.SetSelStart(1);
    QTest::keyClick(&e, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(&e, Qt::Key_Return);
    QCOMPARE(e.Text(), std::string("a\r\n\r\nb"));
    QCOMPARE(e.SelStart(), 5);
}

void TestPlatformEditor::keysWithAltOrCtrlTypeNothing_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Alt+O") << int(Qt::Key_O) << "o" << int(Qt::AltModifier);
    QTest::newRow("Alt+Shift+T") << int(Qt::Key_T) << "T"
                                 << int(Qt::AltModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Alt+N") << int(Qt::Key_N) << "n"
                                << int(Qt::ControlModifier | Qt::AltModifier);
    QTest::newRow("Alt+digit") << int(Qt::Key_5) << "5" << int(Qt::AltModifier);
    QTest::newRow("Alt+Cyrillic") << int(Qt::Key_unknown) << QStringLiteral("щ")
                                  << int(Qt::AltModifier);
    // Some keyboards report the letter itself as the text of a Ctrl key.
    QTest::newRow("Ctrl+letter as text") << int(Qt::Key_Q) << "q" << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+letter")
        << int(Qt::Key_H) << "H" << int(Qt::ControlModifier | Qt::ShiftModifier);
}

void TestPlatformEditor::keysWithAltOrCtrlTypeNothing() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    AnsiEditor e;
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.SetText("abc");
    e.SetSelStart(1);
    QSignalSpy changes(&e, &AnsiEditor::EditorChange);
    QTest::sendKeyEvent(QTest::Click, &e, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(e.Text(), std::string("abc"));
    QVERIFY(!e.Modified());
    QCOMPARE(changes.count(), 0);
    // The same key without Alt or Ctrl types as ever.
    QTest::sendKeyEvent(QTest::Click, &e, Qt::Key(key), text,
                        Qt::KeyboardModifiers(modifiers) & Qt::ShiftModifier);
    QCOMPARE(QByteArray::fromStdString(e.Text()),
             QByteArray("a").append(QByteArray::fromStdString(mv::ToAnsi(text))).append("bc"));
}

void TestPlatformEditor::ctrlKeysStillEdit() {
    AnsiEditor e;
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    e.SetText("one two");
    e.SetSelStart(0);
    QTest::keyClick(&e, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(e.SelStart(), 4);
    QTest::keyClick(&e, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(e.Text(), std::string("two"));
    QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(e.SelLength(), 3);
    QTest::keyClick(&e, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(e.SelStart(), 0);
    QCOMPARE(e.SelLength(), 0);
}

void TestPlatformEditor::popupMenuReplacesOwnMenu() {
    QWidget window;
    AnsiEditor* e = new AnsiEditor(&window);
    QMenu menu;
    menu.addAction("x");
    e->SetPopupMenu(&menu);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    bool shown = false;
    QTimer::singleShot(0, &menu, [&] {
        shown = menu.isVisible();
        menu.close();
    });
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), e->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(e->viewport(), &ev);
    QVERIFY(shown);
    // No popup of the editor's own appears either way.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != &menu && qobject_cast<QMenu*>(w)) QVERIFY(!w->isVisible());
    }
}

void TestPlatformEditor::droppedFilesGoToTheWindow() {
    AnsiEditor e;
    e.SetText("text");
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QSignalSpy dropped(&e, &AnsiEditor::FilesDropped);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/a.txt"), QUrl("https://example.org/x"),
                  QUrl::fromLocalFile("/tmp/b c.txt")});
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                          Qt::ControlModifier);
    QCoreApplication::sendEvent(e.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton,
                    Qt::ControlModifier);
    QCoreApplication::sendEvent(e.viewport(), &drop);
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped[0][0].toStringList(), (QStringList{"/tmp/a.txt", "/tmp/b c.txt"}));
    QCOMPARE(dropped[0][1].value<Qt::KeyboardModifiers>(),
             Qt::KeyboardModifiers(Qt::ControlModifier));
    QCOMPARE(e.Text(), std::string("text"));
}

void TestPlatformEditor::pastedTextGoesThroughTheCodePage() {
    struct PasteProbe : AnsiEditor {
        using AnsiEditor::canInsertFromMimeData;
        using AnsiEditor::insertFromMimeData;
    } e;
    e.SetText("");
    QMimeData mime;
    mime.setText(QStringLiteral("Ёж\r\n€ ✓"));
    QVERIFY(e.canInsertFromMimeData(&mime));
    // A character the code page lacks shows as '?' at once, as the program will read it.
    e.insertFromMimeData(&mime);
    QCOMPARE(e.Text(), std::string("\xA8\xE6\r\n\x88 ?"));
    QCOMPARE(e.toPlainText(), QStringLiteral("Ёж\n€ ?"));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/a.txt")});
    QVERIFY(!e.canInsertFromMimeData(&files));
}

void TestPlatformEditor::scrollPositionRestores() {
    AnsiEditor e;
    e.resize(200, 100);
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "line " + std::to_string(i) + std::string(80, 'x') + "\r\n";
    e.SetText(text);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QCOMPARE(e.FirstVisibleLine(), 0);
    e.SetFirstVisibleLine(50);
    e.SetHorizontalScroll(30);
    QCOMPARE(e.FirstVisibleLine(), 50);
    QCOMPARE(e.HorizontalScroll(), 30);
    e.SetFirstVisibleLine(100000); // clamped to the last page
    QVERIFY(e.FirstVisibleLine() <= 200);
    e.CaretToStart();
    QCOMPARE(e.FirstVisibleLine(), 0);
    QCOMPARE(e.HorizontalScroll(), 0);
    QVERIFY(!e.WordWrap());
    e.SetWordWrap(true);
    QVERIFY(e.WordWrap());
}

void TestPlatformEditor::fontHasCyrillic() {
    AnsiEditor e;
    const QFontMetrics fm(e.font());
    for (QChar c : QStringLiteral("АЯаяЁё"))
        QVERIFY(fm.inFont(c));
    QCOMPARE(e.font().pixelSize(), 13);
}

QTEST_MAIN(TestPlatformEditor)
#include "tst_platform_editor.moc"
