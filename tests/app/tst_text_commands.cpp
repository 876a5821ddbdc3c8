// The text commands end to end with the real engine and the shipped data: paste, load with the
// size question and the load-time repair, the raw previews, copy in the current encoding and the
// plain copy, save in the current encoding and as UTF-16LE, and Decode with its undo record.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>
#include <sys/stat.h>
#include <unistd.h>

#include "app/crazy_btn.h"
#include "app/main_window.h"
#include "app/program_main.h"
#include "app/status_bar.h"
#include "encodings/char_bank.h"
#include "encodings/cp1251.h"
#include "encodings/unicode.h"
#include "helpers/refused_targets.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"

using mvtest::Bytes;
using mvtest::ClipboardBytes;
using mvtest::ReadFile;
using mvtest::RussianSample;
using mvtest::StartedWindow;

Q_DECLARE_METATYPE(std::string)

namespace {

std::string Ansi(const char* utf8) {
    return mv::Utf8ToWin1251(utf8);
}

void PutOnClipboard(const std::string& text1251) {
    QGuiApplication::clipboard()->setText(mv::FromAnsi(text1251));
}

void WriteFile(const std::string& path, const std::string& bytes) {
    QFile file(mv::FromNativePath(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
             static_cast<qint64>(bytes.size()));
}

std::string StatusText(mv::TMainMorvenkalForm& form) {
    return mv::ToAnsi(mvtest::Controls(form).StatBar->PanelText(2));
}

// Shows a text in the current document the way a command does, without recognition.
void ShowText(mv::TMainMorvenkalForm& form, const std::string& text) {
    // The command's own scopes, dropped as it returns.
    const mv::TMainMorvenkalForm::FlagScope changing(mvtest::Internals(form).DocumentsChanging);
    const mv::TMainMorvenkalForm::FlagScope editing(mvtest::Internals(form).ProgramEditing);
    mvtest::Internals(form).CurrentDocument->Text = text;
    mvtest::Internals(form).ShowDocument();
}

} // namespace

class TestTextCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void pasteRecognizesKoiGarbledText();
    void pasteInCtrlModePressesFirstButton();
    void pasteClosesDocumentsUnlessNewWindow_data();
    void pasteClosesDocumentsUnlessNewWindow();
    void pasteWithoutTextOnlyStoresState();
    void pasteWithoutRecognitionAndCopyBack();

    void loadDecodesTwoStepGarbledFile();
    void loadKeepsUndoOnlyForAChangedText_data();
    void loadKeepsUndoOnlyForAChangedText();
    void loadConvertsUtf16LeFile();
    void loadStopsAtFirstNul();
    void utf8FileWhicheverWayItComes_data();
    void utf8FileWhicheverWayItComes();
    void utf8OfATextShownInAnotherEncoding_data();
    void utf8OfATextShownInAnotherEncoding();
    void sizeQuestion_data();
    void sizeQuestion();
    void loadThreeFilesShowsTheThird();
    void loadOfNoExistingFileClosesNothing();
    void openDialogTitleAndChoice();
    void queuedNamesAreLoadedAtIdle();
    void queuedNameWaitsWhileTheOpenDialogIsUp();

    void saveWritesExpectedBytes_data();
    void saveWritesExpectedBytes();
    void saveOfPastedTextProposesNoName();
    void failedSaveKeepsNameAndTab();
    void saveKeepsLinkAndPermissions();
    void saveRefusesWhatIsNoFileOfTheUsers();
    void outsideCopyDuringTheSaveDialogIsNotPasted();

    void decodeSelectionAndUndo();
    void decodeWholeText();
    void decodeThatChangesNothingKeepsUndo();

    void previewShownBeforeRecognition();

    void loadHoldsItsFlagsUntilTheDocumentIsShown();
    void pasteFlags_data();
    void pasteFlags();
    void previewsGiveTheEditingFlagBack_data();
    void previewsGiveTheEditingFlagBack();

private:
    std::unique_ptr<StartedWindow> w;
};

void TestTextCommands::init() {
    w = std::make_unique<StartedWindow>();
}

void TestTextCommands::cleanup() {
    w.reset();
}

// ---- paste ---------------------------------------------------------------------------------

void TestTextCommands::pasteRecognizesKoiGarbledText() {
    const char koi = w->Letter("KOI");
    QVERIFY(koi != 0);
    const std::string readable = RussianSample();
    const std::string garbled = w->Garble(readable, {{'A', koi}});
    QVERIFY(garbled != readable);
    PutOnClipboard(garbled);
    QTest::keyClick(&w->Form(), Qt::Key_P, Qt::AltModifier);

    QCOMPARE(Bytes(mvtest::Controls(w->Form()).Editor->Text()), Bytes(readable));
    QCOMPARE(mvtest::Internals(w->Form()).Documents.size(), size_t(1));
    QCOMPARE(mvtest::Internals(w->Form()).CurrentDocument->FileName, std::string("<Clipboard>"));
    QCOMPARE(w->Form().windowTitle(), QStringLiteral("Морвель: <Clipboard>"));
    QVERIFY(mvtest::Controls(w->Form()).EncodingButtons.front()->Down());
    QCOMPARE(mvtest::Internals(w->Form()).CurrentEncoding, 'A');
    QCOMPARE(mvtest::Controls(w->Form()).StatBar->PanelText(0),
             mvtest::Controls(w->Form()).EncodingButtons.front()->Caption());
    QVERIFY2(StatusText(w->Form()).find("KOI") != std::string::npos,
             qPrintable(mvtest::Controls(w->Form()).StatBar->PanelText(2)));
    QVERIFY(mvtest::Controls(w->Form()).UndoBtn->isEnabled());
    w->Form().UndoBtnClick();
    QCOMPARE(Bytes(mvtest::Controls(w->Form()).Editor->Text()), Bytes(garbled));
    QCOMPARE(mvtest::Controls(w->Form()).Editor->SelStart(), 0);
}

void TestTextCommands::pasteInCtrlModePressesFirstButton() {
    mv::TMainMorvenkalForm& form = w->Form();
    const char koi = w->Letter("KOI");
    mvtest::Internals(form).PressEncodingButton(koi);
    mvtest::Internals(form).SetCtrlMode(true);
    PutOnClipboard(w->Garble(RussianSample(), {{'A', koi}}));
    form.Paste1Click(mvtest::Controls(form).N17);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(RussianSample()));
    QVERIFY(mvtest::Controls(form).EncodingButtons.front()->Down());
    QCOMPARE(mvtest::Internals(form).CurrentEncoding,
             mvtest::Controls(form).EncodingButtons.front()->Tag() + 'A');
    QCOMPARE(mvtest::Controls(form).StatBar->PanelText(0),
             mvtest::Controls(form).EncodingButtons.front()->Caption());
    QCOMPARE(mvtest::Internals(form).CurrentDocument->Encoding,
             mvtest::Internals(form).CurrentEncoding);
}

void TestTextCommands::pasteClosesDocumentsUnlessNewWindow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("newWindowOption");
    QTest::addColumn<int>("documents");
    QTest::newRow("Alt+P closes the others") << "Paste1" << false << 1;
    QTest::newRow("the new-window item keeps them") << "N17" << false << 3;
    QTest::newRow("the option keeps them") << "Paste1" << true << 3;
}

void TestTextCommands::pasteClosesDocumentsUnlessNewWindow() {
    QFETCH(QString, item);
    QFETCH(bool, newWindowOption);
    QFETCH(int, documents);
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    WriteFile(w->FilePath("a.txt"), "aaa");
    WriteFile(w->FilePath("b.txt"), "bbb");
    mvtest::Internals(form).LoadFiles({w->FilePath("a.txt"), w->FilePath("b.txt")}, false);
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(2));
    mvtest::Controls(form).CheckBox6->setChecked(newWindowOption);
    // The desktop's LF line ends come in as the program's CR LF.
    PutOnClipboard("pasted\nline");
    form.findChild<QAction*>(item)->trigger();
    QCOMPARE(static_cast<int>(mvtest::Internals(form).Documents.size()), documents);
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, std::string("<Clipboard>"));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("pasted\r\nline"));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->Text, std::string("pasted\r\nline"));
    // A second paste keeps one clipboard document.
    form.findChild<QAction*>(item)->trigger();
    QCOMPARE(static_cast<int>(mvtest::Internals(form).Documents.size()), documents);
}

void TestTextCommands::pasteWithoutTextOnlyStoresState() {
    mv::TMainMorvenkalForm& form = w->Form();
    QGuiApplication::clipboard()->clear();
    mvtest::Internals(form).ProgramEditing = true;
    mvtest::Controls(form).Editor->SetText("typed");
    mvtest::Internals(form).ProgramEditing = false;
    form.Paste1Click(mvtest::Controls(form).PasteBtn);
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->Text, std::string("typed"));
}

void TestTextCommands::pasteWithoutRecognitionAndCopyBack() {
    mv::TMainMorvenkalForm& form = w->Form();
    const char koi = w->Letter("KOI");
    mvtest::Controls(form).CheckBox1->setChecked(false);
    mvtest::Internals(form).PressEncodingButton(koi);
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, koi);
    const std::string readable = Ansi("Ёлки и палки, Мир");
    const std::string koiBytes = w->Garble(readable, {{'A', koi}});
    PutOnClipboard(koiBytes);
    form.Paste1Click(mvtest::Controls(form).PasteBtn);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(readable));
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, koi);
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());

    // Alt+C: the document's bytes, that is the text in KOI8-R.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(Bytes(ClipboardBytes()), Bytes(koiBytes));

    // Ctrl+C and Ctrl+Ins: the selection as shown.
    mvtest::Controls(form).Editor->SetSelection(0, 4);
    for (Qt::Key key : {Qt::Key_C, Qt::Key_Insert}) {
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(mvtest::Controls(form).Editor, key, Qt::ControlModifier);
        QCOMPARE(Bytes(ClipboardBytes()), Bytes(readable.substr(0, 4)));
    }
    // Without a selection the plain copy writes nothing and the key is still swallowed.
    PutOnClipboard("kept");
    mvtest::Controls(form).Editor->SetSelection(0, 0);
    QTest::keyClick(mvtest::Controls(form).Editor, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(ClipboardBytes(), std::string("kept"));
}

// ---- load ----------------------------------------------------------------------------------

void TestTextCommands::loadDecodesTwoStepGarbledFile() {
    mv::TMainMorvenkalForm& form = w->Form();
    const char koi = w->Letter("KOI");
    const char dos = w->Letter("DOS");
    QVERIFY(koi && dos);
    const std::string readable = RussianSample();
    const std::string garbled = w->Garble(readable, {{'A', koi}, {dos, 'A'}});
    const std::string path = w->FilePath("two-steps.txt");
    WriteFile(path, garbled);
    mvtest::Internals(form).LoadFiles({path}, false);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(readable));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, path);
    QCOMPARE(form.windowTitle(), QStringLiteral("Морвель: two-steps.txt"));
    QVERIFY(mvtest::Controls(form).EncodingButtons.front()->Down());
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
}

void TestTextCommands::loadKeepsUndoOnlyForAChangedText_data() {
    QTest::addColumn<bool>("recognition");
    QTest::addColumn<QString>("written"); // the encoding the file is written in
    QTest::addColumn<QString>("current"); // the pressed button when recognition is off
    QTest::addColumn<bool>("undo");
    QTest::newRow("readable, recognized") << true << "WIN"
                                          << "WIN" << false;
    QTest::newRow("garbled, recognized") << true << "KOI"
                                         << "WIN" << true;
    QTest::newRow("readable, shown as it is") << false << "WIN"
                                              << "WIN" << false;
    QTest::newRow("translated from KOI") << false << "KOI"
                                         << "KOI" << true;
}

void TestTextCommands::loadKeepsUndoOnlyForAChangedText() {
    QFETCH(bool, recognition);
    QFETCH(QString, written);
    QFETCH(QString, current);
    QFETCH(bool, undo);
    mv::TMainMorvenkalForm& form = w->Form();
    const char writtenIn = w->Letter(written.toLatin1().constData());
    const char pressed = w->Letter(current.toLatin1().constData());
    QVERIFY(writtenIn && pressed);
    mvtest::Controls(form).CheckBox1->setChecked(recognition);
    mvtest::Internals(form).PressEncodingButton(pressed);
    const std::string readable = RussianSample();
    const std::string bytes = w->Garble(readable, {{'A', writtenIn}});
    const std::string path = w->FilePath("letter.txt");
    WriteFile(path, bytes);
    mvtest::Internals(form).LoadFiles({path}, false);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(readable));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->HasUndo(), undo);
    QCOMPARE(mvtest::Controls(form).UndoBtn->isEnabled(), undo);
    if (undo) {
        // Undo gives back the file as it was read.
        form.UndoBtnClick();
        QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(bytes));
    }
}

void TestTextCommands::loadConvertsUtf16LeFile() {
    mv::TMainMorvenkalForm& form = w->Form();
    const std::string readable = RussianSample();
    std::string bytes = "\xFF\xFE";
    for (const char c : readable)
        bytes += mv::AnsiToUnicodeChar(static_cast<uint8_t>(c));
    const std::string path = w->FilePath("unicode.txt");
    WriteFile(path, bytes);
    mvtest::Internals(form).LoadFiles({path}, false);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(readable));
    QVERIFY2(StatusText(form).find("unicode") != std::string::npos,
             qPrintable(mvtest::Controls(form).StatBar->PanelText(2)));
}

void TestTextCommands::loadStopsAtFirstNul() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox13->setChecked(false);
    mvtest::Controls(form).CheckBox1->setChecked(false);
    const std::string path = w->FilePath("nul.bin");
    WriteFile(path, std::string("ab\0cd", 5));
    mvtest::Internals(form).LoadFiles({path}, false);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("ab"));
    QCOMPARE(StatusText(form), Ansi("Файл ") + path + Ansi(" загружен."));
}

void TestTextCommands::utf8FileWhicheverWayItComes_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("repair");
    QTest::newRow("open dialog") << "dialog" << true;
    QTest::newRow("drop") << "drop" << true;
    QTest::newRow("second start") << "second start" << true;
    QTest::newRow("command line") << "command line" << true;
    QTest::newRow("repair off") << "dialog" << false;
}

void TestTextCommands::utf8FileWhicheverWayItComes() {
    QFETCH(QString, way);
    QFETCH(bool, repair);
    // Written by a program of this desktop: UTF-8 with LF line ends.
    std::string utf8 = mv::Win1251ToUtf8(RussianSample());
    utf8.erase(std::remove(utf8.begin(), utf8.end(), '\r'), utf8.end());
    QTemporaryDir folder;
    const std::string path = mv::ToNativePath(folder.filePath(QStringLiteral("letter.txt")));
    WriteFile(path, utf8);
    if (way == QLatin1String("command line"))
        w = std::make_unique<StartedWindow>("\"/usr/bin/morvenkal\" " + path);
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox13->setChecked(repair);
    if (!repair)
        mvtest::Controls(form).CheckBox1->setChecked(false); // the text is shown as it was read
    if (way == QLatin1String("dialog")) {
        w->Dialogs().QueueFiles({path});
        form.Load1Click(mvtest::Controls(form).LoadBtn);
    } else if (way == QLatin1String("drop")) {
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(mv::FromNativePath(path))});
        const QPoint at = mvtest::Controls(form).StatBar->geometry().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&form, &drop);
    } else if (way == QLatin1String("second start")) {
        form.WMOpenRequest(path);
    }
    QTRY_COMPARE(mvtest::Internals(form).CurrentDocument->FileName, path);
    if (!repair) {
        QCOMPARE(Bytes(mvtest::Internals(form).CurrentDocument->Text), Bytes(utf8));
        return;
    }
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(RussianSample()));
    QVERIFY2(StatusText(form).find("utf8") != std::string::npos,
             qPrintable(mvtest::Controls(form).StatBar->PanelText(2)));
}

void TestTextCommands::utf8OfATextShownInAnotherEncoding_data() {
    QTest::addColumn<QString>("shownAs"); // the short name of the encoding that showed it
    QTest::addColumn<QString>("status");
    QTest::newRow("CP866") << "DOS"
                           << "utf8";
    QTest::newRow("KOI8-R") << "KOI"
                            << "utf8";
    QTest::newRow("characters no encoding has") << ""
                                                << "utf8 (3 ?)";
}

void TestTextCommands::utf8OfATextShownInAnotherEncoding() {
    QFETCH(QString, shownAs);
    QFETCH(QString, status);
    mv::TMainMorvenkalForm& form = w->Form();
    // The text as a program that read its bytes in that encoding shows it, saved as UTF-8.
    QString shown;
    // The signs and the ё lie where KOI8-R and CP866 have box drawings.
    std::string expected = RussianSample() + Ansi("«Ёлка» № 5 — ёж.\r\n");
    if (shownAs.isEmpty()) {
        shown = QStringLiteral("Весь этот текст по-русски ☀ Ә ☃\r\n");
        expected = Ansi("Весь этот текст по-русски ? ? ?\r\n");
    } else {
        const auto coding = std::find_if(
            mvtest::Internals(form).CodingModel.CodeList.begin(),
            mvtest::Internals(form).CodingModel.CodeList.end(),
            [&](const mv::TCoding& c) { return QString::fromLatin1(c.ShortName) == shownAs; });
        QVERIFY(coding != mvtest::Internals(form).CodingModel.CodeList.end());
        for (const char c : expected) {
            const auto b = static_cast<unsigned char>(c);
            const int index = b < 0x80 ? -1 : coding->CellValue(b - 0x80);
            QVERIFY2(b < 0x80 || index >= 0, "the sample has a byte the encoding lacks");
            const char32_t u = b < 0x80 ? char32_t{b} : mv::kCharBank[index];
            shown += QString::fromUcs4(&u, 1);
        }
    }
    const std::string path = w->FilePath("shown.txt");
    WriteFile(path, shown.toStdString());
    mvtest::Internals(form).LoadFiles({path}, false);
    QCOMPARE(Bytes(mvtest::Internals(form).CurrentDocument->Text), Bytes(expected));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(expected));
    QVERIFY2(StatusText(form).find(status.toStdString()) != std::string::npos,
             qPrintable(mvtest::Controls(form).StatBar->PanelText(2)));
}

void TestTextCommands::sizeQuestion_data() {
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QString>("limitText");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("at the default limit") << true << "100" << 100 * 1024 << 1 << true << true;
    QTest::newRow("one byte less") << true << "100" << 100 * 1024 - 1 << 1 << false << true;
    QTest::newRow("declined") << true << "100" << 100 * 1024 << 2 << true << false;
    QTest::newRow("option off") << false << "100" << 200 * 1024 << 2 << false << true;
    QTest::newRow("not a number counts as 100") << true << "abc" << 100 * 1024 << 1 << true << true;
    QTest::newRow("hexadecimal") << true << "$1" << 1024 << 1 << true << true;
    QTest::newRow("negative counts as 0") << true << "-5" << 3 << 1 << true << true;
    QTest::newRow("huge stays positive") << true << "2147483647" << 5000 << 1 << false << true;
}

void TestTextCommands::sizeQuestion() {
    QFETCH(bool, confirm);
    QFETCH(QString, limitText);
    QFETCH(int, size);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, loaded);
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    mvtest::Controls(form).CheckBox4->setChecked(confirm);
    mvtest::Controls(form).MaxSizeEdit->setText(limitText);
    const std::string path = w->FilePath("big.txt");
    WriteFile(path, std::string(static_cast<size_t>(size), 'x'));
    w->Boxes().Queue(answer);
    mvtest::Internals(form).LoadFiles({path}, false);
    QCOMPARE(w->Boxes().Count(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(w->Boxes().Calls().front().flags, 0x21u);
        QCOMPARE(w->Boxes().LastText(), Ansi("Файл ") + path + "\r\n" + Ansi("имеет размер ") +
                                            std::to_string(size / 1024) + Ansi(" Кб. Открывать?"));
    }
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName == path, loaded);
    if (!loaded) {
        // The open documents were closed; one empty document is left.
        QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
        QVERIFY(mvtest::Internals(form).CurrentDocument->FileName.empty());
    }
}

void TestTextCommands::loadThreeFilesShowsTheThird() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    std::vector<std::string> names;
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) {
        names.push_back(w->FilePath(name));
        WriteFile(names.back(), name);
    }
    w->Dialogs().QueueFiles(names);
    QTest::keyClick(&form, Qt::Key_L, Qt::AltModifier);
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(3));
    QCOMPARE(mvtest::Internals(form).TabCount(), 3);
    QCOMPARE(mvtest::Internals(form).TabIndex(), 2);
    QCOMPARE(mvtest::Internals(form).TabCaption(2), QStringLiteral("three.txt"));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("three.txt"));
    QVERIFY(mvtest::Internals(form).CurrentDocument ==
            mvtest::Internals(form).Documents[2].Data.get());
}

void TestTextCommands::loadOfNoExistingFileClosesNothing() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    WriteFile(w->FilePath("a.txt"), "aaa");
    mvtest::Internals(form).LoadFiles({w->FilePath("a.txt")}, false);
    mvtest::Internals(form).LoadFiles({w->FilePath("missing.txt"), mv::ToNativePath(w->Folder())},
                                      false);
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, w->FilePath("a.txt"));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("aaa"));
    QCOMPARE(w->Boxes().Count(), 0);
    // A missing name beside an existing one is skipped without a message.
    WriteFile(w->FilePath("b.txt"), "bbb");
    mvtest::Internals(form).LoadFiles({w->FilePath("missing.txt"), w->FilePath("b.txt")}, false);
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("bbb"));
    QCOMPARE(w->Boxes().Count(), 0);
}

void TestTextCommands::openDialogTitleAndChoice() {
    mv::TMainMorvenkalForm& form = w->Form();
    w->Dialogs().QueueCancel();
    w->Dialogs().QueueCancel();
    form.Load1Click(mvtest::Controls(form).LoadBtn);
    form.Load1Click(mvtest::Controls(form).N16);
    QCOMPARE(w->Dialogs().Requests().size(), size_t(2));
    QCOMPARE(w->Dialogs().Requests()[0].title, Ansi("Открыть файл..."));
    QCOMPARE(w->Dialogs().Requests()[1].title, Ansi("Открыть файл в новом окне..."));
    QVERIFY(w->Dialogs().Requests()[0].multiSelect);
    // Cancelling changes nothing.
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
}

void TestTextCommands::queuedNamesAreLoadedAtIdle() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    WriteFile(w->FilePath("first.txt"), "first");
    mvtest::Internals(form).LoadFiles({w->FilePath("first.txt")}, false);
    // A second start's request opens in a new document once the window is idle.
    WriteFile(w->FilePath("queued.txt"), "queued");
    form.WMOpenRequest(w->FilePath("queued.txt"));
    QTRY_COMPARE(mvtest::Internals(form).Documents.size(), size_t(2));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, w->FilePath("queued.txt"));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("queued"));
    QVERIFY(mvtest::Internals(form).PendingFiles.empty());
}

void TestTextCommands::queuedNameWaitsWhileTheOpenDialogIsUp() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    const std::string queued = w->FilePath("queued.txt");
    const std::string chosen = w->FilePath("chosen.txt");
    WriteFile(queued, "queued");
    WriteFile(chosen, "chosen");
    bool waitedInside = false;
    mv::SetFileDialogHandler([&](const mv::FileDialogRequest&) {
        // A second start hands a file over while the user looks for one; the dialog's own loop
        // turns meanwhile.
        form.WMOpenRequest(queued);
        QTest::qWait(150);
        waitedInside = mvtest::Internals(form).PendingFiles == std::vector<std::string>{queued} &&
                       mvtest::Internals(form).CurrentDocument->FileName != queued;
        mv::FileDialogAnswer answer;
        answer.accepted = true;
        answer.files = {chosen};
        return answer;
    });
    form.Load1Click(mvtest::Controls(form).LoadBtn);
    QVERIFY(waitedInside);
    // Once the chosen file is loaded, the handed-over one opens beside it.
    QTRY_COMPARE(mvtest::Internals(form).Documents.size(), size_t(2));
    QCOMPARE(mvtest::Internals(form).Documents[0].Data->FileName, chosen);
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, queued);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("queued"));
}

// ---- save ----------------------------------------------------------------------------------

void TestTextCommands::saveWritesExpectedBytes_data() {
    QTest::addColumn<std::string>("text");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<std::string>("expected");
    QTest::newRow("Unicode abc") << std::string("abc") << "WIN" << true
                                 << std::string("\xFF\xFE\x61\x00\x62\x00\x63\x00", 8);
    QTest::newRow("Unicode A") << std::string("\xC0") << "WIN" << true
                               << std::string("\xFF\xFE\x10\x04", 4);
    QTest::newRow("Unicode line ends as they are")
        << std::string("a\r\nb") << "KOI" << true
        << std::string("\xFF\xFE\x61\x00\x0D\x00\x0A\x00\x62\x00", 10);
    QTest::newRow("WIN") << Ansi("Мир\r\nok") << "WIN" << false << Ansi("Мир\r\nok");
    // KOI8-R: М = ED, и = C9, р = D2.
    QTest::newRow("KOI") << Ansi("Мир\r\nok") << "KOI" << false
                         << std::string("\xED\xC9\xD2\r\nok");
}

void TestTextCommands::saveWritesExpectedBytes() {
    QFETCH(std::string, text);
    QFETCH(QString, encoding);
    QFETCH(bool, unicode);
    QFETCH(std::string, expected);
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Internals(form).PressEncodingButton(w->Letter(encoding.toLatin1().constData()));
    ShowText(form, text);
    form.UpdateFileFilters();
    const std::string path = w->FilePath("saved.txt");
    WriteFile(path, "old contents that are longer than the new ones");
    w->Dialogs().QueueFiles({path}, unicode ? mvtest::Internals(form).UnicodeFilterIndex : 1);
    QTest::keyClick(&form, Qt::Key_S, Qt::AltModifier);
    QCOMPARE(Bytes(ReadFile(path)), Bytes(expected));
    QCOMPARE(w->Dialogs().Requests().back().title,
             encoding.toStdString() + ": " + Ansi("Сохранить файл как..."));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, path);
    QCOMPARE(form.windowTitle(), QStringLiteral("Морвель: saved.txt"));
    QCOMPARE(mvtest::Internals(form).Documents[0].Name, std::string("saved.txt"));
    QCOMPARE(StatusText(form), Ansi("Файл ") + path + Ansi(" сохранен."));
    // The editor's text is not changed by a save.
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(text));
}

void TestTextCommands::saveOfPastedTextProposesNoName() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    WriteFile(w->FilePath("first.txt"), "first");
    mvtest::Internals(form).LoadFiles({w->FilePath("first.txt")}, false);
    PutOnClipboard("pasted");
    form.Paste1Click(mvtest::Controls(form).N17);
    QCOMPARE(mvtest::Internals(form).TabCount(), 2);
    const std::string path = w->FilePath("renamed.txt");
    w->Dialogs().QueueFiles({path});
    form.Save1Click();
    QCOMPARE(w->Dialogs().Requests().back().fileName, std::string());
    QCOMPARE(mvtest::Internals(form).TabCaption(1), QStringLiteral("renamed.txt"));
    QCOMPARE(mvtest::Internals(form).TabCaption(0), QStringLiteral("first.txt"));
    QCOMPARE(mvtest::Internals(form).TabIndex(), 1);
    QCOMPARE(form.windowTitle(), QStringLiteral("Морвель: renamed.txt"));
    // A second save proposes the file's own name.
    w->Dialogs().QueueCancel();
    form.Save1Click();
    QCOMPARE(w->Dialogs().Requests().back().fileName, path);
    // The English interface has no English form of the suffix.
    mvtest::Internals(form).Language = 1;
    w->Dialogs().QueueFiles({path});
    form.Save1Click();
    QCOMPARE(StatusText(form), "File " + path + Ansi(" сохранен."));
}

void TestTextCommands::failedSaveKeepsNameAndTab() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    const std::string original = w->FilePath("original.txt");
    WriteFile(original, "text");
    mvtest::Internals(form).LoadFiles({original}, false);
    const std::string blocker = w->FilePath("not-a-folder");
    WriteFile(blocker, "a file");
    const std::string target = blocker + "/saved.txt";
    w->Dialogs().QueueFiles({target});
    form.Save1Click();
    QCOMPARE(w->Boxes().Count(), 1);
    QCOMPARE(w->Boxes().Calls().front().flags, 0x10u);
    QCOMPARE(w->Boxes().LastText(), Ansi("Не удается сохранить файл ") + target + ".");
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, original);
    QCOMPARE(mvtest::Internals(form).Documents[0].Name, std::string("original.txt"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Морвель: original.txt"));
    QCOMPARE(ReadFile(blocker), std::string("a file"));
}

void TestTextCommands::saveKeepsLinkAndPermissions() {
    mv::TMainMorvenkalForm& form = w->Form();
    ShowText(form, "new");
    const std::string target = w->FilePath("target.txt");
    const std::string link = w->FilePath("link.txt");
    WriteFile(target, "old");
    QVERIFY(::chmod(target.c_str(), 0640) == 0);
    QVERIFY(QFile::link(mv::FromNativePath(target), mv::FromNativePath(link)));
    w->Dialogs().QueueFiles({link});
    form.Save1Click();
    QVERIFY(QFileInfo(mv::FromNativePath(link)).isSymLink());
    QCOMPARE(ReadFile(target), std::string("new"));
    struct stat info {};
    QVERIFY(::stat(target.c_str(), &info) == 0);
    QCOMPARE(info.st_mode & 0777, 0640u);
}

void TestTextCommands::saveRefusesWhatIsNoFileOfTheUsers() {
    // A pipe stays a pipe, and a link another user planted leads nowhere: the write error, and
    // the document keeps its name.
    mv::TMainMorvenkalForm& form = w->Form();
    ShowText(form, "new");
    mvtest::SaveRefusesEachTarget(
        *w, [&] { form.Save1Click(); },
        [&](const mvtest::RefusedTarget& target) {
            QVERIFY(mvtest::Internals(form).CurrentDocument->FileName != target.path);
        });
}

void TestTextCommands::outsideCopyDuringTheSaveDialogIsNotPasted() {
    // With the clipboard followed, a text copied elsewhere while the save dialog is open (a file
    // name to type in, say) must not replace the document that is being saved.
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    const std::string original = w->FilePath("letter.txt");
    WriteFile(original, "the letter");
    mvtest::Internals(form).LoadFiles({original}, false);
    mvtest::Controls(form).CheckBox9->click();
    const std::string target = w->FilePath("saved.txt");
    mv::SetFileDialogHandler([&](const mv::FileDialogRequest&) {
        PutOnClipboard("saved.txt");
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        mv::FileDialogAnswer answer;
        answer.accepted = true;
        answer.files = {target};
        return answer;
    });
    form.Save1Click();
    QCoreApplication::processEvents();
    QCOMPARE(ReadFile(target), std::string("the letter"));
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(1));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->FileName, target);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("the letter"));
}

// ---- decode --------------------------------------------------------------------------------

void TestTextCommands::decodeSelectionAndUndo() {
    mv::TMainMorvenkalForm& form = w->Form();
    const std::string readable = RussianSample();
    const std::string garbled = w->Garble(readable, {{'A', w->Letter("KOI")}});
    const std::string prefix = "Header line\r\n";
    const std::string suffix = "\r\nTrailer";
    ShowText(form, prefix + garbled + suffix);
    mvtest::Controls(form).Editor->SetSelection(static_cast<int>(prefix.size()),
                                                static_cast<int>(garbled.size()));
    QTest::keyClick(&form, Qt::Key_D, Qt::AltModifier);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(prefix + readable + suffix));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), static_cast<int>(prefix.size()));
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), static_cast<int>(readable.size()));
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
    form.UndoBtnClick();
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(prefix + garbled + suffix));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->SelText()), Bytes(garbled));
}

void TestTextCommands::decodeWholeText() {
    mv::TMainMorvenkalForm& form = w->Form();
    const std::string readable = RussianSample();
    const std::string garbled = w->Garble(readable, {{'A', w->Letter("KOI")}});
    ShowText(form, garbled);
    mvtest::Controls(form).Editor->SetSelection(5, 0);
    const char before = mvtest::Internals(form).CurrentEncoding;
    form.Decode1Click();
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(readable));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 5);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 0);
    // Decode works on the text as shown: no button is pressed.
    QCOMPARE(mvtest::Internals(form).CurrentEncoding, before);
    form.UndoBtnClick();
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(garbled));
}

void TestTextCommands::decodeThatChangesNothingKeepsUndo() {
    mv::TMainMorvenkalForm& form = w->Form();
    const std::string readable = RussianSample();
    ShowText(form, readable);
    mvtest::Internals(form).CurrentDocument->SetWholeUndo("former", 0);
    form.UpdateUndoControls();
    form.Decode1Click();
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(readable));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->UndoText, std::string("former"));
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
}

// ---- raw preview ---------------------------------------------------------------------------

void TestTextCommands::previewShownBeforeRecognition() {
    mv::TMainMorvenkalForm& form = w->Form();
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += std::string(300, static_cast<char>('a' + i % 26)) + "\r\n";
    // The insertion pass is the recognition's first step: the preview is there by then.
    std::string shown;
    const auto insertions = mvtest::Internals(form).RecognitionEngine.Hooks.DecodeInsertions;
    mvtest::Internals(form).RecognitionEngine.Hooks.DecodeInsertions = [&](std::string& t,
                                                                           const mv::StatusFn& s) {
        if (shown.empty()) shown = mvtest::Controls(form).Editor->Text();
        if (insertions) insertions(t, s);
    };
    PutOnClipboard(text);
    form.Paste1Click(mvtest::Controls(form).PasteBtn);
    QVERIFY(!shown.empty());
    QVERIFY(shown.size() < text.size());
    QVERIFY(text.compare(0, 3, shown, 0, 3) == 0);
    QVERIFY(shown.find("\r\n") < 300);
}

// ---- the window's flags while a command changes the text ------------------------------------

namespace {
// The two document flags as each change event of the editor found them.
struct FlagsSeen {
    bool editing = false;
    bool changing = false;
};

class FlagWatch {
public:
    explicit FlagWatch(mv::TMainMorvenkalForm& form) : form_(form) {
        editor_ = QObject::connect(mvtest::Controls(form).Editor, &mv::AnsiEditor::EditorChange,
                                   [this] { Editor.push_back(Now()); });
    }
    ~FlagWatch() { QObject::disconnect(editor_); }
    FlagWatch(const FlagWatch&) = delete;
    FlagWatch& operator=(const FlagWatch&) = delete;

    FlagsSeen Now() const {
        return {mvtest::Internals(form_).ProgramEditing,
                mvtest::Internals(form_).DocumentsChanging};
    }
    std::vector<FlagsSeen> Editor;

private:
    mv::TMainMorvenkalForm& form_;
    QMetaObject::Connection editor_;
};
} // namespace

void TestTextCommands::loadHoldsItsFlagsUntilTheDocumentIsShown() {
    // Closing the open documents lowers the tab flag, and the load raises it again at once: every
    // preview and question of the load happens with both flags up, and only the shown document
    // lowers them.
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    mvtest::Controls(form).CheckBox4->setChecked(true);
    mvtest::Controls(form).MaxSizeEdit->setText(QStringLiteral("0"));
    std::vector<std::string> names;
    for (const char* name : {"one.txt", "two.txt"}) {
        names.push_back(w->FilePath(name));
        WriteFile(names.back(), name);
    }
    mvtest::Internals(form).LoadFiles({names[0]}, true);
    mvtest::Internals(form).LoadFiles({names[1]}, true);
    QVERIFY(mvtest::Internals(form).TabCount() > 0);

    FlagWatch watch(form);
    std::vector<FlagsSeen> boxes;
    mv::SetMessageBoxHandler([&](const std::string&, unsigned, const std::string&) {
        boxes.push_back(watch.Now());
        return 1;
    });
    mvtest::Internals(form).LoadFiles(names, false);
    mv::SetMessageBoxHandler({});
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(2));
    QCOMPARE(boxes.size(), size_t(2));
    QVERIFY(!watch.Editor.empty());
    for (const auto* seen : {&boxes, &watch.Editor})
        for (const FlagsSeen& flags : *seen) {
            QVERIFY(flags.editing);
            QVERIFY(flags.changing);
        }
    QVERIFY(!mvtest::Internals(form).ProgramEditing);
    QVERIFY(!mvtest::Internals(form).DocumentsChanging);
}

void TestTextCommands::pasteFlags_data() {
    QTest::addColumn<bool>("newWindow");
    QTest::addColumn<bool>("changingWhileShown");
    // Closing the documents leaves the paste's tab flag up, as beside the open documents: the tab
    // row stays the paste's until the pasted document is shown.
    QTest::newRow("in place of the documents") << false << true;
    QTest::newRow("in a new window") << true << true;
}

void TestTextCommands::pasteFlags() {
    QFETCH(bool, newWindow);
    QFETCH(bool, changingWhileShown);
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    PutOnClipboard("pasted");
    FlagWatch watch(form);
    form.Paste1Click(newWindow ? static_cast<QObject*>(mvtest::Controls(form).N17)
                               : mvtest::Controls(form).PasteBtn);
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("pasted"));
    QVERIFY(!watch.Editor.empty());
    for (const FlagsSeen& flags : watch.Editor) {
        QVERIFY(flags.editing);
        QCOMPARE(flags.changing, changingWhileShown);
    }
    QVERIFY(!mvtest::Internals(form).ProgramEditing);
    QVERIFY(!mvtest::Internals(form).DocumentsChanging);
}

void TestTextCommands::previewsGiveTheEditingFlagBack_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("editing");
    QTest::newRow("buffer preview") << 0 << false;
    QTest::newRow("buffer preview inside a change") << 0 << true;
    QTest::newRow("text preview") << 1 << false;
    QTest::newRow("text preview inside a change") << 1 << true;
}

void TestTextCommands::previewsGiveTheEditingFlagBack() {
    // The previews raise the editing flag for their own change and leave it
    // as they found it: a load or a paste around them still holds it.
    QFETCH(int, how);
    QFETCH(bool, editing);
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Internals(form).ProgramEditing = editing;
    FlagWatch watch(form);
    const std::string text = "some text\r\nto show";
    if (how == 0)
        mvtest::Internals(form).PreviewBuffer(text);
    else
        mvtest::Internals(form).PreviewText(text);
    QVERIFY(!watch.Editor.empty());
    for (const FlagsSeen& flags : watch.Editor)
        QVERIFY(flags.editing);
    QCOMPARE(mvtest::Internals(form).ProgramEditing, editing);
    mvtest::Internals(form).ProgramEditing = false;
}

QTEST_MAIN(TestTextCommands)
#include "tst_text_commands.moc"
