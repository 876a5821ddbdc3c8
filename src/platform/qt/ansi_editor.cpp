#include "platform/qt/ansi_editor.h"

#include "encodings/cp1251.h"
#include "platform/qt/qt_text.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>

#include <algorithm>
#include <array>
#include <vector>

namespace mv {

namespace {

// Line breaks of any kind become '\n', which the document turns into its own block break.
std::string NormalizeBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

} // namespace

QStringList LocalFilesFromMime(const QMimeData* mime) {
    QStringList files;
    if (!mime || !mime->hasUrls()) return files;
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) files << url.toLocalFile();
    }
    return files;
}

AnsiEditor::AnsiEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setUndoRedoEnabled(false);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(CyrillicFont());
    setAcceptDrops(true);
    connect(this, &QPlainTextEdit::textChanged, this, &AnsiEditor::EditorChange);
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        if (!settingText_ && (removed > 0 || added > 0)) modified_ = true;
    });
}

QFont AnsiEditor::CyrillicFont(int pixelHeight) {
    QFont f;
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                   QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPixelSize(std::max(1, pixelHeight));
    return f;
}

std::string AnsiEditor::Text() const {
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> table(0x10000);
        for (char32_t u = 0; u < table.size(); ++u)
            table[u] = UnicodeToWin1251(u);
        return table;
    }();
    // Block by block: a large text is never copied whole into the editor's own characters first.
    // The raw fragments keep no-break spaces, which the plain-text export turns into blanks.
    const QTextDocument* const doc = document();
    std::string out;
    out.reserve(static_cast<size_t>(doc->characterCount()) +
                static_cast<size_t>(doc->blockCount()));
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        if (block != doc->begin()) out += "\r\n";
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QString piece = it.fragment().text();
            const std::size_t at = out.size();
            out.resize(at + static_cast<size_t>(piece.size()));
            char* p = out.data() + at;
            for (const QChar c : piece) {
                if (c == QChar::LineSeparator) {
                    // A line break inside a block: one character there, CR LF here.
                    *p = '\r';
                    const std::size_t written = static_cast<size_t>(p - out.data()) + 1;
                    out.resize(out.size() + 1);
                    p = out.data() + written;
                    *p++ = '\n';
                } else {
                    *p++ = static_cast<char>(bytes[c.unicode()]);
                }
            }
        }
    }
    return out;
}

void AnsiEditor::SetText(const std::string& text1251) {
    settingText_ = true;
    setPlainText(QString());
    // The text goes in piece by piece, converted as it goes: a large file never stands in the
    // editor's own characters beside the document that gets them.
    QTextDocument* const doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    constexpr std::size_t kPiece = 1 << 20;
    static const std::array<char16_t, 256> units = [] {
        std::array<char16_t, 256> table{};
        for (int b = 0; b < 256; ++b)
            table[b] = Win1251ToUnicode(static_cast<unsigned char>(b));
        return table;
    }();
    QString piece;
    const std::size_t size = text1251.size();
    for (std::size_t i = 0; i < size;) {
        const std::size_t end = std::min(size, i + kPiece);
        piece.resize(static_cast<qsizetype>(end - i));
        QChar* out = piece.data();
        for (; i < end; ++i) {
            const auto c = static_cast<unsigned char>(text1251[i]);
            // A line break of any kind becomes '\n', which the document makes its own block
            // break; a CR LF that two pieces cut apart is still one.
            if (c == '\r') {
                *out++ = QLatin1Char('\n');
                if (i + 1 < size && text1251[i + 1] == '\n') ++i;
            } else {
                *out++ = QChar(units[c]);
            }
        }
        piece.resize(out - piece.data());
        cursor.insertText(piece);
    }
    cursor.endEditBlock();
    doc->setUndoRedoEnabled(undo);
    settingText_ = false;
    modified_ = false;
    CaretToStart();
}

int AnsiEditor::TextLength() const {
    const QTextDocument* doc = document();
    return doc->characterCount() - 1 + doc->blockCount() - 1;
}

int AnsiEditor::DocPosToByte(int docPos) const {
    const QTextDocument* doc = document();
    docPos = std::clamp(docPos, 0, doc->characterCount() - 1);
    return docPos + doc->findBlock(docPos).blockNumber();
}

int AnsiEditor::ByteToDocPos(int bytePos) const {
    const QTextDocument* doc = document();
    bytePos = std::clamp(bytePos, 0, TextLength());
    // The last block whose first byte is not past bytePos; block k starts at byte pos(k) + k.
    int lo = 0, hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= bytePos) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    const QTextBlock block = doc->findBlockByNumber(lo);
    const int offset = bytePos - (block.position() + lo);
    // Past the block's text lies its CR LF: both bytes map to the end of the line.
    return block.position() + std::min(offset, block.length() - 1);
}

void AnsiEditor::SetDocSelection(int anchor, int position) {
    QTextCursor c = textCursor();
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(c);
}

int AnsiEditor::SelStart() const {
    return DocPosToByte(textCursor().selectionStart());
}

int AnsiEditor::SelLength() const {
    const QTextCursor c = textCursor();
    return DocPosToByte(c.selectionEnd()) - DocPosToByte(c.selectionStart());
}

void AnsiEditor::SetSelStart(int pos) {
    const int d = ByteToDocPos(pos);
    SetDocSelection(d, d);
}

void AnsiEditor::SetSelLength(int length) {
    SetSelection(SelStart(), length);
}

void AnsiEditor::SetSelection(int start, int length) {
    // A start inside a CR LF moves before the CR first, so the length counts from where the
    // selection really begins.
    const int startDoc = ByteToDocPos(start);
    start = DocPosToByte(startDoc);
    const long long end = static_cast<long long>(start) + std::max(0, length);
    SetDocSelection(startDoc,
                    ByteToDocPos(static_cast<int>(std::min<long long>(end, TextLength()))));
}

std::string AnsiEditor::SelText() const {
    const int start = SelStart();
    const int length = SelLength();
    return Text().substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

void AnsiEditor::ReplaceSel(const std::string& text1251) {
    QTextCursor c = textCursor();
    c.insertText(FromAnsi(NormalizeBreaks(text1251)));
    setTextCursor(c);
}

void AnsiEditor::CaretToStart() {
    moveCursor(QTextCursor::Start);
    horizontalScrollBar()->setValue(0);
    ensureCursorVisible();
}

int AnsiEditor::FirstVisibleLine() const {
    return verticalScrollBar()->value();
}

void AnsiEditor::SetFirstVisibleLine(int line) {
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(std::clamp(line, bar->minimum(), bar->maximum()));
}

int AnsiEditor::HorizontalScroll() const {
    return horizontalScrollBar()->value();
}

void AnsiEditor::SetHorizontalScroll(int value) {
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

bool AnsiEditor::WordWrap() const {
    return lineWrapMode() != QPlainTextEdit::NoWrap;
}

void AnsiEditor::SetWordWrap(bool on) {
    setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void AnsiEditor::SetQtUndoEnabled(bool on) {
    qtUndo_ = on;
    setUndoRedoEnabled(on);
}

bool AnsiEditor::IsUndoKey(const QKeyEvent* e) const {
    return e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo);
}

bool AnsiEditor::event(QEvent* e) {
    // The editor claims its undo keys before any shortcut sees them; with its own undo off it must
    // not claim them, so the window's keys are free to act.
    if (e->type() == QEvent::ShortcutOverride && !qtUndo_ &&
        IsUndoKey(static_cast<QKeyEvent*>(e))) {
        e->ignore();
        return true;
    }
    return QPlainTextEdit::event(e);
}

void AnsiEditor::keyPressEvent(QKeyEvent* e) {
    if (!qtUndo_ && IsUndoKey(e)) {
        e->ignore();
        return;
    }
    // Shift+Enter would make a line break inside a paragraph, which has no place in a text of CR
    // LF lines: it makes an ordinary line break.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
        (e->modifiers() & Qt::ShiftModifier) && !isReadOnly()) {
        textCursor().insertBlock();
        ensureCursorVisible();
        e->accept();
        return;
    }
    // A key held with Alt or Ctrl is a command, never typing: when its command is disabled or
    // there is none, the letter must not land in the text (which would also cost the document its
    // undo record). The editor still sees the key without its text, so its own Ctrl keys (select
    // all, word moves, copy) keep working.
    if ((e->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) && !e->text().isEmpty()) {
        QKeyEvent bare(e->type(), e->key(), e->modifiers(), e->nativeScanCode(),
                       e->nativeVirtualKey(), e->nativeModifiers(), QString(), e->isAutoRepeat(),
                       e->count(), e->device());
        QPlainTextEdit::keyPressEvent(&bare);
        e->setAccepted(bare.isAccepted());
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void AnsiEditor::contextMenuEvent(QContextMenuEvent* e) {
    if (popup_) {
        popup_->exec(e->globalPos());
        e->accept();
        return;
    }
    e->ignore();
}

namespace {
// Files are always taken as a copy: the source must never delete what it dropped here.
bool AcceptFiles(QDropEvent* e) {
    if (LocalFilesFromMime(e->mimeData()).isEmpty()) return false;
    e->setDropAction(Qt::CopyAction);
    e->accept();
    return true;
}
} // namespace

void AnsiEditor::dragEnterEvent(QDragEnterEvent* e) {
    if (!AcceptFiles(e)) QPlainTextEdit::dragEnterEvent(e);
}

void AnsiEditor::dragMoveEvent(QDragMoveEvent* e) {
    if (!AcceptFiles(e)) QPlainTextEdit::dragMoveEvent(e);
}

void AnsiEditor::dropEvent(QDropEvent* e) {
    if (!AcceptFiles(e)) {
        QPlainTextEdit::dropEvent(e);
        return;
    }
    emit FilesDropped(LocalFilesFromMime(e->mimeData()), e->modifiers());
}

bool AnsiEditor::canInsertFromMimeData(const QMimeData* source) const {
    return source && source->hasText() && LocalFilesFromMime(source).isEmpty();
}

void AnsiEditor::insertFromMimeData(const QMimeData* source) {
    if (!canInsertFromMimeData(source) || isReadOnly()) return;
    // Through Windows-1251 and back, so what is shown is what the program will read.
    ReplaceSel(ToAnsi(source->text()));
    ensureCursorVisible();
}

} // namespace mv
