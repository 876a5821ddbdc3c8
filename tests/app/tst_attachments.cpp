// Attachments: a base64 file in a pasted mail becomes a button and is saved byte for byte; the
// buttons' layout, names and saves; attachments freed with their documents.
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QMenu>
#include <QtTest>

#include "app/crazy_btn.h"
#include "app/main_window.h"
#include "encodings/cp1251.h"
#include "helpers/refused_targets.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"

using mvtest::Bytes;
using mvtest::ReadFile;
using mvtest::RussianSample;
using mvtest::StartedWindow;

namespace {

// Bytes that no text check would take for text.
std::string BinaryData(size_t size, int seed) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed) * 13) & 0xFF);
    return data;
}

std::string Base64Lines(const std::string& data) {
    const QByteArray encoded = QByteArray(data.data(), static_cast<int>(data.size())).toBase64();
    std::string lines;
    for (int i = 0; i < encoded.size(); i += 76)
        lines += encoded.mid(i, 76).toStdString() + "\r\n";
    return lines;
}

std::string Mail(const std::string& body, const char* fileName, const std::string& data) {
    return "From: friend@example.org\r\nSubject: photos\r\n\r\n" + body +
           "\r\n--part\r\nContent-Type: application/octet-stream; name=\"" + fileName +
           "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + Base64Lines(data) +
           "\r\n--part--\r\n";
}

TCrazyBtn* Button(mv::TMainMorvenkalForm& form, int i) {
    return mvtest::Internals(form).Attachments[i].Buffer->Button.get();
}

} // namespace

class TestAttachments : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void base64AttachmentOfAPastedMailIsSavedByteForByte();
    void unnamedAttachmentAndTheMenuItem();
    void hiddenNameIsProposedWithoutItsDots();
    void twoAttachmentsOfOneNameSaveTheirOwnData();
    void cancellingChangesNothing();
    void narrowAndNaturalWidths();
    void closingADocumentFreesItsAttachments();
    void failedSaveKeepsTheAttachment();
    void saveRefusesWhatIsNoFileOfTheUsers();
    void documentClosedWhileTheDialogIsOpen();
    void decodedInsertionAloneIsUndoneInPlace();

private:
    std::unique_ptr<StartedWindow> w;
};

void TestAttachments::init() {
    w = std::make_unique<StartedWindow>();
}

void TestAttachments::cleanup() {
    w.reset();
}

void TestAttachments::base64AttachmentOfAPastedMailIsSavedByteForByte() {
    mv::TMainMorvenkalForm& form = w->Form();
    const std::string data = BinaryData(3000, 1);
    const std::string readable = RussianSample();
    QGuiApplication::clipboard()->setText(
        mv::FromAnsi(Mail(w->Garble(readable, {{'A', w->Letter("KOI")}}), "report.doc", data)));
    form.Paste1Click(mvtest::Controls(form).PasteBtn);

    QCOMPARE(mvtest::Internals(form).Attachments.size(), size_t(1));
    QVERIFY(mvtest::Controls(form).FilePanel->isVisible());
    TCrazyBtn* button = Button(form, 0);
    QCOMPARE(button->Caption(), QStringLiteral("report.doc"));
    QCOMPARE(button->toolTip(), QStringLiteral("report.doc"));
    QVERIFY(button->isVisible());
    QCOMPARE(button->y(), 3);
    QCOMPARE(button->height(), 17);
    QCOMPARE(button->HiColor(), QColor(Qt::black));
    QVERIFY(!button->AcceptFocus());
    QVERIFY(mvtest::Internals(form).Attachments[0].Buffer->Document ==
            mvtest::Internals(form).CurrentDocument);
    // The letter's text is readable and the encoded block is gone from it.
    QVERIFY(mvtest::Controls(form).Editor->Text().find(mv::Utf8ToWin1251("Привет")) !=
            std::string::npos);
    QVERIFY(mvtest::Controls(form).Editor->Text().find(Base64Lines(data).substr(0, 40)) ==
            std::string::npos);

    // The first save proposes the bare name in a folder of ours.
    const std::string path = w->FilePath("r.doc");
    w->Dialogs().QueueFiles({path});
    button->OnClick(button);
    const mv::FileDialogRequest& first = w->Dialogs().Requests().back();
    QCOMPARE(first.fileName, std::string("report.doc"));
    QCOMPARE(first.initialDir, mv::ToNativePath(QDir::homePath()));
    QCOMPARE(first.title, mv::Utf8ToWin1251("Сохранить файл как..."));
    QCOMPARE(first.filter, mv::Utf8ToWin1251("Все файлы|*.*"));
    QCOMPARE(Bytes(ReadFile(path)), Bytes(data));
    QCOMPARE(button->Caption(), QStringLiteral("r.doc"));
    QCOMPARE(button->toolTip(), mv::FromNativePath(path));
    QCOMPARE(mvtest::Internals(form).Attachments[0].Name, std::string("r.doc"));
    QCOMPARE(w->Boxes().Count(), 0);

    // The next save proposes the path of the previous one.
    w->Dialogs().QueueCancel();
    button->OnClick(button);
    QCOMPARE(w->Dialogs().Requests().back().fileName, path);
}

void TestAttachments::hiddenNameIsProposedWithoutItsDots() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Internals(form).AddFileBuffer("data", ".bashrc");
    QCOMPARE(Button(form, 0)->Caption(), QStringLiteral(".bashrc"));
    w->Dialogs().QueueCancel();
    form.FileBtnClick(Button(form, 0));
    QCOMPARE(w->Dialogs().Requests().back().fileName, std::string("bashrc"));
}

void TestAttachments::unnamedAttachmentAndTheMenuItem() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Internals(form).Language = 1;
    mvtest::Internals(form).AddFileBuffer(BinaryData(10, 2), std::string());
    QCOMPARE(Button(form, 0)->Caption(), QStringLiteral("Attachment"));
    form.PopupMenu1Popup();
    const QList<QAction*> items = mvtest::Controls(form).FilesMenu->actions();
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0]->text(), QStringLiteral("Attachment"));
    const std::string path = w->FilePath("unnamed.bin");
    w->Dialogs().QueueFiles({path});
    items[0]->trigger();
    QCOMPARE(Bytes(ReadFile(path)), Bytes(BinaryData(10, 2)));
}

void TestAttachments::twoAttachmentsOfOneNameSaveTheirOwnData() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Internals(form).AddFileBuffer(BinaryData(20, 3), "same.bin");
    mvtest::Internals(form).AddFileBuffer(BinaryData(30, 4), "same.bin");
    QCOMPARE(mvtest::Internals(form).Attachments.size(), size_t(2));
    for (int i = 0; i < 2; ++i) {
        const std::string path = w->FilePath(i == 0 ? "first.bin" : "second.bin");
        w->Dialogs().QueueFiles({path});
        form.FileBtnClick(Button(form, i));
        QCOMPARE(Bytes(ReadFile(path)), Bytes(BinaryData(i == 0 ? 20 : 30, i == 0 ? 3 : 4)));
    }
}

void TestAttachments::cancellingChangesNothing() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Internals(form).AddFileBuffer(BinaryData(5, 5), "keep.bin");
    const QRect before = Button(form, 0)->geometry();
    w->Dialogs().QueueCancel();
    form.FileBtnClick(Button(form, 0));
    QCOMPARE(Button(form, 0)->Caption(), QStringLiteral("keep.bin"));
    QCOMPARE(Button(form, 0)->toolTip(), QStringLiteral("keep.bin"));
    QCOMPARE(Button(form, 0)->geometry(), before);
    QVERIFY(mvtest::Internals(form).Attachments[0].Buffer->SavedPath.empty());
}

void TestAttachments::narrowAndNaturalWidths() {
    mv::TMainMorvenkalForm& form = w->Form();
    form.resize(572, form.height());
    QCoreApplication::processEvents();
    // A few short names: natural widths, at least that of DecodeBtn, centred.
    mvtest::Internals(form).AddFileBuffer("a", "a");
    mvtest::Internals(form).AddFileBuffer("b", "b.bin");
    int x = 4;
    for (int i = 0; i < 2; ++i) {
        TCrazyBtn* button = Button(form, i);
        QCOMPARE(button->x(), x);
        QCOMPARE(button->width(), mvtest::Internals(form).GetFileButtonWidth(button->Caption()));
        QVERIFY(button->width() >= mvtest::Controls(form).DecodeBtn->width());
        QCOMPARE(button->Alignment(), Qt::Alignment(Qt::AlignHCenter));
        QCOMPARE(button->Tag(), i);
        x += button->width() + 2;
    }
    // Ten long names: each (572 - 6) div 10 - 2 = 54 wide, left-justified.
    mvtest::Internals(form).CloseAllDocuments();
    mvtest::Internals(form).NewDocument(std::string());
    for (int i = 0; i < 10; ++i)
        mvtest::Internals(form).AddFileBuffer("x", "a-rather-long-attachment-name-" +
                                                       std::to_string(i) + ".bin");
    for (int i = 0; i < 10; ++i) {
        TCrazyBtn* button = Button(form, i);
        QCOMPARE(button->x(), 4 + 56 * i);
        QCOMPARE(button->width(), 54);
        QCOMPARE(button->Alignment(), Qt::Alignment(Qt::AlignLeft));
    }
}

void TestAttachments::closingADocumentFreesItsAttachments() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Internals(form).AddFileBuffer("1", "first.bin");
    QGuiApplication::clipboard()->setText(QStringLiteral("second document"));
    mvtest::Controls(form).CheckBox1->setChecked(false);
    form.Paste1Click(mvtest::Controls(form).N17);
    QCOMPARE(mvtest::Internals(form).Documents.size(), size_t(2));
    mvtest::Internals(form).AddFileBuffer("2", "second.bin");
    QCOMPARE(mvtest::Internals(form).Attachments.size(), size_t(2));
    form.N1Click();
    QCOMPARE(mvtest::Internals(form).Attachments.size(), size_t(1));
    QCOMPARE(mvtest::Internals(form).Attachments[0].Name, std::string("first.bin"));
    QCOMPARE(Button(form, 0)->Tag(), 0);
    QVERIFY(mvtest::Controls(form).FilePanel->isVisible());
    QCOMPARE(mvtest::Controls(form).FilePanel->findChildren<TCrazyBtn*>().size(), 1);
    form.N1Click();
    QVERIFY(mvtest::Internals(form).Attachments.empty());
    QVERIFY(!mvtest::Controls(form).FilePanel->isVisible());
    QVERIFY(mvtest::Controls(form).FilePanel->findChildren<TCrazyBtn*>().isEmpty());
}

void TestAttachments::failedSaveKeepsTheAttachment() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Internals(form).AddFileBuffer("data", "report.doc");
    const std::string blocker = w->FilePath("not-a-folder");
    QFile file(mv::FromNativePath(blocker));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const std::string path = blocker + "/r.doc";
    w->Dialogs().QueueFiles({path});
    form.FileBtnClick(Button(form, 0));
    QCOMPARE(w->Boxes().Count(), 1);
    QCOMPARE(w->Boxes().Calls().front().flags, 0x10u);
    QCOMPARE(w->Boxes().LastText(), mv::Utf8ToWin1251("Не удается сохранить файл ") + path + ".");
    QCOMPARE(mvtest::Internals(form).Attachments.size(), size_t(1));
    QCOMPARE(Button(form, 0)->Caption(), QStringLiteral("r.doc"));
    QCOMPARE(Button(form, 0)->toolTip(), mv::FromNativePath(path));
}

void TestAttachments::saveRefusesWhatIsNoFileOfTheUsers() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Internals(form).AddFileBuffer("data", "report.doc");
    mvtest::SaveRefusesEachTarget(
        *w, [&] { form.FileBtnClick(Button(form, 0)); },
        [&](const mvtest::RefusedTarget&) {
            QCOMPARE(mvtest::Internals(form).Attachments.size(), size_t(1));
        });
}

void TestAttachments::documentClosedWhileTheDialogIsOpen() {
    mv::TMainMorvenkalForm& form = w->Form();
    mvtest::Internals(form).AddFileBuffer(BinaryData(100, 6), "late.bin");
    const std::string path = w->FilePath("late.bin");
    mv::SetFileDialogHandler([&](const mv::FileDialogRequest&) {
        mvtest::Internals(form).CloseAllDocuments();
        mvtest::Internals(form).NewDocument(std::string());
        mv::FileDialogAnswer answer;
        answer.accepted = true;
        answer.files = {path};
        return answer;
    });
    form.FileBtnClick(Button(form, 0));
    QCOMPARE(Bytes(ReadFile(path)), Bytes(BinaryData(100, 6)));
    QVERIFY(mvtest::Internals(form).Attachments.empty());
    QVERIFY(!mvtest::Controls(form).FilePanel->isVisible());
}

void TestAttachments::decodedInsertionAloneIsUndoneInPlace() {
    // Decode of a selection that holds only the encoded block: the block becomes an attachment,
    // the selection comes out empty, and Undo puts the block back where it was.
    mv::TMainMorvenkalForm& form = w->Form();
    const std::string before = "Before the block.\r\n";
    const std::string block = Base64Lines(BinaryData(300, 7));
    const std::string after = "After the block.\r\n";
    {
        // The scopes of the command that shows the text, dropped as it returns.
        const mv::TMainMorvenkalForm::FlagScope changing(mvtest::Internals(form).DocumentsChanging);
        const mv::TMainMorvenkalForm::FlagScope editing(mvtest::Internals(form).ProgramEditing);
        mvtest::Internals(form).CurrentDocument->Text = before + block + after;
        mvtest::Internals(form).ShowDocument();
    }
    mvtest::Controls(form).Editor->SetSelection(static_cast<int>(before.size()),
                                                static_cast<int>(block.size()));
    form.Decode1Click();
    QCOMPARE(mvtest::Internals(form).Attachments.size(), size_t(1));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(before + after));
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
    form.UndoBtnClick();
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(before + block + after));
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->SelText()), Bytes(block));
}

QTEST_MAIN(TestAttachments)
#include "tst_attachments.moc"
