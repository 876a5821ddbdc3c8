#include "app/dialogs/symbol_grid.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <numeric>

#include "app/dialogs/symbol_grid_accessible.h"

namespace mv {

namespace {
constexpr int kLine = 1; // the line between cells
}

SymbolGrid::SymbolGrid(std::vector<int> columnWidths, int rows, int rowHeight, int fixedColumns,
                       int fixedRows, QWidget* parent)
    : QWidget(parent), widths_(std::move(columnWidths)), rows_(rows), rowHeight_(rowHeight),
      fixedColumns_(fixedColumns), fixedRows_(fixedRows), col_(fixedColumns), row_(fixedRows),
      anchorCol_(fixedColumns), anchorRow_(fixedRows) {
    InstallSymbolGridAccessible();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SymbolGrid::SetCurrent(int col, int row) {
    col = std::clamp(col, fixedColumns_, ColumnCount() - 1);
    row = std::clamp(row, fixedRows_, rows_ - 1);
    col_ = anchorCol_ = col;
    row_ = anchorRow_ = row;
    update();
    AnnounceCurrent();
}

void SymbolGrid::AnnounceCurrent() {
    if (!hasFocus()) return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(row_ * ColumnCount() + col_);
    QAccessible::updateAccessibility(&focus);
}

QRect SymbolGrid::Selection() const {
    return QRect(QPoint(std::min(col_, anchorCol_), std::min(row_, anchorRow_)),
                 QPoint(std::max(col_, anchorCol_), std::max(row_, anchorRow_)));
}

QRect SymbolGrid::CellRect(int col, int row) const {
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += widths_[static_cast<std::size_t>(c)] + kLine;
    return QRect(x, row * (rowHeight_ + kLine), widths_[static_cast<std::size_t>(col)], rowHeight_);
}

bool SymbolGrid::CellAt(QPoint pos, int& col, int& row) const {
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < ColumnCount(); ++c)
            if (CellRect(c, r).contains(pos)) {
                col = c;
                row = r;
                return true;
            }
    return false;
}

void SymbolGrid::MoveCurrent(int col, int row, bool extend) {
    col = std::clamp(col, fixedColumns_, ColumnCount() - 1);
    row = std::clamp(row, fixedRows_, rows_ - 1);
    col_ = col;
    row_ = row;
    if (!extend) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    update();
    AnnounceCurrent();
}

void SymbolGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The lines between the cells, and what lies beyond the last cell.
    p.fillRect(rect(), palette().color(QPalette::Window));
    const int right = CellRect(ColumnCount() - 1, 0).right() + 1;
    const int bottom = CellRect(0, rows_ - 1).bottom() + 1;
    p.fillRect(QRect(0, 0, right + kLine, bottom + kLine), QColor(0xC0, 0xC0, 0xC0));
    for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < ColumnCount(); ++c) {
            const QRect cell = CellRect(c, r);
            const bool header = c < fixedColumns_ || r < fixedRows_;
            const bool selected = !header && IsSelected(c, r);
            const bool focused = !header && hasFocus() && c == col_ && r == row_;
            p.save();
            p.setClipRect(cell);
            if (OnDrawCell) OnDrawCell(p, c, r, cell, selected, focused);
            p.restore();
        }
}

void SymbolGrid::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // Tab and Shift+Tab go to the next control, as in every other control of the window.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    bool done = OnKeyDown && OnKeyDown(e);
    if (!done) {
        const bool extend = e->modifiers() & Qt::ShiftModifier;
        switch (key) {
        case Qt::Key_Left:
            MoveCurrent(col_ - 1, row_, extend);
            break;
        case Qt::Key_Right:
            MoveCurrent(col_ + 1, row_, extend);
            break;
        case Qt::Key_Up:
            MoveCurrent(col_, row_ - 1, extend);
            break;
        case Qt::Key_Down:
            MoveCurrent(col_, row_ + 1, extend);
            break;
        case Qt::Key_Home:
            MoveCurrent(fixedColumns_, row_, extend);
            break;
        case Qt::Key_End:
            MoveCurrent(ColumnCount() - 1, row_, extend);
            break;
        case Qt::Key_PageUp:
            MoveCurrent(col_, fixedRows_, extend);
            break;
        case Qt::Key_PageDown:
            MoveCurrent(col_, rows_ - 1, extend);
            break;
        case Qt::Key_Escape:
            // Nothing for the grid; the window decides.
            e->ignore();
            break;
        default:
            if (!e->text().isEmpty() && e->text().at(0).isPrint() && OnKeyPress)
                OnKeyPress(e->text());
            break;
        }
    }
    if (OnKeyDone) OnKeyDone();
}

void SymbolGrid::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    setFocus(Qt::MouseFocusReason);
    int c = 0, r = 0;
    if (!CellAt(e->position().toPoint(), c, r) || c < fixedColumns_ || r < fixedRows_) return;
    MoveCurrent(c, r, false);
    pressed_ = true;
    pressPos_ = e->position().toPoint();
}

void SymbolGrid::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_ || !(e->buttons() & Qt::LeftButton)) return;
    if ((e->position().toPoint() - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    pressed_ = false;
    if (OnStartDrag) OnStartDrag(e->globalPosition().toPoint(), e->modifiers());
}

void SymbolGrid::mouseReleaseEvent(QMouseEvent*) {
    pressed_ = false;
}

void SymbolGrid::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    int c = 0, r = 0;
    if (!CellAt(e->position().toPoint(), c, r) || c < fixedColumns_ || r < fixedRows_) return;
    // The cell double-clicked is the current one, whether or not a press came first.
    MoveCurrent(c, r, false);
    if (OnDblClick) OnDblClick();
}

void SymbolGrid::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
    AnnounceCurrent();
}

void SymbolGrid::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void SymbolGrid::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        pressed_ = false;
        update();
    }
}

} // namespace mv
