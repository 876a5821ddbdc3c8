// The main window's layout: components, places, captions, hints, shortcuts and help contexts.
#include "app/main_window.h"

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
#include "app/dialogs/char_form_launch.h"
#include "app/ini_form.h"
#include "app/program_icon.h"
#include "app/status_bar.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/multi_row_tabs.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {

void SetHelpContext(QObject* object, int context) {
    object->setProperty("helpContext", context);
}

// The design's widths were made for a narrower face than this platform's: a check box or radio
// button is widened to what its whole caption needs, never clipped.
int CaptionWidth(const QAbstractButton* button, QStyle::SubElement contents) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect caption = button->style()->subElementRect(contents, &option, button);
    return caption.left() + button->fontMetrics().horizontalAdvance(button->text());
}

QCheckBox* MakeCheckBox(QWidget* page, const char* name, const QString& caption,
                        const QString& hint, int help, bool checked, int left, int top, int width) {
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(hint);
    box->setChecked(checked);
    box->setGeometry(left, top, std::max(width, CaptionWidth(box, QStyle::SE_CheckBoxContents)),
                     14);
    SetHelpContext(box, help);
    return box;
}

QLabel* MakeLabel(QWidget* page, const char* name, const QString& caption, int left, int top,
                  int width, Qt::Alignment alignment = Qt::AlignLeft, bool navy = false) {
    auto* label = new QLabel(caption, page);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment | Qt::AlignTop);
    // Without a width of its own a label takes the width of its caption.
    label->setGeometry(left, top, width > 0 ? width : label->sizeHint().width(), 13);
    if (navy) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
        label->setPalette(palette);
    }
    return label;
}

// A widened caption could run under its right-hand neighbour: the controls of `right` move right
// together, as far as the widest control of `left` that shares rows with one of them needs.
void KeepRightOf(std::initializer_list<QWidget*> left, std::initializer_list<QWidget*> right,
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

QSlider* MakeTrack(QWidget* page, const char* name, int minimum, int maximum, int position,
                   const QString& hint, int help, QRect place) {
    auto* track = new QSlider(Qt::Horizontal, page);
    track->setObjectName(QString::fromLatin1(name));
    track->setRange(minimum, maximum);
    track->setValue(position);
    track->setTickPosition(QSlider::TicksBelow);
    track->setTickInterval(1);
    track->setPageStep(1);
    track->setToolTip(hint);
    track->setGeometry(place);
    SetHelpContext(track, help);
    return track;
}

QPushButton* MakeButton(QWidget* page, const char* name, const QString& caption,
                        const QString& hint, int help, QRect place) {
    auto* button = new QPushButton(caption, page);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setGeometry(place);
    button->setAutoDefault(false);
    SetHelpContext(button, help);
    return button;
}

QAction* MakeItem(QMenu* menu, const char* name, const QString& caption, const QString& shortcut,
                  const QString& hint) {
    auto* action = new QAction(caption, menu);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(QKeySequence(shortcut));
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
    setObjectName(QStringLiteral("MainMorvenkalForm"));
    setWindowTitle(QStringLiteral("Морвель"));
    setWindowIcon(ProgramIcon());
    setFont(DesignFont());
    move(3, 6);
    resize(580, 314);
    SetHelpContext(this, 1);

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

    struct ButtonDesign {
        TCrazyBtn** field;
        const char* name;
        const char* caption;
        int left;
        int width;
        const char* hint;
    };
    const ButtonDesign buttons[] = {
        {&PasteBtn, "PasteBtn", "&Paste", 5, 39, "Вставить из буфера обмена"},
        {&CopyBtn, "CopyBtn", "&Copy", 45, 38, "Копировать в буфер обмена"},
        {&LoadBtn, "LoadBtn", "&Load", 84, 37, "Загрузить из файла"},
        {&SaveBtn, "SaveBtn", "&Save", 122, 37, "Сохранить в файле"},
        {&DecodeBtn, "DecodeBtn", "&Decode", 160, 48, "Раскодировать выделенный фрагмент"},
        {&UndoBtn, "UndoBtn", "&Undo", 209, 37, "Отменить раскодирование"},
        {&PrintBtn, "PrintBtn", "Pri&nt", 247, 37, "Распечатать текст на принтере"},
        {&LatBtn, "LatBtn", "LAT", 495, 36, "Латинская транскрипция"},
    };
    for (const ButtonDesign& design : buttons) {
        auto* button = new TCrazyBtn(Panel1, this);
        button->setObjectName(QString::fromLatin1(design.name));
        button->SetCaption(QString::fromUtf8(design.caption));
        button->SetRaised(false);
        button->SetAcceptFocus(false);
        button->SetDragAccept(false);
        button->setGeometry(design.left, 2, design.width, 23);
        button->setToolTip(QString::fromUtf8(design.hint));
        *design.field = button;
    }
    LatBtn->SetCanDrag(true);
    LatBtn->SetDragCursor(Qt::ArrowCursor);

    // Commands that come with the text commands, printing and the encoding bar; until then their
    // buttons cannot be pressed.
    for (TCrazyBtn* button : {PasteBtn, CopyBtn, LoadBtn, SaveBtn, DecodeBtn, PrintBtn, LatBtn})
        button->setEnabled(false);
    UndoBtn->setEnabled(false);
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
    SetHelpContext(PageC, 13);

    auto makePage = [this](const char* name, const QString& caption, int help) {
        auto* page = new QWidget(PageC);
        page->setObjectName(QString::fromLatin1(name));
        if (help != 0) SetHelpContext(page, help);
        PageC->addTab(page, caption);
        return page;
    };
    TabSheet1 = makePage("TabSheet1", QStringLiteral("Общее"), 9);
    TabSheet4 = makePage("TabSheet4", QStringLiteral("Распознавание"), 12);
    TabSheet2 = makePage("TabSheet2", QStringLiteral("Буфер обмена, файлы, окна"), 0);
    TabSheet3 = makePage("TabSheet3", QStringLiteral("Дополнительно"), 10);
    CreatePageGeneral();
    CreatePageDetection();
    CreatePageFiles();
    CreatePageOther();
    PageC->hide();
}

void TMainMorvenkalForm::CreatePageGeneral() {
    QWidget* page = TabSheet1;
    CheckBox1 = MakeCheckBox(page, "CheckBox1", QStringLiteral("Автораспознавание"),
                             QStringLiteral("Расшифровывание текста при вставке из clipboard или "
                                            "загрузке файла"),
                             20, true, 8, 0, 127);
    FragBox = MakeCheckBox(page, "FragBox", QStringLiteral("По фрагментам"),
                           QStringLiteral("Пытаться разбить текст по фрагментам с разной "
                                          "кодировкой"),
                           21, false, 8, 15, 106);
    CheckBox5 =
        MakeCheckBox(page, "CheckBox5", QStringLiteral("Ограниченная длина"),
                     QStringLiteral("Ограничение длины проверяемого текста"), 22, true, 8, 30, 130);
    Label10 = MakeLabel(page, "Label10", QStringLiteral("Экспресс-режим"), 8, 30, 86, Qt::AlignLeft,
                        true);
    Label10->hide();
    Label3 =
        MakeLabel(page, "Label3", QStringLiteral("Макс. глубина"), 151, 0, 77, Qt::AlignHCenter);
    DepthTrack = MakeTrack(page, "DepthTrack", 1, 10, 4,
                           QStringLiteral("Максимальная глубина вложения кодировок при проверке"),
                           23, QRect(150, 13, 80, 17));
    Label5 = MakeLabel(page, "Label5", QStringLiteral("1"), 154, 28, 0);
    Label8 = MakeLabel(page, "Label8", QStringLiteral("<4>"), 166, 28, 48, Qt::AlignHCenter, true);
    Label6 = MakeLabel(page, "Label6", QStringLiteral("10"), 216, 28, 0);
    Label4 = MakeLabel(page, "Label4", QStringLiteral("Строгость"), 239, 0, 61, Qt::AlignHCenter);
    Track = MakeTrack(page, "Track", 0, 4, 2,
                      QStringLiteral("Уровень строгости определения кодировки, экспресс-режим"), 24,
                      QRect(238, 13, 63, 17));
    Label9 = MakeLabel(page, "Label9", QStringLiteral("эр"), 238, 28, 0, Qt::AlignLeft, true);
    Label7 = MakeLabel(page, "Label7", QStringLiteral("min   max"), 254, 28, 0);
    const QString schemesHint = QStringLiteral("Какие схемы принимают участие в распознавании");
    CheckBox14 = MakeCheckBox(page, "CheckBox14", QStringLiteral("Неполные схемы"), schemesHint, 25,
                              true, 315, 0, 112);
    CheckBox15 = MakeCheckBox(page, "CheckBox15", QStringLiteral("Полные схемы"), schemesHint, 25,
                              true, 315, 15, 99);
    CheckBox16 = MakeCheckBox(page, "CheckBox16", QStringLiteral("Странные схемы"), schemesHint, 25,
                              false, 315, 30, 111);
    KeepRightOf({CheckBox1, FragBox, CheckBox5, Label10},
                {Label3, DepthTrack, Label5, Label8, Label6, Label4, Track, Label9, Label7,
                 CheckBox14, CheckBox15, CheckBox16});
    KeepRightOf({Label4, Track, Label9, Label7}, {CheckBox14, CheckBox15, CheckBox16});
}

void TMainMorvenkalForm::CreatePageDetection() {
    QWidget* page = TabSheet4;
    CheckBox2 = MakeCheckBox(page, "CheckBox2", QStringLiteral("LAT транслитерация"),
                             QStringLiteral("При подборе кодировки проверять лат. транскрипцию"),
                             30, true, 8, 0, 157);
    AutoBox = MakeCheckBox(page, "AutoBox", QStringLiteral("Html->txt преобразование"),
                           QStringLiteral("Автоматически преобразовывать HTML в текст"), 31, true,
                           8, 15, 157);
    CheckBox3 = MakeCheckBox(page, "CheckBox3", QStringLiteral("Quoted printable"),
                             QStringLiteral("Расшифровывать quoted-printable символы"), 32, true, 8,
                             30, 157);
    CheckBox13 = MakeCheckBox(page, "CheckBox13", QStringLiteral("Unicode и концы строк"),
                              QStringLiteral("Исправлять Unicode-символы и нестандартные концы "
                                             "строк в файлах."),
                              33, true, 168, 0, 198);
    CheckBox7 = MakeCheckBox(page, "CheckBox7", QStringLiteral("Encoded - вставки"),
                             QStringLiteral("Проверять закодированые вставки с файлами (uuencode, "
                                            "base64, xxencode, binhex Hqx7)"),
                             34, true, 168, 15, 198);
    CheckBox12 = MakeCheckBox(page, "CheckBox12", QStringLiteral("Проверять вставку на текст"),
                              QStringLiteral("Проводить проверку на возможность вставки файла как "
                                             "текста"),
                              35, true, 168, 30, 198);
    KeepRightOf({CheckBox2, AutoBox, CheckBox3}, {CheckBox13, CheckBox7, CheckBox12});
}

void TMainMorvenkalForm::CreatePageFiles() {
    QWidget* page = TabSheet2;
    CheckBox9 = MakeCheckBox(page, "CheckBox9", QStringLiteral("Следить за сменой б.о."),
                             QStringLiteral("Загружать текст из буфера обмена при его обновлении"),
                             40, false, 8, 0, 144);
    CheckBox10 = MakeCheckBox(page, "CheckBox10", QStringLiteral("Автоисправление б.о."),
                              QStringLiteral("Автоматически переводить содержимое буфера обмена в "
                                             "кодировку WIN"),
                              41, false, 8, 15, 135);
    // Watching and correcting the clipboard come with the clipboard watcher.
    CheckBox9->setEnabled(false);
    CheckBox10->setEnabled(false);
    CheckBox8 = MakeCheckBox(page, "CheckBox8", QStringLiteral("Буф. обм. при запуске"),
                             QStringLiteral("При запуске программы показывать содержимое буфера "
                                            "обмена"),
                             42, false, 8, 30, 137);
    CheckBox11 = MakeCheckBox(page, "CheckBox11", QStringLiteral("Закладки в одну строку"),
                              QStringLiteral("Располагать все закладки с именами файлов в одну "
                                             "строку"),
                              46, false, 168, 0, 139);
    connect(CheckBox11, &QCheckBox::clicked, this, [this] { CheckBox11Click(); });
    CheckBox6 = MakeCheckBox(page, "CheckBox6", QStringLiteral("Раскрывать в новом окне"),
                             QStringLiteral("Добавлять новое окно для загружаемых файлов"), 43,
                             false, 168, 15, 161);
    CheckBox4 =
        MakeCheckBox(page, "CheckBox4", QStringLiteral("Подтверждение на загрузку файлов >"),
                     QStringLiteral("При загрузке больших файлов спрашивать подтверждение"), 44,
                     false, 168, 30, 216);
    Label1 = MakeLabel(page, "Label1", QStringLiteral("Файлы:"), 336, 2, 40);
    Edit2 = new QLineEdit(page);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(383, 0, 121, 21);
    Edit2->setToolTip(QStringLiteral("Типы файлов, открываемых Морвелем."));
    SetHelpContext(Edit2, 45);
    MaxSizeEdit = new QLineEdit(QStringLiteral("100"), page);
    MaxSizeEdit->setObjectName(QStringLiteral("MaxSizeEdit"));
    MaxSizeEdit->setGeometry(383, 26, 38, 17);
    MaxSizeEdit->setToolTip(
        QStringLiteral("Размер файла в Кб, начиная с которого спрашивать подтверждение"));
    SetHelpContext(MaxSizeEdit, 44);
    Label12 = MakeLabel(page, "Label12", QStringLiteral("Кб"), 427, 30, 13);
    KeepRightOf({CheckBox9, CheckBox10, CheckBox8},
                {CheckBox11, CheckBox6, CheckBox4, Label1, Edit2, MaxSizeEdit, Label12});
    // The ">" of CheckBox4 points at the size field beside it.
    KeepRightOf({CheckBox11, CheckBox6, CheckBox4}, {Label1, Edit2, MaxSizeEdit, Label12});
}

void TMainMorvenkalForm::CreatePageOther() {
    QWidget* page = TabSheet3;
    Label13 = MakeLabel(page, "Label13", QStringLiteral("Подсказки:"), 8, 0, 64, Qt::AlignRight);
    auto makeRadio = [page](const char* name, const QString& caption, const QString& hint,
                            int top) {
        auto* radio = new QRadioButton(caption, page);
        radio->setObjectName(QString::fromLatin1(name));
        radio->setToolTip(hint);
        radio->setGeometry(76, top,
                           std::max(108, CaptionWidth(radio, QStyle::SE_RadioButtonContents)), 14);
        SetHelpContext(radio, 50);
        // The hint modes come with the language and hints commands.
        radio->setEnabled(false);
        return radio;
    };
    RadioButton1 = makeRadio("RadioButton1", QStringLiteral("всплываюшие"),
                             QStringLiteral("Подсказки в виде маленьких желтых окошек"), 0);
    RadioButton2 = makeRadio("RadioButton2", QStringLiteral("на панели"),
                             QStringLiteral("Помещать подсказки на панель статуса"), 15);
    RadioButton3 = makeRadio("RadioButton3", QStringLiteral("не показывать"),
                             QStringLiteral("Не показывать подсказки"), 30);
    RadioButton1->setChecked(true);

    LangBtn = MakeButton(page, "LangBtn", QStringLiteral("English"),
                         QStringLiteral("Switch to english interface"), 57, QRect(7, 23, 63, 21));
    CodeBtn = MakeButton(page, "CodeBtn", QStringLiteral("Кодировки..."),
                         QStringLiteral("Добавление, исправление, удаление кодировок"), 51,
                         QRect(184, 0, 81, 21));
    TransBtn = MakeButton(page, "TransBtn", QStringLiteral("Схемы LAT..."),
                          QStringLiteral("Смена, корректировка, добавление схем транслитерации"),
                          52, QRect(184, 23, 81, 21));
    HtmlBtn = MakeButton(page, "HtmlBtn", QStringLiteral("Html -> Txt"),
                         QStringLiteral("Преобразование HTML - файла в текстовый"), 53,
                         QRect(270, 0, 77, 21));
    ManualBtn =
        MakeButton(page, "ManualBtn", QStringLiteral("Вручную"),
                   QStringLiteral("Режим ручной замены символов"), 54, QRect(270, 23, 77, 21));
    FontBtn = MakeButton(page, "FontBtn", QStringLiteral("Шрифт"),
                         QStringLiteral("Изменение шрифта в окне редактирования"), 55,
                         QRect(352, 0, 62, 21));
    Button1 = MakeButton(page, "Button1", QStringLiteral("Пакетн. перекодирование"),
                         QStringLiteral("Режим перекодирования сразу нескольких файлов"), 58,
                         QRect(352, 23, 144, 21));
    UninstallBtn = MakeButton(page, "UninstallBtn", QStringLiteral("Деинсталл..."),
                              QStringLiteral("Деинсталлировать программу: очистить реестр и "
                                             "выгрузить."),
                              56, QRect(419, 0, 77, 21));
    KeepRightOf({Label13, LangBtn}, {RadioButton1, RadioButton2, RadioButton3, CodeBtn, TransBtn,
                                     HtmlBtn, ManualBtn, FontBtn, Button1, UninstallBtn});
    KeepRightOf({RadioButton1, RadioButton2, RadioButton3},
                {CodeBtn, TransBtn, HtmlBtn, ManualBtn, FontBtn, Button1, UninstallBtn});
    // The dialogs and commands behind these buttons come with their own parts of the program.
    for (QPushButton* button : {LangBtn, ManualBtn, FontBtn, Button1, UninstallBtn})
        button->setEnabled(false);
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
    StatBar->SetPanelText(2, QStringLiteral("F1 - помощь, F10 - меню,  Alt+O (или Double-Click по "
                                            "рабочей панели) - параметры"));
}

void TMainMorvenkalForm::CreatePopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    SetHelpContext(PopupMenu1, 4);
    QMenu* m = PopupMenu1;
    Paste1 = MakeItem(m, "Paste1", QStringLiteral("Вставить"), QStringLiteral("Alt+P"),
                      QStringLiteral("Вставить текст из буфера обмена"));
    N17 = MakeItem(m, "N17", QStringLiteral("... в новое окно"), QStringLiteral("Ctrl+Alt+P"),
                   QStringLiteral("Вставить текст из буфера обмена в новое окно"));
    Copy1 = MakeItem(m, "Copy1", QStringLiteral("Скопировать"), QStringLiteral("Alt+C"),
                     QStringLiteral("Скопировать текст в буфер обмена"));
    N1 = MakeItem(m, "N1", QStringLiteral("Закрыть окно"), QStringLiteral("Ctrl+F4"),
                  QStringLiteral("Закрыть текущее окно"));
    N4 = MakeSeparator(m, "N4");
    Load1 = MakeItem(m, "Load1", QStringLiteral("Загрузить"), QStringLiteral("Alt+L"),
                     QStringLiteral("Загрузить файлы"));
    N16 = MakeItem(m, "N16", QStringLiteral("... в новое окно"), QStringLiteral("Ctrl+Alt+L"),
                   QStringLiteral("Загрузить файл в новое окно"));
    Save1 = MakeItem(m, "Save1", QStringLiteral("Сохранить"), QStringLiteral("Alt+S"),
                     QStringLiteral("Сохранить файл"));
    print1 = MakeItem(m, "print1", QStringLiteral("Печатать"), QStringLiteral("Alt+N"),
                      QStringLiteral("Печатать на принтере"));
    FilesMenu = m->addMenu(QStringLiteral("Сохранить файл"));
    FilesMenu->setObjectName(QStringLiteral("FilesMenu"));
    FilesMenu->menuAction()->setObjectName(QStringLiteral("FilesMenu"));
    FilesMenu->menuAction()->setToolTip(QStringLiteral("Сохранить раскодированный файл..."));
    FilesMenu->menuAction()->setStatusTip(QStringLiteral("Сохранить раскодированный файл..."));
    N15 = MakeItem(FilesMenu, "N15", QStringLiteral("(нет)"), QString(), QString());
    N15->setEnabled(false);
    N9 = MakeSeparator(m, "N9");
    Decode1 = MakeItem(m, "Decode1", QStringLiteral("Раскодировать"), QStringLiteral("Alt+D"),
                       QStringLiteral("Раскодировать текст (выделенный фрагмент)"));
    Html1 = MakeItem(m, "Html1", QStringLiteral("Html -> текст"), QStringLiteral("Alt+H"),
                     QStringLiteral("Преобразовать HTML-формат в текст"));
    N5 = MakeItem(m, "N5", QStringLiteral("Отменить"), QStringLiteral("Alt+U"),
                  QStringLiteral("Отменить последнее действие"));
    N13 = MakeItem(m, "N13", QStringLiteral("Очистить список"), QString(),
                   QStringLiteral("Очистить список последних удачных кодировок"));
    N6 = MakeSeparator(m, "N6");
    N10 = MakeItem(m, "N10", QStringLiteral("Найти..."), QStringLiteral("Ctrl+F"),
                   QStringLiteral("Найти в тексте заданный фрагмент"));
    N12 = MakeItem(m, "N12", QStringLiteral("Найти дальше"), QStringLiteral("Ctrl+N"),
                   QStringLiteral("Найти следующее вхождение"));
    N11 = MakeItem(m, "N11", QStringLiteral("Заменить..."), QStringLiteral("Ctrl+R"),
                   QStringLiteral("Заменить в тексте один фрагмент на другой"));
    N2 = MakeSeparator(m, "N2");
    Optionpanel1 = MakeItem(m, "Optionpanel1", QStringLiteral("Параметры"), QStringLiteral("Alt+O"),
                            QStringLiteral("Показать / убрать панель настройки"));
    N3 = MakeItem(m, "N3", QStringLiteral("Статус"), QStringLiteral("Alt+T"),
                  QStringLiteral("Показать / убрать статус-полоску"));
    N3->setCheckable(true);
    N3->setChecked(true);
    WrdWrap = MakeItem(m, "WrdWrap", QStringLiteral("Переносить слова"), QString(),
                       QStringLiteral("Переносить строчки по словам в окне редактирования"));
    WrdWrap->setCheckable(true);

    // The items' shortcuts work while the menu is closed: the window holds the actions too.
    addActions(PopupMenu1->actions());
    connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    connect(N5, &QAction::triggered, this, [this] { UndoBtnClick(); });
    // The text commands, printing, find and replace and the view commands come with their own
    // parts of the program; until then their items cannot be chosen.
    for (QAction* item : {Paste1, N17, Copy1, Load1, N16, Save1, print1, Decode1, N13, N10, N12,
                          N11, Optionpanel1, N3, WrdWrap})
        item->setEnabled(false);
    FilesMenu->menuAction()->setEnabled(false);
    N5->setEnabled(false);
    Editor->SetPopupMenu(PopupMenu1);

    LatMenu = new QMenu(this);
    LatMenu->setObjectName(QStringLiteral("LatMenu"));
    SetHelpContext(LatMenu, 6);
    N7 = MakeSeparator(LatMenu, "N7");
    N8 = MakeItem(LatMenu, "N8", QStringLiteral("Изменить схему"), QString(),
                  QStringLiteral("Изменить / добавить / удалить схемы транслитерации"));
}

void TMainMorvenkalForm::CreateDialogs() {
    OpenDlg.kind = FileDialogRequest::Open;
    OpenDlg.title = ToAnsi(QStringLiteral("Открыть файл..."));
    OpenDlg.multiSelect = true;
    OpenDlg.helpContext = 2;
    SaveDlg.kind = FileDialogRequest::Save;
    SaveDlg.overwritePrompt = true;
    SaveDlg.helpContext = 2;
    SaveDec.kind = FileDialogRequest::Save;
    SaveDec.title = ToAnsi(QStringLiteral("Сохранить файл как..."));
    SaveDec.filter = ToAnsi(QStringLiteral("Все файлы|*.*"));
    SaveDec.overwritePrompt = true;
    SaveDec.helpContext = 14;
    InstallCodingEditor(*this);
}

void TMainMorvenkalForm::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

QString TMainMorvenkalForm::ProductName() const {
    return Language == 1 ? QStringLiteral("Morvenkal") : QStringLiteral("Морвель");
}

EngineOptions TMainMorvenkalForm::ReadEngineOptions() const {
    EngineOptions options;
    options.Track = Track->value();
    options.CheckBox5 = CheckBox5->isChecked();
    options.FragBox = FragBox->isChecked();
    options.DepthTrack = DepthTrack->value();
    options.CheckBox15 = CheckBox15->isChecked();
    options.CheckBox14 = CheckBox14->isChecked();
    options.CheckBox16 = CheckBox16->isChecked();
    options.CheckBox2 = CheckBox2->isChecked();
    options.AutoBox = AutoBox->isChecked();
    options.CheckBox3 = CheckBox3->isChecked();
    options.CheckBox7 = CheckBox7->isChecked();
    options.Language = static_cast<uint8_t>(Language);
    return options;
}

} // namespace mv
