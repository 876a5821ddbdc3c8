#include "app/dialogs/symbol_grid_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QWindow>

#include "app/dialogs/symbol_grid.h"

namespace mv {

namespace {

class SymbolCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    SymbolCellAccessible(SymbolGrid* grid, int row, int col) : Grid(grid), Row(row), Col(col) {}

    bool isValid() const override {
        return Grid && Row < Grid->RowCount() && Col < Grid->ColumnCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return Grid ? Grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(Grid.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        if (t == QAccessible::Name && Grid->OnCellName) return Grid->OnCellName(Col, Row);
        if (t == QAccessible::Description && Grid->OnCellDescription)
            return Grid->OnCellDescription(Col, Row);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) return {};
        const QRect cell = Grid->CellRect(Col, Row);
        return QRect(Grid->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::Role role() const override {
        if (isValid() && Row < Grid->FixedRows()) return QAccessible::ColumnHeader;
        if (isValid() && Col < Grid->FixedColumns()) return QAccessible::RowHeader;
        return QAccessible::Cell;
    }

    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !Grid->isVisible();
        s.disabled = !Grid->isEnabled();
        if (IsHeader()) return s;
        s.selectable = true;
        s.focusable = true;
        s.selected = isSelected();
        s.focused = Grid->hasFocus() && Grid->Col() == Col && Grid->Row() == Row;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override {
        return isValid() && !IsHeader() && Grid->IsSelected(Col, Row);
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        QList<QAccessibleInterface*> headers;
        if (QAccessibleTableInterface* grid = Table(); grid && Row >= Grid->FixedRows())
            for (int r = 0; r < Grid->FixedRows(); ++r)
                headers << grid->cellAt(r, Col);
        return headers;
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        QList<QAccessibleInterface*> headers;
        if (QAccessibleTableInterface* grid = Table(); grid && Col >= Grid->FixedColumns())
            for (int c = 0; c < Grid->FixedColumns(); ++c)
                headers << grid->cellAt(Row, c);
        return headers;
    }
    int columnIndex() const override { return Col; }
    int rowIndex() const override { return Row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    bool IsHeader() const { return Row < Grid->FixedRows() || Col < Grid->FixedColumns(); }
    QAccessibleTableInterface* Table() const {
        QAccessibleInterface* grid = isValid() ? parent() : nullptr;
        return grid ? grid->tableInterface() : nullptr;
    }

    QPointer<SymbolGrid> Grid;
    int Row;
    int Col;
};

class SymbolGridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit SymbolGridAccessible(SymbolGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

    ~SymbolGridAccessible() override {
        for (const QAccessible::Id id : std::as_const(Cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TableInterface) return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        return cellAt(index / columnCount(), index % columnCount());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child || child->parent() != this) return -1;
        auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        return cell ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        int col = 0;
        int row = 0;
        if (!Grid()->CellAt(Grid()->mapFromGlobal(QPoint(x, y)), col, row)) return nullptr;
        return cellAt(row, col);
    }
    QAccessibleInterface* focusChild() const override {
        if (!Grid()->hasFocus()) return nullptr;
        return cellAt(Grid()->Row(), Grid()->Col());
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
        const int key = row * columnCount() + column;
        if (const auto found = Cells.constFind(key); found != Cells.constEnd())
            return QAccessible::accessibleInterface(*found);
        // Qt's accessibility keeps the registered cell; the grid's interface deletes it by its
        // id when it goes.
        QAccessibleInterface* cell = new SymbolCellAccessible(Grid(), row, column);
        Cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }
    int selectedCellCount() const override { return int(selectedCells().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        const QRect selection = Grid()->Selection();
        for (int row = selection.top(); row <= selection.bottom(); ++row)
            for (int col = selection.left(); col <= selection.right(); ++col)
                cells << cellAt(row, col);
        return cells;
    }
    QString columnDescription(int column) const override {
        if (Grid()->FixedRows() == 0 || !Grid()->OnCellName) return {};
        return Grid()->OnCellName(column, 0);
    }
    QString rowDescription(int row) const override {
        if (Grid()->FixedColumns() == 0 || !Grid()->OnCellName) return {};
        return Grid()->OnCellName(0, row);
    }
    // Whole rows and columns are never selected: a selection is a rectangle of data cells.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Grid()->ColumnCount(); }
    int rowCount() const override { return Grid()->RowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    SymbolGrid* Grid() const { return static_cast<SymbolGrid*>(widget()); }

    // The cells made so far, by row × columns + column, kept for the grid's life.
    mutable QHash<int, QAccessible::Id> Cells;
};

// Qt's accessibility keeps the interfaces it is handed and deletes them with their objects.
QAccessibleInterface* SymbolGridFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("mv::SymbolGrid") && object && object->isWidgetType())
        return new SymbolGridAccessible(static_cast<SymbolGrid*>(object));
    return nullptr;
}

} // namespace

void InstallSymbolGridAccessible() {
    static const bool installed = [] {
        QAccessible::installFactory(&SymbolGridFactory);
        return true;
    }();
    (void)installed;
}

} // namespace mv
