// Watching the clipboard with the real engine: an outside copy is opened or corrected, the
// program's own writes never come back, and notices during a recognition are dropped.
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include "app/main_window.h"
#include "encodings/cp1251.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"

using mvtest::Bytes;
using mvtest::ClipboardBytes;
using mvtest::RussianSample;
using mvtest::StartedWindow;

namespace {

QClipboard* Board() {
    return QGuiApplication::clipboard();
}

// Another program copies a text: the notice arrives and the window's queue runs.
void CopyElsewhere(const std::string& text1251) {
    Board()->setText(mv::FromAnsi(text1251));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Another program takes the clipboard over: on an X display a process of its own that offers
// the clipboard's text again as its own ("republish", as a clipboard manager does) or a text of
// its own ("set", TEXT); offscreen, where this process never counts as the clipboard's owner, the
// test's own write stands for it. The notice arrives and the window's queue runs.
class AnotherOwner {
public:
    explicit AnotherOwner(const QStringList& args) {
        QSignalSpy changes(Board(), &QClipboard::dataChanged);
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            Board()->setText(args.front() == QLatin1String("republish") ? Board()->text()
                                                                        : args.at(1));
        } else {
            process_.start(QStringLiteral(CLIPBOARD_OWNER_HELPER), args);
            // It reads our text through the X server: our events must run meanwhile.
            if (!process_.waitForStarted(5000) ||
                !QTest::qWaitFor([&] { return process_.canReadLine(); }, 10000) ||
                process_.readLine() != "owned\n")
                return;
        }
        if (!QTest::qWaitFor([&] { return changes.count() > 0; }, 5000)) return;
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        owns_ = !Board()->ownsClipboard();
    }
    ~AnotherOwner() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000)) process_.kill();
    }
    AnotherOwner(const AnotherOwner&) = delete;
    AnotherOwner& operator=(const AnotherOwner&) = delete;
    // The clipboard is this owner's, and the window has seen the change.
    bool Owns() const { return owns_; }

private:
    QProcess process_;
    bool owns_ = false;
};

std::string Lf(std::string text) {
    std::string out;
    for (const char c : text)
        if (c != '\r') out += c;
    return out;
}

} // namespace

class TestClipboard : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void watchingFollowsTheTwoOptions();
    void turningFollowOnOpensNothing();
    void followOpensAnOutsideCopy();
    void ownWritesDoNotComeBack_data();
    void ownWritesDoNotComeBack();
    void ourCopyRepublishedByAnotherOwnerOpensNothing();
    void autoCorrectOnlyWritesTheDecodedTextBack();
    void autoCorrectLeavesAnUnchangedTextAlone();
    void followAndCorrectRecognizeEvenWithRecognitionOff();
    void aChangeWithoutTextDoesNothing();
    void aChangeDuringARecognitionIsDropped();
    void aCharacterOutsideTheCodePageIsOneQuestionMark();

private:
    // A loaded file as the open document, so that a paste that replaces it shows.
    void OpenFile();
    std::unique_ptr<StartedWindow> w;
};

void TestClipboard::init() {
    w = std::make_unique<StartedWindow>();
}

void TestClipboard::cleanup() {
    w.reset();
}

void TestClipboard::OpenFile() {
    const std::string path = w->FilePath("open.txt");
    QFile file(mv::FromNativePath(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("open document");
    file.close();
    mvtest::Controls(w->Form()).CheckBox1->setChecked(false);
    mvtest::Internals(w->Form()).LoadFiles({path}, false);
    mvtest::Controls(w->Form()).CheckBox1->setChecked(true);
    QCOMPARE(mvtest::Internals(w->Form()).CurrentDocument->FileName, path);
}

void TestClipboard::watchingFollowsTheTwoOptions() {
    mv::TMainMorvenkalForm& form = w->Form();
    QVERIFY(mvtest::Controls(form).CheckBox9->isEnabled());
    QVERIFY(mvtest::Controls(form).CheckBox10->isEnabled());
    QVERIFY(!mvtest::Internals(form).IsClipboardWatching());
    mvtest::Controls(form).CheckBox9->click();
    QVERIFY(mvtest::Internals(form).IsClipboardWatching());
    mvtest::Controls(form).CheckBox10->click();
    mvtest::Controls(form).CheckBox9->click();
    QVERIFY(mvtest::Internals(form).IsClipboardWatching());
    mvtest::Controls(form).CheckBox10->click();
    QVERIFY(!mvtest::Internals(form).IsClipboardWatching());
    // Not watching: an outside copy opens nothing.
    OpenFile();
    CopyElsewhere("outside");
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, w->FilePath("open.txt"));
}

void TestClipboard::turningFollowOnOpensNothing() {
    mv::TMainMorvenkalForm& form = w->Form();
    OpenFile();
    Board()->setText(QStringLiteral("already there"));
    QCoreApplication::processEvents();
    mvtest::Controls(form).CheckBox9->click();
    QCoreApplication::processEvents();
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, w->FilePath("open.txt"));
    CopyElsewhere("the next copy");
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, std::string("<Clipboard>"));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("the next copy"));
}

void TestClipboard::followOpensAnOutsideCopy() {
    mv::TMainMorvenkalForm& form = w->Form();
    OpenFile();
    mvtest::Controls(form).CheckBox9->click();
    const std::string readable = RussianSample();
    CopyElsewhere(w->Garble(readable, {{'A', w->Letter("KOI")}}));
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, std::string("<Clipboard>"));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(readable));
    // Follow alone leaves the clipboard as it was.
    QCOMPARE(Bytes(ClipboardBytes()), Bytes(w->Garble(readable, {{'A', w->Letter("KOI")}})));
}

void TestClipboard::ownWritesDoNotComeBack_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("toEditor");
    QTest::newRow("Alt+C") << int(Qt::Key_C) << int(Qt::AltModifier) << false;
    QTest::newRow("Ctrl+C") << int(Qt::Key_C) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Ins") << int(Qt::Key_Insert) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << int(Qt::ControlModifier) << true;
    QTest::newRow("Shift+Del") << int(Qt::Key_Delete) << int(Qt::ShiftModifier) << true;
}

void TestClipboard::ownWritesDoNotComeBack() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, toEditor);
    mv::TMainMorvenkalForm& form = w->Form();
    OpenFile();
    mvtest::Controls(form).CheckBox9->click();
    mvtest::Controls(form).Editor->SetSelection(0, 4);
    QSignalSpy changes(Board(), &QClipboard::dataChanged);
    QWidget* target = toEditor ? static_cast<QWidget*>(mvtest::Controls(form).Editor) : &form;
    QTest::keyClick(target, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(changes.count(), 1);
    QVERIFY(ClipboardBytes().size() > 0);
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, w->FilePath("open.txt"));
}

void TestClipboard::ourCopyRepublishedByAnotherOwnerOpensNothing() {
    mv::TMainMorvenkalForm& form = w->Form();
    OpenFile();
    mvtest::Controls(form).CheckBox1->setChecked(false); // texts open as they are
    mvtest::Controls(form).CheckBox9->click();
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    QCoreApplication::processEvents();
    QCOMPARE(ClipboardBytes(), std::string("open document"));
    const AnotherOwner manager({QStringLiteral("republish")});
    QVERIFY(manager.Owns());
    QCOMPARE(ClipboardBytes(), std::string("open document"));
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, w->FilePath("open.txt"));
    // A text of its own is an outside copy; after it, so is our former text copied elsewhere.
    const AnotherOwner other({QStringLiteral("set"), QStringLiteral("another text")});
    QVERIFY(other.Owns());
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, std::string("<Clipboard>"));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("another text"));
    const AnotherOwner again({QStringLiteral("set"), QStringLiteral("open document")});
    QVERIFY(again.Owns());
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("open document"));
}

void TestClipboard::autoCorrectOnlyWritesTheDecodedTextBack() {
    mv::TMainMorvenkalForm& form = w->Form();
    OpenFile();
    mvtest::Controls(form).CheckBox10->click();
    const std::string readable = RussianSample();
    CopyElsewhere(w->Garble(readable, {{'A', w->Letter("KOI")}}));
    QCOMPARE(Bytes(ClipboardBytes()), Bytes(Lf(readable)));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, w->FilePath("open.txt"));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("open document"));
    // Our own write did not come back as a change to correct or to open.
    QCoreApplication::processEvents();
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, w->FilePath("open.txt"));
}

void TestClipboard::autoCorrectLeavesAnUnchangedTextAlone() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox10->click();
    QSignalSpy changes(Board(), &QClipboard::dataChanged);
    CopyElsewhere(RussianSample());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(Bytes(ClipboardBytes()), Bytes(RussianSample()));
}

void TestClipboard::followAndCorrectRecognizeEvenWithRecognitionOff() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    mvtest::Controls(form).CheckBox9->click();
    mvtest::Controls(form).CheckBox10->click();
    const std::string readable = RussianSample();
    CopyElsewhere(w->Garble(readable, {{'A', w->Letter("KOI")}}));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, std::string("<Clipboard>"));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(readable));
    QCOMPARE(Bytes(ClipboardBytes()), Bytes(Lf(readable)));
    QVERIFY(!mvtest::Controls(form).CheckBox1->isChecked());
}

void TestClipboard::aChangeWithoutTextDoesNothing() {
    mv::TMainMorvenkalForm& form = w->Form();
    OpenFile();
    mvtest::Controls(form).CheckBox9->click();
    mvtest::Controls(form).CheckBox10->click();
    auto picture = std::make_unique<QMimeData>();
    picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
    Board()->setMimeData(picture.release());
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, w->FilePath("open.txt"));
}

void TestClipboard::aChangeDuringARecognitionIsDropped() {
    mv::TMainMorvenkalForm& form = w->Form();
    OpenFile();
    mvtest::Controls(form).CheckBox9->click();
    // A notice that comes while a recognition runs, and one posted before a command started.
    mvtest::Internals(form).RecognitionEngine.SearchRunning = true;
    CopyElsewhere("during the search");
    mvtest::Internals(form).RecognitionEngine.SearchRunning = false;
    QCoreApplication::processEvents();
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, w->FilePath("open.txt"));
    Board()->setText(QStringLiteral("before a command"));
    {
        const mv::TMainMorvenkalForm::CommandScope command(form);
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, w->FilePath("open.txt"));
}

void TestClipboard::aCharacterOutsideTheCodePageIsOneQuestionMark() {
    // A character beyond the 16-bit range is two UTF-16 units, but still one character.
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    Board()->setText(QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") +
                     QStringLiteral("b\u4E2Dc\u0436"));
    form.Paste1Click(mvtest::Controls(form).PasteBtn);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes("a?b?c\xE6"));
}

QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
