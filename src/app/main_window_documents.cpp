// Documents, their tabs, their stored editor state and the single undo record.
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QSignalBlocker>
#include <algorithm>

#include "app/crazy_btn.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "encodings/cp1251.h"
#include "encodings/texts.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/multi_row_tabs.h"
#include "platform/qt/qt_text.h"

namespace mv {

// ---- tabs --------------------------------------------------------------------------------------
// The program's own changes of the tab row never count as the user's choice of a tab.

int TMainMorvenkalForm::TabCount() const {
    return Ui.Tabs->count();
}

int TMainMorvenkalForm::TabIndex() const {
    return Ui.Tabs->currentIndex();
}

QString TMainMorvenkalForm::TabCaption(int index) const {
    return Ui.Tabs->tabText(index);
}

bool TMainMorvenkalForm::TabsMultiLine() const {
    return Ui.Tabs->multiLine();
}

void TMainMorvenkalForm::SetTabCaptions() {
    const QSignalBlocker blocker(Ui.Tabs);
    QStringList captions;
    for (const DocumentEntry& entry : Documents)
        captions << FromNativePath(entry.Name);
    Ui.Tabs->setTabs(captions);
}

void TMainMorvenkalForm::SelectTab(int index) {
    const QSignalBlocker blocker(Ui.Tabs);
    Ui.Tabs->setCurrentIndex(index);
}

void TMainMorvenkalForm::DeleteTab(int index) {
    const QSignalBlocker blocker(Ui.Tabs);
    Ui.Tabs->removeTab(index);
}

void TMainMorvenkalForm::ClearTabs() {
    const QSignalBlocker blocker(Ui.Tabs);
    Ui.Tabs->clear();
}

// ---- documents ---------------------------------------------------------------------------------

void TMainMorvenkalForm::NewDocument(const std::string& fileName) {
    if (const int replaced = DocumentToReplace(Documents, fileName); replaced >= 0) {
        if (Documents[replaced].Data.get() == CurrentDocument) CurrentDocument = nullptr;
        CloseDocument(replaced);
    }
    auto document = std::make_unique<TFileData>();
    document->FileName = fileName;
    document->UndoStart = -1;
    CurrentDocument = document.get();
    Documents.push_back({FileNameWithoutFolder(fileName), std::move(document)});
    if (Documents.size() >= 2) {
        SetTabCaptions();
        SelectTab(TabCount() - 1);
    } else {
        ClearTabs();
    }
}

void TMainMorvenkalForm::CloseDocument(int index) {
    if (index < 0 || index >= static_cast<int>(Documents.size())) return;
    // Attachments belong to their document and go with it.
    FreeDocumentAttachments(Documents[index].Data.get());
    if (index < TabCount()) {
        DeleteTab(index);
        if (TabCount() == 1) DeleteTab(0);
    }
    if (Documents[index].Data.get() == CurrentDocument) CurrentDocument = nullptr;
    Documents.erase(Documents.begin() + index);
    ArrangeFileButtons();
}

void TMainMorvenkalForm::CloseAllDocuments() {
    const FlagScope changing(DocumentsChanging, FlagScope::Restores);
    FreeAllAttachments();
    ArrangeFileButtons();
    while (!Documents.empty())
        Documents.pop_back();
    CurrentDocument = nullptr;
    ClearTabs();
}

void TMainMorvenkalForm::N1Click() {
    if (CommandRunning()) return;
    const FlagScope changing(DocumentsChanging);
    const FlagScope editing(ProgramEditing);
    const int index = TabCount() > 0 ? std::max(TabIndex(), 0) : 0;
    CloseDocument(index);
    const int j = std::max(index - 1, 0);
    if (TabCount() > 1) SelectTab(j);
    if (Documents.empty()) {
        auto document = std::make_unique<TFileData>();
        document->UndoStart = -1;
        document->Encoding = CurrentEncoding;
        CurrentDocument = document.get();
        Documents.push_back({std::string(), std::move(document)});
    } else {
        CurrentDocument = Documents[DocumentAfterClose(index, Documents.size())].Data.get();
    }
    SetEditorText(CurrentDocument->Text);
    RestoreDocumentState();
}

void TMainMorvenkalForm::TabContrChange() {
    if (DocumentsChanging) return;
    const int index = TabIndex();
    if (index < 0 || index >= static_cast<int>(Documents.size())) return;
    const FlagScope editing(ProgramEditing);
    SaveDocumentState();
    CurrentDocument = Documents[index].Data.get();
    SetEditorText(CurrentDocument->Text);
    RestoreDocumentState();
}

void TMainMorvenkalForm::SetEditorText(const std::string& text1251) {
    const FlagScope editing(ProgramEditing, FlagScope::Restores);
    Ui.Editor->SetText(text1251);
}

void TMainMorvenkalForm::SaveDocumentState() {
    if (!CurrentDocument) return;
    CurrentDocument->Text = Ui.Editor->Text();
    CurrentDocument->SelStart = Ui.Editor->SelStart();
    CurrentDocument->SelLength = Ui.Editor->SelLength();
    CurrentDocument->StatusTime = ToAnsi(Ui.StatBar->PanelText(1));
    CurrentDocument->StatusText = ToAnsi(Ui.StatBar->PanelText(2));
    CurrentDocument->Encoding = CurrentEncoding;
}

void TMainMorvenkalForm::RestoreDocumentState() {
    if (!CurrentDocument) return;
    TFileData& document = *CurrentDocument;
    const int32_t length = Ui.Editor->TextLength();
    document.SelStart = ClampPosition(document.SelStart, 0, length);
    document.SelLength = ClampPosition(document.SelLength, 0, length - document.SelStart);
    Ui.Editor->SetSelection(document.SelStart, document.SelLength);
    Ui.StatBar->SetPanelText(1, FromAnsi(document.StatusTime));
    Ui.StatBar->SetPanelText(2, FromAnsi(document.StatusText));
    SetCaptionForFile(document.FileName);
    SelectEncodingButton(document.Encoding);
    UpdateUndoControls();
}

void TMainMorvenkalForm::SetCaptionForFile(const std::string& fileName) {
    setWindowTitle(ProductName() + QStringLiteral(": ") +
                   FromNativePath(FileNameWithoutFolder(fileName)));
}

void TMainMorvenkalForm::SelectEncodingButton(char letter) {
    // Through the bar, which also presses a button that Ctrl mode took out of its group.
    if (letter != '\0') PressEncodingButton(letter);
}

void TMainMorvenkalForm::ShowDocument() {
    if (!CurrentDocument) return;
    ForceRussianCharset();
    SetEditorText(CurrentDocument->Text);
    ForceRussianCharset();
    Ui.Editor->CaretToStart();
    Ui.Editor->setFocus();
    RestoreDocumentState();
    AppHint();
    SetCtrlMode(false);
}

void TMainMorvenkalForm::ForceRussianCharset() {
    // There is no character set to set on a Qt editor; what matters is that its font has the
    // Cyrillic letters.
    if (!QFontDatabase::writingSystems(QFontInfo(Ui.Editor->font()).family())
             .contains(QFontDatabase::Cyrillic))
        Ui.Editor->setFont(AnsiEditor::CyrillicFont(
            Ui.Editor->font().pixelSize() > 0 ? Ui.Editor->font().pixelSize() : 13));
}

void TMainMorvenkalForm::ShowFileStatus(const std::string& fileName,
                                        const std::string& suffix1251) {
    SetCaptionForFile(fileName);
    static constexpr TextPair kFile{"Файл "_ru, "File "};
    ShowStatus(kFile.Str(Language) + ToAnsi(FromNativePath(fileName)) + suffix1251);
}

void TMainMorvenkalForm::ShowStatus(const std::string& text1251) {
    if (Ui.StatBar->SimplePanel()) Ui.StatBar->SetSimplePanel(false);
    Ui.StatBar->SetPanelText(1, QString());
    Ui.StatBar->SetPanelText(2, FromAnsi(text1251));
}

void TMainMorvenkalForm::ShowTime(const std::string& text1251) {
    Ui.StatBar->SetPanelText(1, FromAnsi(text1251));
}

// ---- undo --------------------------------------------------------------------------------------

void TMainMorvenkalForm::EditorChange() {
    if (ProgramEditing || !CurrentDocument) return;
    if (CurrentDocument->HasUndo()) CurrentDocument->DropUndo();
    UpdateUndoControls();
}

void TMainMorvenkalForm::DropUndoIfUnchanged(const std::string& text1251) {
    if (CurrentDocument && CurrentDocument->UndoText == text1251) CurrentDocument->DropUndo();
    UpdateUndoControls();
}

void TMainMorvenkalForm::UpdateUndoControls() {
    const bool canUndo = CurrentDocument && CurrentDocument->HasUndo();
    Ui.UndoBtn->setEnabled(canUndo);
    Ui.N5->setEnabled(canUndo);
}

void TMainMorvenkalForm::UndoBtnClick() {
    if (!CurrentDocument || !CurrentDocument->HasUndo() || CommandRunning()) return;
    TFileData& document = *CurrentDocument;
    FlagScope editing(ProgramEditing);
    ForceRussianCharset();
    const int32_t length = Ui.Editor->TextLength();
    const int32_t start = ClampPosition(document.UndoStart, 0, length);
    if (document.UndoWhole) {
        Ui.Editor->SetText(document.UndoText);
        Ui.Editor->SetSelection(ClampPosition(start, 0, Ui.Editor->TextLength()), 0);
    } else {
        Ui.Editor->SetSelection(start, ClampPosition(document.UndoLength, 0, length - start));
        Ui.Editor->ReplaceSel(document.UndoText);
        Ui.Editor->SetSelection(start, static_cast<int>(document.UndoText.size()));
    }
    ForceRussianCharset();
    editing.Lower();
    const char formerEncoding = document.UndoEncoding;
    document.DropUndo();
    if (formerEncoding != '\0') PressEncodingButton(formerEncoding);
    UpdateUndoControls();
}

void TMainMorvenkalForm::CheckBox11Click() {
    Ui.Tabs->setMultiLine(!Ui.CheckBox11->isChecked());
}

} // namespace mv
