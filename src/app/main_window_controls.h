// The main window's controls: the toolbar, the option panel's pages, the document area, the status
// bar and the menus, made by the window from its design table and held as one member of it.
#pragma once

#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;
class QWidget;
class TCrazyBtn;

namespace mv {

class AnsiEditor;
class MultiRowTabs;
class TStatusBar;

struct MainWindowControls {
    QFrame* Panel1 = nullptr;
    TCrazyBtn* PasteBtn = nullptr;
    TCrazyBtn* CopyBtn = nullptr;
    TCrazyBtn* LoadBtn = nullptr;
    TCrazyBtn* SaveBtn = nullptr;
    TCrazyBtn* DecodeBtn = nullptr;
    TCrazyBtn* UndoBtn = nullptr;
    TCrazyBtn* PrintBtn = nullptr;
    TCrazyBtn* LatBtn = nullptr;
    std::vector<TCrazyBtn*> EncodingButtons; // made at run time with the encoding list

    QTabWidget* PageC = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    // "Общее"
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* FragBox = nullptr;
    QCheckBox* CheckBox5 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label3 = nullptr;
    QSlider* DepthTrack = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label4 = nullptr;
    QSlider* Track = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label7 = nullptr;
    QCheckBox* CheckBox14 = nullptr;
    QCheckBox* CheckBox15 = nullptr;
    QCheckBox* CheckBox16 = nullptr;
    // "Распознавание"
    QCheckBox* CheckBox2 = nullptr;
    QCheckBox* AutoBox = nullptr;
    QCheckBox* CheckBox3 = nullptr;
    QCheckBox* CheckBox13 = nullptr;
    QCheckBox* CheckBox7 = nullptr;
    QCheckBox* CheckBox12 = nullptr;
    // "Буфер обмена, файлы, окна"
    QCheckBox* CheckBox9 = nullptr;
    QCheckBox* CheckBox10 = nullptr;
    QCheckBox* CheckBox8 = nullptr;
    QCheckBox* CheckBox11 = nullptr;
    QCheckBox* CheckBox6 = nullptr;
    QCheckBox* CheckBox4 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* MaxSizeEdit = nullptr;
    QLabel* Label12 = nullptr;
    // "Дополнительно"
    QLabel* Label13 = nullptr;
    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QRadioButton* RadioButton3 = nullptr;
    QPushButton* LangBtn = nullptr;
    QPushButton* CodeBtn = nullptr;
    QPushButton* TransBtn = nullptr;
    QPushButton* HtmlBtn = nullptr;
    QPushButton* ManualBtn = nullptr;
    QPushButton* FontBtn = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* UninstallBtn = nullptr;

    QFrame* TabContr = nullptr; // the tab row and the editor inside one frame
    MultiRowTabs* Tabs = nullptr;
    AnsiEditor* Editor = nullptr;
    QFrame* FilePanel = nullptr;
    TStatusBar* StatBar = nullptr;

    QMenu* PopupMenu1 = nullptr;
    QAction* Paste1 = nullptr;
    QAction* N17 = nullptr;
    QAction* Copy1 = nullptr;
    QAction* N1 = nullptr;
    QAction* N4 = nullptr;
    QAction* Load1 = nullptr;
    QAction* N16 = nullptr;
    QAction* Save1 = nullptr;
    QAction* print1 = nullptr;
    QMenu* FilesMenu = nullptr;
    QAction* N15 = nullptr;
    QAction* N9 = nullptr;
    QAction* Decode1 = nullptr;
    QAction* Html1 = nullptr;
    QAction* N5 = nullptr;
    QAction* N13 = nullptr;
    QAction* N6 = nullptr;
    QAction* N10 = nullptr;
    QAction* N12 = nullptr;
    QAction* N11 = nullptr;
    QAction* N2 = nullptr;
    QAction* Optionpanel1 = nullptr;
    QAction* N3 = nullptr;
    QAction* WrdWrap = nullptr;
    QMenu* LatMenu = nullptr;
    QAction* N7 = nullptr;
    QAction* N8 = nullptr;
};

} // namespace mv
