// The encoding editor "Описание кодировок": the list of encodings with their names, short names
// and flags, and the table of each encoding filled from the character bank. It edits the
// program's encoding list in place; the list, its checks and the save-or-revert decision are the
// CodingStore's, which the main window keeps for the program's life.
#pragma once

#include <QDialog>
#include <QListWidget>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "encodings/coding_list.h"
#include "util/callbacks.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace mv {

class MultiRowTabs;
class SymbolGrid;
class TCharForm;

// The list of encodings, drawn by the editor: the Detect and Button marks before each name, and
// fixed entries in their own colour.
class CodeListBox : public QListWidget {
    Q_OBJECT
public:
    CodeListBox(TCharForm& form, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    TCharForm& Form;
    bool Pressed = false;
    QPoint PressPos;
};

class TCharForm : public QDialog {
    Q_OBJECT
public:
    // `codings` is the program's encoding list, loaded before the first show.
    TCharForm(CodingStore& codings, MessageBoxFn showMessage, QWidget* parent = nullptr);
    ~TCharForm() override;

    CodingStore& Codings;

    // The controls, by their names in the design table.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    CodeListBox* CodeList = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QWidget* CTab = nullptr; // the bank's tab control: the grid above, the tabs at the bottom
    MultiRowTabs* CTabTabs = nullptr;
    SymbolGrid* CGrid = nullptr;
    SymbolGrid* CurGrid = nullptr;
    QPushButton* DelBtn = nullptr;
    QPushButton* CloseBtn = nullptr;
    QPushButton* NewButton = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;
    QAction* N2 = nullptr;

    std::string DragSymbol;
    int DragIndex = -1;
    int DragRow = 0;
    int DragCol = 0;
    std::string CellBuffer; // the editor's own cell clipboard, never the system's
    bool Filling = false;
    std::uint8_t Language = 0;

    // The list's item texts, one per entry: the names as they were when the name edit was left
    // last, swapped with their entries.
    std::vector<std::string> ItemTexts;

    void CodeListClick();
    void EnableEditing(bool on);
    void TableToGrid(const std::string& table);
    std::string GridToTable() const;
    bool CanExchange(int a, int b) const;
    void SetLanguage(std::uint8_t language);

    void Edit1Change();
    void Edit1Exit();
    void Edit2Change();
    void CheckBox1Click();
    void NewButtonClick();
    void DelBtnClick();
    void CloseBtnClick();
    // Shift+Up and Shift+Down in the list; true when the key was one of them (it is consumed).
    bool CodeListKeyDown(QKeyEvent* e);

    void CTabChange();
    void SetTableCell(int col, int row, const std::string& text);
    void PutSymbolAndAdvance(const std::string& text);
    // The text of a data cell of the table grid: two characters, or empty for an undefined code.
    const std::string& CellText(int col, int row) const;
    // The bank index the bank grid's current cell shows.
    int BankIndexAt(int col, int row) const;

    // The list rebuilt from the entries (item texts are their names), entry 0 selected and shown.
    void FillList();
    // The selected position, -1 when there is none.
    int Selected() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Esc does nothing: the window has no Cancel button.
    void reject() override {}

private:
    friend class CodeListBox;
    // The Shift, Ctrl and Alt of a key, the only modifiers that count where a key wants "only
    // Ctrl" or "no Shift, Ctrl or Alt": the keypad's own flag is no key held.
    static Qt::KeyboardModifiers Held(const QKeyEvent* e);
    void CreateControls();
    void Exchange(int a, int b);
    void SelectQuietly(int row);
    void StoreTable();
    void CodeListStartDrag(QPoint globalPos, Qt::KeyboardModifiers modifiers);
    void CodeListDragOver(QPoint pos, QWidget* source, bool& accept);
    void CodeListDragDrop(QPoint pos, QWidget* source);
    void CGridStartDrag(QPoint globalPos, Qt::KeyboardModifiers modifiers);
    void CurGridStartDrag(QPoint globalPos, Qt::KeyboardModifiers modifiers);
    void CurGridDragDrop(QPoint pos, QWidget* source);
    void CGridDblClick();
    bool CGridKeyDown(QKeyEvent* e);
    bool CurGridKeyDown(QKeyEvent* e);
    void CurGridKeyPress(const QString& text);
    void CGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected,
                       bool focused);
    // The bank symbol a table cell names, -1 for an undefined code.
    int CurGridBankIndex(int col, int row) const;
    // What a cell of the table shows: the header's text, the symbol, or "?" for an undefined code.
    QString CurGridCellName(int col, int row) const;
    static QString BankSymbolText(int index);
    // The texts assistive technology reads for the cells of both grids.
    void ConnectGridTexts();
    void CurGridDrawCell(QPainter& p, int col, int row, const QRect& rect, bool selected,
                         bool focused);
    std::string CopyCells(bool bank, bool clear);
    void PasteCells();

    MessageBoxFn ShowMessage;
    bool ListFilled = false;
    // The table grid's data cells, 8 rows of 16, in code order.
    std::array<std::string, 128> Cells;
};

} // namespace mv
