// The batch recoding window on the started program: its launcher, its design and languages, the
// file list with the detected encodings, the list's menu and keys, and runs of "Старт" with the
// message boxes and file dialogs answered through the seams.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <sys/stat.h>

#include "app/dialogs/batch_form.h"
#include "app/main_window.h"
#include "batch/batch_detect.h"
#include "encodings/cp1251.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/qt/help_window.h"
#include "platform/qt/qt_text.h"
#include "util/safe_file.h"

using mv::TBatchForm;
using mvtest::Bytes;
using mvtest::ReadFile;
using mvtest::StartedWindow;

namespace {

void Write(const std::string& path, const std::string& bytes) {
    QFile file(mv::FromNativePath(path));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

bool Exists(const std::string& path) {
    return QFile::exists(mv::FromNativePath(path));
}

std::string Utf16(const std::string& text1251) {
    const QString text = QString::fromUtf8(mv::Win1251ToUtf8(text1251));
    return "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.utf16()),
                                    static_cast<size_t>(text.size()) * 2);
}

QStringList Column(TBatchForm& batch, int column) {
    QStringList out;
    for (int i = 0; i < batch.FList->topLevelItemCount(); ++i)
        out << batch.FList->topLevelItem(i)->text(column);
    return out;
}

} // namespace

class TestBatchForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void launcherMakesOneChildWindowWithLanguageAndHints();
    void designSizesAnchorsColumnsAndHelp();
    void listLabelsEveryKindOfFileOnce();
    void listSkipsWhatIsNoPlainFile();
    void listKeepsOldValuesOfAFileNoLongerReadable();
    void filesDoesNothingWhileAnotherCommandRuns();
    void busyEngineNeverLabelsAFileUndecided();
    void headerSortsByNameCodeAndSize();
    void namesSortAsTheLocaleOrdersText();
    void popupTicksAndForcesTheSourceEncoding();
    void openQueuesTheSelectedFiles();
    void menuKeysActWithTheMenuClosed();
    void whereAsksForAFolderAndFiltersFollowTheMainWindow();
    void startRecodesInPlaceWithBackups();
    void secondStartLeavesAnInPlaceResultAlone();
    void runTouchesEachFileOnceWhatever();
    void fileChangedSinceItWasListedIsDetectedAgain();
    void closingStopsTheRunAfterTheCurrentFile();
    void abortOnTheSecondOfFiveLeavesFour();
    void folderThatCannotBeMadeStopsTheRun();
    void changedEncodingListIsFollowed();
    void encodingEditorWaitsForARun();

private:
    TBatchForm& Open();
    // Files chosen in the open dialog of "Файлы".
    void Add(const std::vector<std::string>& paths);
    std::string Koi(const std::string& text1251);
    // The EncBox entry of the encoding with the short name ("WIN").
    int Entry(const char* shortName);
    // Runs `body` at the first moment the run lets messages through.
    void DuringRun(std::function<void()> body);

    std::unique_ptr<StartedWindow> w;
};

void TestBatchForm::init() {
    w = std::make_unique<StartedWindow>();
}

void TestBatchForm::cleanup() {
    w.reset();
}

TBatchForm& TestBatchForm::Open() {
    w->Form().Button1Click();
    auto* batch = w->Form().findChild<TBatchForm*>(QString(), Qt::FindDirectChildrenOnly);
    Q_ASSERT(batch);
    // The keys and the focus belong to the active window.
    if (!batch->isActiveWindow()) {
        batch->activateWindow();
        if (!QTest::qWaitForWindowActive(batch)) qWarning("the batch window is not active");
    }
    return *batch;
}

void TestBatchForm::Add(const std::vector<std::string>& paths) {
    w->Dialogs().QueueFiles(paths);
    Open().FileBtnClick();
}

std::string TestBatchForm::Koi(const std::string& text1251) {
    return w->Garble(text1251, {{'A', w->Letter("KOI")}});
}

int TestBatchForm::Entry(const char* shortName) {
    return Open().EncBox->findText(QStringLiteral("-> ") + QLatin1String(shortName));
}

void TestBatchForm::DuringRun(std::function<void()> body) {
    QTimer::singleShot(0, &w->Form(), std::move(body));
}

// ---- the window --------------------------------------------------------------------------------

void TestBatchForm::launcherMakesOneChildWindowWithLanguageAndHints() {
    QVERIFY(mvtest::Controls(w->Form()).Button1->isEnabled());
    QTest::mouseClick(mvtest::Controls(w->Form()).Button1, Qt::LeftButton);
    auto* batch = w->Form().findChild<TBatchForm*>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(batch);
    QVERIFY(batch->isVisible());
    QVERIFY(batch->isWindow());
    QCOMPARE(batch->parentWidget(), &w->Form());
    QCOMPARE(mv::ToAnsi(batch->windowTitle()), mv::Utf8ToWin1251("Пакетное перекодирование"));
    QVERIFY(mv::ShowHintOf(batch->FileBtn));

    // Every opening sets the language and the hints again; an open window is raised, not made
    // twice.
    mvtest::Internals(w->Form()).Language = 1;
    mvtest::Internals(w->Form()).SetHintMode(1);
    QTest::mouseClick(mvtest::Controls(w->Form()).Button1, Qt::LeftButton);
    QCOMPARE(w->Form().findChildren<TBatchForm*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    QCOMPARE(int(batch->Language), 1);
    QCOMPARE(batch->windowTitle(), QStringLiteral("Batch recoding"));
    QCOMPARE(batch->Button1->text(), QStringLiteral("Start"));
    QCOMPARE(batch->FList->headerItem()->text(1), QStringLiteral("Enc."));
    QCOMPARE(batch->UnicItem->toolTip(), QStringLiteral("Forse initial encoding for files"));
    QVERIFY(!mv::ShowHintOf(batch->FileBtn));
    mvtest::Internals(w->Form()).SetHintMode(0);
    batch->close();
    QTest::mouseClick(mvtest::Controls(w->Form()).Button1, Qt::LeftButton);
    QVERIFY(batch->isVisible());
    QVERIFY(mv::ShowHintOf(batch->FileBtn));

    // Disabled with the main window, as while the progress dialog is up.
    w->Form().setEnabled(false);
    QVERIFY(!batch->isEnabled());
    w->Form().setEnabled(true);
}

void TestBatchForm::designSizesAnchorsColumnsAndHelp() {
    TBatchForm& batch = Open();
    QCOMPARE(batch.size(), QSize(428, 264));
    QCOMPARE(batch.minimumSize(), QSize(330, 222));
    QCOMPARE(batch.property("helpContext").toInt(), 80);
    QCOMPARE(batch.FList->columnWidth(0), 110);
    QCOMPARE(batch.FList->columnWidth(1), 35);
    QCOMPARE(batch.FList->columnWidth(2), 55);
    QCOMPARE(mv::ToAnsi(batch.MaskEdit->text()), std::string("*.*"));
    QVERIFY(batch.CheckBox1->isChecked());
    QVERIFY(!batch.CheckBox2->isChecked());
    QVERIFY(batch.PathEdit->text().isEmpty());
    QCOMPARE(batch.EncBox->currentIndex(), 0);
    QCOMPARE(batch.EncBox->itemText(0), QStringLiteral("-> Unicode"));
    QCOMPARE(batch.EncBox->count(),
             mvtest::Internals(w->Form()).RecognitionEngine.Tables.ActiveCodingCount + 1);
    QCOMPARE(batch.focusWidget(), batch.FileBtn);

    // The list takes the growth; the right column follows the right edge, the buttons the corner.
    const QRect list = batch.FList->geometry();
    const QRect where = batch.WhereBtn->geometry();
    const QRect start = batch.Button1->geometry();
    const QRect close = batch.Button2->geometry();
    batch.resize(528, 364);
    QCOMPARE(batch.FList->geometry(), list.adjusted(0, 0, 100, 100));
    QCOMPARE(batch.WhereBtn->geometry(), where.translated(100, 0));
    QCOMPARE(batch.Button1->geometry(), start.translated(100, 100));
    QCOMPARE(batch.Button2->geometry(), close.translated(100, 100));
    // Every caption fits its control in both languages.
    for (const std::uint8_t language : {1, 0}) {
        batch.SetLanguage(language);
        for (QWidget* control : std::initializer_list<QWidget*>{
                 batch.FileBtn, batch.WhereBtn, batch.Label1, batch.Label2, batch.CheckBox1,
                 batch.CheckBox2, batch.Button1, batch.Button2})
            QVERIFY2(control->sizeHint().width() <= control->width(),
                     qPrintable(control->objectName()));
    }

    // Help context 80 has its own topic.
    QFile help(QStringLiteral(MORVENKAL_DATA_DIR "/morvenkal.hlp"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    bool found = false;
    for (const mv::HelpTopic& topic : mv::ParseHelpFile(help.readAll()))
        found = found || (topic.context == 80 && topic.title == batch.windowTitle());
    QVERIFY(found);
}

// ---- the list ----------------------------------------------------------------------------------

void TestBatchForm::listLabelsEveryKindOfFileOnce() {
    const std::string sample = mvtest::RussianSample();
    const std::string koi = w->FilePath("koi.txt"), win = w->FilePath("win.txt"),
                      uni = w->FilePath("uni.txt"), empty = w->FilePath("empty.txt"),
                      utf8 = w->FilePath("utf8.txt"), big = w->FilePath("big.txt");
    Write(koi, Koi(sample));
    Write(win, sample);
    Write(uni, Utf16(sample));
    Write(empty, "");
    Write(utf8, mv::Win1251ToUtf8(sample));
    std::string many;
    while (many.size() < 12345)
        many += sample;
    many.resize(12345);
    Write(big, many);

    Add({koi, win, uni, empty, utf8, big, koi});
    TBatchForm& batch = Open();
    // The same file twice is one item.
    QCOMPARE(Column(batch, 0),
             QStringList({"koi.txt", "win.txt", "uni.txt", "empty.txt", "utf8.txt", "big.txt"}));
    const mv::ConversionTables& tables = mvtest::Internals(w->Form()).RecognitionEngine.Tables;
    QCOMPARE(Column(batch, 1),
             QStringList({"KOI", mv::FromAnsi(tables.UpperShortNames[0]), "Uni", "- - -", "???",
                          mv::FromAnsi(tables.UpperShortNames[0])}));
    const QTreeWidgetItem* utf8Item = batch.FList->topLevelItem(4);
    QVERIFY(batch.ItemNoneFits(utf8Item));
    QCOMPARE(batch.ItemNumber(utf8Item), mv::kNoneFits);
    QVERIFY(!batch.ItemNoneFits(batch.FList->topLevelItem(0)));
    QCOMPARE(batch.FList->topLevelItem(0)->icon(0).pixmap(16, 16).size(), QSize(16, 16));
    // Sizes with the locale's separators.
    QCOMPARE(batch.FList->topLevelItem(1)->text(2),
             QLocale().toString(double(sample.size()), 'f', 0));
    QCOMPARE(batch.FList->topLevelItem(5)->text(2),
             QLocale().toString(12345 / 1024.0, 'f', 1) + QStringLiteral(" K"));
    QCOMPARE(batch.ItemSize(batch.FList->topLevelItem(5)), uint64_t(12345));
    QCOMPARE(batch.ItemPath(batch.FList->topLevelItem(2)), uni);
    // The target folder is the files' own; the focus goes to the list.
    QCOMPARE(mv::ToNativePath(batch.PathEdit->text()), mv::ToNativePath(w->Folder()));
    QCOMPARE(batch.focusWidget(), batch.FList);

    // Added again, a file is refreshed in its place.
    Write(win, Koi(sample));
    Add({win});
    QCOMPARE(batch.FList->topLevelItemCount(), 6);
    QCOMPARE(batch.FList->topLevelItem(1)->text(1), QStringLiteral("KOI"));
}

void TestBatchForm::listSkipsWhatIsNoPlainFile() {
    const std::string fifo = w->FilePath("pipe");
    QCOMPARE(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string text = w->FilePath("a.txt");
    Write(text, mvtest::RussianSample());
    QElapsedTimer clock;
    clock.start();
    Add({fifo, w->FilePath("missing.txt"), mv::ToNativePath(w->Folder()), text});
    QVERIFY(clock.elapsed() < 5000);
    QCOMPARE(Column(Open(), 0), QStringList({"a.txt"}));
}

void TestBatchForm::listKeepsOldValuesOfAFileNoLongerReadable() {
    const std::string path = w->FilePath("a.txt");
    Write(path, Koi(mvtest::RussianSample()));
    Add({path});
    QVERIFY(QFile::remove(mv::FromNativePath(path)));
    Add({path});
    TBatchForm& batch = Open();
    QCOMPARE(Column(batch, 1), QStringList({"KOI"}));
}

void TestBatchForm::filesDoesNothingWhileAnotherCommandRuns() {
    const std::string path = w->FilePath("a.txt");
    Write(path, mvtest::RussianSample());
    TBatchForm& batch = Open();
    w->Dialogs().QueueFiles({path});
    const size_t asked = w->Dialogs().Requests().size();
    {
        const mv::TMainMorvenkalForm::CommandScope busy(w->Form());
        batch.FileBtnClick();
    }
    QCOMPARE(w->Dialogs().Requests().size(), asked);
    QCOMPARE(batch.FList->topLevelItemCount(), 0);
    batch.FileBtnClick();
    QCOMPARE(batch.FList->topLevelItemCount(), 1);
    QCOMPARE(
        batch.FList->topLevelItem(0)->text(1),
        mv::FromAnsi(mvtest::Internals(w->Form()).RecognitionEngine.Tables.UpperShortNames[0]));
}

void TestBatchForm::busyEngineNeverLabelsAFileUndecided() {
    // A recognition that runs outside any command: the engine refuses the detection, and the
    // files are left as they were rather than listed as undecided.
    const std::string a = w->FilePath("a.txt"), b = w->FilePath("b.txt");
    Write(a, Koi(mvtest::RussianSample()));
    Write(b, mvtest::RussianSample());
    Add({a});
    TBatchForm& batch = Open();
    mv::Engine& engine = mvtest::Internals(w->Form()).RecognitionEngine;
    const auto saved = engine.Hooks.DecodeInsertions;
    bool ran = false;
    engine.Hooks.DecodeInsertions = [&](std::string&, const mv::StatusFn&) {
        ran = engine.IsBusy();
        w->Dialogs().QueueFiles({a, b});
        batch.FileBtnClick();
    };
    mv::EngineOptions options = w->Form().ReadEngineOptions();
    options.CheckBox7 = true;
    std::string text = mvtest::RussianSample();
    engine.RecognizeText(text, options);
    engine.Hooks.DecodeInsertions = saved;
    QVERIFY(ran);
    QCOMPARE(Column(batch, 0), QStringList({"a.txt"}));
    QCOMPARE(Column(batch, 1), QStringList({"KOI"}));
}

void TestBatchForm::headerSortsByNameCodeAndSize() {
    const std::string sample = mvtest::RussianSample();
    Write(w->FilePath("b.txt"), Koi(sample));
    Write(w->FilePath("c.txt"), mv::Win1251ToUtf8(sample));
    Write(w->FilePath("a.txt"), Utf16(sample));
    Add({w->FilePath("b.txt"), w->FilePath("c.txt"), w->FilePath("a.txt")});
    TBatchForm& batch = Open();
    QHeaderView* header = batch.FList->header();
    const auto click = [&](int column) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, 5));
    };
    click(0);
    QCOMPARE(batch.SortColumn, 0);
    QCOMPARE(Column(batch, 0), QStringList({"a.txt", "b.txt", "c.txt"}));
    click(1);
    QCOMPARE(Column(batch, 1), QStringList({"???", "Uni", "KOI"}));
    click(2);
    QCOMPARE(Column(batch, 0), QStringList({"b.txt", "c.txt", "a.txt"}));
}

void TestBatchForm::namesSortAsTheLocaleOrdersText() {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    std::vector<std::string> paths;
    for (const char* name : {"яма.txt", "ёж.txt", "Жук.txt", "ель.txt", "арка.txt", "Юла.txt"}) {
        paths.push_back(w->FilePath(name));
        Write(paths.back(), mvtest::RussianSample());
    }
    Add(paths);
    TBatchForm& batch = Open();
    QHeaderView* header = batch.FList->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 5, 5));
    QLocale::setDefault(before);
    // Not by bytes, which put the capitals first and "ё" after "я".
    QCOMPARE(Column(batch, 0), QStringList({QStringLiteral("арка.txt"), QStringLiteral("ёж.txt"),
                                            QStringLiteral("ель.txt"), QStringLiteral("Жук.txt"),
                                            QStringLiteral("Юла.txt"), QStringLiteral("яма.txt")}));
}

void TestBatchForm::popupTicksAndForcesTheSourceEncoding() {
    const std::string sample = mvtest::RussianSample();
    Write(w->FilePath("a.txt"), Utf16(sample));
    Write(w->FilePath("b.txt"), Utf16(sample));
    Write(w->FilePath("c.txt"), mv::Win1251ToUtf8(sample));
    Add({w->FilePath("a.txt"), w->FilePath("b.txt"), w->FilePath("c.txt")});
    TBatchForm& batch = Open();
    const int active = mvtest::Internals(w->Form()).RecognitionEngine.Tables.ActiveCodingCount;
    const auto checked = [&] {
        QStringList out;
        for (QAction* action : batch.PMenu->actions())
            if (action->isChecked()) out << action->text();
        return out;
    };
    batch.FList->topLevelItem(0)->setSelected(true);
    batch.FList->topLevelItem(1)->setSelected(true);
    batch.PMenuPopup();
    QCOMPARE(batch.PMenu->actions().size(), 8 + active);
    QCOMPARE(checked(), QStringList({"Unicode ->"}));
    batch.PMenuPopup(); // made anew, not added twice
    QCOMPARE(batch.PMenu->actions().size(), 8 + active);

    batch.FList->topLevelItem(2)->setSelected(true);
    batch.PMenuPopup();
    QVERIFY(checked().isEmpty());

    // "KOI ->" on the two: numbers and labels change, the pictures stay.
    QAction* koi = batch.PMenu->actions().at(8 + (w->Letter("KOI") - 'A'));
    QCOMPARE(koi->text(), QStringLiteral("KOI ->"));
    QCOMPARE(koi->toolTip(), batch.UnicItem->toolTip());
    batch.FList->topLevelItem(0)->setSelected(false);
    koi->trigger();
    QCOMPARE(Column(batch, 1), QStringList({"Uni", "KOI", "KOI"}));
    QVERIFY(batch.ItemNoneFits(batch.FList->topLevelItem(2)));
    QCOMPARE(batch.ItemNumber(batch.FList->topLevelItem(2)), w->Letter("KOI") - 'A');
    batch.PMenuPopup();
    QCOMPARE(checked(), QStringList({"KOI ->"}));
    batch.UnicItem->trigger();
    QCOMPARE(Column(batch, 1), QStringList({"Uni", "Uni", "Uni"}));
}

void TestBatchForm::openQueuesTheSelectedFiles() {
    const std::string a = w->FilePath("a.txt"), b = w->FilePath("b.txt");
    Write(a, mvtest::RussianSample());
    Write(b, mvtest::RussianSample());
    Add({a, b});
    TBatchForm& batch = Open();
    batch.FList->topLevelItem(1)->setSelected(true);
    mvtest::Internals(w->Form()).QueuedLoad = nullptr;
    batch.N7->trigger();
    QCOMPARE(mvtest::Internals(w->Form()).PendingFiles, std::vector<std::string>({b}));
    QVERIFY(mvtest::Internals(w->Form()).PendingNewWindow);
    mvtest::Internals(w->Form()).PendingFiles.clear();
    batch.N4->trigger();
    QVERIFY(!mvtest::Internals(w->Form()).PendingNewWindow);
    QCOMPARE(mvtest::Internals(w->Form()).PendingFiles, std::vector<std::string>({b}));
}

void TestBatchForm::menuKeysActWithTheMenuClosed() {
    const std::string a = w->FilePath("a.txt"), b = w->FilePath("b.txt");
    Write(a, mvtest::RussianSample());
    Write(b, mvtest::RussianSample());
    Add({a, b});
    TBatchForm& batch = Open();
    batch.activateWindow();
    batch.FList->setFocus();
    batch.FList->topLevelItem(0)->setSelected(true);

    // The menu names the keys as a keyboard shows them; Return and the keypad's Enter both act.
    QCOMPARE(batch.N4->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Enter"));
    QCOMPARE(batch.N7->shortcut().toString(QKeySequence::NativeText), QStringLiteral("Ctrl+Enter"));
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(batch.FList, key);
        QCOMPARE(mvtest::Internals(w->Form()).PendingFiles.empty()
                     ? std::string()
                     : mvtest::Internals(w->Form()).PendingFiles.back(),
                 a);
        mvtest::Internals(w->Form()).PendingFiles.clear();
    }

    QTest::keyClick(batch.FList, Qt::Key_Delete);
    QCOMPARE(Column(batch, 0), QStringList({"b.txt"}));

    w->Dialogs().QueueFiles({a});
    QTest::keyClick(batch.FList, Qt::Key_Insert);
    QCOMPARE(Column(batch, 0), QStringList({"b.txt", "a.txt"}));

    // Esc leaves the window open; F10 opens the menu, not with Shift.
    QTest::keyClick(batch.FList, Qt::Key_Escape);
    QVERIFY(batch.isVisible());
    QTest::keyClick(batch.FList, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(!batch.PMenu->isVisible());
    QTest::keyClick(batch.FList, Qt::Key_F10);
    QTRY_VERIFY(batch.PMenu->isVisible());
    batch.PMenu->hide();

    // The close box empties the list.
    batch.close();
    QCOMPARE(batch.FList->topLevelItemCount(), 0);
}

void TestBatchForm::whereAsksForAFolderAndFiltersFollowTheMainWindow() {
    TBatchForm& batch = Open();
    const std::string folder = mv::ToNativePath(w->Folder());
    w->Dialogs().QueueFiles({folder});
    const size_t asked = w->Dialogs().Requests().size();
    batch.WhereBtnClick();
    QCOMPARE(w->Dialogs().Requests().size(), asked + 1);
    QCOMPARE(w->Dialogs().Requests().back().kind, mv::FileDialogRequest::Folder);
    QCOMPARE(w->Dialogs().Requests().back().title,
             mv::Utf8ToWin1251("Выберите папку для сохранения перекодированных файлов"));
    QCOMPARE(mv::ToNativePath(batch.PathEdit->text()), folder);
    QCOMPARE(batch.focusWidget(), batch.MaskEdit);
    // Cancelled: the folder stays, the focus moves all the same.
    batch.FileBtn->setFocus();
    batch.WhereBtnClick();
    QCOMPARE(mv::ToNativePath(batch.PathEdit->text()), folder);
    QCOMPARE(batch.focusWidget(), batch.MaskEdit);

    mvtest::Controls(w->Form()).Edit2->setText(QStringLiteral("txt, doc"));
    batch.FileBtnClick(); // cancelled
    const mv::FileDialogRequest& open = w->Dialogs().Requests().back();
    QCOMPARE(open.kind, mv::FileDialogRequest::Open);
    QVERIFY(open.multiSelect);
    QCOMPARE(open.title, mv::Utf8ToWin1251("Выберите файлы для пакетного перекодирования"));
    QCOMPARE(open.filter, mvtest::Internals(w->Form()).OpenDlg.filter);
    QVERIFY(open.filter.find("*.txt;*.doc") != std::string::npos);
    QCOMPARE(batch.OpDial.filter, mvtest::Internals(w->Form()).OpenDlg.filter);
}

// ---- runs --------------------------------------------------------------------------------------

void TestBatchForm::startRecodesInPlaceWithBackups() {
    const std::string sample = mvtest::RussianSample();
    const std::string a = w->FilePath("a.txt"), b = w->FilePath("b.doc"), c = w->FilePath("c.txt");
    Write(a, Koi(sample));
    Write(b, Koi(sample));
    Write(c, mv::Win1251ToUtf8(sample));
    // The two names of a.* share their backup numbers.
    Write(w->FilePath("a.doc"), Koi(sample));
    Add({a, w->FilePath("a.doc"), c});
    TBatchForm& batch = Open();
    batch.EncBox->setCurrentIndex(Entry("WIN"));
    batch.Button1Click();
    QCOMPARE(Bytes(ReadFile(a)), Bytes(sample));
    QCOMPARE(Bytes(ReadFile(w->FilePath("a.doc"))), Bytes(sample));
    QCOMPARE(Bytes(ReadFile(w->FilePath("a.000"))), Bytes(Koi(sample)));
    QCOMPARE(Bytes(ReadFile(w->FilePath("a.001"))), Bytes(Koi(sample)));
    // "???" stays in the list and is left alone; the bar is back at 0.
    QCOMPARE(Column(batch, 0), QStringList({"c.txt"}));
    QCOMPARE(Bytes(ReadFile(c)), Bytes(mv::Win1251ToUtf8(sample)));
    QCOMPARE(batch.PB->value(), 0);
    QVERIFY(w->Boxes().Calls().empty());

    // Into Unicode, under a mask, in another folder made with its parents.
    Write(b, Koi(sample));
    Add({b});
    const std::string other = mv::ToNativePath(w->Folder()) + "/out/deep";
    batch.PathEdit->setText(mv::FromNativePath(other));
    batch.MaskEdit->setText(QStringLiteral("*.uni"));
    batch.EncBox->setCurrentIndex(0);
    batch.Button1Click();
    QCOMPARE(Bytes(ReadFile(other + "/b.uni")), Bytes(Utf16(sample)));
    QCOMPARE(Bytes(ReadFile(b)), Bytes(Koi(sample)));
}

void TestBatchForm::secondStartLeavesAnInPlaceResultAlone() {
    const std::string sample = mvtest::RussianSample();
    const std::string a = w->FilePath("a.txt");
    Write(a, Koi(sample));
    Add({a});
    TBatchForm& batch = Open();
    batch.CheckBox2->setChecked(true);
    batch.EncBox->setCurrentIndex(Entry("WIN"));
    batch.Button1Click();
    QCOMPARE(Bytes(ReadFile(a)), Bytes(sample));
    // The item now tells what the file holds.
    QCOMPARE(Column(batch, 1), QStringList({batch.EncBox->currentText().mid(3)}));
    QCOMPARE(batch.ItemNumber(batch.FList->topLevelItem(0)), Entry("WIN") - 1);

    batch.Button1Click();
    QCOMPARE(Bytes(ReadFile(a)), Bytes(sample));
    QCOMPARE(Bytes(ReadFile(w->FilePath("a.000"))), Bytes(Koi(sample)));
    QVERIFY(!Exists(w->FilePath("a.001")));

    // Into Unicode and on: the item is "Uni" with the new size.
    batch.EncBox->setCurrentIndex(0);
    batch.Button1Click();
    QCOMPARE(Column(batch, 1), QStringList({"Uni"}));
    QCOMPARE(batch.ItemSize(batch.FList->topLevelItem(0)), uint64_t(Utf16(sample).size()));
    batch.Button1Click();
    QCOMPARE(Bytes(ReadFile(a)), Bytes(Utf16(sample)));
}

void TestBatchForm::fileChangedSinceItWasListedIsDetectedAgain() {
    // Two windows list the same files; the other one recodes them into Unicode first (a new
    // file under the old name), and another program writes one over in place.
    const std::string sample = mvtest::RussianSample();
    const std::string a = w->FilePath("a.txt"), b = w->FilePath("b.txt");
    Write(a, Koi(sample));
    Write(b, Koi(sample));
    Add({a, b});
    TBatchForm& batch = Open();
    QCOMPARE(Column(batch, 1), QStringList({"KOI", "KOI"}));
    Write(w->FilePath("other"), Utf16(sample));
    QVERIFY(std::rename(w->FilePath("other").c_str(), a.c_str()) == 0);
    Write(b, Utf16(sample + "!"));
    batch.CheckBox1->setChecked(false);
    batch.CheckBox2->setChecked(true);
    batch.EncBox->setCurrentIndex(0);
    batch.Button1Click();
    QCOMPARE(Bytes(ReadFile(a)), Bytes(Utf16(sample)));
    QCOMPARE(Bytes(ReadFile(b)), Bytes(Utf16(sample + "!")));
    QCOMPARE(Column(batch, 1), QStringList({"Uni", "Uni"}));
    QVERIFY(w->Boxes().Calls().empty());
}

void TestBatchForm::runTouchesEachFileOnceWhatever() {
    // Listed by name, largest first, so that sorting by size during the run would move the file
    // already done behind the others.
    const std::string sample = mvtest::RussianSample();
    const std::vector<std::string> names = {"a", "b", "c", "d"};
    std::vector<std::string> paths;
    for (size_t i = 0; i < names.size(); ++i) {
        paths.push_back(w->FilePath((names[i] + ".txt").c_str()));
        Write(paths.back(), Koi(sample + std::string(100 * (names.size() - i), '.')));
    }
    const std::string extra = w->FilePath("e.txt");
    Write(extra, Koi(sample));
    Add(paths);
    TBatchForm& batch = Open();
    batch.CheckBox2->setChecked(true);
    batch.EncBox->setCurrentIndex(Entry("WIN"));
    int editorShown = 0;
    mvtest::Internals(w->Form()).ShowCodingEditor = [&] {
        ++editorShown;
        return false;
    };
    bool ran = false;
    DuringRun([&] {
        ran = true;
        QVERIFY(batch.Running());
        for (QWidget* off :
             {static_cast<QWidget*>(batch.Button1), static_cast<QWidget*>(batch.FileBtn)})
            QVERIFY(!off->isEnabled());
        QVERIFY(!batch.N3->isEnabled());
        QVERIFY(!batch.N6->isEnabled());
        QVERIFY(!batch.UnicItem->isEnabled());
        QHeaderView* header = batch.FList->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(2) + 5, 5));
        batch.FListColumnClick(2);
        w->Dialogs().QueueFiles({extra});
        batch.FileBtnClick();
        batch.FList->selectAll();
        batch.N3Click();
        QTest::keyClick(batch.FList, Qt::Key_Delete);
        batch.N6Click();
        batch.UnicItem->trigger();
        batch.ListMenuClick(batch.UnicItem);
        batch.Button1Click();
        // Nor may the encoding list change under the run.
        w->Form().CodeBtnClick();
    });
    batch.Button1Click();
    QVERIFY(ran);
    QCOMPARE(editorShown, 0);
    QCOMPARE(batch.FList->topLevelItemCount(), 4);
    for (size_t i = 0; i < names.size(); ++i) {
        QCOMPARE(Bytes(ReadFile(paths[i])),
                 Bytes(sample + std::string(100 * (names.size() - i), '.')));
        QVERIFY(Exists(w->FilePath((names[i] + ".000").c_str())));
        QVERIFY(!Exists(w->FilePath((names[i] + ".001").c_str())));
    }
    QVERIFY(!Exists(w->FilePath("e.000")));
    QVERIFY(batch.Button1->isEnabled());
    QVERIFY(batch.N3->isEnabled());
    w->Form().CodeBtnClick();
    QCOMPARE(editorShown, 1);
}

void TestBatchForm::closingStopsTheRunAfterTheCurrentFile() {
    const std::string sample = mvtest::RussianSample();
    std::vector<std::string> paths;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
        paths.push_back(w->FilePath(name));
        Write(paths.back(), Koi(sample));
    }
    Add(paths);
    TBatchForm& batch = Open();
    batch.EncBox->setCurrentIndex(Entry("WIN"));
    DuringRun([&] { batch.close(); });
    batch.Button1Click();
    QCOMPARE(Bytes(ReadFile(paths[0])), Bytes(sample));
    QCOMPARE(Bytes(ReadFile(paths[1])), Bytes(Koi(sample)));
    QCOMPARE(batch.FList->topLevelItemCount(), 0);
    QVERIFY(!batch.Running());

    // The main window's close box stops it the same way.
    Add(paths);
    batch.EncBox->setCurrentIndex(Entry("WIN"));
    DuringRun([&] {
        QCloseEvent close;
        QApplication::sendEvent(&w->Form(), &close);
    });
    batch.Button1Click();
    QCOMPARE(Bytes(ReadFile(paths[1])), Bytes(Koi(sample)));
    QCOMPARE(Column(batch, 0), QStringList({"b.txt", "c.txt"}));
}

void TestBatchForm::abortOnTheSecondOfFiveLeavesFour() {
    const std::string sample = mvtest::RussianSample();
    std::vector<std::string> paths;
    for (const char* name : {"1.txt", "2.txt", "3.txt", "4.txt", "5.txt"}) {
        paths.push_back(w->FilePath(name));
        Write(paths.back(), Koi(sample));
    }
    Add(paths);
    TBatchForm& batch = Open();
    batch.EncBox->setCurrentIndex(Entry("WIN"));
    QVERIFY(QFile::remove(mv::FromNativePath(paths[1])));
    w->Boxes().Queue(3); // Abort
    batch.Button1Click();
    QCOMPARE(Column(batch, 0), QStringList({"2.txt", "3.txt", "4.txt", "5.txt"}));
    QCOMPARE(w->Boxes().Count(), 1);
    QCOMPARE(w->Boxes().Calls()[0].flags, 0x12u);
    QCOMPARE(w->Boxes().LastText(), mv::Utf8ToWin1251("Не удается открыть файл ") + paths[1]);
    QCOMPARE(Bytes(ReadFile(paths[0])), Bytes(sample));
    QCOMPARE(Bytes(ReadFile(paths[2])), Bytes(Koi(sample)));

    // Ignore counts the file done: it leaves the list with the others.
    w->Boxes().Queue(5);
    batch.Button1Click();
    QCOMPARE(batch.FList->topLevelItemCount(), 0);
    QCOMPARE(Bytes(ReadFile(paths[4])), Bytes(sample));
}

void TestBatchForm::folderThatCannotBeMadeStopsTheRun() {
    const std::string a = w->FilePath("a.txt");
    Write(a, Koi(mvtest::RussianSample()));
    Add({a});
    TBatchForm& batch = Open();
    const std::string folder = a + "/sub";
    batch.PathEdit->setText(mv::FromNativePath(folder));
    batch.Button1Click();
    QCOMPARE(w->Boxes().Count(), 1);
    QCOMPARE(w->Boxes().Calls()[0].flags, 0x10u);
    QCOMPARE(w->Boxes().LastText(), mv::Utf8ToWin1251("Не получается создать папку ") + folder);
    QCOMPARE(batch.FList->topLevelItemCount(), 1);
    QCOMPARE(Bytes(ReadFile(a)), Bytes(Koi(mvtest::RussianSample())));
}

void TestBatchForm::changedEncodingListIsFollowed() {
    const std::string sample = mvtest::RussianSample();
    const std::string a = w->FilePath("a.txt");
    Write(a, Koi(sample));
    Add({a});
    TBatchForm& batch = Open();
    batch.EncBox->setCurrentIndex(Entry("KOI"));
    const int oldKoi = w->Letter("KOI") - 'A';
    QCOMPARE(batch.ItemNumber(batch.FList->topLevelItem(0)), oldKoi);

    // KOI leaves recognition, so it moves behind the encodings that take part.
    mv::CodingList& list = mvtest::Internals(w->Form()).CodingModel.CodeList;
    for (mv::TCoding& coding : list)
        if (mv::AnsiUpperCase(coding.ShortName) == "KOI") coding.Detect = 0;
    mvtest::Internals(w->Form()).ApplyCodings();
    const int newKoi = w->Letter("KOI") - 'A';
    QVERIFY(newKoi != oldKoi);

    batch.CheckBox2->setChecked(true);
    batch.Button1Click();
    // The target is still KOI, and the file was looked at again under the new list: nothing
    // recognizes KOI now, so what is listed is a number of the new list, never the old one.
    QCOMPARE(batch.EncBox->currentText(), QStringLiteral("-> KOI"));
    QCOMPARE(batch.EncBox->currentIndex(), newKoi + 1);
    const int number = batch.ItemNumber(batch.FList->topLevelItem(0));
    QVERIFY(number < mvtest::Internals(w->Form()).RecognitionEngine.Tables.ActiveCodingCount);
    QCOMPARE(batch.FList->topLevelItem(0)->text(1),
             mv::FromAnsi(
                 mv::EncodingLabel(number, mvtest::Internals(w->Form()).RecognitionEngine.Tables)));
}

void TestBatchForm::encodingEditorWaitsForARun() {
    // While Files detects, the editor's button does nothing either.
    const std::string a = w->FilePath("a.txt"), b = w->FilePath("b.txt");
    Write(a, mvtest::RussianSample());
    Write(b, mvtest::RussianSample());
    int editorShown = 0;
    mvtest::Internals(w->Form()).ShowCodingEditor = [&] {
        ++editorShown;
        return false;
    };
    TBatchForm& batch = Open();
    bool ran = false;
    QTimer::singleShot(0, &batch, [&] {
        ran = true;
        QVERIFY(batch.Detecting());
        w->Form().CodeBtnClick();
    });
    w->Dialogs().QueueFiles({a, b});
    batch.FileBtnClick();
    QVERIFY(ran);
    QCOMPARE(editorShown, 0);
    QCOMPARE(batch.FList->topLevelItemCount(), 2);
}

QTEST_MAIN(TestBatchForm)
#include "tst_batch_form.moc"
