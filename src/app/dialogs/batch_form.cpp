#include "app/dialogs/batch_form.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>

#include "app/design_font.h"
#include "app/main_window_host.h"
#include "batch/batch_detect.h"
#include "batch/batch_list.h"
#include "batch/batch_recode.h"
#include "encodings/cp1251.h"
#include "platform/qt/qt_text.h"
#include "util/callbacks.h"

namespace mv {

namespace fs = std::filesystem;

namespace {

// The window's size at start and the smallest it can be made; the list takes what the window
// grows by, the controls on the right follow the right edge and the two buttons the bottom corner.
constexpr QSize kStartSize(428, 264);
constexpr QSize kMinimumSize(330, 222);

constexpr DesignEntry kDesign[] = {
    {"", {"Пакетное перекодирование"_ru, "Batch recoding"}, {}, {0, 0, 428, 264}, 80},
    {"FList",
     {},
     {"Список файлов для перекодирования"_ru, "List of files to recode"},
     {4, 4, 246, 256}},
    {"FileBtn",
     {"Файлы"_ru, "Files"},
     {"Добавить файлы в список"_ru, "Add files to list"},
     {256, 4, 80, 23}},
    {"WhereBtn",
     {"Куда"_ru, "Where"},
     {"Выбрать папку для сохранения перекодированных файлов"_ru, "Select folder for recoded files"},
     {344, 4, 80, 23}},
    {"PathEdit",
     {},
     {"Папка для перекодированных файлов"_ru, "Folder for recoded files"},
     {256, 31, 168, 21}},
    {"Label1", {"Маска:"_ru, "Mask:"}, {}, {256, 59, 40, 13}},
    {"MaskEdit",
     {},
     {"Маска для изменения имени файлов"_ru, "Mask to alternate file names"},
     {300, 56, 124, 21}},
    {"Label2", {"В кодировку:"_ru, "To encoding:"}, {}, {256, 82, 168, 13}},
    {"EncBox", {}, {"Конечная кодировка"_ru, "Final encoding"}, {256, 97, 168, 21}},
    {"CheckBox1",
     {"Оставлять резервн. копии"_ru, "Make backup files"},
     {"При совпадении имен оставлять резервные копии файлов"_ru,
      "If names match make backup copies"},
     {256, 124, 168, 17}},
    {"CheckBox2",
     {"Оставлять файлы в списке"_ru, "Do not clear list"},
     {"Оставлять отработанные файлы в списке"_ru, "Do not delete processed files from the list"},
     {256, 143, 168, 17}},
    {"PB", {}, {}, {256, 166, 168, 16}},
    {"Button1", {"Старт"_ru, "Start"}, {}, {256, 235, 80, 25}},
    {"Button2", {"Закрыть"_ru, "Close"}, {}, {344, 235, 80, 25}},
    // The list's popup menu: captions and hints only.
    {"N4",
     {"Раскрыть"_ru, "Open"},
     {"Раскрыть файлы(ы) в главном окне"_ru, "Open file(s) in main window"},
     {}},
    {"N7",
     {"...в новом окне"_ru, "...in new window"},
     {"Раскрыть файлы(ы) в главном окне, не закрывая уже открытых"_ru,
      "Open file(s) in main window without closing other"},
     {}},
    {"N1", {"Добавить"_ru, "Add..."}, {"Добавить файлы в список"_ru, "Add files to list"}, {}},
    {"N3", {"Убрать"_ru, "Delete"}, {"Убрать файлы из списка"_ru, "Delete files from list"}, {}},
    {"N6",
     {"Очистить список"_ru, "Clear list"},
     {"Очистить список файлов"_ru, "Delete all files from list"},
     {}},
    {"UnicItem",
     {"Unicode ->", "Unicode ->"},
     {"Установить начальную кодировку файлов"_ru, "Forse initial encoding for files"},
     {}},
};

constexpr TextPair kColumns[] = {{"Имя"_ru, "Name"}, {"Код."_ru, "Enc."}, {"Размер"_ru, "Size"}};
constexpr TextPair kOpenTitle{"Выберите файлы для пакетного перекодирования"_ru,
                              "Select files for batch recoding"};
constexpr TextPair kFolderTitle{"Выберите папку для сохранения перекодированных файлов"_ru,
                                "Select folder to save recoded files"};

// What an item keeps besides its three columns.
constexpr int kPathRole = Qt::UserRole;
constexpr int kNumberRole = Qt::UserRole + 1;
constexpr int kSizeRole = Qt::UserRole + 2;
constexpr int kNoneFitsRole = Qt::UserRole + 3;
constexpr int kStampRole = Qt::UserRole + 4;

// The file as it was detected, kept so that a run recodes only the file that was judged.
void SetItemStamp(QTreeWidgetItem* item, const std::optional<FileStamp>& stamp) {
    QVariantList fields;
    if (stamp)
        fields = {QVariant::fromValue<qulonglong>(stamp->device),
                  QVariant::fromValue<qulonglong>(stamp->inode),
                  QVariant::fromValue<qulonglong>(stamp->size),
                  QVariant::fromValue<qlonglong>(stamp->modifiedNs)};
    item->setData(0, kStampRole, fields);
}

std::optional<FileStamp> ItemStamp(const QTreeWidgetItem* item) {
    const QVariantList fields = item->data(0, kStampRole).toList();
    if (fields.size() != 4) return std::nullopt;
    return FileStamp{fields[0].toULongLong(), fields[1].toULongLong(), fields[2].toULongLong(),
                     fields[3].toLongLong()};
}

// A list item that sorts by the window's sort column.
class BatchItem : public QTreeWidgetItem {
public:
    explicit BatchItem(const TBatchForm& form) : Form(form) {}
    bool operator<(const QTreeWidgetItem& other) const override {
        return Form.FListCompare(this, &other) < 0;
    }

private:
    const TBatchForm& Form;
};

// The notepad page of a listed file, and the same page faded under a red question mark for a
// file no encoding fits.
QPixmap PagePicture(bool noneFits) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const qreal fade = noneFits ? 0.45 : 1.0;
    p.setOpacity(fade);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(Qt::white);
    p.drawRect(2, 2, 11, 13);
    // The spiral binding along the top.
    p.setPen(QColor(0x00, 0x00, 0x80));
    for (int x = 4; x <= 12; x += 2)
        p.drawLine(x, 0, x, 3);
    // Lines of text.
    p.setPen(QColor(0x80, 0x80, 0x80));
    for (int y = 6; y <= 13; y += 2)
        p.drawLine(4, y, y == 13 ? 8 : 11, y);
    if (noneFits) {
        p.setOpacity(1.0);
        QFont font = p.font();
        font.setBold(true);
        font.setPixelSize(15);
        p.setFont(font);
        p.setPen(QColor(0xE0, 0x00, 0x00));
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    }
    return picture;
}

QString SizeText(std::uint64_t bytes) {
    const SizeShown shown = SizeForList(bytes);
    return QLocale().toString(shown.value, 'f', shown.decimals) + QLatin1String(shown.suffix);
}

} // namespace

std::span<const DesignEntry> TBatchForm::Design() {
    return kDesign;
}

TBatchForm::TBatchForm(MainWindowHost& main) : QWidget(&main.HostWindow(), Qt::Dialog), Main(main) {
    setObjectName(QStringLiteral("BatchForm"));
    setFont(DesignFont());
    setWindowFlags(kDialogFrame);

    // In tab order.
    FList = MakeControl<QTreeWidget>(this, "FList");
    FileBtn = MakeControl<QPushButton>(this, "FileBtn");
    WhereBtn = MakeControl<QPushButton>(this, "WhereBtn");
    PathEdit = MakeControl<QLineEdit>(this, "PathEdit");
    Label1 = MakeControl<QLabel>(this, "Label1");
    MaskEdit = MakeControl<QLineEdit>(this, "MaskEdit");
    Label2 = MakeControl<QLabel>(this, "Label2");
    EncBox = MakeControl<QComboBox>(this, "EncBox");
    CheckBox1 = MakeControl<QCheckBox>(this, "CheckBox1");
    CheckBox2 = MakeControl<QCheckBox>(this, "CheckBox2");
    PB = MakeControl<QProgressBar>(this, "PB");
    Button1 = MakeControl<QPushButton>(this, "Button1");
    Button2 = MakeControl<QPushButton>(this, "Button2");
    Label1->setBuddy(MaskEdit);
    Label2->setBuddy(EncBox);
    MaskEdit->setText(QStringLiteral("*.*"));
    CheckBox1->setChecked(true);
    PB->setTextVisible(false);
    PB->setRange(0, 1);
    PB->setValue(0);

    // Report style: three columns, several items selectable, nothing edited in place.
    FList->setColumnCount(3);
    FList->setRootIsDecorated(false);
    FList->setItemsExpandable(false);
    FList->setUniformRowHeights(true);
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FList->setIconSize(QSize(16, 16));
    FList->setAllColumnsShowFocus(true);
    FList->header()->setStretchLastSection(false);
    FList->header()->setSectionsMovable(false);
    FList->header()->setSectionsClickable(true);
    FList->setColumnWidth(0, 110);
    FList->setColumnWidth(1, 35);
    FList->setColumnWidth(2, 55);
    FList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    FList->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);
    FList->installEventFilter(this);
    connect(FList->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { FListColumnClick(column); });
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { N4Click(nullptr); });

    PMenu = new QMenu(this);
    PMenu->setObjectName(QStringLiteral("PMenu"));
    PMenu->setToolTipsVisible(true);
    const auto item = [this](const char* name, QKeySequence key) {
        auto* action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        // The keys act on the list with the menu closed, and only there: Del and Ins in the edits
        // are the edits' own.
        action->setShortcutContext(Qt::WidgetShortcut);
        PMenu->addAction(action);
        FList->addAction(action);
        return action;
    };
    N4 = item("N4", QKeySequence(Qt::Key_Enter));
    N7 = item("N7", QKeySequence(Qt::CTRL | Qt::Key_Enter));
    PMenu->addSeparator();
    N1 = item("N1", QKeySequence(Qt::Key_Insert));
    N3 = item("N3", QKeySequence(Qt::Key_Delete));
    N6 = item("N6", QKeySequence());
    PMenu->addSeparator();
    UnicItem = item("UnicItem", QKeySequence());
    UnicItem->setCheckable(true);
    UnicItem->setData(kUtf16);
    PMenu->setDefaultAction(N4);
    // Return opens as the keypad's Enter does; the menu shows the first key, named "Enter" as on
    // the keyboard ("Return" is the name Qt gives the main key).
    N4->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    N7->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Enter), QKeySequence(Qt::CTRL | Qt::Key_Return)});
    connect(PMenu, &QMenu::aboutToShow, this, [this] { PMenuPopup(); });
    connect(FList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PMenu->popup(FList->viewport()->mapToGlobal(at)); });
    connect(N4, &QAction::triggered, this, [this] { N4Click(N4); });
    connect(N7, &QAction::triggered, this, [this] { N4Click(N7); });
    connect(N1, &QAction::triggered, this, [this] { FileBtnClick(); });
    connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    connect(N6, &QAction::triggered, this, [this] { N6Click(); });
    connect(UnicItem, &QAction::triggered, this, [this] { ListMenuClick(UnicItem); });

    connect(FileBtn, &QPushButton::clicked, this, [this] { FileBtnClick(); });
    connect(WhereBtn, &QPushButton::clicked, this, [this] { WhereBtnClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

    OpDial.kind = FileDialogRequest::Open;
    OpDial.multiSelect = true;
    OpDial.helpContext = 80;
    FolderDial.kind = FileDialogRequest::Folder;
    FolderDial.helpContext = 80;

    PlaceFromDesign(this, kDesign);
    // The design fixes the size; this window is resizable down to its minimum.
    setMinimumSize(kMinimumSize);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(kStartSize);
    CenterOnScreen(this);
    Language = 0xFF;
    SetLanguage(0);

    // Closing the main window ends a run after its current file.
    Main.HostWindow().installEventFilter(this);
}

TBatchForm::~TBatchForm() = default;

void TBatchForm::SetLanguage(std::uint8_t language) {
    if (language == Language) return;
    Language = language;
    TextsFromDesign(this, kDesign, language);
    for (const DesignEntry& entry : kDesign) {
        auto* action = findChild<QAction*>(
            QString::fromLatin1(entry.Name.data(), qsizetype(entry.Name.size())));
        if (!action) continue;
        action->setText(FromAnsi(entry.Caption.In(language)));
        action->setToolTip(FromAnsi(entry.Hint.In(language)));
        action->setStatusTip(action->toolTip());
    }
    // The encoding items share the hint of UnicItem.
    for (QAction* action : PMenu->actions())
        if (action->property("encodingItem").toBool()) action->setToolTip(UnicItem->toolTip());
    for (int c = 0; c < 3; ++c)
        FList->headerItem()->setText(c, FromAnsi(kColumns[c].In(language)));
}

// ---- items ------------------------------------------------------------------------------------

std::string TBatchForm::ItemPath(const QTreeWidgetItem* item) const {
    return ToNativePath(item->data(0, kPathRole).toString());
}

int TBatchForm::ItemNumber(const QTreeWidgetItem* item) const {
    return item->data(0, kNumberRole).toInt();
}

std::uint64_t TBatchForm::ItemSize(const QTreeWidgetItem* item) const {
    return item->data(0, kSizeRole).toULongLong();
}

bool TBatchForm::ItemNoneFits(const QTreeWidgetItem* item) const {
    return item->data(0, kNoneFitsRole).toBool();
}

void TBatchForm::SetItemNumber(QTreeWidgetItem* item, int number) {
    item->setData(0, kNumberRole, number);
    item->setText(1, FromAnsi(EncodingLabel(number, Main.SharedEngine().Tables)));
}

void TBatchForm::SetItemSize(QTreeWidgetItem* item, std::uint64_t size) {
    item->setData(0, kSizeRole, QVariant::fromValue<qulonglong>(size));
    item->setText(2, SizeText(size));
}

void TBatchForm::FillItem(QTreeWidgetItem* item, const std::string& path,
                          const FileDetection& found) {
    item->setText(0, FromNativePath(fs::path(path).filename().string()));
    item->setData(0, kPathRole, FromNativePath(path));
    item->setData(0, kNoneFitsRole, found.noneFits);
    item->setIcon(0, QIcon(PagePicture(found.noneFits)));
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    SetItemNumber(item, found.number);
    SetItemSize(item, found.size);
    SetItemStamp(item, found.stamp);
}

QTreeWidgetItem* TBatchForm::FindItem(const std::string& path) const {
    const QString wanted = FromNativePath(path);
    for (int i = 0; i < FList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FList->topLevelItem(i);
        if (item->data(0, kPathRole).toString() == wanted) return item;
    }
    return nullptr;
}

void TBatchForm::ClearList() {
    FList->setUpdatesEnabled(false);
    FList->clear();
    FList->setUpdatesEnabled(true);
}

int TBatchForm::FListCompare(const QTreeWidgetItem* item1, const QTreeWidgetItem* item2) const {
    const auto key = [this](const QTreeWidgetItem* item) {
        return ListKey{ToNativePath(item->text(0)), ItemNumber(item), ItemSize(item)};
    };
    return CompareListItems(key(item1), key(item2), SortColumn,
                            [this](const std::string& a, const std::string& b) {
                                return NameCollator.compare(FromNativePath(a), FromNativePath(b));
                            });
}

void TBatchForm::FListColumnClick(int column) {
    // A run goes through the list by position.
    if (RunActive) return;
    SortColumn = column;
    // The names in the order of the user's locale as it is now.
    NameCollator = QCollator();
    FList->sortItems(column, Qt::AscendingOrder);
}

// ---- the encoding list of the moment ----------------------------------------------------------

int TBatchForm::TargetNumber() const {
    const int number = EncBox->currentIndex() - 1;
    return number < 0 ? kUtf16 : number;
}

void TBatchForm::FillEncBox(const std::string& keepShortName) {
    const ConversionTables& tables = Main.SharedEngine().Tables;
    EncBox->clear();
    EncBox->addItem(QStringLiteral("-> Unicode"));
    int keep = 0;
    for (int i = 0; i < tables.ActiveCodingCount; ++i) {
        const std::string& name = tables.UpperShortNames[static_cast<size_t>(i)];
        EncBox->addItem(FromAnsi("-> " + name));
        if (!keepShortName.empty() && name == keepShortName) keep = i + 1;
    }
    EncBox->setCurrentIndex(keep);
    CodingsSeen = Main.CodingListGeneration();
}

bool TBatchForm::FollowCodings() {
    if (CodingsSeen == Main.CodingListGeneration()) return true;
    if (RunActive || DetectActive || Main.CommandRunning()) return false;
    const int target = TargetNumber();
    // The target is known by its short name, which the old list's numbering gave it.
    const std::string keep = target >= 0 ? ToAnsi(EncBox->currentText()).substr(3) : std::string();
    FillEncBox(keep);

    // The numbers of the listed files belong to the old list: each file is looked at again.
    const MainWindowHost::CommandScope scope(Main);
    Detector detector{Main.SharedEngine(), Main.ReadEngineOptions()};
    for (int i = 0; i < FList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FList->topLevelItem(i);
        const std::string path = ItemPath(item);
        FileDetection found = DetectFileEncoding(detector, path);
        if (found.status != FileDetection::Status::Detected) {
            // Nothing can be said of it now; it is left out of a run rather than recoded from a
            // number of the old list.
            found.number = kNoneFits;
            found.noneFits = true;
            found.size = ItemSize(item);
        }
        FillItem(item, path, found);
    }
    return true;
}

// ---- handlers ---------------------------------------------------------------------------------

TBatchForm::ActivityScope::ActivityScope(TBatchForm& form, bool& flag) : Form(form), Flag(flag) {
    Flag = true;
    Form.StopRequested = false;
    Form.UpdateControls();
}

TBatchForm::ActivityScope::~ActivityScope() {
    Flag = false;
    Form.StopRequested = false;
    Form.UpdateControls();
}

void TBatchForm::FileBtnClick() {
    // The engine answers one caller at a time, and a run goes through the list as it is.
    if (RunActive || DetectActive || Main.CommandRunning()) return;
    FollowCodings();
    Main.UpdateFileFilters();
    OpDial.title = kOpenTitle.Str(Language);
    const FileDialogAnswer answer = GetOpenFileNames(OpDial);
    if (!answer.accepted || answer.files.empty()) return;
    if (Main.CommandRunning()) return;

    const MainWindowHost::CommandScope scope(Main);
    {
        const ActivityScope detecting(*this, DetectActive);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        Detector detector{Main.SharedEngine(), Main.ReadEngineOptions()};
        for (const std::string& path : answer.files) {
            QCoreApplication::processEvents();
            if (StopRequested) break;
            // A folder, a pipe or a device is no file to recode, and a file that cannot be read is
            // left out; one already listed keeps what it showed.
            const FileDetection found = DetectFileEncoding(detector, path);
            if (found.status != FileDetection::Status::Detected) continue;
            QTreeWidgetItem* item = FindItem(path);
            if (!item) {
                item = new BatchItem(*this);
                FList->addTopLevelItem(item);
            }
            FillItem(item, path, found);
        }
        QApplication::restoreOverrideCursor();
    }

    const fs::path folder = fs::path(answer.files.front()).parent_path();
    PathEdit->setText(FromNativePath(folder.string()));
    FList->setFocus();
}

void TBatchForm::WhereBtnClick() {
    FolderDial.title = kFolderTitle.Str(Language);
    FolderDial.initialDir = ToNativePath(PathEdit->text());
    const FileDialogAnswer answer = GetExistingFolder(FolderDial);
    if (answer.accepted && !answer.files.empty())
        PathEdit->setText(FromNativePath(answer.files.front()));
    MaskEdit->setFocus();
}

void TBatchForm::Button1Click() {
    if (RunActive || DetectActive) return;
    // The numbers must be those of the encoding list of the moment.
    if (!FollowCodings()) return;

    std::uint64_t total = 0;
    int count = 0;
    for (int i = 0; i < FList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = FList->topLevelItem(i);
        if (ItemNumber(item) == kNoneFits) continue;
        total += ItemSize(item);
        ++count;
    }
    if (count == 0) return;
    const ProgressScale scale(total);
    PB->setRange(0, std::max(scale.Maximum(), 1));
    PB->setValue(0);

    const std::string folder = RunFolder(ToNativePath(PathEdit->text()));
    if (!MakeRunFolder(folder)) {
        Main.ShowMessage(FolderMessage(folder, Language), MB_ERROR_OK);
        return;
    }
    const std::string mask =
        MaskEdit->text().isEmpty() ? std::string("*.*") : ToNativePath(MaskEdit->text());
    const int target = TargetNumber();

    // The encoding editor waits until the run is over: the run reads its tables.
    const MainWindowHost::CommandScope scope(Main);
    {
        const ActivityScope running(*this, RunActive);
        const MessageBoxFn ask = [this](const std::string& text, unsigned flags) {
            return Main.ShowMessage(text, flags);
        };
        Detector detector{Main.SharedEngine(), Main.ReadEngineOptions()};
        const auto detectAgain = [&detector](const std::string& path) {
            return DetectFileEncoding(detector, path);
        };
        // The new files of the run are synced together once it is over.
        GatheredSyncs syncs;
        std::uint64_t done = 0;
        int i = 0;
        while (i < FList->topLevelItemCount() && !StopRequested) {
            QTreeWidgetItem* item = FList->topLevelItem(i);
            const int number = ItemNumber(item);
            if (number == kNoneFits) {
                ++i;
                continue;
            }
            RecodeJob job;
            job.source = ItemPath(item);
            job.target = MakeTargetName(folder, fs::path(job.source).filename().string(), mask);
            job.from = number;
            job.to = target;
            job.backups = CheckBox1->isChecked();
            job.detected = ItemStamp(item);
            job.detectAgain = detectAgain;
            job.syncs = &syncs;
            const RecodeOutcome outcome =
                RecodeFile(job, Main.SharedEngine().Tables, Language, ask);
            done += ItemSize(item);
            PB->setValue(scale.Position(done));
            // A file that changed since it was listed shows what it is now.
            if (outcome.redetected) FillItem(item, job.source, *outcome.redetected);
            if (!outcome.goOn) break;
            if (outcome.noneFitsNow) {
                // Passed over and left in the list, as every file no encoding fits.
                ++i;
            } else if (CheckBox2->isChecked()) {
                // The file now holds the recoding: a second start must not recode it again.
                if (outcome.last.stage == RecodeStage::None && outcome.last.ontoItself) {
                    SetItemNumber(item, target);
                    SetItemSize(item, outcome.last.targetSize);
                    SetItemStamp(item, outcome.last.written);
                }
                ++i;
            } else {
                delete item;
            }
            QCoreApplication::processEvents();
        }
        // Only once the new files are on the disk is the run over.
        if (!syncs.SyncAll())
            Main.ShowMessage(RecodeMessage(RecodeStage::Write, folder, Language), MB_ERROR_OK);
        PB->setValue(0);
    }
    if (ClearWhenDone) {
        ClearWhenDone = false;
        ClearList();
    }
}

void TBatchForm::Button2Click() {
    close();
}

void TBatchForm::FormShow() {
    FillEncBox(std::string());
    FileBtn->setFocus();
}

void TBatchForm::FormClose() {
    if (RunActive || DetectActive) {
        // The loop holds an item; the list goes once the current file is done.
        StopRequested = true;
        ClearWhenDone = RunActive;
        if (DetectActive) ClearList();
        return;
    }
    ClearList();
}

void TBatchForm::N3Click() {
    if (RunActive) return;
    const QList<QTreeWidgetItem*> selected = FList->selectedItems();
    FList->setUpdatesEnabled(false);
    for (int i = FList->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = FList->topLevelItem(i);
        if (selected.contains(item)) delete item;
    }
    FList->setUpdatesEnabled(true);
}

void TBatchForm::N6Click() {
    if (RunActive) return;
    ClearList();
}

void TBatchForm::N4Click(QObject* sender) {
    const QList<QTreeWidgetItem*> selected = FList->selectedItems();
    std::vector<std::string> files;
    for (int i = 0; i < FList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FList->topLevelItem(i);
        if (selected.contains(item)) files.push_back(ItemPath(item));
    }
    Main.QueueFiles(files, sender == N7);
}

void TBatchForm::PMenuPopup() {
    FollowCodings();
    const QList<QTreeWidgetItem*> selected = FList->selectedItems();
    bool common = !selected.isEmpty();
    const int number = common ? ItemNumber(selected.front()) : 0;
    for (const QTreeWidgetItem* item : selected)
        if (ItemNumber(item) != number) common = false;
    UnicItem->setChecked(common && number == kUtf16);

    for (QAction* action : PMenu->actions())
        if (action->property("encodingItem").toBool()) delete action;
    const ConversionTables& tables = Main.SharedEngine().Tables;
    for (int i = 0; i < tables.ActiveCodingCount; ++i) {
        auto* action =
            new QAction(FromAnsi(tables.UpperShortNames[static_cast<size_t>(i)] + " ->"), PMenu);
        action->setProperty("encodingItem", true);
        action->setToolTip(UnicItem->toolTip());
        action->setStatusTip(UnicItem->toolTip());
        action->setData(i);
        action->setCheckable(true);
        action->setChecked(common && number == i);
        action->setEnabled(!RunActive);
        connect(action, &QAction::triggered, this, [this, action] { ListMenuClick(action); });
        PMenu->addAction(action);
    }
}

void TBatchForm::ListMenuClick(QAction* item) {
    if (RunActive || !item) return;
    const int number = item->data().toInt();
    if (number != kUtf16 && (number < 0 || number >= Main.SharedEngine().Tables.ActiveCodingCount))
        return;
    for (QTreeWidgetItem* listed : FList->selectedItems())
        SetItemNumber(listed, number);
}

void TBatchForm::UpdateControls() {
    const bool free = !RunActive;
    for (QWidget* control : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(FileBtn)})
        control->setEnabled(free);
    for (QAction* action : {N1, N3, N6, UnicItem})
        action->setEnabled(free);
    FList->header()->setSectionsClickable(free);
}

// ---- events -----------------------------------------------------------------------------------

void TBatchForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TBatchForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

void TBatchForm::keyPressEvent(QKeyEvent* event) {
    // No Cancel button: Esc leaves the window as it is.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TBatchForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void TBatchForm::Arrange() {
    const int dx = width() - kStartSize.width();
    const int dy = height() - kStartSize.height();
    for (const DesignEntry& entry : kDesign) {
        if (entry.Name.empty() || entry.Place.isNull()) continue;
        auto* control = findChild<QWidget*>(
            QString::fromLatin1(entry.Name.data(), qsizetype(entry.Name.size())),
            Qt::FindDirectChildrenOnly);
        if (!control) continue;
        QRect place = entry.Place;
        if (control == FList) {
            place.setSize(place.size() + QSize(dx, dy));
        } else {
            place.translate(dx, 0);
            if (control == Button1 || control == Button2) place.translate(0, dy);
        }
        control->setGeometry(place);
    }
}

bool TBatchForm::event(QEvent* event) {
    // Coming back from the encoding editor: the targets and the numbers follow its changes.
    if (event->type() == QEvent::WindowActivate) FollowCodings();
    return QWidget::event(event);
}

bool TBatchForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &Main.HostWindow() && event->type() == QEvent::Close) {
        if (RunActive || DetectActive) StopRequested = true;
    } else if (watched == FList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers held =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_F10 && held == Qt::NoModifier) {
            PMenu->popup(FList->header()->mapToGlobal(QPoint(FList->columnWidth(0), 0)));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace mv
