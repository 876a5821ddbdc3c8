// A grid of fixed-size cells drawn by its owner, as the encoding editor's bank and table use it:
// optional header rows and columns, a current cell, a rectangle selected with Shift and the
// arrows, and the owner's own handling of every other key and of the mouse. It holds no texts of
// its own and does nothing a list view would do on its own: no keyboard search, no in-place
// editing, no copy to the system clipboard. Tab leaves it.
#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

namespace mv {

class SymbolGrid : public QWidget {
    Q_OBJECT
public:
    // `columnWidths` gives each column's width; every row is `rowHeight` high. Columns and rows
    // below `fixedColumns`/`fixedRows` are headers: never current, never selected.
    SymbolGrid(std::vector<int> columnWidths, int rows, int rowHeight, int fixedColumns,
               int fixedRows, QWidget* parent = nullptr);

    int ColumnCount() const { return static_cast<int>(widths_.size()); }
    int RowCount() const { return rows_; }
    int FixedColumns() const { return fixedColumns_; }
    int FixedRows() const { return fixedRows_; }
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Makes the cell current and the selection that one cell.
    void SetCurrent(int col, int row);
    // The selected rectangle (left, top, right, bottom as columns and rows).
    QRect Selection() const;
    bool IsSelected(int col, int row) const { return Selection().contains(col, row); }
    // The cell's rectangle in widget coordinates.
    QRect CellRect(int col, int row) const;
    // The cell at a point: false when it is on no cell (a header counts as a cell).
    bool CellAt(QPoint pos, int& col, int& row) const;

    // Owner drawing: the cell's rectangle, whether it is selected and whether it is the focused
    // (current) cell of the focused grid.
    std::function<void(QPainter&, int col, int row, const QRect&, bool selected, bool focused)>
        OnDrawCell;
    // A key before the grid's own moving: true when the owner consumed it.
    std::function<bool(QKeyEvent*)> OnKeyDown;
    // After every key that reached the grid, consumed or not.
    std::function<void()> OnKeyDone;
    // A character typed (the key was not consumed and did not move).
    std::function<void(const QString& text)> OnKeyPress;
    // The left button left the pressed cell by the drag threshold.
    std::function<void(QPoint globalPos, Qt::KeyboardModifiers)> OnStartDrag;
    std::function<void()> OnDblClick;
    // What assistive technology reads for a cell: its name (what the cell shows) and its
    // description.
    std::function<QString(int col, int row)> OnCellName;
    std::function<QString(int col, int row)> OnCellDescription;

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void MoveCurrent(int col, int row, bool extend);
    // Tells assistive technology which cell is current while the grid has the focus.
    void AnnounceCurrent();

    std::vector<int> widths_;
    int rows_;
    int rowHeight_;
    int fixedColumns_;
    int fixedRows_;
    int col_;
    int row_;
    int anchorCol_;
    int anchorRow_;
    bool pressed_ = false;
    QPoint pressPos_;
};

} // namespace mv
