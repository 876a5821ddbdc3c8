// The message box and the file dialogs: captions and answers through the seam, and one real box
// and one real dialog closed by a timer, so the path without a seam is proven to work too.
#include "helpers/platform_seams.h"
#include "platform/qt/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

// Hands the first visible window of type T to `act`, polling every 10 ms; after about three
// seconds without one it closes the top-level windows, so a broken window fails the test instead
// of hanging it. The polling ends when the returned timer goes.
template <typename T>
[[nodiscard]] std::unique_ptr<QTimer> WhenShown(const std::function<void(T*)>& act) {
    auto timer = std::make_unique<QTimer>();
    // The lambda holds the timer by plain pointer, so the timer does not own itself, and the
    // connection ends when the caller's unique_ptr destroys it. The lambda is mutable because it
    // counts its own failed polls.
    QObject::connect(timer.get(), &QTimer::timeout, [poll = timer.get(), act, tries = 0]() mutable {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto window = qobject_cast<T*>(w);
            if (!window || !window->isVisible()) continue;
            // Polling stops before the callback runs. The callback may process events, and a timer
            // still running could then call it a second time for the same window.
            poll->stop();
            act(window);
            return;
        }
        // 300 polls of 10 ms make the three seconds; the windows are closed on the first empty
        // poll after that.
        if (++tries > 300) {
            poll->stop();
            for (QWidget* w : QApplication::topLevelWidgets())
                w->close();
        }
    });
    // The caller must keep the returned timer until the blocking call that shows the window has
    // returned. Dropping it at once would stop the polling before it began, hence the nodiscard.
    timer->start(10);
    return timer;
}

// Clicks the button with the given role in the first message box that appears.
[[nodiscard]] std::unique_ptr<QTimer>
ClickWhenShown(QMessageBox::StandardButton which, QString* caption, QString* text, int* buttons) {
    // The output pointers are copied into the lambda, so what they point at must outlive the
    // timer. The values are read before the click, because the click ends the box.
    return WhenShown<QMessageBox>([=](QMessageBox* box) {
        *caption = box->windowTitle();
        *text = box->text();
        *buttons = static_cast<int>(box->buttons().size());
        if (QAbstractButton* b = box->button(which)) b->click();
    });
}

} // namespace

class TestPlatformDialogs : public QObject {
    Q_OBJECT
private slots:
    void captionsByIconBits_data();
    void captionsByIconBits();
    void seamAnswersAndRecords();
    void answersOutsideRangeGiveZero();
    void realBoxShowsAndAnswers_data();
    void realBoxShowsAndAnswers();
    void escapeAnswersOnlyCancelOrOkAlone_data();
    void escapeAnswersOnlyCancelOrOkAlone();
    void enterPressesTheDefaultButton_data();
    void enterPressesTheDefaultButton();
    void filterTranslation();
    void fileDialogSeam();
    void realFileDialogCancelled();
    void realSaveDialogKeepsAnEntryWithoutPatterns();
    void realSaveDialogAsksBeforeWritingThroughADanglingLink();
};

void TestPlatformDialogs::captionsByIconBits_data() {
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("caption");
    // Both bits of 0x30 win over the single ones; 0x40 and no icon give the information caption.
    QTest::newRow("error") << 0x10u << 0 << QStringLiteral("Ошибка");
    // The low digit picks the buttons and must not affect the caption: 0x12 is 0x10 with button
    // set 2, so it reads the same as 0x10 alone.
    QTest::newRow("abort retry") << 0x12u << 0 << QStringLiteral("Ошибка");
    QTest::newRow("question") << 0x21u << 0 << QStringLiteral("Вопрос");
    QTest::newRow("yes no cancel") << 0x23u << 0 << QStringLiteral("Вопрос");
    QTest::newRow("warning") << 0x30u << 0 << QStringLiteral("Предупреждение");
    QTest::newRow("information") << 0x40u << 0 << QStringLiteral("Информация");
    QTest::newRow("no icon") << 0x0u << 0 << QStringLiteral("Информация");
    QTest::newRow("en error") << 0x10u << 1 << QStringLiteral("Error");
    QTest::newRow("en question") << 0x21u << 1 << QStringLiteral("Question");
    QTest::newRow("en warning") << 0x30u << 1 << QStringLiteral("Warning");
    QTest::newRow("en information") << 0x40u << 1 << QStringLiteral("Information");
    QTest::newRow("en no icon") << 0x0u << 1 << QStringLiteral("Information");
}

void TestPlatformDialogs::captionsByIconBits() {
    QFETCH(unsigned, flags);
    QFETCH(int, language);
    QFETCH(QString, caption);
    // While this object lives, ShowMessageBox is answered by it. Without it the call below would
    // open a real box and wait for a click.
    mvtest::MessageBoxAnswers answers;
    mv::SetMessageBoxLanguage(language);
    QCOMPARE(mv::FromAnsi(mv::MessageBoxCaption(flags, language)), caption);
    mv::ShowMessageBox("x", flags);
    // The language is shared by later boxes, and the other tests expect Russian captions. It is
    // put back before the recorded call is checked, since a failing check leaves the function at
    // once.
    mv::SetMessageBoxLanguage(0);
    QCOMPARE(answers.Count(), 1);
    QCOMPARE(mv::FromAnsi(answers.Calls()[0].caption), caption);
}

void TestPlatformDialogs::seamAnswersAndRecords() {
    // The argument is the answer given when nothing is queued. One answer is queued for two calls,
    // so the first gets 6 and the second falls back to 2.
    mvtest::MessageBoxAnswers answers(2);
    answers.Queue(6);
    // The text is in the Windows-1251 code page, one byte per letter. The recorded text is later
    // compared byte for byte, so the seam must not convert it.
    const std::string text = "\xD4\xE0\xE9\xEB a.txt"; // "Файл a.txt"
    QCOMPARE(mv::ShowMessageBox(text, 0x23), 6);
    QCOMPARE(mv::ShowMessageBox("second", 0x21), 2); // the fallback once the queue is empty
    QCOMPARE(answers.Count(), 2);
    QCOMPARE(answers.Calls()[0].text, text);
    QCOMPARE(answers.Calls()[0].flags, 0x23u);
    QCOMPARE(answers.Calls()[0].answer, 6);
    QCOMPARE(answers.LastText(), std::string("second"));
    // The count of open modal windows has to return to zero after the calls, also when the answers
    // came from the seam.
    QCOMPARE(mv::PlatformModalDepth(), 0);
}

void TestPlatformDialogs::answersOutsideRangeGiveZero() {
    mvtest::MessageBoxAnswers answers;
    // Valid answers run from 1 for OK to 7 for No. The values lie on both sides of that range,
    // with 0 and 8 as its nearest neighbours.
    for (int bad : {-1, 0, 8, 100}) {
        answers.Queue(bad);
        QCOMPARE(mv::ShowMessageBox("x", 0x10), 0);
    }
}

void TestPlatformDialogs::realBoxShowsAndAnswers_data() {
    // Each row names the button to press, how many buttons the box must have and the number
    // returned. Flags 0x12 give Abort, Retry and Ignore, so there are three buttons, and Retry
    // answers 4.
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<int>("click");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("caption");
    QTest::newRow("ok") << 0x10u << int(QMessageBox::Ok) << 1 << 1 << QStringLiteral("Ошибка");
    QTest::newRow("retry") << 0x12u << int(QMessageBox::Retry) << 3 << 4
                           << QStringLiteral("Ошибка");
    QTest::newRow("cancel") << 0x21u << int(QMessageBox::Cancel) << 2 << 2
                            << QStringLiteral("Вопрос");
    QTest::newRow("no") << 0x23u << int(QMessageBox::No) << 3 << 7 << QStringLiteral("Вопрос");
}

void TestPlatformDialogs::realBoxShowsAndAnswers() {
    QFETCH(unsigned, flags);
    QFETCH(int, click);
    QFETCH(int, buttons);
    QFETCH(int, answer);
    QFETCH(QString, caption);
    QString shownCaption, shownText;
    int shownButtons = 0;
    // The timer must run before the box opens, because ShowMessageBox does not return until the
    // box is closed. The variables it writes to are declared first, so they outlive it.
    const auto poll = ClickWhenShown(QMessageBox::StandardButton(click), &shownCaption, &shownText,
                                     &shownButtons);
    QCOMPARE(mv::ShowMessageBox("\xD2\xE5\xEA\xF1\xF2", flags), answer); // "Текст"
    QCOMPARE(shownCaption, caption);
    QCOMPARE(shownText, QStringLiteral("Текст"));
    QCOMPARE(shownButtons, buttons);
}

void TestPlatformDialogs::escapeAnswersOnlyCancelOrOkAlone_data() {
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<bool>("escapeCloses");
    QTest::addColumn<int>("fallback"); // pressed when Esc left the box open
    QTest::addColumn<int>("answer");
    // Esc on a box with OK alone counts as OK and gives 1, while a box with Cancel gives 2. The
    // fallback button is not pressed in either case.
    QTest::newRow("ok alone") << 0x10u << true << int(QMessageBox::Ok) << 1;
    QTest::newRow("ok, cancel") << 0x21u << true << int(QMessageBox::Ok) << 2;
    QTest::newRow("yes, no, cancel") << 0x23u << true << int(QMessageBox::Yes) << 2;
    // Neither of the last two sets has a Cancel button, so Esc must leave the box open and the
    // answer comes from the fallback: Retry gives 4 and Yes gives 6.
    QTest::newRow("abort, retry, ignore") << 0x12u << false << int(QMessageBox::Retry) << 4;
    QTest::newRow("yes, no") << 0x24u << false << int(QMessageBox::Yes) << 6;
}

void TestPlatformDialogs::escapeAnswersOnlyCancelOrOkAlone() {
    // As the classic box: Esc gives Cancel, or OK when that is the only button; in any other box
    // it does nothing, and neither does the close box.
    QFETCH(unsigned, flags);
    QFETCH(bool, escapeCloses);
    QFETCH(int, fallback);
    QFETCH(int, answer);
    // Starts as true and is cleared when the box is still visible after Esc, so the callback can
    // simply return if Esc worked.
    bool closedByEscape = true;
    const auto poll = WhenShown<QMessageBox>([&](QMessageBox* box) {
        QTest::keyClick(box, Qt::Key_Escape);
        if (!box->isVisible()) return;
        closedByEscape = false;
        // With Esc ignored, the close box is tried too. If it did close the box, the fallback
        // would not be pressed, and the answer compared below would show the difference.
        box->close();
        if (!box->isVisible()) return;
        // Ends a box that withstood both attempts; without this click the call would go on
        // waiting.
        box->button(QMessageBox::StandardButton(fallback))->click();
    });
    QCOMPARE(mv::ShowMessageBox("\xD2\xE5\xEA\xF1\xF2", flags), answer);
    QCOMPARE(closedByEscape, escapeCloses);
}

void TestPlatformDialogs::enterPressesTheDefaultButton_data() {
    QTest::addColumn<unsigned>("flags");
    QTest::addColumn<int>("answer");
    QTest::newRow("first") << 0x21u << 1;
    // The hundreds digit picks the default button: 0 the first, 1 the second, 2 the third. 0x121
    // is OK and Cancel with the second as default, so Enter answers 2.
    QTest::newRow("second") << 0x121u << 2;
    QTest::newRow("warning, cancel") << 0x131u << 2;
    QTest::newRow("third") << 0x223u << 2;
    QTest::newRow("second of three") << 0x123u << 7;
    // Flags 0x204 ask for the third button of a box that has just Yes and No. The default then
    // falls back to the first button, so Enter gives 6.
    QTest::newRow("beyond the buttons") << 0x204u << 6;
}

void TestPlatformDialogs::enterPressesTheDefaultButton() {
    QFETCH(unsigned, flags);
    QFETCH(int, answer);
    const auto poll =
        WhenShown<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    QCOMPARE(mv::ShowMessageBox("\xD2\xE5\xEA\xF1\xF2", flags), answer);
}

void TestPlatformDialogs::filterTranslation() {
    // The string holds description and pattern pairs. Each pair becomes one Qt name filter, with
    // the patterns in parentheses and blanks in place of the semicolons.
    const auto f = mv::FileDialogNameFilters("\xD2\xE5\xEA\xF1\xF2|*.txt;*.asc|All|*.*");
    QCOMPARE(f.size(), size_t(2));
    QCOMPARE(mv::FromAnsi(f[0]), QStringLiteral("Текст (*.txt *.asc)"));
    QCOMPARE(f[1], std::string("All (*.*)"));
    QVERIFY(mv::FileDialogNameFilters("").empty());
    // An entry without patterns keeps its place and lists every file; patterns that the
    // description shows already are shown once.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"Lone|", {"Lone (*)"}},
        {"All (*.*)|*.*|Unicode|", {"All (*.*)", "Unicode (*)"}},
        {"A|*.a||*.b|C|", {"A (*.a)", " (*.b)", "C (*)"}},
        {"Types (*.txt;*.htm)|*.txt;*.htm", {"Types (*.txt *.htm)"}},
        {"Types (*.txt *.htm)|*.txt;*.htm", {"Types (*.txt *.htm)"}},
        {"Other (*.doc)|*.txt", {"Other (*.doc) (*.txt)"}},
    };
    // In the third case the empty description still produces an entry, because dropping it would
    // shift the index of C. In the last one the parentheses show a different pattern, so the real
    // one is added after them.
    for (const auto& [filter, expected] : cases)
        QCOMPARE(mv::FileDialogNameFilters(filter), expected);
}

void TestPlatformDialogs::fileDialogSeam() {
    mvtest::FileDialogAnswers answers;
    // The second argument is the filter the user is taken to have chosen. It differs from the 1 in
    // the request, so the check below shows that the answer's index is returned and not the
    // request's.
    answers.QueueFiles({"/tmp/a b.txt", "/tmp/c.txt"}, 2);
    mv::FileDialogRequest r;
    r.title = "Open";
    r.filter = "Text|*.txt|All|*.*";
    r.filterIndex = 1;
    r.initialDir = "/tmp";
    r.multiSelect = true;
    const auto a = mv::GetOpenFileNames(r);
    QVERIFY(a.accepted);
    QCOMPARE(a.files.size(), size_t(2));
    QCOMPARE(a.files[0], std::string("/tmp/a b.txt"));
    QCOMPARE(a.filterIndex, 2);
    // The same request is reused for saving with multiSelect still set, to show that a save is
    // recorded without it.
    r.fileName = "out.txt";
    const auto s = mv::GetSaveFileName(r); // nothing queued: cancelled
    QVERIFY(!s.accepted);
    // A cancelled dialog hands back the filter index of the request, so a caller that stores it
    // keeps its former choice.
    QCOMPARE(s.filterIndex, 1);
    QCOMPARE(answers.Requests().size(), size_t(2));
    // The test does not set the kind; the function called decides it, whatever request it is
    // given.
    QCOMPARE(answers.Requests()[0].kind, mv::FileDialogRequest::Open);
    QCOMPARE(answers.Requests()[1].kind, mv::FileDialogRequest::Save);
    QVERIFY(!answers.Requests()[1].multiSelect);
    QCOMPARE(answers.Requests()[1].fileName, std::string("out.txt"));
}

void TestPlatformDialogs::realFileDialogCancelled() {
    QString title;
    // Both variables of the outcome are settled inside the callback: the title is read while the
    // dialog is open, and reject then ends it as a user's Cancel would.
    const auto poll = WhenShown<QFileDialog>([&](QFileDialog* d) {
        title = d->windowTitle();
        d->reject();
    });
    mv::FileDialogRequest r;
    r.title = "\xCE\xF2\xEA\xF0\xFB\xF2\xFC"; // "Открыть"
    r.filter = "All|*.*";
    r.initialDir = QDir::tempPath().toStdString();
    const auto a = mv::GetOpenFileNames(r);
    QVERIFY(!a.accepted);
    QCOMPARE(title, QStringLiteral("Открыть"));
}

void TestPlatformDialogs::realSaveDialogKeepsAnEntryWithoutPatterns() {
    // The entry the request points at is the one the dialog selects, also when it has no
    // patterns and stands last.
    QStringList filters;
    QString selected;
    // The filters are copied before reject, while the dialog still exists; the checks run after
    // the call has returned.
    const auto poll = WhenShown<QFileDialog>([&](QFileDialog* d) {
        filters = d->nameFilters();
        selected = d->selectedNameFilter();
        d->reject();
    });
    mv::FileDialogRequest r;
    r.title = "Save";
    r.filter = "All files (*.*)|*.*|Text in Unicode format|";
    // The index counts from 1, so 2 means the second entry. Its pattern part is empty, which the
    // dialog shows as (*), and it must be kept or the index would point past the end of the list.
    r.filterIndex = 2;
    r.initialDir = QDir::tempPath().toStdString();
    const auto a = mv::GetSaveFileName(r);
    QVERIFY(!a.accepted);
    QCOMPARE(filters, QStringList({QStringLiteral("All files (*.*)"),
                                   QStringLiteral("Text in Unicode format (*)")}));
    QCOMPARE(selected, QStringLiteral("Text in Unicode format (*)"));
}

void TestPlatformDialogs::realSaveDialogAsksBeforeWritingThroughADanglingLink() {
    // A save through the link makes the file it names: the link is asked about as a file there.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString link = dir.filePath(QStringLiteral("report.txt"));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere.txt")), link));
        QString text;
        int buttons = 0;
        std::unique_ptr<QTimer> box;
        const auto poll = WhenShown<QFileDialog>([&](QFileDialog* d) {
            box = WhenShown<QMessageBox>([&](QMessageBox* b) {
                text = b->text();
                buttons = static_cast<int>(b->buttons().size());
                b->button(answer)->click();
            });
            // Typed, as a user does: a selection in the view follows the folder's loading.
            if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(QStringLiteral("report.txt"));
            static_cast<QDialog*>(d)->accept(); // what the Save button does
            // Still open after No: the user picks another name or cancels.
            if (d->isVisible()) d->reject();
        });
        mv::FileDialogRequest r;
        r.title = "Save";
        r.filter = "All|*.*";
        r.initialDir = mv::ToNativePath(dir.path());
        const auto a = mv::GetSaveFileName(r);
        QVERIFY2(text.contains(QStringLiteral("report.txt")),
                 answer == QMessageBox::Yes ? "yes" : "no");
        QCOMPARE(buttons, 2);
        QCOMPARE(a.accepted, answer == QMessageBox::Yes);
        if (a.accepted) QCOMPARE(mv::FromNativePath(a.files.front()), link);
    }
}

// Provides a main that creates the application object, which the real boxes and dialogs need, and
// then runs the private slots.
QTEST_MAIN(TestPlatformDialogs)
#include "tst_platform_dialogs.moc"
