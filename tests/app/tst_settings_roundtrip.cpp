// The settings: a first start with no stored values, what the close writes, what the next start
// reads back, the stored texts that read as defaults or as the ends of a range, the file types
// kept as typed, and the editor's font as one text.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <memory>

#include "app/crazy_btn.h"
#include "app/dialogs/progr_form.h"
#include "app/main_window.h"
#include "app/program_main.h"
#include "app/status_bar.h"
#include "helpers/config_folder.h"
#include "helpers/platform_seams.h"
#include "helpers/window_controls.h"
#include "platform/core/settings_store.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"
#include "util/safe_file.h"

using mv::SettingsStore;
using mv::TMainMorvenkalForm;

namespace {

const char* const kGreetingStart = "*** \xCF\xCE\xC7\xC4\xD0\xC0\xC2\xCB\xDF\xDE";
// "Универсальная"
const char* const kUniversal = "\xD3\xED\xE8\xE2\xE5\xF0\xF1\xE0\xEB\xFC\xED\xE0\xFF";

} // namespace

class TestSettingsRoundtrip : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void firstStartTakesDefaults();
    void firstCloseWritesEveryValueInOrder();
    void valuesComeBackAtTheNextStart();
    void storedTexts_data();
    void storedTexts();
    void boundsNeedWidthAndHeight();
    void maximizedBoundsComeBackNormal();
    void stepFamiliesAsStored();
    void greetingClearedOnlyByThisVersion_data();
    void greetingClearedOnlyByThisVersion();
    void otherValuesAndLanguageKept();
    void fileTypesAsTypedAndTheUnicodeSave();
    void unreadableFileIsLeftAlone();
    void damagedFileIsSavedOver();
    void fontString_data();
    void fontString();
    void fontStringStyleAndStrikeOut();

private:
    // A window started the way the program starts it: with its progress dialog, then shown.
    void Start();
    // Closes the window (the settings are written) and frees it.
    void Close();
    void Store(std::initializer_list<std::pair<const char*, const char*>> values);
    SettingsStore Stored() const { return SettingsStore::Load(); }

    std::unique_ptr<QTemporaryDir> config;
    std::unique_ptr<mvtest::MessageBoxAnswers> boxes;
    std::unique_ptr<TMainMorvenkalForm> form;
    std::unique_ptr<mv::TProgrForm> progress;
};

void TestSettingsRoundtrip::init() {
    config = std::make_unique<QTemporaryDir>();
    QVERIFY(config->isValid());
    // The shipped data as the user's copies, so the window finds its encodings and schemes.
    QVERIFY(mvtest::UseConfigFolder(config->path()));
    boxes = std::make_unique<mvtest::MessageBoxAnswers>();
    mv::SetProcessCommandLine("\"/usr/bin/morvenkal\" ");
}

void TestSettingsRoundtrip::cleanup() {
    if (form) form->AttachProgressDialog(nullptr);
    form.reset();
    progress.reset();
    boxes.reset();
    config.reset();
}

void TestSettingsRoundtrip::Start() {
    form = std::make_unique<TMainMorvenkalForm>();
    progress = std::make_unique<mv::TProgrForm>(form.get());
    form->AttachProgressDialog(progress.get());
    form->show();
}

void TestSettingsRoundtrip::Close() {
    QVERIFY(form->close());
    form->AttachProgressDialog(nullptr);
    form.reset();
    progress.reset();
}

void TestSettingsRoundtrip::Store(
    std::initializer_list<std::pair<const char*, const char*>> values) {
    SettingsStore store = SettingsStore::Load();
    for (const auto& [name, value] : values)
        store.SetValue(name, value);
    QVERIFY(store.Save());
}

void TestSettingsRoundtrip::firstStartTakesDefaults() {
    QVERIFY(!std::filesystem::exists(SettingsStore::DefaultPath()));
    Start();
    for (QCheckBox* box : {mvtest::Controls(form).CheckBox1, mvtest::Controls(form).CheckBox2,
                           mvtest::Controls(form).CheckBox3, mvtest::Controls(form).CheckBox4,
                           mvtest::Controls(form).CheckBox5, mvtest::Controls(form).CheckBox7,
                           mvtest::Controls(form).CheckBox11, mvtest::Controls(form).CheckBox12,
                           mvtest::Controls(form).CheckBox13, mvtest::Controls(form).CheckBox14,
                           mvtest::Controls(form).CheckBox15, mvtest::Controls(form).AutoBox})
        QVERIFY2(box->isChecked(), qPrintable(box->objectName()));
    for (QCheckBox* box : {mvtest::Controls(form).FragBox, mvtest::Controls(form).CheckBox6,
                           mvtest::Controls(form).CheckBox8, mvtest::Controls(form).CheckBox9,
                           mvtest::Controls(form).CheckBox10, mvtest::Controls(form).CheckBox16})
        QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
    QVERIFY(mvtest::Internals(form).SchemeModel.CheckBox1Checked());
    QVERIFY(mvtest::Controls(form).StatBar->isVisible());
    QVERIFY(mvtest::Controls(form).PageC->isVisible());
    QVERIFY(!mvtest::Controls(form).WrdWrap->isChecked());
    QVERIFY(!mvtest::Controls(form).Editor->WordWrap());
    QCOMPARE(mvtest::Controls(form).DepthTrack->value(), 4);
    QCOMPARE(mvtest::Controls(form).Label8->text(), QStringLiteral("<4>"));
    QCOMPARE(mvtest::Controls(form).Track->value(), 2);
    QCOMPARE(mvtest::Controls(form).Edit2->text(), QStringLiteral("txt"));
    QCOMPARE(mvtest::Controls(form).MaxSizeEdit->text(), QStringLiteral("100"));
    QCOMPARE(mvtest::Internals(form).SchemeModel.CurrentScheme(), std::string(kUniversal));
    QCOMPARE(mvtest::Controls(form).LatBtn->toolTip(),
             QStringLiteral("Латинская транскрипция (Универсальная)"));
    QVERIFY(mvtest::Controls(form).RadioButton1->isChecked());
    QCOMPARE(mvtest::Internals(form).GetHintMode(), 0);
    QCOMPARE(mvtest::Internals(form).Language, 0);
    QCOMPARE(mvtest::Internals(form).HtmlModel.Edit2, std::string());
    QCOMPARE(mvtest::Internals(form).HtmlModel.GetOptions(), std::string("00011110000100000"));
    QCOMPARE(mvtest::Internals(form).RecognitionEngine.GetRecentChains(), std::string());
    QVERIFY(mvtest::Internals(form).RegisteredTypes.empty());
    // The greeting stays, the design's bounds stay, the progress dialog goes to 20, 110.
    QVERIFY(mvtest::Controls(form).Editor->Text().rfind(kGreetingStart, 0) == 0);
    QCOMPARE(form->pos(), QPoint(3, 6));
    QCOMPARE(form->size(), QSize(580, 314));
    QCOMPARE(progress->pos(), QPoint(20, 110));
    // Reading writes nothing.
    QVERIFY(!std::filesystem::exists(SettingsStore::DefaultPath()));
}

void TestSettingsRoundtrip::firstCloseWritesEveryValueInOrder() {
    Start();
    // The design puts the frame's corner at 3, 6; what the close writes is the client area's
    // place, the one the next start restores.
    const QRect client = form->geometry();
    Close();
    // Every value of the close, in the order the settings writer gives them.
    const SettingsStore store = Stored();
    SettingsStore order;
    mv::WriteMainSettings(order, mv::MainSettings{});
    QCOMPARE(store.Entries().size(), std::size_t(36));
    QCOMPARE(store.Entries().size(), order.Entries().size());
    for (std::size_t i = 0; i < store.Entries().size(); ++i)
        QCOMPARE(store.Entries()[i].first, order.Entries()[i].first);
    const std::pair<const char*, const char*> expected[] = {
        {"Version", "3.0"},
        {"Font", "Courier New, 204, -2147483640, 10, "},
        {"RegTypes", "txt"},
        {"LatScheme", kUniversal},
        {"HtmlBullet", ""},
        {"LineSize", ""},
        {"HtmlOptions", "00011110000100000"},
        {"Last", ""},
        {"Autodetect", "1"},
        {"Fragment", "0"},
        {"Status", "1"},
        {"PanelVis", "1"},
        {"WordWrap", "0"},
        {"CatchClipboard", "0"},
        {"OneLineTabs", "1"},
        {"WarnSize", "100"},
        {"Depth", "4"},
        {"Grade", "2"},
        {"Hints", "0"},
        {"Width", "580"},
        {"Height", "314"},
        {"English", "0"},
        {"Schemes", "110"},
    };
    for (const auto& [name, value] : expected)
        QCOMPARE(store.Value(name).value_or("<absent>"), std::string(value));
    QCOMPARE(store.Value("Left").value_or("<absent>"), std::to_string(client.x()));
    QCOMPARE(store.Value("Top").value_or("<absent>"), std::to_string(client.y()));

    // The second start has run before: the greeting is gone.
    Start();
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string());
}

void TestSettingsRoundtrip::valuesComeBackAtTheNextStart() {
    Start();
    mvtest::Controls(form).CheckBox1->setChecked(false);
    mvtest::Controls(form).CheckBox2->setChecked(false);
    mvtest::Controls(form).FragBox->setChecked(true);
    mvtest::Controls(form).StatBar->hide();
    mvtest::Controls(form).CheckBox3->setChecked(false);
    mvtest::Controls(form).AutoBox->setChecked(false);
    mvtest::Controls(form).WrdWrap->setChecked(true);
    mvtest::Controls(form).PageC->hide();
    mvtest::Controls(form).CheckBox4->setChecked(false);
    mvtest::Controls(form).CheckBox6->setChecked(true);
    mvtest::Controls(form).CheckBox7->setChecked(false);
    mvtest::Controls(form).CheckBox8->setChecked(true);
    mvtest::Controls(form).CheckBox11->setChecked(false);
    mvtest::Controls(form).CheckBox12->setChecked(false);
    mvtest::Controls(form).CheckBox13->setChecked(false);
    mvtest::Controls(form).CheckBox14->setChecked(false);
    mvtest::Controls(form).CheckBox16->setChecked(true);
    mvtest::Controls(form).MaxSizeEdit->setText(QStringLiteral("250"));
    mvtest::Controls(form).DepthTrack->setValue(7);
    mvtest::Controls(form).Track->setValue(0);
    mvtest::Controls(form).RadioButton3->setChecked(true);
    mvtest::Controls(form).Edit2->setText(QStringLiteral("txt, htm"));
    mvtest::Internals(form).RegisteredTypes = "txt";
    mvtest::Internals(form).RecognitionEngine.SetRecentChains("AB");
    mvtest::Internals(form).HtmlModel.Edit1 = std::string("*");
    mvtest::Internals(form).HtmlModel.Edit2 = "72";
    mvtest::Internals(form).HtmlModel.SetOptions("11100010000010000");
    mvtest::Internals(form).SchemeModel.SetCurrentScheme("GOST");
    mvtest::Internals(form).SchemeModel.SetCheckBox1Checked(false);
    form->setGeometry(40, 50, 700, 400);
    const std::string options = mvtest::Internals(form).HtmlModel.GetOptions();
    const std::string chains = mvtest::Internals(form).RecognitionEngine.GetRecentChains();
    Close();
    QCOMPARE(Stored().Value("Schemes").value_or(""), std::string("011"));

    // The pending-open queue gets the clipboard token from "Буф. обм. при запуске".
    Start();
    QVERIFY(!mvtest::Controls(form).CheckBox1->isChecked());
    QVERIFY(!mvtest::Controls(form).CheckBox2->isChecked());
    QVERIFY(mvtest::Controls(form).FragBox->isChecked());
    QVERIFY(!mvtest::Controls(form).StatBar->isVisible());
    QVERIFY(!mvtest::Controls(form).CheckBox3->isChecked());
    QVERIFY(!mvtest::Controls(form).AutoBox->isChecked());
    QVERIFY(mvtest::Controls(form).WrdWrap->isChecked());
    QVERIFY(mvtest::Controls(form).Editor->WordWrap());
    QVERIFY(!mvtest::Controls(form).PageC->isVisible());
    QVERIFY(!mvtest::Controls(form).CheckBox4->isChecked());
    QVERIFY(mvtest::Controls(form).CheckBox6->isChecked());
    QVERIFY(!mvtest::Controls(form).CheckBox7->isChecked());
    QVERIFY(mvtest::Controls(form).CheckBox8->isChecked());
    QVERIFY(!mvtest::Controls(form).CheckBox11->isChecked());
    QVERIFY(mvtest::Internals(form).TabsMultiLine());
    QVERIFY(!mvtest::Controls(form).CheckBox12->isChecked());
    QVERIFY(!mvtest::Controls(form).CheckBox13->isChecked());
    QVERIFY(!mvtest::Controls(form).CheckBox14->isChecked());
    QVERIFY(mvtest::Controls(form).CheckBox15->isChecked());
    QVERIFY(mvtest::Controls(form).CheckBox16->isChecked());
    QCOMPARE(mvtest::Controls(form).MaxSizeEdit->text(), QStringLiteral("250"));
    QCOMPARE(mvtest::Controls(form).DepthTrack->value(), 7);
    QCOMPARE(mvtest::Controls(form).Label8->text(), QStringLiteral("<7>"));
    QCOMPARE(mvtest::Controls(form).Track->value(), 0);
    QVERIFY(mvtest::Controls(form).Label10->isVisibleTo(mvtest::Controls(form).TabSheet1));
    QVERIFY(!mvtest::Controls(form).CheckBox5->isVisibleTo(mvtest::Controls(form).TabSheet1));
    QCOMPARE(mvtest::Internals(form).GetHintMode(), 2);
    // Both come from RegTypes, which holds the field's text as long as nothing is registered.
    QCOMPARE(mvtest::Controls(form).Edit2->text(), QStringLiteral("txt, htm"));
    QCOMPARE(mvtest::Internals(form).RegisteredTypes, std::string("txt, htm"));
    QCOMPARE(mvtest::Internals(form).RecognitionEngine.GetRecentChains(), chains);
    QCOMPARE(mvtest::Internals(form).HtmlModel.Edit1, std::string("*"));
    QCOMPARE(mvtest::Internals(form).HtmlModel.Edit2, std::string("72"));
    QCOMPARE(mvtest::Internals(form).HtmlModel.GetOptions(), options);
    QCOMPARE(mvtest::Internals(form).SchemeModel.CurrentScheme(), std::string("GOST"));
    QCOMPARE(mvtest::Controls(form).LatBtn->toolTip(),
             QStringLiteral("Латинская транскрипция (GOST)"));
    QVERIFY(!mvtest::Internals(form).SchemeModel.CheckBox1Checked());
    QCOMPARE(form->geometry(), QRect(40, 50, 700, 400));
    QCOMPARE(progress->pos(), QPoint(60, 160));
    QCOMPARE(mvtest::Internals(form).PendingFiles, std::vector<std::string>{"<>"});
}

void TestSettingsRoundtrip::storedTexts_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("expected"); // check state 0/1, or a position

    QTest::newRow("Autodetect 7") << QByteArray("Autodetect") << QByteArray("7") << "CheckBox1"
                                  << 1;
    QTest::newRow("Autodetect yes")
        << QByteArray("Autodetect") << QByteArray("yes") << "CheckBox1" << 1;
    QTest::newRow("Autodetect 0") << QByteArray("Autodetect") << QByteArray("0") << "CheckBox1"
                                  << 0;
    QTest::newRow("Fragment -1") << QByteArray("Fragment") << QByteArray("-1") << "FragBox" << 1;
    QTest::newRow("Fragment $10") << QByteArray("Fragment") << QByteArray("$10") << "FragBox" << 1;
    QTest::newRow("Fragment 0x0") << QByteArray("Fragment") << QByteArray("0x0") << "FragBox" << 0;
    QTest::newRow("Fragment blanks")
        << QByteArray("Fragment") << QByteArray("  1") << "FragBox" << 1;
    QTest::newRow("Fragment empty") << QByteArray("Fragment") << QByteArray("") << "FragBox" << 0;
    QTest::newRow("Depth 25") << QByteArray("Depth") << QByteArray("25") << "DepthTrack" << 10;
    QTest::newRow("Depth 0") << QByteArray("Depth") << QByteArray("0") << "DepthTrack" << 1;
    QTest::newRow("Depth $7") << QByteArray("Depth") << QByteArray("$7") << "DepthTrack" << 7;
    QTest::newRow("Depth 5x") << QByteArray("Depth") << QByteArray("5x") << "DepthTrack" << 4;
    QTest::newRow("Grade -1") << QByteArray("Grade") << QByteArray("-1") << "Track" << 0;
    QTest::newRow("Grade 9") << QByteArray("Grade") << QByteArray("9") << "Track" << 4;
    QTest::newRow("Hints 1") << QByteArray("Hints") << QByteArray("1") << "RadioButton2" << 1;
    QTest::newRow("Hints 2") << QByteArray("Hints") << QByteArray("2") << "RadioButton3" << 1;
    QTest::newRow("Hints 3") << QByteArray("Hints") << QByteArray("3") << "RadioButton1" << 1;
    QTest::newRow("Hints -1") << QByteArray("Hints") << QByteArray("-1") << "RadioButton1" << 1;
}

void TestSettingsRoundtrip::storedTexts() {
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, stored);
    QFETCH(QString, control);
    QFETCH(int, expected);
    Store({{name.constData(), stored.constData()}});
    Start();
    QObject* widget = form->findChild<QObject*>(control);
    QVERIFY(widget);
    if (auto* slider = qobject_cast<QSlider*>(widget)) {
        QCOMPARE(slider->value(), expected);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QCOMPARE(button->isChecked(), expected == 1);
    }
    if (name == "Depth")
        QCOMPARE(mvtest::Controls(form).Label8->text(), QStringLiteral("<%1>").arg(expected));
    if (name == "Grade") {
        // Strictness 0 is express mode, with its own look.
        QCOMPARE(mvtest::Controls(form).Label10->isVisibleTo(mvtest::Controls(form).TabSheet1),
                 expected == 0);
        QCOMPARE(mvtest::Controls(form).CheckBox5->isVisibleTo(mvtest::Controls(form).TabSheet1),
                 expected != 0);
        QCOMPARE(mvtest::Controls(form).FragBox->isVisibleTo(mvtest::Controls(form).TabSheet1),
                 expected != 0);
    }
    if (name == "Depth" || name == "Grade") {
        // The close writes the position the track bar kept.
        Close();
        QCOMPARE(Stored().Value(name.toStdString()).value_or(""), std::to_string(expected));
    }
}

void TestSettingsRoundtrip::boundsNeedWidthAndHeight() {
    Store({{"Height", "500"}});
    Start();
    QCOMPARE(form->pos(), QPoint(3, 6));
    QCOMPARE(form->size(), QSize(580, 314));
    QCOMPARE(progress->pos(), QPoint(20, 110));
    Close();

    Store({{"Left", "100"}, {"Top", "80"}, {"Width", "0"}, {"Height", "500"}});
    Start();
    QCOMPARE(form->size(), QSize(580, 314));
    QCOMPARE(progress->pos(), QPoint(120, 190));
}

void TestSettingsRoundtrip::maximizedBoundsComeBackNormal() {
    Start();
    form->showMaximized();
    // On a bare X display no window manager is there to carry the request out.
    if (!QTest::qWaitFor([&] { return form->size() != QSize(580, 314); }, 2000) &&
        QGuiApplication::platformName() == QLatin1String("xcb"))
        QSKIP("nothing on this display maximizes windows");
    QTRY_VERIFY(form->isMaximized() && form->size() != QSize(580, 314));
    const QRect maximized = form->geometry();
    Close();
    Start();
    QVERIFY(!form->isMaximized());
    QCOMPARE(form->geometry(), maximized);
}

void TestSettingsRoundtrip::stepFamiliesAsStored() {
    // The rule that keeps one family checked is for clicks: the settings may leave none.
    Store({{"Schemes", "000"}});
    Start();
    QVERIFY(!mvtest::Controls(form).CheckBox14->isChecked());
    QVERIFY(!mvtest::Controls(form).CheckBox15->isChecked());
    QVERIFY(!mvtest::Controls(form).CheckBox16->isChecked());
    Close();
    QCOMPARE(Stored().Value("Schemes").value_or(""), std::string("000"));

    // A short text counts its missing characters as "0".
    Store({{"Schemes", "1"}});
    Start();
    QVERIFY(mvtest::Controls(form).CheckBox14->isChecked());
    QVERIFY(!mvtest::Controls(form).CheckBox15->isChecked());
    QVERIFY(!mvtest::Controls(form).CheckBox16->isChecked());
    Close();
    QCOMPARE(Stored().Value("Schemes").value_or(""), std::string("100"));
}

void TestSettingsRoundtrip::greetingClearedOnlyByThisVersion_data() {
    QTest::addColumn<QByteArray>("version");
    QTest::addColumn<bool>("greeting");
    QTest::newRow("3.0") << QByteArray("3.0") << false;
    QTest::newRow("2.9") << QByteArray("2.9") << true;
    QTest::newRow("3.0 with a blank") << QByteArray("3.0 ") << true;
    QTest::newRow("empty") << QByteArray("") << true;
}

void TestSettingsRoundtrip::greetingClearedOnlyByThisVersion() {
    QFETCH(QByteArray, version);
    QFETCH(bool, greeting);
    Store({{"Version", version.constData()}});
    Start();
    QCOMPARE(mvtest::Controls(form).Editor->Text().rfind(kGreetingStart, 0) == 0, greeting);
    Close();
    QCOMPARE(Stored().Value("Version").value_or(""), std::string("3.0"));
}

void TestSettingsRoundtrip::otherValuesAndLanguageKept() {
    // Texts with commas, semicolons and Cyrillic letters come back as they were.
    Store({{"Mine", "a, b; c"},
           {"English", "1"},
           {"WarnSize", "abc"},
           {"HtmlBullet", "\x97;, "},
           {"LineSize", ""},
           {"Last", "AB,CDE"}});
    Start();
    QCOMPARE(mvtest::Internals(form).Language, 1);
    QCOMPARE(mvtest::Internals(form).HtmlModel.Edit1, std::string("\x97;, "));
    // The size limit is taken as stored; only leaving the field turns it into a number.
    QCOMPARE(mvtest::Controls(form).MaxSizeEdit->text(), QStringLiteral("abc"));
    Close();
    const SettingsStore store = Stored();
    QCOMPARE(store.Value("Mine").value_or(""), std::string("a, b; c"));
    QCOMPARE(store.Value("English").value_or(""), std::string("1"));
    QCOMPARE(store.Value("WarnSize").value_or(""), std::string("abc"));
    QCOMPARE(store.Value("HtmlBullet").value_or(""), std::string("\x97;, "));
    QCOMPARE(store.Value("LineSize").value_or("<absent>"), std::string());
}

void TestSettingsRoundtrip::fileTypesAsTypedAndTheUnicodeSave() {
    // The close registers the field's types with the desktop (the test's own folders) and stores
    // the list registered, which the next start shows.
    Start();
    mvtest::Controls(form).Edit2->setText(QStringLiteral("htm, TXT;Doc"));
    Close();
    QCOMPARE(Stored().Value("RegTypes").value_or("<absent>"), std::string("htm, TXT, doc"));
    Start();
    QCOMPARE(mvtest::Controls(form).Edit2->text(), QStringLiteral("htm, TXT, doc"));

    // With no types at all, the save dialog still offers the Unicode entry, and it saves UTF-16.
    mvtest::Controls(form).Edit2->clear();
    Close();
    Start();
    QVERIFY(mvtest::Controls(form).Edit2->text().isEmpty());
    QVERIFY(mvtest::Internals(form).CurrentDocument);
    mvtest::FileDialogAnswers dialogs;
    const std::string path =
        QDir(config->path()).filePath(QStringLiteral("saved.txt")).toStdString();
    dialogs.QueueFiles({path}, 2);
    mvtest::Controls(form).Editor->SetText("ab");
    form->Save1Click();
    QCOMPARE(dialogs.Requests().size(), std::size_t(1));
    std::vector<QString> shown;
    for (const std::string& entry : mv::FileDialogNameFilters(dialogs.Requests()[0].filter))
        shown.push_back(mv::FromAnsi(entry));
    QCOMPARE(shown, (std::vector<QString>{QStringLiteral("Все файлы (*.*)"),
                                          QStringLiteral("Текст в формате Unicode (*)")}));
    QCOMPARE(mvtest::Internals(form).UnicodeFilterIndex, 2);
    QFile saved(QString::fromStdString(path));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("\xFF\xFE"
                                         "a\0b\0",
                                         6));
}

void TestSettingsRoundtrip::unreadableFileIsLeftAlone() {
    // A folder in the file's place: it is there and no one can read it as a file.
    const std::filesystem::path path = SettingsStore::DefaultPath();
    std::filesystem::create_directories(path / "inside");
    Start();
    QVERIFY(mvtest::Controls(form).CheckBox1->isChecked()); // the defaults, for this run
    QCOMPARE(mvtest::Controls(form).DepthTrack->value(), 4);
    const QString status = mvtest::Controls(form).StatBar->PanelText(2);
    QVERIFY2(status.startsWith(QStringLiteral("Не могу прочитать файл настроек ")),
             qPrintable(status));
    QVERIFY2(status.contains(QString::fromStdString(path.string())), qPrintable(status));
    Close();
    QVERIFY(std::filesystem::is_directory(path / "inside"));
    QVERIFY(!std::filesystem::exists(mv::TemporaryFor(path)));
}

void TestSettingsRoundtrip::damagedFileIsSavedOver() {
    // A file that was read, however little of it made sense, takes the values of the close.
    const std::filesystem::path path = SettingsStore::DefaultPath();
    std::filesystem::create_directories(path.parent_path());
    QFile file(QString::fromStdString(path.string()));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xFF\xFE garbage\n=\\q\n", 16));
    file.close();
    Start();
    QVERIFY(!mvtest::Controls(form).StatBar->PanelText(2).contains(QStringLiteral("настроек")));
    Close();
    QCOMPARE(Stored().Value("Version").value_or("<absent>"), std::string("3.0"));
}

void TestSettingsRoundtrip::fontString_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("written");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::newRow("plain") << QByteArray("Liberation Mono, 204, -2147483640, 12, ")
                           << QByteArray("Liberation Mono, 204, -2147483640, 12, ")
                           << "Liberation Mono" << 16;
    QTest::newRow("underline before bold")
        << QByteArray("DejaVu Sans Mono, 0, 255, 14, ub")
        << QByteArray("DejaVu Sans Mono, 0, 255, 14, bu") << "DejaVu Sans Mono" << 19;
    QTest::newRow("no style letter")
        << QByteArray("Liberation Mono, 204, 0, 9, x") << QByteArray("Liberation Mono, 204, 0, 9, ")
        << "Liberation Mono" << 12;
    QTest::newRow("character set's low byte")
        << QByteArray("Liberation Mono, 460, -2147483640, 10, i")
        << QByteArray("Liberation Mono, 204, -2147483640, 10, i") << "Liberation Mono" << 13;
    // A string that cannot be read keeps the form's font.
    QTest::newRow("size not a number")
        << QByteArray("Liberation Mono, 204, 0, big, b")
        << QByteArray("Courier New, 204, -2147483640, 10, ") << "Courier New" << 13;
    QTest::newRow("no fields") << QByteArray("Liberation Mono")
                               << QByteArray("Courier New, 204, -2147483640, 10, ") << "Courier New"
                               << 13;
    // An empty text keeps the form's font.
    QTest::newRow("empty") << QByteArray("") << QByteArray("Courier New, 204, -2147483640, 10, ")
                           << "Courier New" << 13;
}

void TestSettingsRoundtrip::fontString() {
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, written);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    Store({{"Font", stored.constData()}});
    Start();
    QCOMPARE(mvtest::Controls(form).Editor->font().family(), family);
    QCOMPARE(mvtest::Controls(form).Editor->font().pixelSize(), pixels);
    Close();
    QCOMPARE(Stored().Value("Font").value_or(""), written.toStdString());
}

void TestSettingsRoundtrip::fontStringStyleAndStrikeOut() {
    Start();
    QFont font = mvtest::Controls(form).Editor->font();
    font.setStrikeOut(true);
    font.setItalic(true);
    mvtest::Controls(form).Editor->setFont(font);
    // Strike-out is not part of the font string, and reading one clears it.
    QCOMPARE(mvtest::Internals(form).EditorFontToStr(),
             std::string("Courier New, 204, -2147483640, 10, i"));
    form->EditorStrToFont("Courier New, 204, 255, 11, bi");
    QVERIFY(mvtest::Controls(form).Editor->font().bold());
    QVERIFY(mvtest::Controls(form).Editor->font().italic());
    QVERIFY(!mvtest::Controls(form).Editor->font().underline());
    QVERIFY(!mvtest::Controls(form).Editor->font().strikeOut());
    // A colour of its own becomes the editor's text colour (0x00BBGGRR).
    QCOMPARE(mvtest::Controls(form).Editor->palette().color(QPalette::Active, QPalette::Text),
             QColor(255, 0, 0));
    QCOMPARE(mvtest::Internals(form).EditorFontToStr(),
             std::string("Courier New, 204, 255, 11, bi"));
    form->EditorStrToFont("Courier New, 204, -2147483640, 11, ");
    QCOMPARE(mvtest::Controls(form).Editor->palette().color(QPalette::Active, QPalette::Text),
             QApplication::palette(mvtest::Controls(form).Editor)
                 .color(QPalette::Active, QPalette::Text));
}

QTEST_MAIN(TestSettingsRoundtrip)
#include "tst_settings_roundtrip.moc"
