// The main window's layout: components, places, captions, hints, shortcuts and help contexts.
#include "app/main_window.h"

#include <utility>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "app/crazy_btn.h"
#include "app/design_font.h"
#include "app/dialogs/batch_form_launch.h"
#include "app/dialogs/char_form.h"
#include "app/dialogs/char_form_launch.h"
#include "app/dialogs/ini_form.h"
#include "app/find_replace.h"
#include "app/main_window_design.h"
#include "app/printing.h"
#include "app/program_icon.h"
#include "app/status_bar.h"
#include "app/view_commands.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/multi_row_tabs.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

void SetHelpContext(QObject* object, int context) {
    object->setProperty("helpContext", context);
}

// The design's texts are in the form's language, Russian, until the language is switched.
QString CaptionOf(const DesignEntry& design) {
    return FromAnsi(design.Caption.ru);
}

QString HintOf(const DesignEntry& design) {
    return FromAnsi(design.StartHint());
}

// A control's object name, hint, place and help context from its design entry.
void PlaceByDesign(QWidget* control, const DesignEntry& design, const QRect& place) {
    control->setObjectName(design.ObjectName());
    control->setToolTip(HintOf(design));
    control->setGeometry(place);
    SetHelpContext(control, design.HelpContext);
}

// A check box or radio button at its design place, widened to its caption.
template <class Box> Box* MakeOption(QWidget* page, std::string_view name) {
    const DesignEntry& design = MainDesignOf(name);
    auto* box = new Box(CaptionOf(design), page);
    QRect place = design.Place;
    place.setWidth(std::max(place.width(), OptionCaptionWidth(box)));
    PlaceByDesign(box, design, place);
    return box;
}

QCheckBox* MakeCheckBox(QWidget* page, std::string_view name, bool checked) {
    auto* box = MakeOption<QCheckBox>(page, name);
    box->setChecked(checked);
    return box;
}

QLabel* MakeLabel(QWidget* page, std::string_view name, Qt::Alignment alignment = Qt::AlignLeft,
                  bool navy = false) {
    const DesignEntry& design = MainDesignOf(name);
    auto* label = new QLabel(CaptionOf(design), page);
    label->setObjectName(design.ObjectName());
    label->setAlignment(alignment | Qt::AlignTop);
    // A label is at least as wide as its caption, and one without a width of its own takes just
    // that.
    QRect place = design.Place;
    place.setWidth(std::max(place.width(), label->sizeHint().width()));
    label->setGeometry(place);
    if (navy) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
        label->setPalette(palette);
    }
    return label;
}

// A widened caption could run under its right-hand neighbour: the controls of `right` move right
// together, as far as the widest control of `left` that shares rows with one of them needs.
void KeepRightOf(const std::vector<QWidget*>& left, const std::vector<QWidget*>& right,
                 int gap = 3) {
    int shift = 0;
    for (const QWidget* l : left) {
        for (const QWidget* r : right) {
            const QRect a = l->geometry();
            const QRect b = r->geometry();
            if (a.top() <= b.bottom() && b.top() <= a.bottom())
                shift = std::max(shift, a.right() + 1 + gap - b.left());
        }
    }
    if (shift <= 0) return;
    for (QWidget* r : right)
        r->move(r->x() + shift, r->y());
}

QSlider* MakeTrack(QWidget* page, std::string_view name, int minimum, int maximum, int position) {
    const DesignEntry& design = MainDesignOf(name);
    auto* track = new QSlider(Qt::Horizontal, page);
    track->setRange(minimum, maximum);
    track->setValue(position);
    track->setTickPosition(QSlider::TicksBelow);
    track->setTickInterval(1);
    track->setPageStep(1);
    PlaceByDesign(track, design, design.Place);
    return track;
}

QLineEdit* MakeEdit(QWidget* page, std::string_view name) {
    const DesignEntry& design = MainDesignOf(name);
    auto* edit = new QLineEdit(page);
    PlaceByDesign(edit, design, design.Place);
    return edit;
}

QPushButton* MakeButton(QWidget* page, std::string_view name) {
    const DesignEntry& design = MainDesignOf(name);
    auto* button = new QPushButton(CaptionOf(design), page);
    button->setAutoDefault(false);
    PlaceByDesign(button, design, design.Place);
    return button;
}

QAction* MakeItem(QMenu* menu, std::string_view name) {
    const DesignEntry& design = MainDesignOf(name);
    auto* action = new QAction(CaptionOf(design), menu);
    action->setObjectName(design.ObjectName());
    if (!design.Shortcut.empty())
        action->setShortcut(QKeySequence(
            QString::fromLatin1(design.Shortcut.data(), qsizetype(design.Shortcut.size()))));
    const QString hint = HintOf(design);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    menu->addAction(action);
    return action;
}

QAction* MakeSeparator(QMenu* menu, const char* name) {
    QAction* action = menu->addSeparator();
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

TMainMorvenkalForm::TMainMorvenkalForm(QWidget* parent) : QWidget(parent) {
    const DesignEntry& design = MainDesignOf("MainMorvenkalForm");
    setObjectName(design.ObjectName());
    setWindowTitle(CaptionOf(design));
    setWindowIcon(ProgramIcon());
    setFont(DesignFont());
    move(design.Place.topLeft());
    resize(design.Place.size());
    SetHelpContext(this, design.HelpContext);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateToolbar();
    CreateOptionPanel();
    CreateDocumentArea();
    FilePanel = new QFrame(this);
    FilePanel->setObjectName(QStringLiteral("FilePanel"));
    FilePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    FilePanel->setFixedHeight(23);
    FilePanel->hide();
    CreateStatusBar();
    layout->addWidget(Panel1);
    layout->addWidget(PageC);
    layout->addWidget(TabContr, 1);
    layout->addWidget(FilePanel);
    layout->addWidget(StatBar);
    CreatePopupMenu();
    CreateDialogs();
    CreateEditorWindows();
    WireEngine();
    WireTextCommands();
    WireClipboard();
    WireAttachments();
    WireRegistration();

    FormCreate();
}

TMainMorvenkalForm::~TMainMorvenkalForm() {
    FormDestroy();
}

void TMainMorvenkalForm::CreateToolbar() {
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setFixedHeight(27);

    const std::pair<TCrazyBtn**, std::string_view> buttons[] = {
        {&PasteBtn, "PasteBtn"}, {&CopyBtn, "CopyBtn"},     {&LoadBtn, "LoadBtn"},
        {&SaveBtn, "SaveBtn"},   {&DecodeBtn, "DecodeBtn"}, {&UndoBtn, "UndoBtn"},
        {&PrintBtn, "PrintBtn"}, {&LatBtn, "LatBtn"},
    };
    for (const auto& [field, name] : buttons) {
        const DesignEntry& design = MainDesignOf(name);
        auto* button = new TCrazyBtn(Panel1, this);
        button->setObjectName(design.ObjectName());
        button->SetCaption(CaptionOf(design));
        button->SetRaised(false);
        button->SetAcceptFocus(false);
        button->SetDragAccept(false);
        button->setGeometry(design.Place);
        button->setToolTip(HintOf(design));
        *field = button;
    }
    LatBtn->SetCanDrag(true);
    LatBtn->SetDragCursor(Qt::ArrowCursor);

    // The LAT button waits for the encoding bar, which the first showing builds, and Undo for
    // something to undo.
    for (TCrazyBtn* button : {LatBtn, UndoBtn})
        button->setEnabled(false);
    UndoBtn->OnClick = [this](TCrazyBtn*) { UndoBtnClick(); };
}

void TMainMorvenkalForm::CreateOptionPanel() {
    PageC = new QTabWidget(this);
    PageC->setObjectName(QStringLiteral("PageC"));
    PageC->setFixedHeight(70);
    PageC->setUsesScrollButtons(false);
    PageC->tabBar()->setExpanding(false);
    // Only on the tab row: a style sheet on the page control would keep the window's font from
    // its pages.
    PageC->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { height: 16px; padding: 0 6px; }"));
    SetHelpContext(PageC, MainDesignOf("PageC").HelpContext);

    auto makePage = [this](std::string_view name) {
        const DesignEntry& design = MainDesignOf(name);
        auto* page = new QWidget(PageC);
        page->setObjectName(design.ObjectName());
        if (design.HelpContext != 0) SetHelpContext(page, design.HelpContext);
        PageC->addTab(page, CaptionOf(design));
        return page;
    };
    TabSheet1 = makePage("TabSheet1");
    TabSheet4 = makePage("TabSheet4");
    TabSheet2 = makePage("TabSheet2");
    TabSheet3 = makePage("TabSheet3");
    CreatePageGeneral();
    CreatePageDetection();
    CreatePageFiles();
    CreatePageOther();
    ArrangeOptionPages();
    PageC->hide();
}

void TMainMorvenkalForm::ArrangeOptionPages() {
    // On each page, the controls that a widened caption to their left pushes aside, in the order
    // they are moved.
    const std::pair<std::vector<QWidget*>, std::vector<QWidget*>> pushes[] = {
        {{CheckBox1, FragBox, CheckBox5, Label10},
         {Label3, DepthTrack, Label5, Label8, Label6, Label4, Track, Label9, Label7, CheckBox14,
          CheckBox15, CheckBox16}},
        {{Label4, Track, Label9, Label7}, {CheckBox14, CheckBox15, CheckBox16}},
        {{CheckBox2, AutoBox, CheckBox3}, {CheckBox13, CheckBox7, CheckBox12}},
        {{CheckBox9, CheckBox10, CheckBox8},
         {CheckBox11, CheckBox6, CheckBox4, Label1, Edit2, MaxSizeEdit, Label12}},
        // The ">" of CheckBox4 points at the size field beside it.
        {{CheckBox11, CheckBox6, CheckBox4}, {Label1, Edit2, MaxSizeEdit, Label12}},
        {{Label13, LangBtn},
         {RadioButton1, RadioButton2, RadioButton3, CodeBtn, TransBtn, HtmlBtn, ManualBtn, FontBtn,
          Button1, UninstallBtn}},
        {{RadioButton1, RadioButton2, RadioButton3},
         {CodeBtn, TransBtn, HtmlBtn, ManualBtn, FontBtn, Button1, UninstallBtn}},
    };
    // Back to the design's places first, so that a caption grown shorter gives its room back.
    for (const auto& push : pushes)
        for (QWidget* control : push.second)
            control->move(MainDesignOf(control->objectName().toStdString()).Place.x(),
                          control->y());
    for (const auto& push : pushes)
        KeepRightOf(push.first, push.second);
}

void TMainMorvenkalForm::CreatePageGeneral() {
    QWidget* page = TabSheet1;
    CheckBox1 = MakeCheckBox(page, "CheckBox1", true);
    FragBox = MakeCheckBox(page, "FragBox", false);
    CheckBox5 = MakeCheckBox(page, "CheckBox5", true);
    Label10 = MakeLabel(page, "Label10", Qt::AlignLeft, true);
    Label10->hide();
    Label3 = MakeLabel(page, "Label3", Qt::AlignHCenter);
    DepthTrack = MakeTrack(page, "DepthTrack", 1, 10, 4);
    Label5 = MakeLabel(page, "Label5");
    Label8 = MakeLabel(page, "Label8", Qt::AlignHCenter, true);
    Label6 = MakeLabel(page, "Label6");
    Label4 = MakeLabel(page, "Label4", Qt::AlignHCenter);
    Track = MakeTrack(page, "Track", 0, 4, 2);
    Label9 = MakeLabel(page, "Label9", Qt::AlignLeft, true);
    Label7 = MakeLabel(page, "Label7");
    CheckBox14 = MakeCheckBox(page, "CheckBox14", true);
    CheckBox15 = MakeCheckBox(page, "CheckBox15", true);
    CheckBox16 = MakeCheckBox(page, "CheckBox16", false);
}

void TMainMorvenkalForm::CreatePageDetection() {
    QWidget* page = TabSheet4;
    CheckBox2 = MakeCheckBox(page, "CheckBox2", true);
    AutoBox = MakeCheckBox(page, "AutoBox", true);
    CheckBox3 = MakeCheckBox(page, "CheckBox3", true);
    CheckBox13 = MakeCheckBox(page, "CheckBox13", true);
    CheckBox7 = MakeCheckBox(page, "CheckBox7", true);
    CheckBox12 = MakeCheckBox(page, "CheckBox12", true);
}

void TMainMorvenkalForm::CreatePageFiles() {
    QWidget* page = TabSheet2;
    CheckBox9 = MakeCheckBox(page, "CheckBox9", false);
    CheckBox10 = MakeCheckBox(page, "CheckBox10", false);
    CheckBox8 = MakeCheckBox(page, "CheckBox8", false);
    CheckBox11 = MakeCheckBox(page, "CheckBox11", false);
    connect(CheckBox11, &QCheckBox::toggled, this, [this] { CheckBox11Click(); });
    CheckBox6 = MakeCheckBox(page, "CheckBox6", false);
    CheckBox4 = MakeCheckBox(page, "CheckBox4", false);
    Label1 = MakeLabel(page, "Label1");
    Edit2 = MakeEdit(page, "Edit2");
    MaxSizeEdit = MakeEdit(page, "MaxSizeEdit");
    MaxSizeEdit->setText(QStringLiteral("100"));
    Label12 = MakeLabel(page, "Label12");
}

void TMainMorvenkalForm::CreatePageOther() {
    QWidget* page = TabSheet3;
    Label13 = MakeLabel(page, "Label13", Qt::AlignRight);
    auto makeRadio = [page](std::string_view name) {
        auto* radio = MakeOption<QRadioButton>(page, name);
        return radio;
    };
    RadioButton1 = makeRadio("RadioButton1");
    RadioButton2 = makeRadio("RadioButton2");
    RadioButton3 = makeRadio("RadioButton3");
    RadioButton1->setChecked(true);

    LangBtn = MakeButton(page, "LangBtn");
    CodeBtn = MakeButton(page, "CodeBtn");
    TransBtn = MakeButton(page, "TransBtn");
    HtmlBtn = MakeButton(page, "HtmlBtn");
    ManualBtn = MakeButton(page, "ManualBtn");
    FontBtn = MakeButton(page, "FontBtn");
    Button1 = MakeButton(page, "Button1");
    UninstallBtn = MakeButton(page, "UninstallBtn");
    connect(LangBtn, &QPushButton::clicked, this, [this] { LangBtnClick(); });
}

void TMainMorvenkalForm::CreateDocumentArea() {
    TabContr = new QFrame(this);
    TabContr->setObjectName(QStringLiteral("TabContr"));
    auto* layout = new QVBoxLayout(TabContr);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Tabs = new MultiRowTabs(TabContr);
    Tabs->setObjectName(QStringLiteral("TabContrTabs"));
    Tabs->setHotTrack(true);
    Tabs->setMultiLine(true);
    layout->addWidget(Tabs);
    connect(Tabs, &MultiRowTabs::currentChanged, this, [this] { TabContrChange(); });

    Editor = new AnsiEditor(TabContr);
    Editor->setObjectName(QStringLiteral("Editor"));
    Editor->setFont(AnsiEditor::CyrillicFont(13));
    Editor->SetWordWrap(false);
    Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selection stays visible when the editor loses the focus.
    QPalette palette = Editor->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    Editor->setPalette(palette);
    layout->addWidget(Editor, 1);
    connect(Editor, &AnsiEditor::EditorChange, this, [this] { EditorChange(); });
    connect(Editor, &AnsiEditor::FilesDropped, this,
            [this](const QStringList& paths, Qt::KeyboardModifiers modifiers) {
                std::vector<std::string> files;
                for (const QString& path : paths)
                    files.push_back(ToNativePath(path));
                WMDropFiles(files, modifiers & Qt::ControlModifier);
            });
    const FlagScope editing(ProgramEditing);
    Editor->SetText(GreetingText());
}

void TMainMorvenkalForm::CreateStatusBar() {
    StatBar = new TStatusBar(this);
    StatBar->setObjectName(QStringLiteral("StatBar"));
    StatBar->setFont(DesignFont());
    StatBar->SetPanelText(0, QStringLiteral("WIN"));
    StatBar->SetPanelText(2, FromAnsi(kHelpLine.ru));
}

void TMainMorvenkalForm::CreatePopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    SetHelpContext(PopupMenu1, MainDesignOf("PopupMenu1").HelpContext);
    QMenu* m = PopupMenu1;
    Paste1 = MakeItem(m, "Paste1");
    N17 = MakeItem(m, "N17");
    Copy1 = MakeItem(m, "Copy1");
    N1 = MakeItem(m, "N1");
    N4 = MakeSeparator(m, "N4");
    Load1 = MakeItem(m, "Load1");
    N16 = MakeItem(m, "N16");
    Save1 = MakeItem(m, "Save1");
    print1 = MakeItem(m, "print1");
    const DesignEntry& filesMenu = MainDesignOf("FilesMenu");
    FilesMenu = m->addMenu(CaptionOf(filesMenu));
    FilesMenu->setObjectName(filesMenu.ObjectName());
    FilesMenu->menuAction()->setObjectName(filesMenu.ObjectName());
    FilesMenu->menuAction()->setToolTip(HintOf(filesMenu));
    FilesMenu->menuAction()->setStatusTip(HintOf(filesMenu));
    N15 = MakeItem(FilesMenu, "N15");
    N15->setEnabled(false);
    N9 = MakeSeparator(m, "N9");
    Decode1 = MakeItem(m, "Decode1");
    Html1 = MakeItem(m, "Html1");
    N5 = MakeItem(m, "N5");
    N13 = MakeItem(m, "N13");
    N6 = MakeSeparator(m, "N6");
    N10 = MakeItem(m, "N10");
    N12 = MakeItem(m, "N12");
    N11 = MakeItem(m, "N11");
    N2 = MakeSeparator(m, "N2");
    Optionpanel1 = MakeItem(m, "Optionpanel1");
    N3 = MakeItem(m, "N3");
    N3->setCheckable(true);
    N3->setChecked(true);
    WrdWrap = MakeItem(m, "WrdWrap");
    WrdWrap->setCheckable(true);

    // The items' shortcuts work while the menu is closed: the window holds the actions too.
    addActions(PopupMenu1->actions());
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N5, &QAction::triggered, this, [this] { UndoBtnClick(); });
    // The attachments' menu and Undo wait for something to offer, find next for a text to find.
    N12->setEnabled(false);
    FilesMenu->menuAction()->setEnabled(false);
    N5->setEnabled(false);
    Editor->SetPopupMenu(PopupMenu1);

    LatMenu = new QMenu(this);
    LatMenu->setObjectName(QStringLiteral("LatMenu"));
    SetHelpContext(LatMenu, MainDesignOf("LatMenu").HelpContext);
    N7 = MakeSeparator(LatMenu, "N7");
    N8 = MakeItem(LatMenu, "N8");
}

void TMainMorvenkalForm::CreateDialogs() {
    OpenDlg.kind = FileDialogRequest::Open;
    OpenDlg.title = "Открыть файл..."_ru;
    OpenDlg.multiSelect = true;
    OpenDlg.helpContext = 2;
    SaveDlg.kind = FileDialogRequest::Save;
    SaveDlg.overwritePrompt = true;
    SaveDlg.helpContext = 2;
    SaveDec.kind = FileDialogRequest::Save;
    SaveDec.title = kSaveDecTitle.ru;
    SaveDec.filter = kSaveDecFilter.ru;
    SaveDec.overwritePrompt = true;
    SaveDec.helpContext = 14;
    ShowCodingEditor = [this] { return CodingEditor(*this).exec() == QDialog::Accepted; };
    connect(CodeBtn, &QPushButton::clicked, this, [this] { CodeBtnClick(); });
    InstallFindReplace(*this, {Editor, N10, N12, N11, PopupMenu1, ManualBtn});
    InstallViewCommands(*this, {Editor, WrdWrap, N3, Optionpanel1, N13, FontBtn, PopupMenu1, Panel1,
                                StatBar, PageC});
    InstallPrinting(*this, {Editor, print1, PrintBtn});
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Button1->setEnabled(true);
}

void TMainMorvenkalForm::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

QString TMainMorvenkalForm::ProductName() const {
    return FromAnsi(kProductName.In(Language));
}

} // namespace mv
