// Attachments: the decoded insertions that are no text. Each has a flat button on the attachment
// bar and lives until its document is closed; clicking the button saves its bytes unchanged.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <algorithm>

#include "app/crazy_btn.h"
#include "app/file_buffer.h"
#include "app/main_window.h"
#include "converters/insertions.h"
#include "encodings/cp1251.h"
#include "encodings/texts.h"
#include "engine/converter_wiring.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"
#include "util/safe_file.h"

namespace mv {

namespace {
// The caption of an insertion that names no file, in both languages.
const char* const UnnamedAttachment = "Attachment";
constexpr TextPair kCantSaveFile{"Не удается сохранить файл "_ru, "Can't save the file "};
} // namespace

TFileBuffer::TFileBuffer(TMainMorvenkalForm& form, QWidget* panel, const std::string& name1251,
                         std::string data)
    : Data(std::make_shared<const std::string>(std::move(data))), Document(form.ShownDocument()) {
    Size = Data->size();
    const QString caption = FromAnsi(name1251.empty() ? std::string(UnnamedAttachment) : name1251);
    Button = std::make_unique<TCrazyBtn>(panel, &form);
    Button->hide();
    Button->SetAcceptFocus(false);
    Button->SetHiColor(Qt::black);
    Button->setGeometry(Button->x(), 3, Button->width(), panel->height() - 6);
    Button->SetCaption(caption);
    Button->setToolTip(caption);
    Button->OnClick = [&form](TCrazyBtn* sender) { form.FileBtnClick(sender); };
}

TFileBuffer::~TFileBuffer() = default;

void TMainMorvenkalForm::WireAttachments() {
    // Every converter the recognition runs before its search, with the insertion decoder handing
    // its non-text blocks to the window. The HTML converter measures the editor for its default
    // line width.
    WireConverters(
        RecognitionEngine, HtmlModel, SchemeModel, [this] { return Ui.CheckBox12->isChecked(); },
        [this](std::string data, std::string name) { AddFileBuffer(std::move(data), name); });
    HtmlModel.EditorTextWidth = [this](const std::string& text) {
        return QFontMetrics(Ui.Editor->font()).horizontalAdvance(FromAnsi(text));
    };
    HtmlModel.EditorWidth = [this] { return Ui.Editor->viewport()->width(); };
}

void TMainMorvenkalForm::AddFileBuffer(std::string data, const std::string& name1251) {
    auto buffer = std::make_unique<TFileBuffer>(*this, Ui.FilePanel, name1251, std::move(data));
    std::string caption = ToAnsi(buffer->Button->Caption());
    Attachments.push_back({std::move(caption), std::move(buffer)});
    ArrangeFileButtons();
}

int TMainMorvenkalForm::GetFileButtonWidth(const QString& text) const {
    return std::max(QFontMetrics(font()).horizontalAdvance(text) + 10, Ui.DecodeBtn->width());
}

void TMainMorvenkalForm::ArrangeFileButtons() {
    const int n = static_cast<int>(Attachments.size());
    if (n > 0) {
        int natural = 0;
        for (const AttachmentEntry& entry : Attachments)
            natural += GetFileButtonWidth(FromAnsi(entry.Name)) + 2;
        // The bar spans the window. Its own width is laid out only later, after it is shown.
        const int panelWidth = contentsRect().width();
        int narrow = 0;
        if (natural + 6 > panelWidth) narrow = (panelWidth - 6) / n - 2;
        // A bar too narrow even for that keeps the natural widths.
        const bool useNarrow = narrow > 0;
        int x = 4;
        for (int i = 0; i < n; ++i) {
            TCrazyBtn* button = Attachments[i].Buffer->Button.get();
            const int w = useNarrow ? narrow : GetFileButtonWidth(button->Caption());
            if (button->x() != x || button->width() != w)
                button->setGeometry(x, button->y(), w, button->height());
            button->SetTag(i);
            button->SetAlignment(useNarrow ? Qt::AlignLeft : Qt::AlignHCenter);
            button->show();
            x += w + 2;
        }
    }
    const bool visible = n > 0;
    if (Ui.FilePanel->isVisibleTo(this) != visible) Ui.FilePanel->setVisible(visible);
}

int TMainMorvenkalForm::AttachmentIndex(const TCrazyBtn* button) const {
    for (size_t i = 0; i < Attachments.size(); ++i)
        if (Attachments[i].Buffer->Button.get() == button) return static_cast<int>(i);
    return -1;
}

void TMainMorvenkalForm::FileBtnClick(TCrazyBtn* button) {
    if (!button || CommandRunning()) return;
    const int index = AttachmentIndex(button);
    if (index < 0) return;
    const CommandScope scope(*this);
    // Kept for the whole save: the document may close while the dialog is open.
    const std::shared_ptr<const std::string> data = Attachments[index].Buffer->Data;
    const QPointer<TCrazyBtn> watched(button);
    QCoreApplication::processEvents();
    if (!watched) return;

    TFileBuffer* buffer = Attachments[AttachmentIndex(button)].Buffer.get();
    if (buffer->SavedPath.empty()) {
        // The first save proposes only the bare name, in a folder of ours: never a folder that
        // the decoded text named.
        SaveDec.fileName =
            ToNativePath(FromAnsi(ProposedAttachmentName(ToAnsi(button->Caption()))));
        SaveDec.initialDir =
            LastSaveFolder.empty() ? ToNativePath(QDir::homePath()) : LastSaveFolder;
    } else {
        SaveDec.fileName = buffer->SavedPath;
        SaveDec.initialDir.clear();
    }
    const FileDialogAnswer answer = GetSaveFileName(SaveDec);
    if (!answer.accepted || answer.files.empty()) return;
    const std::string path = answer.files.front();
    const bool written = WriteFileAtomically(path, *data, false);

    // Only an attachment still open takes the new name; a closed one's file is written all the
    // same.
    if (watched) {
        const int now = AttachmentIndex(watched.data());
        if (now >= 0) {
            TFileBuffer& attachment = *Attachments[now].Buffer;
            attachment.SavedPath = path;
            const QString shownPath = FromNativePath(path);
            watched->setToolTip(shownPath);
            watched->SetCaption(QFileInfo(shownPath).fileName());
            Attachments[now].Name = ToAnsi(watched->Caption());
        }
    }
    if (written)
        LastSaveFolder = ToNativePath(QFileInfo(FromNativePath(path)).absolutePath());
    else
        ShowMessage(kCantSaveFile.Str(Language) + ToAnsi(FromNativePath(path)) + ".", MB_ERROR_OK);
    ArrangeFileButtons();
}

void TMainMorvenkalForm::SaveFileMenuClick(QAction* item) {
    if (!item) return;
    const int index = item->data().toInt();
    if (index >= 0 && index < static_cast<int>(Attachments.size()))
        FileBtnClick(Attachments[index].Buffer->Button.get());
}

void TMainMorvenkalForm::FreeDocumentAttachments(const TFileData* document) {
    for (size_t i = Attachments.size(); i-- > 0;)
        if (Attachments[i].Buffer->Document == document)
            Attachments.erase(Attachments.begin() + static_cast<std::ptrdiff_t>(i));
}

void TMainMorvenkalForm::FreeAllAttachments() {
    while (!Attachments.empty())
        Attachments.pop_back();
}

} // namespace mv
