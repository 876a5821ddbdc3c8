// The batch recoding window "Пакетное перекодирование": a list of files with the encoding found in
// each, the target encoding, folder and name mask, and the start of the recoding of them all. A
// modeless child of the main window, made at the first use and kept for the program's life; the
// detection and the recoding themselves are the batch core's.
#pragma once

#include <QCollator>
#include <QWidget>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/dialogs/dialog_design.h"
#include "platform/qt/file_dialogs.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mv {

class MainWindowHost;
struct FileDetection;

class TBatchForm : public QWidget {
    Q_OBJECT
public:
    explicit TBatchForm(MainWindowHost& main);
    ~TBatchForm() override;

    // The window's design: names, captions, hints, places and help contexts.
    static std::span<const DesignEntry> Design();

    // Re-captions the window; nothing when the language is already set.
    void SetLanguage(std::uint8_t language);
    std::uint8_t Language = 0;
    int SortColumn = 0;

    // Handlers.
    void FileBtnClick();
    void WhereBtnClick();
    void Button1Click();
    void Button2Click();
    void FormShow();
    void FormClose();
    void N3Click();
    void N6Click();
    void N4Click(QObject* sender);
    void PMenuPopup();
    void ListMenuClick(QAction* item);
    void FListColumnClick(int column);
    // Ascending order of two items by the sort column: -1, 0 or 1.
    int FListCompare(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const;

    // True while Start works through the list or Files detects what was chosen.
    bool Running() const { return RunActive; }
    bool Detecting() const { return DetectActive; }

    // What one item holds besides its columns.
    std::string ItemPath(const QTreeWidgetItem* item) const;
    int ItemNumber(const QTreeWidgetItem* item) const;
    std::uint64_t ItemSize(const QTreeWidgetItem* item) const;
    bool ItemNoneFits(const QTreeWidgetItem* item) const;

    QTreeWidget* FList = nullptr;
    QPushButton* FileBtn = nullptr;
    QPushButton* WhereBtn = nullptr;
    QLineEdit* PathEdit = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* MaskEdit = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* EncBox = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QProgressBar* PB = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QMenu* PMenu = nullptr;
    QAction* N4 = nullptr;
    QAction* N7 = nullptr;
    QAction* N1 = nullptr;
    QAction* N3 = nullptr;
    QAction* N6 = nullptr;
    QAction* UnicItem = nullptr;
    FileDialogRequest OpDial;
    FileDialogRequest FolderDial;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Item fields from a detection; the caption is the file name.
    void FillItem(QTreeWidgetItem* item, const std::string& path, const FileDetection& found);
    void SetItemNumber(QTreeWidgetItem* item, int number);
    void SetItemSize(QTreeWidgetItem* item, std::uint64_t size);
    QTreeWidgetItem* FindItem(const std::string& path) const;
    void ClearList();
    // The controls that change the list or its numbers, off while a run or a detection works.
    void UpdateControls();
    // After a saved change of the encoding list: the targets made anew keeping the chosen one,
    // and every item detected again. False when that cannot be done now (the engine is busy).
    bool FollowCodings();
    void FillEncBox(const std::string& keepShortName);
    // The target number of the EncBox entry: kUtf16 for "-> Unicode".
    int TargetNumber() const;
    // Lays the controls out for the window's size from the design places.
    void Arrange();

    // Raises a run's or a detection's flag for its time with a fresh stop request, and the
    // controls follow the flag as it goes up and as it drops.
    class ActivityScope {
    public:
        ActivityScope(TBatchForm& form, bool& flag);
        ~ActivityScope();
        ActivityScope(const ActivityScope&) = delete;
        ActivityScope& operator=(const ActivityScope&) = delete;

    private:
        TBatchForm& Form;
        bool& Flag;
    };

    MainWindowHost& Main;
    bool RunActive = false;
    bool DetectActive = false;
    bool StopRequested = false; // the run ends after the current file
    bool ClearWhenDone = false; // the window was closed during a run
    int CodingsSeen = -1;       // the encoding list's generation the list and EncBox were made in
    QCollator NameCollator;     // the order of the names, made anew at each sort
};

} // namespace mv
