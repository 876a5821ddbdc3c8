// The main window's controls and state as the tests reach them: the window holds them privately,
// and this fixture is the tests' one way in.
#pragma once

#include <memory>
#include <utility>

#include "app/main_window.h"

namespace mvtest {
class StartedWindow;
}

namespace mv {

class MainWindowTestAccess {
public:
    explicit MainWindowTestAccess(TMainMorvenkalForm& form) : form_(form) {}
    MainWindowTestAccess(const MainWindowTestAccess&) = delete;
    MainWindowTestAccess& operator=(const MainWindowTestAccess&) = delete;

    static MainWindowControls& Of(TMainMorvenkalForm& form) { return form.Ui; }

private:
    TMainMorvenkalForm& form_;

public:
    // The window's state, as its commands see it.
    decltype(TMainMorvenkalForm::PendingFiles)& PendingFiles = form_.PendingFiles;
    decltype(TMainMorvenkalForm::PendingNewWindow)& PendingNewWindow = form_.PendingNewWindow;
    decltype(TMainMorvenkalForm::QueuedPaste)& QueuedPaste = form_.QueuedPaste;
    decltype(TMainMorvenkalForm::QueuedLoad)& QueuedLoad = form_.QueuedLoad;
    decltype(TMainMorvenkalForm::Documents)& Documents = form_.Documents;
    decltype(TMainMorvenkalForm::CurrentDocument)& CurrentDocument = form_.CurrentDocument;
    decltype(TMainMorvenkalForm::DocumentsChanging)& DocumentsChanging = form_.DocumentsChanging;
    decltype(TMainMorvenkalForm::ProgramEditing)& ProgramEditing = form_.ProgramEditing;
    decltype(TMainMorvenkalForm::CurrentEncoding)& CurrentEncoding = form_.CurrentEncoding;
    decltype(TMainMorvenkalForm::Language)& Language = form_.Language;
    decltype(TMainMorvenkalForm::RecognitionEngine)& RecognitionEngine = form_.RecognitionEngine;
    decltype(TMainMorvenkalForm::ProgrForm)& ProgrForm = form_.ProgrForm;
    decltype(TMainMorvenkalForm::CodingModel)& CodingModel = form_.CodingModel;
    decltype(TMainMorvenkalForm::HtmlModel)& HtmlModel = form_.HtmlModel;
    decltype(TMainMorvenkalForm::SchemeModel)& SchemeModel = form_.SchemeModel;
    decltype(TMainMorvenkalForm::HtmlWindow)& HtmlWindow = form_.HtmlWindow;
    decltype(TMainMorvenkalForm::LatWindow)& LatWindow = form_.LatWindow;
    decltype(TMainMorvenkalForm::RegisteredTypes)& RegisteredTypes = form_.RegisteredTypes;
    decltype(TMainMorvenkalForm::UnicodeFilterIndex)& UnicodeFilterIndex = form_.UnicodeFilterIndex;
    decltype(TMainMorvenkalForm::ShellTypes)& ShellTypes = form_.ShellTypes;
    decltype(TMainMorvenkalForm::EndProgram)& EndProgram = form_.EndProgram;
    decltype(TMainMorvenkalForm::CurrentButton)& CurrentButton = form_.CurrentButton;
    decltype(TMainMorvenkalForm::ShowCodingEditor)& ShowCodingEditor = form_.ShowCodingEditor;
    decltype(TMainMorvenkalForm::Attachments)& Attachments = form_.Attachments;
    decltype(TMainMorvenkalForm::OpenDlg)& OpenDlg = form_.OpenDlg;
    decltype(TMainMorvenkalForm::SaveDlg)& SaveDlg = form_.SaveDlg;
    decltype(TMainMorvenkalForm::SaveDec)& SaveDec = form_.SaveDec;
    decltype(TMainMorvenkalForm::PrintDlg)& PrintDlg = form_.PrintDlg;
    decltype(TMainMorvenkalForm::FindDlg)& FindDlg = form_.FindDlg;
    decltype(TMainMorvenkalForm::ReplaceDlg)& ReplaceDlg = form_.ReplaceDlg;

    // The window's inner commands.
    bool HasSplash() { return form_.HasSplash(); }
    bool IdleAllowed() { return form_.IdleAllowed(); }
    bool IdleInstalled() { return form_.IdleInstalled(); }
    void WakeIdle() { form_.WakeIdle(); }
    void NewDocument(const std::string& fileName) { form_.NewDocument(fileName); }
    void CloseDocument(int index) { form_.CloseDocument(index); }
    void CloseAllDocuments() { form_.CloseAllDocuments(); }
    void SaveDocumentState() { form_.SaveDocumentState(); }
    void RestoreDocumentState() { form_.RestoreDocumentState(); }
    void ShowDocument() { form_.ShowDocument(); }
    void ShowFileStatus(const std::string& fileName, const std::string& suffix1251) {
        form_.ShowFileStatus(fileName, suffix1251);
    }
    void DropUndoIfUnchanged(const std::string& text1251) { form_.DropUndoIfUnchanged(text1251); }
    void ShowTime(const std::string& text1251) { form_.ShowTime(text1251); }
    std::string EditorFontToStr() { return form_.EditorFontToStr(); }
    void UpdateFileTypes() { form_.UpdateFileTypes(); }
    void SetHintMode(int mode) { form_.SetHintMode(mode); }
    int GetHintMode() { return form_.GetHintMode(); }
    void SetLanguage(std::uint8_t language) { form_.SetLanguage(language); }
    void ApplyCodings() { form_.ApplyCodings(); }
    void SetCtrlMode(bool on) { form_.SetCtrlMode(on); }
    bool InCtrlMode() { return form_.InCtrlMode(); }
    bool IsDragging() { return form_.IsDragging(); }
    const std::string& DragSource() { return form_.DragSource(); }
    const std::string& DragTarget() { return form_.DragTarget(); }
    void PressEncodingButton(char letter = 0) { form_.PressEncodingButton(letter); }
    QWidget* DragHintWindow() { return form_.DragHintWindow(); }
    QPoint DragHintPlace() { return form_.DragHintPlace(); }
    void LoadFiles(std::vector<std::string> names, bool newWindow) {
        form_.LoadFiles(std::move(names), newWindow);
    }
    void PreviewBuffer(const std::string& buffer) { form_.PreviewBuffer(buffer); }
    void PreviewText(const std::string& text1251) { form_.PreviewText(text1251); }
    bool IsClipboardWatching() { return form_.IsClipboardWatching(); }
    void AddFileBuffer(std::string data, const std::string& name1251) {
        form_.AddFileBuffer(std::move(data), name1251);
    }
    int GetFileButtonWidth(const QString& text) { return form_.GetFileButtonWidth(text); }
    int TabCount() { return form_.TabCount(); }
    int TabIndex() { return form_.TabIndex(); }
    QString TabCaption(int index) { return form_.TabCaption(index); }
    bool TabsMultiLine() { return form_.TabsMultiLine(); }
    static std::string GreetingText() { return TMainMorvenkalForm::GreetingText(); }
};

} // namespace mv

namespace mvtest {

inline mv::MainWindowControls& Controls(mv::TMainMorvenkalForm& form) {
    return mv::MainWindowTestAccess::Of(form);
}
inline mv::MainWindowControls& Controls(mv::TMainMorvenkalForm* form) {
    return mv::MainWindowTestAccess::Of(*form);
}
inline mv::MainWindowControls& Controls(const std::unique_ptr<mv::TMainMorvenkalForm>& form) {
    return mv::MainWindowTestAccess::Of(*form);
}
mv::MainWindowControls& Controls(StartedWindow& window);
inline mv::MainWindowControls& Controls(const std::unique_ptr<StartedWindow>& window) {
    return Controls(*window);
}

// The window's state and its inner commands.
inline mv::MainWindowTestAccess Internals(mv::TMainMorvenkalForm& form) {
    return mv::MainWindowTestAccess(form);
}
inline mv::MainWindowTestAccess Internals(mv::TMainMorvenkalForm* form) {
    return mv::MainWindowTestAccess(*form);
}
inline mv::MainWindowTestAccess Internals(const std::unique_ptr<mv::TMainMorvenkalForm>& form) {
    return mv::MainWindowTestAccess(*form);
}
mv::MainWindowTestAccess Internals(StartedWindow& window);
inline mv::MainWindowTestAccess Internals(const std::unique_ptr<StartedWindow>& window) {
    return Internals(*window);
}

} // namespace mvtest
