// The encoding editor's two grids: the bank of 256 symbols by tabs, and the table of the shown
// encoding, 8 rows of 16 codes. Symbols go from the bank into the table by dragging, by a double
// click or Enter, and by typing a Russian letter; table cells swap by dragging; rectangles of
// cells are copied, cut, pasted and cleared through the editor's own cell clipboard.
#include <QKeyEvent>
#include <QPainter>

#include "app/dialogs/bank_pictures.h"
#include "app/dialogs/char_form.h"
#include "app/dialogs/symbol_grid.h"
#include "encodings/char_bank.h"
#include "platform/qt/drag_manager.h"
#include "platform/qt/multi_row_tabs.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kRed(0xFF, 0x00, 0x00);
const std::string kCrLf = "\r\n";

bool IsInsert(const QKeyEvent* e) {
    return e->key() == Qt::Key_Insert;
}
bool IsDelete(const QKeyEvent* e) {
    return e->key() == Qt::Key_Delete;
}

void DrawFocus(QPainter& p, const QRect& rect) {
    QPen pen(Qt::black);
    pen.setStyle(Qt::DotLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect.adjusted(0, 0, -1, -1));
}

} // namespace

int TCharForm::BankIndexAt(int col, int row) const {
    return CTabTabs->currentIndex() * 64 + 16 * row + col;
}

void TCharForm::CTabChange() {
    CGrid->SetCurrent(0, 0);
    CGrid->update();
}

void TCharForm::StoreTable() {
    const int row = Selected();
    if (row < 0) return;
    Codings.CodeList[static_cast<std::size_t>(row)].Table = GridToTable();
}

void TCharForm::SetTableCell(int col, int row, const std::string& text) {
    if (col < 1 || col > 16 || row < 1 || row > 8) return;
    Cells[static_cast<std::size_t>(16 * (row - 1) + (col - 1))] = text;
    CurGrid->update();
    StoreTable();
}

void TCharForm::PutSymbolAndAdvance(const std::string& text) {
    const int col = CurGrid->Col();
    const int row = CurGrid->Row();
    SetTableCell(col, row, text);
    if (col == 16)
        CurGrid->SetCurrent(1, row == 8 ? 1 : row + 1);
    else
        CurGrid->SetCurrent(col + 1, row);
}

// ---- drawing -----------------------------------------------------------------------------------

void TCharForm::CGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected,
                              bool focused) {
    p.fillRect(rect, selected ? kSilver : QColor(Qt::white));
    p.drawImage(rect.topLeft(), BankPicture(BankIndexAt(col, row)));
    if (focused) DrawFocus(p, rect);
}

void TCharForm::CurGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected,
                                bool focused) {
    const QPalette& pal = palette();
    const QColor face = pal.color(QPalette::Button);
    if (row == 0 || col == 0) {
        p.fillRect(rect, face);
        p.setPen(Qt::black);
        p.drawLine(rect.topRight(), rect.bottomRight());
        p.drawLine(rect.bottomRight(), rect.bottomLeft());
        p.setPen(Qt::white);
        p.drawLine(rect.bottomLeft(), rect.topLeft());
        p.drawLine(rect.topLeft(), rect.topRight());
        p.setPen(Qt::black);
        p.drawText(rect, Qt::AlignCenter, CurGridCellName(col, row));
        return;
    }
    p.fillRect(rect, selected ? face : QColor(Qt::white));
    const int index = CurGridBankIndex(col, row);
    if (index >= 0) {
        p.drawImage(rect.topLeft(), BankPicture(index));
    } else {
        p.setPen(kRed);
        p.drawText(rect, Qt::AlignCenter, QStringLiteral("?"));
        p.setPen(Qt::black);
    }
    if (focused) DrawFocus(p, rect);
}

int TCharForm::CurGridBankIndex(int col, int row) const {
    const std::string& text = CellText(col, row);
    // Only a cell of two hexadecimal digits names a bank symbol; any other text (a hand-edited
    // file) is shown as an undefined code, never as a symbol outside the bank.
    return text.size() == 2 ? CellTextToBankIndex(text[0], text[1]) : -1;
}

QString TCharForm::CurGridCellName(int col, int row) const {
    if (row >= 1 && col == 0) return QString::number(row + 7, 16).toUpper() + QChar(0x2026);
    if (col >= 1 && row == 0) return QString::number(col - 1, 16).toUpper();
    if (row == 0 || col == 0) return QString();
    const int index = CurGridBankIndex(col, row);
    return index >= 0 ? BankSymbolText(index) : QStringLiteral("?");
}

QString TCharForm::BankSymbolText(int index) {
    const char32_t symbol = kCharBank[index & 0xFF];
    return QString::fromUcs4(&symbol, 1);
}

void TCharForm::ConnectGridTexts() {
    CGrid->OnCellName = [this](int col, int row) { return BankSymbolText(BankIndexAt(col, row)); };
    CGrid->OnCellDescription = [this](int col, int row) {
        return QString::fromStdString(BankIndexToCellText(BankIndexAt(col, row)));
    };
    CurGrid->OnCellName = [this](int col, int row) { return CurGridCellName(col, row); };
    CurGrid->OnCellDescription = [this](int col, int row) {
        if (row == 0 || col == 0) return QString();
        return QString::fromStdString(CellText(col, row));
    };
}

// ---- putting symbols ---------------------------------------------------------------------------

void TCharForm::CGridDblClick() {
    if (Selected() < 0 || !CurGrid->isEnabled()) return;
    PutSymbolAndAdvance(BankIndexToCellText(BankIndexAt(CGrid->Col(), CGrid->Row())));
}

bool TCharForm::CGridKeyDown(QKeyEvent* e) {
    if (IsInsert(e) && (e->modifiers() & Qt::ControlModifier)) {
        CellBuffer = CopyCells(true, false);
        return true;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && Held(e) == Qt::NoModifier) {
        CGridDblClick();
        return true;
    }
    // Enter with a modifier does nothing either: it must not reach the window's buttons.
    return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

void TCharForm::CurGridKeyPress(const QString& text) {
    const std::string bytes = ToAnsi(text);
    if (bytes.size() != 1) return;
    const auto code = static_cast<unsigned char>(bytes[0]);
    int index = -1;
    if (code >= 0xC0)
        index = code - 0xC0;
    else if (code == 0xA8)
        index = 0x40;
    else if (code == 0xB8)
        index = 0x50;
    if (index >= 0) PutSymbolAndAdvance(BankIndexToCellText(index));
}

bool TCharForm::CurGridKeyDown(QKeyEvent* e) {
    const Qt::KeyboardModifiers held = Held(e);
    if (IsInsert(e) && held == Qt::ControlModifier) {
        CellBuffer = CopyCells(false, false);
        return true;
    }
    if (IsDelete(e) && held == Qt::ShiftModifier) {
        CellBuffer = CopyCells(false, true);
        return true;
    }
    if (IsInsert(e) && held == Qt::ShiftModifier) {
        PasteCells();
        return true;
    }
    if (IsDelete(e) && held == Qt::NoModifier) {
        const QRect s = CurGrid->Selection();
        for (int r = s.top(); r <= s.bottom(); ++r)
            for (int c = s.left(); c <= s.right(); ++c)
                SetTableCell(c, r, std::string());
        return true;
    }
    // Every other combination of Ins and Del, and Enter, does nothing here.
    return IsInsert(e) || IsDelete(e) || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
}

// ---- the cell clipboard ------------------------------------------------------------------------

std::string TCharForm::CopyCells(bool bank, bool clear) {
    const QRect s = (bank ? CGrid : CurGrid)->Selection();
    std::string buffer;
    for (int r = s.top(); r <= s.bottom(); ++r) {
        for (int c = s.left(); c <= s.right(); ++c) {
            if (bank) {
                buffer += BankIndexToCellText(BankIndexAt(c, r));
                continue;
            }
            const std::string text = CellText(c, r);
            if (clear) SetTableCell(c, r, std::string());
            buffer += text.empty() ? std::string("??") : text;
        }
        buffer += kCrLf;
    }
    return buffer;
}

void TCharForm::PasteCells() {
    std::string rest = CellBuffer;
    int col = CurGrid->Col();
    int row = CurGrid->Row();
    while (!rest.empty()) {
        if (rest[0] == '\r') {
            ++row;
            if (row > 8) break;
            col = CurGrid->Col();
        } else {
            if (col <= 16)
                SetTableCell(col, row, rest[0] == '?' ? std::string() : rest.substr(0, 2));
            ++col;
        }
        rest.erase(0, 2);
    }
}

// ---- dragging ----------------------------------------------------------------------------------

void TCharForm::CGridStartDrag(QPoint globalPos, Qt::KeyboardModifiers modifiers) {
    DragSymbol = BankIndexToCellText(BankIndexAt(CGrid->Col(), CGrid->Row()));
    DragManager::Instance().BeginDrag(CGrid, globalPos, modifiers);
}

void TCharForm::CurGridStartDrag(QPoint globalPos, Qt::KeyboardModifiers modifiers) {
    DragCol = CurGrid->Col();
    DragRow = CurGrid->Row();
    DragSymbol = CellText(DragCol, DragRow);
    DragManager::Instance().BeginDrag(CurGrid, globalPos, modifiers);
}

void TCharForm::CurGridDragDrop(QPoint pos, QWidget* source) {
    int col = 0, row = 0;
    if (!CurGrid->CellAt(pos, col, row) || col < 1 || row < 1) return;
    if (source == CGrid) {
        SetTableCell(col, row, DragSymbol);
    } else if (source == CurGrid) {
        SetTableCell(DragCol, DragRow, CellText(col, row));
        SetTableCell(col, row, DragSymbol);
    }
}

} // namespace mv
