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
    Ui.FilePanel = new QFrame(this);
    Ui.FilePanel->setObjectName(QStringLiteral("FilePanel"));
    Ui.FilePanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Ui.FilePanel->setFixedHeight(23);
    Ui.FilePanel->hide();
    CreateStatusBar();
    layout->addWidget(Ui.Panel1);
    layout->addWidget(Ui.PageC);
    layout->addWidget(Ui.TabContr, 1);
    layout->addWidget(Ui.FilePanel);
    layout->addWidget(Ui.StatBar);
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
    Ui.Panel1 = new QFrame(this);
    Ui.Panel1->setObjectName(QStringLiteral("Panel1"));
    Ui.Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Ui.Panel1->setFixedHeight(27);

    const std::pair<TCrazyBtn**, std::string_view> buttons[] = {
        {&Ui.PasteBtn, "PasteBtn"}, {&Ui.CopyBtn, "CopyBtn"},     {&Ui.LoadBtn, "LoadBtn"},
        {&Ui.SaveBtn, "SaveBtn"},   {&Ui.DecodeBtn, "DecodeBtn"}, {&Ui.UndoBtn, "UndoBtn"},
        {&Ui.PrintBtn, "PrintBtn"}, {&Ui.LatBtn, "LatBtn"},
    };
    for (const auto& [field, name] : buttons) {
        const DesignEntry& design = MainDesignOf(name);
        auto* button = new TCrazyBtn(Ui.Panel1, this);
        button->setObjectName(design.ObjectName());
        button->SetCaption(CaptionOf(design));
        button->SetRaised(false);
        button->SetAcceptFocus(false);
        button->SetDragAccept(false);
        button->setGeometry(design.Place);
        button->setToolTip(HintOf(design));
        *field = button;
    }
    Ui.LatBtn->SetCanDrag(true);
    Ui.LatBtn->SetDragCursor(Qt::ArrowCursor);

    // The LAT button waits for the encoding bar, which the first showing builds, and Undo for
    // something to undo.
    for (TCrazyBtn* button : {Ui.LatBtn, Ui.UndoBtn})
        button->setEnabled(false);
    Ui.UndoBtn->OnClick = [this](TCrazyBtn*) { UndoBtnClick(); };
}

void TMainMorvenkalForm::CreateOptionPanel() {
    Ui.PageC = new QTabWidget(this);
    Ui.PageC->setObjectName(QStringLiteral("PageC"));
    Ui.PageC->setFixedHeight(70);
    Ui.PageC->setUsesScrollButtons(false);
    Ui.PageC->tabBar()->setExpanding(false);
    // Only on the tab row: a style sheet on the page control would keep the window's font from
    // its pages.
    Ui.PageC->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { height: 16px; padding: 0 6px; }"));
    SetHelpContext(Ui.PageC, MainDesignOf("PageC").HelpContext);

    auto makePage = [this](std::string_view name) {
        const DesignEntry& design = MainDesignOf(name);
        auto* page = new QWidget(Ui.PageC);
        page->setObjectName(design.ObjectName());
        if (design.HelpContext != 0) SetHelpContext(page, design.HelpContext);
        Ui.PageC->addTab(page, CaptionOf(design));
        return page;
    };
    Ui.TabSheet1 = makePage("TabSheet1");
    Ui.TabSheet4 = makePage("TabSheet4");
    Ui.TabSheet2 = makePage("TabSheet2");
    Ui.TabSheet3 = makePage("TabSheet3");
    CreatePageGeneral();
    CreatePageDetection();
    CreatePageFiles();
    CreatePageOther();
    ArrangeOptionPages();
    Ui.PageC->hide();
}

void TMainMorvenkalForm::ArrangeOptionPages() {
    // On each page, the controls that a widened caption to their left pushes aside, in the order
    // they are moved.
    const std::pair<std::vector<QWidget*>, std::vector<QWidget*>> pushes[] = {
        {{Ui.CheckBox1, Ui.FragBox, Ui.CheckBox5, Ui.Label10},
         {Ui.Label3, Ui.DepthTrack, Ui.Label5, Ui.Label8, Ui.Label6, Ui.Label4, Ui.Track, Ui.Label9,
          Ui.Label7, Ui.CheckBox14, Ui.CheckBox15, Ui.CheckBox16}},
        {{Ui.Label4, Ui.Track, Ui.Label9, Ui.Label7},
         {Ui.CheckBox14, Ui.CheckBox15, Ui.CheckBox16}},
        {{Ui.CheckBox2, Ui.AutoBox, Ui.CheckBox3}, {Ui.CheckBox13, Ui.CheckBox7, Ui.CheckBox12}},
        {{Ui.CheckBox9, Ui.CheckBox10, Ui.CheckBox8},
         {Ui.CheckBox11, Ui.CheckBox6, Ui.CheckBox4, Ui.Label1, Ui.Edit2, Ui.MaxSizeEdit,
          Ui.Label12}},
        // The ">" of CheckBox4 points at the size field beside it.
        {{Ui.CheckBox11, Ui.CheckBox6, Ui.CheckBox4},
         {Ui.Label1, Ui.Edit2, Ui.MaxSizeEdit, Ui.Label12}},
        {{Ui.Label13, Ui.LangBtn},
         {Ui.RadioButton1, Ui.RadioButton2, Ui.RadioButton3, Ui.CodeBtn, Ui.TransBtn, Ui.HtmlBtn,
          Ui.ManualBtn, Ui.FontBtn, Ui.Button1, Ui.UninstallBtn}},
        {{Ui.RadioButton1, Ui.RadioButton2, Ui.RadioButton3},
         {Ui.CodeBtn, Ui.TransBtn, Ui.HtmlBtn, Ui.ManualBtn, Ui.FontBtn, Ui.Button1,
          Ui.UninstallBtn}},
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
    QWidget* page = Ui.TabSheet1;
    Ui.CheckBox1 = MakeCheckBox(page, "CheckBox1", true);
    Ui.FragBox = MakeCheckBox(page, "FragBox", false);
    Ui.CheckBox5 = MakeCheckBox(page, "CheckBox5", true);
    Ui.Label10 = MakeLabel(page, "Label10", Qt::AlignLeft, true);
    Ui.Label10->hide();
    Ui.Label3 = MakeLabel(page, "Label3", Qt::AlignHCenter);
    Ui.DepthTrack = MakeTrack(page, "DepthTrack", 1, 10, 4);
    Ui.Label5 = MakeLabel(page, "Label5");
    Ui.Label8 = MakeLabel(page, "Label8", Qt::AlignHCenter, true);
    Ui.Label6 = MakeLabel(page, "Label6");
    Ui.Label4 = MakeLabel(page, "Label4", Qt::AlignHCenter);
    Ui.Track = MakeTrack(page, "Track", 0, 4, 2);
    Ui.Label9 = MakeLabel(page, "Label9", Qt::AlignLeft, true);
    Ui.Label7 = MakeLabel(page, "Label7");
    Ui.CheckBox14 = MakeCheckBox(page, "CheckBox14", true);
    Ui.CheckBox15 = MakeCheckBox(page, "CheckBox15", true);
    Ui.CheckBox16 = MakeCheckBox(page, "CheckBox16", false);
}

void TMainMorvenkalForm::CreatePageDetection() {
    QWidget* page = Ui.TabSheet4;
    Ui.CheckBox2 = MakeCheckBox(page, "CheckBox2", true);
    Ui.AutoBox = MakeCheckBox(page, "AutoBox", true);
    Ui.CheckBox3 = MakeCheckBox(page, "CheckBox3", true);
    Ui.CheckBox13 = MakeCheckBox(page, "CheckBox13", true);
    Ui.CheckBox7 = MakeCheckBox(page, "CheckBox7", true);
    Ui.CheckBox12 = MakeCheckBox(page, "CheckBox12", true);
}

void TMainMorvenkalForm::CreatePageFiles() {
    QWidget* page = Ui.TabSheet2;
    Ui.CheckBox9 = MakeCheckBox(page, "CheckBox9", false);
    Ui.CheckBox10 = MakeCheckBox(page, "CheckBox10", false);
    Ui.CheckBox8 = MakeCheckBox(page, "CheckBox8", false);
    Ui.CheckBox11 = MakeCheckBox(page, "CheckBox11", false);
    connect(Ui.CheckBox11, &QCheckBox::toggled, this, [this] { CheckBox11Click(); });
    Ui.CheckBox6 = MakeCheckBox(page, "CheckBox6", false);
    Ui.CheckBox4 = MakeCheckBox(page, "CheckBox4", false);
    Ui.Label1 = MakeLabel(page, "Label1");
    Ui.Edit2 = MakeEdit(page, "Edit2");
    Ui.MaxSizeEdit = MakeEdit(page, "MaxSizeEdit");
    Ui.MaxSizeEdit->setText(QStringLiteral("100"));
    Ui.Label12 = MakeLabel(page, "Label12");
}

void TMainMorvenkalForm::CreatePageOther() {
    QWidget* page = Ui.TabSheet3;
    Ui.Label13 = MakeLabel(page, "Label13", Qt::AlignRight);
    auto makeRadio = [page](std::string_view name) {
        auto* radio = MakeOption<QRadioButton>(page, name);
        return radio;
    };
    Ui.RadioButton1 = makeRadio("RadioButton1");
    Ui.RadioButton2 = makeRadio("RadioButton2");
    Ui.RadioButton3 = makeRadio("RadioButton3");
    Ui.RadioButton1->setChecked(true);

    Ui.LangBtn = MakeButton(page, "LangBtn");
    Ui.CodeBtn = MakeButton(page, "CodeBtn");
    Ui.TransBtn = MakeButton(page, "TransBtn");
    Ui.HtmlBtn = MakeButton(page, "HtmlBtn");
    Ui.ManualBtn = MakeButton(page, "ManualBtn");
    Ui.FontBtn = MakeButton(page, "FontBtn");
    Ui.Button1 = MakeButton(page, "Button1");
    Ui.UninstallBtn = MakeButton(page, "UninstallBtn");
    connect(Ui.LangBtn, &QPushButton::clicked, this, [this] { LangBtnClick(); });
}

void TMainMorvenkalForm::CreateDocumentArea() {
    Ui.TabContr = new QFrame(this);
    Ui.TabContr->setObjectName(QStringLiteral("TabContr"));
    auto* layout = new QVBoxLayout(Ui.TabContr);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Ui.Tabs = new MultiRowTabs(Ui.TabContr);
    Ui.Tabs->setObjectName(QStringLiteral("TabContrTabs"));
    Ui.Tabs->setHotTrack(true);
    Ui.Tabs->setMultiLine(true);
    layout->addWidget(Ui.Tabs);
    connect(Ui.Tabs, &MultiRowTabs::currentChanged, this, [this] { TabContrChange(); });

    Ui.Editor = new AnsiEditor(Ui.TabContr);
    Ui.Editor->setObjectName(QStringLiteral("Editor"));
    Ui.Editor->setFont(AnsiEditor::CyrillicFont(13));
    Ui.Editor->SetWordWrap(false);
    Ui.Editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Ui.Editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The selection stays visible when the editor loses the focus.
    QPalette palette = Ui.Editor->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight,
                     palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    Ui.Editor->setPalette(palette);
    layout->addWidget(Ui.Editor, 1);
    connect(Ui.Editor, &AnsiEditor::EditorChange, this, [this] { EditorChange(); });
    connect(Ui.Editor, &AnsiEditor::FilesDropped, this,
            [this](const QStringList& paths, Qt::KeyboardModifiers modifiers) {
                std::vector<std::string> files;
                for (const QString& path : paths)
                    files.push_back(ToNativePath(path));
                WMDropFiles(files, modifiers & Qt::ControlModifier);
            });
    const FlagScope editing(ProgramEditing);
    Ui.Editor->SetText(GreetingText());
}

void TMainMorvenkalForm::CreateStatusBar() {
    Ui.StatBar = new TStatusBar(this);
    Ui.StatBar->setObjectName(QStringLiteral("StatBar"));
    Ui.StatBar->setFont(DesignFont());
    Ui.StatBar->SetPanelText(0, QStringLiteral("WIN"));
    Ui.StatBar->SetPanelText(2, FromAnsi(kHelpLine.ru));
}

void TMainMorvenkalForm::CreatePopupMenu() {
    Ui.PopupMenu1 = new QMenu(this);
    Ui.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    SetHelpContext(Ui.PopupMenu1, MainDesignOf("PopupMenu1").HelpContext);
    QMenu* m = Ui.PopupMenu1;
    Ui.Paste1 = MakeItem(m, "Paste1");
    Ui.N17 = MakeItem(m, "N17");
    Ui.Copy1 = MakeItem(m, "Copy1");
    Ui.N1 = MakeItem(m, "N1");
    Ui.N4 = MakeSeparator(m, "N4");
    Ui.Load1 = MakeItem(m, "Load1");
    Ui.N16 = MakeItem(m, "N16");
    Ui.Save1 = MakeItem(m, "Save1");
    Ui.print1 = MakeItem(m, "print1");
    const DesignEntry& filesMenu = MainDesignOf("FilesMenu");
    Ui.FilesMenu = m->addMenu(CaptionOf(filesMenu));
    Ui.FilesMenu->setObjectName(filesMenu.ObjectName());
    Ui.FilesMenu->menuAction()->setObjectName(filesMenu.ObjectName());
    Ui.FilesMenu->menuAction()->setToolTip(HintOf(filesMenu));
    Ui.FilesMenu->menuAction()->setStatusTip(HintOf(filesMenu));
    Ui.N15 = MakeItem(Ui.FilesMenu, "N15");
    Ui.N15->setEnabled(false);
    Ui.N9 = MakeSeparator(m, "N9");
    Ui.Decode1 = MakeItem(m, "Decode1");
    Ui.Html1 = MakeItem(m, "Html1");
    Ui.N5 = MakeItem(m, "N5");
    Ui.N13 = MakeItem(m, "N13");
    Ui.N6 = MakeSeparator(m, "N6");
    Ui.N10 = MakeItem(m, "N10");
    Ui.N12 = MakeItem(m, "N12");
    Ui.N11 = MakeItem(m, "N11");
    Ui.N2 = MakeSeparator(m, "N2");
    Ui.Optionpanel1 = MakeItem(m, "Optionpanel1");
    Ui.N3 = MakeItem(m, "N3");
    Ui.N3->setCheckable(true);
    Ui.N3->setChecked(true);
    Ui.WrdWrap = MakeItem(m, "WrdWrap");
    Ui.WrdWrap->setCheckable(true);

    // The items' shortcuts work while the menu is closed: the window holds the actions too.
    addActions(Ui.PopupMenu1->actions());
    connect(Ui.N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(Ui.N5, &QAction::triggered, this, [this] { UndoBtnClick(); });
    // The attachments' menu and Undo wait for something to offer, find next for a text to find.
    Ui.N12->setEnabled(false);
    Ui.FilesMenu->menuAction()->setEnabled(false);
    Ui.N5->setEnabled(false);
    Ui.Editor->SetPopupMenu(Ui.PopupMenu1);

    Ui.LatMenu = new QMenu(this);
    Ui.LatMenu->setObjectName(QStringLiteral("LatMenu"));
    SetHelpContext(Ui.LatMenu, MainDesignOf("LatMenu").HelpContext);
    Ui.N7 = MakeSeparator(Ui.LatMenu, "N7");
    Ui.N8 = MakeItem(Ui.LatMenu, "N8");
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
    connect(Ui.CodeBtn, &QPushButton::clicked, this, [this] { CodeBtnClick(); });
    InstallFindReplace(*this, {Ui.Editor, Ui.N10, Ui.N12, Ui.N11, Ui.PopupMenu1, Ui.ManualBtn});
    InstallViewCommands(*this, {Ui.Editor, Ui.WrdWrap, Ui.N3, Ui.Optionpanel1, Ui.N13, Ui.FontBtn,
                                Ui.PopupMenu1, Ui.Panel1, Ui.StatBar, Ui.PageC});
    InstallPrinting(*this, {Ui.Editor, Ui.print1, Ui.PrintBtn});
    connect(Ui.Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    Ui.Button1->setEnabled(true);
}

void TMainMorvenkalForm::contextMenuEvent(QContextMenuEvent* event) {
    Ui.PopupMenu1->popup(event->globalPos());
    event->accept();
}

QString TMainMorvenkalForm::ProductName() const {
    return FromAnsi(kProductName.In(Language));
}

} // namespace mv
