#include "app/dialogs/char_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/design_font.h"
#include "app/dialogs/bank_pictures.h"
#include "app/dialogs/dialog_design.h"
#include "app/dialogs/symbol_grid.h"
#include "encodings/char_bank.h"
#include "encodings/texts.h"
#include "platform/qt/drag_manager.h"
#include "platform/qt/multi_row_tabs.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

constexpr int kMaxEntries = 26;
constexpr int kHelpContext = 11;
constexpr int kFlagsQuestion = 0x21; // OK and Cancel with the question icon
constexpr int kAnswerOk = 1;

// The window's design: where each control stands, its caption and its hint in both languages. The
// layout and the language switch both read this table; a control with no place of its own has an
// empty one.
// clang-format off
constexpr DesignEntry kDesign[] = {
    {"CharForm", {"Описание кодировок"_ru, "Encodings description"}, {}, {0, 0, 528, 260},
     kHelpContext},
    {"Label3", {"Порядок следования"_ru, "Encodings order"}, {}, {4, 2, 134, 13}, 0},
    {"Label1", {"Название кодировки:"_ru, "Encoding name"}, {}, {143, 2, 111, 13}, 0},
    {"Label2", {"Краткое:"_ru, "Short:"}, {}, {143, 46, 52, 13}, 0},
    {"Label4", {"Таблица символов:"_ru, "Table of symbols"}, {}, {259, 2, 262, 13}, 0},
    {"CodeList", {}, {"Список кодировок в порядке следования."_ru, "List of ecodings in order"},
     {4, 18, 134, 103}, 0},
    {"Edit1", {}, {"Описание (для подсказки)"_ru, "Description (for hints)"},
     {143, 18, 111, 21}, 0},
    {"Edit2", {}, {"Краткое название кодировки"_ru, "Short name for encoding"},
     {197, 43, 57, 21}, 0},
    {"CheckBox1", {"Распознавание"_ru, "Detection"},
     {"Участие в распознавании кодировки текста"_ru, "Use this encoding in autodetection"},
     {143, 73, 103, 17}, 0},
    {"CheckBox2", {"Кнопка на панели"_ru, "Button on panel"},
     {"Поставить кнопку на рабочую панель"_ru, "Make button on work panel"},
     {143, 89, 113, 17}, 0},
    {"CTab", {"Буквы\r\nЗнаки\r\nПсевдографика\r\nМатемат."_ru,
              "Letters\r\nSymbols\r\nGraphics\r\nMathemat."}, {}, {4, 127, 251, 123}, 0},
    {"CGrid", {}, {"Банк символов для описания кодировок"_ru,
                   "Bank od symbols for encoding definition"}, {}, 0},
    {"CurGrid", {}, {"Таблица символов, определяющая кодовую станицу"_ru,
                     "Symbol table of the code page"}, {259, 18, 262, 211}, 0},
    {"DelBtn", {"Удалить"_ru, "Delete"}, {}, {335, 233, 66, 25}, 0},
    {"CloseBtn", {"Закрыть"_ru, "Close"}, {}, {456, 233, 65, 25}, 0},
    {"NewButton", {"Новая"_ru, "New"}, {}, {259, 233, 65, 25}, 0},
    {"N1", {"Добавить"_ru, "Add new"}, {}, {}, 0},
    {"N2", {"Удалить"_ru, "Delete"}, {}, {}, 0},
};

constexpr TextPair kNewName{"Новая"_ru, "New"};
constexpr TextPair kDeleteQuestion{"Удалить кодировку '"_ru, "Delete encodnig '"};
// clang-format on

const DesignEntry& Design(std::string_view name) {
    for (const DesignEntry& row : kDesign)
        if (row.Name == name) return row;
    return kDesign[0];
}

QString Caption(const char* name, std::uint8_t language) {
    return FromAnsi(Design(name).Caption.In(language));
}

QStringList TabCaptions(std::uint8_t language) {
    return Caption("CTab", language).split(QStringLiteral("\r\n"));
}

// The component library's colours as the list draws them.
const QColor kNavy(0x00, 0x00, 0x80);
const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kYellow(0xFF, 0xFF, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kFuchsia(0xFF, 0x00, 0xFF);
const QColor kBlue(0x00, 0x00, 0xFF);

// The owner drawing of the encoding list.
class CodeListDelegate : public QStyledItemDelegate {
public:
    CodeListDelegate(TCharForm& form, QObject* parent) : QStyledItemDelegate(parent), Form(form) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), option.fontMetrics.height() + 2);
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const int row = index.row();
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = Form.CodeList->hasFocus();
        QColor back = Qt::white;
        QColor name = Qt::black;
        if (selected && focused) {
            back = kNavy;
            name = Qt::white;
        } else if (selected) {
            back = kSilver;
        }
        const QRect r = option.rect;
        p->fillRect(r, back);
        if (row < 0 || row >= static_cast<int>(Form.Codings.CodeList.size())) return;
        const TCoding& coding = Form.Codings.CodeList[static_cast<std::size_t>(row)];
        if (!coding.Editable) name = name == Qt::white ? kYellow : kRed;
        const QFontMetrics& fm = option.fontMetrics;
        const int top = r.top() + 1;
        auto draw = [&](int x, const QColor& colour, const QString& text) {
            p->setPen(colour);
            p->drawText(QRect(x, top, r.right() - x, fm.height()), Qt::AlignLeft | Qt::AlignTop,
                        text);
        };
        const std::size_t i = static_cast<std::size_t>(row);
        const QString text = i < Form.ItemTexts.size() ? FromAnsi(Form.ItemTexts[i]) : QString();
        draw(r.left() + fm.horizontalAdvance(QString::fromUtf8("РКW")) + 2, name, text);
        if (coding.Detect) draw(r.left() + 2, kFuchsia, QString::fromUtf8("Р"));
        if (coding.Button)
            draw(r.left() + fm.horizontalAdvance(QString::fromUtf8("Р")) + 2, kBlue,
                 QString::fromUtf8("К"));
    }

private:
    TCharForm& Form;
};

} // namespace

// ---- the list --------------------------------------------------------------------------------

CodeListBox::CodeListBox(TCharForm& form, QWidget* parent) : QListWidget(parent), Form(form) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new CodeListDelegate(form, this));
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void CodeListBox::keyPressEvent(QKeyEvent* e) {
    if (Form.CodeListKeyDown(e)) return;
    QListWidget::keyPressEvent(e);
}

void CodeListBox::mousePressEvent(QMouseEvent* e) {
    QListWidget::mousePressEvent(e);
    Pressed = e->button() == Qt::LeftButton;
    PressPos = e->position().toPoint();
}

void CodeListBox::mouseMoveEvent(QMouseEvent* e) {
    // A press and a move start a drag of the entry; they never move the selection.
    if (!Pressed || !(e->buttons() & Qt::LeftButton)) return;
    if ((e->position().toPoint() - PressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    Pressed = false;
    Form.CodeListStartDrag(e->globalPosition().toPoint(), e->modifiers());
}

void CodeListBox::mouseReleaseEvent(QMouseEvent* e) {
    Pressed = false;
    QListWidget::mouseReleaseEvent(e);
}

// ---- the window --------------------------------------------------------------------------------

TCharForm::TCharForm(CodingStore& codings, MessageBoxFn showMessage, QWidget* parent)
    : QDialog(parent), Codings(codings), ShowMessage(std::move(showMessage)) {
    CreateControls();
}

TCharForm::~TCharForm() {
    DragManager::Instance().RemoveTarget(CodeList->viewport());
    DragManager::Instance().RemoveTarget(CurGrid);
}

void TCharForm::CreateControls() {
    const DesignEntry& window = Design("CharForm");
    setObjectName(window.ObjectName());
    setProperty("helpContext", window.HelpContext);
    // Files handed to the program while the editor is open are still opened.
    setProperty("drainsPendingFiles", true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);
    setFont(DesignFont());
    setFixedSize(window.Place.size());

    auto place = [this](QWidget* w, const char* name) {
        const DesignEntry& row = Design(name);
        w->setObjectName(row.ObjectName());
        if (!row.Place.isEmpty()) w->setGeometry(row.Place);
        if (row.HelpContext) w->setProperty("helpContext", row.HelpContext);
    };
    auto label = [&](const char* name) {
        auto* l = new QLabel(this);
        place(l, name);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    auto button = [&](const char* name) {
        auto* b = new QPushButton(this);
        place(b, name);
        // No default button: Enter in a field or a grid presses nothing.
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };

    // The controls in their tab order.
    Label3 = label("Label3");
    Label1 = label("Label1");
    Label2 = label("Label2");
    Label4 = label("Label4");

    CodeList = new CodeListBox(*this, this);
    place(CodeList, "CodeList");
    Edit1 = new QLineEdit(this);
    place(Edit1, "Edit1");
    Edit2 = new QLineEdit(this);
    place(Edit2, "Edit2");
    CheckBox1 = new QCheckBox(this);
    place(CheckBox1, "CheckBox1");
    CheckBox2 = new QCheckBox(this);
    place(CheckBox2, "CheckBox2");

    CTab = new QWidget(this);
    place(CTab, "CTab");
    constexpr int kTabTop = 4;
    constexpr int kTabSpacing = 2;
    auto* tabLayout = new QVBoxLayout(CTab);
    tabLayout->setContentsMargins(4, kTabTop, 4, 0);
    tabLayout->setSpacing(kTabSpacing);
    CGrid = new SymbolGrid(std::vector<int>(16, 14), 4, 22, 0, 0, CTab);
    place(CGrid, "CGrid");
    CGrid->setFixedSize(16 * 15 + 1, 4 * 23 + 1);
    CTabTabs = new MultiRowTabs(CTab);
    CTabTabs->setObjectName(QStringLiteral("CTabTabs"));
    tabLayout->addWidget(CGrid, 0, Qt::AlignHCenter | Qt::AlignTop);
    tabLayout->addStretch(1);
    tabLayout->addWidget(CTabTabs);
    // This platform's tabs are taller than the design's: where the bank's four rows and the
    // strip of tabs (in the language that wraps it onto more rows) do not fit the place, the tab
    // control grows downwards, to the buttons' margin above the window's edge and the window
    // with it where needed, so the tabs never cover the bank.
    int tabsHeight = 0;
    for (const uint8_t language : {uint8_t(0), uint8_t(1)}) {
        CTabTabs->setTabs(TabCaptions(language));
        tabsHeight = std::max(tabsHeight, CTabTabs->heightForWidth(CTab->width() - 8));
    }
    CTabTabs->setTabs(TabCaptions(Language));
    const int tabControlHeight = kTabTop + CGrid->height() + kTabSpacing + tabsHeight;
    if (tabControlHeight > CTab->height()) {
        CTab->resize(CTab->width(), tabControlHeight);
        const QRect buttons = Design("CloseBtn").Place;
        const int bottomMargin = height() - (buttons.y() + buttons.height());
        setFixedSize(width(), std::max(height(), CTab->geometry().bottom() + 1 + bottomMargin));
    }

    std::vector<int> widths(17, 14);
    widths[0] = 18;
    CurGrid = new SymbolGrid(std::move(widths), 9, 22, 1, 1, this);
    place(CurGrid, "CurGrid");

    DelBtn = button("DelBtn");
    CloseBtn = button("CloseBtn");
    NewButton = button("NewButton");

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    N1 = PopupMenu1->addAction(QString());
    N1->setObjectName(QStringLiteral("N1"));
    N1->setShortcut(QKeySequence(Qt::Key_Insert));
    N2 = PopupMenu1->addAction(QString());
    N2->setObjectName(QStringLiteral("N2"));
    N2->setShortcut(QKeySequence(Qt::Key_Delete));
    // The menu's keys act only while the list has the focus.
    for (QAction* item : {N1, N2}) {
        item->setShortcutContext(Qt::WidgetShortcut);
        CodeList->addAction(item);
    }

    setTabOrder(CodeList, Edit1);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, CheckBox1);
    setTabOrder(CheckBox1, CheckBox2);
    setTabOrder(CheckBox2, CGrid);
    setTabOrder(CGrid, CTabTabs);
    setTabOrder(CTabTabs, CurGrid);
    setTabOrder(CurGrid, DelBtn);
    setTabOrder(DelBtn, CloseBtn);
    setTabOrder(CloseBtn, NewButton);

    // The texts of the language in force, from the same table the language switch reads.
    const std::uint8_t language = Codings.Language;
    Language = language == 1 ? 0 : 1;
    SetLanguage(language);

    connect(CodeList, &QListWidget::currentRowChanged, this, [this] { CodeListClick(); });
    connect(CodeList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(CodeList->mapToGlobal(pos)); });
    // Every change of the controls' state counts, whatever made it: a click, a key, or assistive
    // technology's toggle and set-text actions. Filling the controls for another entry writes
    // nothing into it: the handlers stand still while Filling is set.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
    Edit1->installEventFilter(this);
    connect(NewButton, &QPushButton::clicked, this, [this] { NewButtonClick(); });
    connect(N1, &QAction::triggered, this, [this] { NewButtonClick(); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    connect(N2, &QAction::triggered, this, [this] { DelBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    connect(CTabTabs, &MultiRowTabs::currentChanged, this, [this] { CTabChange(); });

    CGrid->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& rect, bool s, bool f) {
        CGridDrawCell(p, c, r, rect, s, f);
    };
    CGrid->OnKeyDown = [this](QKeyEvent* e) { return CGridKeyDown(e); };
    CGrid->OnKeyDone = [this] { StoreTable(); };
    CGrid->OnDblClick = [this] { CGridDblClick(); };
    CGrid->OnStartDrag = [this](QPoint pos, Qt::KeyboardModifiers m) { CGridStartDrag(pos, m); };

    CurGrid->OnDrawCell = [this](QPainter& p, int c, int r, const QRect& rect, bool s, bool f) {
        CurGridDrawCell(p, c, r, rect, s, f);
    };
    CurGrid->OnKeyDown = [this](QKeyEvent* e) { return CurGridKeyDown(e); };
    CurGrid->OnKeyDone = [this] { StoreTable(); };
    CurGrid->OnKeyPress = [this](const QString& text) { CurGridKeyPress(text); };
    ConnectGridTexts();
    CurGrid->OnStartDrag = [this](QPoint pos, Qt::KeyboardModifiers m) {
        CurGridStartDrag(pos, m);
    };

    DragManager::Instance().SetTarget(
        CodeList->viewport(),
        [this](QWidget*, QWidget* source, QPoint pos, DragState, bool& accept) {
            CodeListDragOver(pos, source, accept);
        },
        [this](QWidget*, QWidget* source, QPoint pos) { CodeListDragDrop(pos, source); });
    DragManager::Instance().SetTarget(
        CurGrid,
        [this](QWidget*, QWidget* source, QPoint, DragState, bool& accept) {
            accept = source == CurGrid || source == CGrid;
        },
        [this](QWidget*, QWidget* source, QPoint pos) { CurGridDragDrop(pos, source); });

    EnableEditing(false);
    TableToGrid(std::string());
}

int TCharForm::Selected() const {
    const int row = CodeList->currentRow();
    return row >= 0 && row < static_cast<int>(Codings.CodeList.size()) ? row : -1;
}

void TCharForm::SelectQuietly(int row) {
    const QSignalBlocker blocker(CodeList);
    CodeList->setCurrentRow(row);
    CodeList->viewport()->update();
}

void TCharForm::FillList() {
    ItemTexts.clear();
    {
        const QSignalBlocker blocker(CodeList);
        CodeList->clear();
        for (const TCoding& coding : Codings.CodeList) {
            ItemTexts.push_back(coding.Name);
            CodeList->addItem(FromAnsi(coding.Name));
        }
    }
    SelectQuietly(Codings.CodeList.empty() ? -1 : 0);
    CodeListClick();
}

void TCharForm::showEvent(QShowEvent* e) {
    // The list is loaded with the main window's first show, so it is filled here, not at the
    // making of the window; later showings go on where the last one ended.
    if (!ListFilled || ItemTexts.size() != Codings.CodeList.size()) {
        ListFilled = true;
        FillList();
        CodeList->setFocus();
    }
    if (!e->spontaneous()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QDialog::showEvent(e);
}

void TCharForm::closeEvent(QCloseEvent* e) {
    const CodingStore::CloseDecision decision = Codings.FormCloseQuery(ShowMessage);
    if (!decision.canClose) {
        e->ignore();
        return;
    }
    if (decision.reverted) FillList();
    e->accept();
    done(decision.modalResultOk ? QDialog::Accepted : QDialog::Rejected);
}

void TCharForm::keyPressEvent(QKeyEvent* e) {
    // Esc does nothing, and Enter presses no button: the window has neither a Cancel nor a
    // default button.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        e->accept();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

bool TCharForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::FocusOut) {
        // Leaving the field, not the window losing the focus to another one.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) Edit1Exit();
    }
    return QDialog::eventFilter(watched, event);
}

// ---- showing an entry --------------------------------------------------------------------------

void TCharForm::CodeListClick() {
    Filling = true;
    if (!Codings.CodeList.empty()) {
        if (Selected() < 0) SelectQuietly(0);
        const TCoding& coding = Codings.CodeList[static_cast<std::size_t>(Selected())];
        EnableEditing(coding.Editable == 1);
        TableToGrid(coding.Table);
        Edit1->setText(FromAnsi(coding.Name));
        Edit2->setText(FromAnsi(coding.ShortName));
        CheckBox1->setChecked(coding.Detect != 0);
        CheckBox2->setChecked(coding.Button != 0);
        CurGrid->SetCurrent(1, 1);
    } else {
        CurGrid->SetCurrent(1, 1);
        TableToGrid(std::string());
        Edit1->clear();
        Edit2->clear();
        CheckBox1->setChecked(false);
        CheckBox2->setChecked(false);
        EnableEditing(false);
    }
    Filling = false;
}

void TCharForm::EnableEditing(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, CheckBox1, CheckBox2, CurGrid,
                                                      CGrid, DelBtn})
        w->setEnabled(on);
    N2->setEnabled(on);
}

void TCharForm::TableToGrid(const std::string& table) {
    for (std::size_t cell = 0; cell < Cells.size(); ++cell) {
        const std::size_t at = 2 * cell;
        std::string text = at < table.size() ? table.substr(at, 2) : std::string();
        if (text == "??") text.clear();
        Cells[cell] = std::move(text);
    }
    CurGrid->update();
}

std::string TCharForm::GridToTable() const {
    std::string table;
    table.reserve(2 * Cells.size());
    for (const std::string& cell : Cells)
        table += cell.empty() ? std::string("??") : cell;
    return table;
}

const std::string& TCharForm::CellText(int col, int row) const {
    static const std::string none;
    if (col < 1 || col > 16 || row < 1 || row > 8) return none;
    return Cells[static_cast<std::size_t>(16 * (row - 1) + (col - 1))];
}

// ---- editing the entry -------------------------------------------------------------------------

void TCharForm::Edit1Change() {
    if (Filling || Selected() < 0) return;
    Codings.CodeList[static_cast<std::size_t>(Selected())].Name = ToAnsi(Edit1->text());
}

void TCharForm::Edit1Exit() {
    const int row = Selected();
    if (row < 0) return;
    const std::string text = ToAnsi(Edit1->text());
    std::string& item = ItemTexts[static_cast<std::size_t>(row)];
    if (item == text) return;
    item = text;
    if (QListWidgetItem* listItem = CodeList->item(row)) listItem->setText(FromAnsi(text));
}

void TCharForm::Edit2Change() {
    if (Filling || Selected() < 0) return;
    Codings.CodeList[static_cast<std::size_t>(Selected())].ShortName = ToAnsi(Edit2->text());
}

void TCharForm::CheckBox1Click() {
    if (Filling || Selected() < 0) return;
    TCoding& coding = Codings.CodeList[static_cast<std::size_t>(Selected())];
    coding.Detect = CheckBox1->isChecked() ? 1 : 0;
    coding.Button = CheckBox2->isChecked() ? 1 : 0;
    CodeList->viewport()->update();
}

Qt::KeyboardModifiers TCharForm::Held(const QKeyEvent* e) {
    return e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

// ---- reordering --------------------------------------------------------------------------------

bool TCharForm::CanExchange(int a, int b) const {
    const int count = static_cast<int>(Codings.CodeList.size());
    if (a < 0 || b < 0 || a == b || a >= count || b >= count) return false;
    return Codings.CodeList[static_cast<std::size_t>(a)].Editable == 1 &&
           Codings.CodeList[static_cast<std::size_t>(b)].Editable == 1;
}

void TCharForm::Exchange(int a, int b) {
    std::swap(Codings.CodeList[static_cast<std::size_t>(a)],
              Codings.CodeList[static_cast<std::size_t>(b)]);
    std::swap(ItemTexts[static_cast<std::size_t>(a)], ItemTexts[static_cast<std::size_t>(b)]);
    CodeList->item(a)->setText(FromAnsi(ItemTexts[static_cast<std::size_t>(a)]));
    CodeList->item(b)->setText(FromAnsi(ItemTexts[static_cast<std::size_t>(b)]));
}

bool TCharForm::CodeListKeyDown(QKeyEvent* e) {
    if ((e->key() != Qt::Key_Up && e->key() != Qt::Key_Down) || Held(e) != Qt::ShiftModifier)
        return false;
    const int a = CodeList->currentRow();
    int b = e->key() == Qt::Key_Down ? a + 1 : a - 1;
    if (!CanExchange(a, b)) b = a;
    if (b != a) {
        Exchange(a, b);
        // The entry shown is the one moved: nothing is filled again.
        SelectQuietly(b);
    }
    e->accept();
    return true;
}

void TCharForm::CodeListStartDrag(QPoint globalPos, Qt::KeyboardModifiers modifiers) {
    DragIndex = CodeList->currentRow();
    DragManager::Instance().BeginDrag(CodeList->viewport(), globalPos, modifiers);
}

void TCharForm::CodeListDragOver(QPoint pos, QWidget* source, bool& accept) {
    const QModelIndex index = CodeList->indexAt(pos);
    accept =
        source == CodeList->viewport() && index.isValid() && CanExchange(index.row(), DragIndex);
}

void TCharForm::CodeListDragDrop(QPoint pos, QWidget* source) {
    const QModelIndex index = CodeList->indexAt(pos);
    if (source != CodeList->viewport() || !index.isValid()) return;
    const int a = index.row();
    if (!CanExchange(a, DragIndex)) return;
    Exchange(a, DragIndex);
    SelectQuietly(a);
}

// ---- adding and deleting -----------------------------------------------------------------------

void TCharForm::NewButtonClick() {
    if (Codings.CodeList.size() >= kMaxEntries) return;
    const std::string name = kNewName.Str(Language);
    Codings.CodeList.emplace_back(name);
    ItemTexts.push_back(name);
    {
        const QSignalBlocker blocker(CodeList);
        CodeList->addItem(FromAnsi(name));
    }
    SelectQuietly(static_cast<int>(Codings.CodeList.size()) - 1);
    CodeListClick();
    Edit1->setFocus();
}

void TCharForm::DelBtnClick() {
    const int row = Selected();
    if (Codings.CodeList.empty() || row < 0) return;
    const std::string question = kDeleteQuestion.Str(Language) + ToAnsi(Edit1->text()) + "'?";
    if (!ShowMessage || ShowMessage(question, kFlagsQuestion) != kAnswerOk) return;
    Codings.CodeList.erase(Codings.CodeList.begin() + row);
    ItemTexts.erase(ItemTexts.begin() + row);
    {
        const QSignalBlocker blocker(CodeList);
        delete CodeList->takeItem(row);
    }
    const int count = static_cast<int>(Codings.CodeList.size());
    SelectQuietly(count == 0 ? -1 : std::min(row, count - 1));
    CodeListClick();
}

void TCharForm::CloseBtnClick() {
    close();
}

// ---- the language ------------------------------------------------------------------------------

void TCharForm::SetLanguage(std::uint8_t language) {
    if (language == Language) return;
    for (const DesignEntry& row : kDesign) {
        const QString caption = FromAnsi(row.Caption.In(language));
        const QString hint = FromAnsi(row.Hint.In(language));
        const std::string_view name = row.Name;
        if (name == "CharForm") {
            setWindowTitle(caption);
        } else if (name == "CTab") {
            const QStringList tabs = TabCaptions(language);
            for (int i = 0; i < CTabTabs->count() && i < tabs.size(); ++i)
                CTabTabs->setTabText(i, tabs[i]);
        } else if (name == "N1" || name == "N2") {
            (name == "N1" ? N1 : N2)->setText(caption);
        } else if (QWidget* w = findChild<QWidget*>(row.ObjectName())) {
            if (auto* l = qobject_cast<QLabel*>(w)) l->setText(caption);
            if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                b->setText(caption);
                FitCaption(b, row.Place.width());
            }
            w->setToolTip(hint);
        }
    }
    Language = language;
    Codings.Language = language;
}

} // namespace mv
