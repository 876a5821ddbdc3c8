// The text editor as the program sees it: Windows-1251 bytes with CR LF line ends, and caret and
// selection positions counted in bytes of that text (a CR LF counts two). Qt's plain-text editor
// does the editing; this adapter converts at the edge so that every offset the program computes on
// its own copy of the text holds in the editor too.
#pragma once

#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>

#include <string>

namespace mv {

class AnsiEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit AnsiEditor(QWidget* parent = nullptr);

    // The whole text: Windows-1251, every line break as CR LF.
    std::string Text() const;
    // Replaces the whole text; CR LF, a lone CR and a lone LF each make one line break. Clears
    // the Modified flag and puts the caret at the start.
    void SetText(const std::string& text1251);
    // Length of Text() in bytes.
    int TextLength() const;

    // Caret and selection in bytes of Text(). The selection starts at SelStart and runs forward
    // SelLength bytes. Positions past the end are clamped to it, and a position inside a CR LF
    // is taken as the place before the CR.
    int SelStart() const;
    void SetSelStart(int pos);
    int SelLength() const;
    void SetSelLength(int length);
    // Selects [start, start + length) in one step.
    void SetSelection(int start, int length);
    std::string SelText() const;
    // Replaces the selection (or inserts at the caret) with Windows-1251 text; the caret ends after
    // the inserted text.
    void ReplaceSel(const std::string& text1251);
    void CaretToStart();

    bool Modified() const { return modified_; }
    void SetModified(bool modified) { modified_ = modified; }
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }

    // Scroll position: the first visible line (in the editor's line units) and the horizontal
    // offset in pixels; documents save and restore both.
    int FirstVisibleLine() const;
    void SetFirstVisibleLine(int line);
    int HorizontalScroll() const;
    void SetHorizontalScroll(int value);

    // Word wrap at the window's edge.
    bool WordWrap() const;
    void SetWordWrap(bool on);

    // Qt's own undo and redo are off by default: the program keeps one undo record per document,
    // and Ctrl+Z must not bring back a state that record does not know.
    void SetQtUndoEnabled(bool on);
    bool QtUndoEnabled() const { return qtUndo_; }

    // The window's popup menu shown on a right click in place of the editor's own. Without one, the
    // context-menu event goes on to the parent widgets.
    void SetPopupMenu(QMenu* menu) { popup_ = menu; }

    // Byte offset in Text() <-> position in the editor's document.
    int DocPosToByte(int docPos) const;
    int ByteToDocPos(int bytePos) const;

    // A fixed-pitch font that has Cyrillic letters, at the given pixel height.
    static QFont CyrillicFont(int pixelHeight = 13);

signals:
    // Any change of the text, by the user or by the program (SetText, ReplaceSel).
    void EditorChange();
    // Local files dropped on the editor: they are for the window to open, never inserted as text.
    void FilesDropped(const QStringList& paths, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void SetDocSelection(int anchor, int position);
    bool IsUndoKey(const QKeyEvent* e) const;

    bool modified_ = false;
    bool settingText_ = false;
    bool qtUndo_ = false;
    QPointer<QMenu> popup_;
};

// The local files among dropped data, in their order; empty when there are none.
QStringList LocalFilesFromMime(const QMimeData* mime);

} // namespace mv
