// The interface's language on the started window: a switch to English and back re-captions the
// main window and every other window, the same language twice changes nothing, and the language
// stored in the settings is the one the window starts with and the close writes.
#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/crazy_btn.h"
#include "app/dialogs/batch_form.h"
#include "app/dialogs/batch_form_launch.h"
#include "app/dialogs/char_form.h"
#include "app/dialogs/char_form_launch.h"
#include "app/dialogs/find_dialog.h"
#include "app/dialogs/html_form.h"
#include "app/dialogs/progr_form.h"
#include "app/dialogs/replace_dialog.h"
#include "app/find_replace.h"
#include "app/main_window.h"
#include "app/main_window_design.h"
#include "app/program_main.h"
#include "app/status_bar.h"
#include "helpers/config_folder.h"
#include "helpers/platform_seams.h"
#include "helpers/started_window.h"
#include "helpers/window_controls.h"
#include "platform/core/settings_store.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_translations.h"
#include "util/safe_file.h"

using mv::TMainMorvenkalForm;

class TestLanguage : public QObject {
    Q_OBJECT
private slots:
    void cleanup();

    void roundTrip();
    void sameLanguageChangesNothing();
    void hintModeReachesEveryWindow();
    void storedEnglishAtStartAndClose();
    void optionPagesMakeRoomAndComeBack();
};

namespace {

QString Ru(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString CancelButtonText() {
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

// The language byte of every other window, in the order the switch reaches them.
QList<int> WindowLanguages(TMainMorvenkalForm& form) {
    return {mvtest::Internals(form).HtmlWindow->Language,
            mv::CodingEditor(form).Language,
            mvtest::Internals(form).CodingModel.Language,
            mvtest::Internals(form).SchemeModel.Language(),
            mvtest::Internals(form).ProgrForm->Language,
            mv::BatchDialog(form).Language};
}

} // namespace

void TestLanguage::cleanup() {
    // The message boxes and Qt's texts are the process's: the next window starts in Russian.
    mv::SetMessageBoxLanguage(0);
    mv::UseQtTranslations(0);
}

void TestLanguage::roundTrip() {
    mvtest::StartedWindow w;
    TMainMorvenkalForm& form = w.Form();
    const std::string path = w.FilePath("notes.txt");
    QVERIFY(mv::WriteFileAtomically(path, mvtest::RussianSample()));
    w.Dialogs().QueueFiles({path});
    form.Load1Click(mvtest::Controls(form).LoadBtn);
    QCOMPARE(form.windowTitle(), Ru("Морвель: notes.txt"));
    // An encoding button's hint, whatever the encoding's name.
    TCrazyBtn* button = mvtest::Controls(form).EncodingButtons.at(1);
    const QString prefix = Ru("Кодировка ");
    QVERIFY(button->toolTip().startsWith(prefix));
    const QString codingName = button->toolTip().mid(prefix.size());
    // The manual mode on: its button offers to cancel it.
    mv::FindReplaceOf(form).ManualBtnClick();
    // The batch window made before the switch is switched with the rest.
    mv::BatchDialog(form);

    QVERIFY(mvtest::Controls(form).LangBtn->isEnabled());
    QTest::mouseClick(mvtest::Controls(form).LangBtn, Qt::LeftButton);
    QCOMPARE(mvtest::Internals(form).Language, 1);
    QCOMPARE(form.windowTitle(), QStringLiteral("Morvenkal: notes.txt"));
    QCOMPARE(mvtest::Controls(form).CheckBox16->text(), QStringLiteral("Strain schemes"));
    QCOMPARE(mvtest::Controls(form).CheckBox2->text(), QStringLiteral("LAT transliteratinos"));
    QCOMPARE(mvtest::Controls(form).PageC->tabText(3), QStringLiteral("Other options"));
    QCOMPARE(mvtest::Controls(form).LangBtn->text(), QStringLiteral("Russian"));
    QCOMPARE(mvtest::Controls(form).LoadBtn->toolTip(), QStringLiteral("Load from file"));
    QCOMPARE(mvtest::Controls(form).LatBtn->toolTip(), QStringLiteral("Lat transliterarion"));
    QCOMPARE(mvtest::Controls(form).Load1->text(), QStringLiteral("Load"));
    QCOMPARE(mvtest::Controls(form).Load1->statusTip(), QStringLiteral("Load from file"));
    QCOMPARE(mvtest::Controls(form).Load1->toolTip(), QStringLiteral("Load from file"));
    QCOMPARE(mvtest::Controls(form).FilesMenu->title(), QStringLiteral("Save file"));
    QCOMPARE(mvtest::Controls(form).FilesMenu->menuAction()->statusTip(),
             QStringLiteral("Save decoded file as..."));
    QCOMPARE(button->toolTip(), QStringLiteral("Encoding ") + codingName);
    QCOMPARE(mvtest::Controls(form).ManualBtn->text(), QStringLiteral("Cancel"));
    QVERIFY(mvtest::Controls(form).StatBar->PanelText(2).startsWith(
        QStringLiteral("F1 - Help, F10 - Menu")));
    QCOMPARE(mvtest::Internals(form).SaveDec.title, std::string("Save file as..."));
    QCOMPARE(mvtest::Internals(form).SaveDec.filter, std::string("All files|*.*"));
    form.ShowMessage("?", 0x30);
    QCOMPARE(w.Boxes().Calls().back().caption, std::string("Warning"));
    QCOMPARE(WindowLanguages(form), QList<int>({1, 1, 1, 1, 1, 1}));
    QCOMPARE(mv::FindReplaceOf(form).FindDlg()->windowTitle(), QStringLiteral("Find"));
    QCOMPARE(CancelButtonText(), QStringLiteral("Cancel"));
    // The option panel was laid out for the Russian captions; the English ones are not clipped.
    for (QWidget* control : mvtest::Controls(form).PageC->findChildren<QWidget*>()) {
        if (auto* option = qobject_cast<QAbstractButton*>(control);
            qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control))
            QVERIFY2(control->width() >= mv::OptionCaptionWidth(option),
                     qPrintable(control->objectName()));
        else if (qobject_cast<QLabel*>(control))
            QVERIFY2(control->width() >= control->sizeHint().width(),
                     qPrintable(control->objectName()));
    }

    // Back: the Russian of the switch, which for some controls is not the design's wording.
    QTest::mouseClick(mvtest::Controls(form).LangBtn, Qt::LeftButton);
    QCOMPARE(mvtest::Internals(form).Language, 0);
    QCOMPARE(form.windowTitle(), Ru("Морвель: notes.txt"));
    QCOMPARE(mvtest::Controls(form).CheckBox16->text(), Ru("Странные схемы"));
    QCOMPARE(mvtest::Controls(form).LangBtn->text(), QStringLiteral("English"));
    QCOMPARE(mvtest::Controls(form).Load1->statusTip(), Ru("Загрузить из файлов"));
    QCOMPARE(button->toolTip(), prefix + codingName);
    QCOMPARE(mvtest::Controls(form).ManualBtn->text(), Ru("Отмена"));
    QVERIFY(mvtest::Controls(form).StatBar->PanelText(2).startsWith(
        Ru("F1 - помощь, F10 - меню,  Alt+O")));
    form.ShowMessage("?", 0x30);
    QCOMPARE(mv::FromAnsi(w.Boxes().Calls().back().caption), Ru("Предупреждение"));
    QCOMPARE(WindowLanguages(form), QList<int>({0, 0, 0, 0, 0, 0}));
    QCOMPARE(mv::FindReplaceOf(form).FindDlg()->windowTitle(), Ru("Найти"));
    QCOMPARE(CancelButtonText(), Ru("Отмена"));
    mv::FindReplaceOf(form).ManualBtnClick();
}

void TestLanguage::sameLanguageChangesNothing() {
    mvtest::StartedWindow w;
    TMainMorvenkalForm& form = w.Form();
    // Without a document the caption is the product name alone.
    QCOMPARE(form.windowTitle(), Ru("Морвель"));
    for (const int language : {0, 1}) {
        mvtest::Internals(form).SetLanguage(language);
        form.ShowStatus("status");
        mvtest::Controls(form).LatBtn->setToolTip(QStringLiteral("hint"));
        const QString title = form.windowTitle();
        mvtest::Internals(form).SetLanguage(language);
        QCOMPARE(mvtest::Controls(form).StatBar->PanelText(2), QStringLiteral("status"));
        QCOMPARE(mvtest::Controls(form).LatBtn->toolTip(), QStringLiteral("hint"));
        QCOMPARE(form.windowTitle(), title);
    }
    QCOMPARE(form.windowTitle(), QStringLiteral("Morvenkal"));
}

void TestLanguage::hintModeReachesEveryWindow() {
    mvtest::StartedWindow w;
    TMainMorvenkalForm& form = w.Form();
    // The encoding editor and the batch window made before the change, the find dialogs with the
    // window.
    const QList<QWidget*> windows = {static_cast<QWidget*>(&mv::CodingEditor(form)),
                                     &mv::BatchDialog(form), mv::FindReplaceOf(form).FindDlg(),
                                     mv::FindReplaceOf(form).ReplaceDlg()};
    for (QRadioButton* mode :
         {mvtest::Controls(form).RadioButton3, mvtest::Controls(form).RadioButton1}) {
        QTest::mouseClick(mode, Qt::LeftButton);
        const bool show = mode == mvtest::Controls(form).RadioButton1;
        for (QWidget* window : windows)
            QVERIFY2(mv::ShowHintOf(window) == show, qPrintable(window->objectName()));
    }
}

void TestLanguage::storedEnglishAtStartAndClose() {
    QTemporaryDir config;
    QVERIFY(mvtest::UseConfigFolder(config.path()));
    mvtest::MessageBoxAnswers boxes;
    mv::SetProcessCommandLine("\"/usr/bin/morvenkal\" ");
    {
        mv::SettingsStore store = mv::SettingsStore::Load();
        store.SetValue("English", "1");
        QVERIFY(store.Save());
    }
    auto form = std::make_unique<TMainMorvenkalForm>();
    auto progress = std::make_unique<mv::TProgrForm>(form.get());
    form->AttachProgressDialog(progress.get());
    form->show();
    QCOMPARE(mvtest::Internals(form).Language, 1);
    QCOMPARE(form->windowTitle(), QStringLiteral("Morvenkal"));
    QCOMPARE(mvtest::Controls(form).CheckBox1->text(), QStringLiteral("Auto Detect"));
    // The encoding editor made only now and the batch window opened now come up in English too.
    QCOMPARE(mv::CodingEditor(*form).windowTitle(), QStringLiteral("Encodings description"));
    QTest::mouseClick(mvtest::Controls(form).Button1, Qt::LeftButton);
    QCOMPARE(mv::BatchDialog(*form).windowTitle(), QStringLiteral("Batch recoding"));
    mv::BatchDialog(*form).close();
    QCOMPARE(WindowLanguages(*form), QList<int>({1, 1, 1, 1, 1, 1}));

    // The close writes the language in force.
    QVERIFY(form->close());
    QCOMPARE(mv::SettingsStore::Load().Value("English").value_or(""), std::string("1"));
    form->AttachProgressDialog(nullptr);
    form.reset();
    progress.reset();
}

namespace {

// The pairs of controls on the option pages whose places overlap, with every control's place.
struct PageLayout {
    QSet<QString> overlaps;
    QMap<QString, QRect> places;
};

PageLayout LayoutOf(TMainMorvenkalForm& form) {
    PageLayout layout;
    for (QWidget* page : {mvtest::Controls(form).TabSheet1, mvtest::Controls(form).TabSheet4,
                          mvtest::Controls(form).TabSheet2, mvtest::Controls(form).TabSheet3}) {
        const QList<QWidget*> controls = page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* control : controls)
            layout.places.insert(control->objectName(), control->geometry());
        for (QWidget* a : controls)
            for (QWidget* b : controls)
                if (a != b && a->objectName() < b->objectName() &&
                    a->geometry().intersects(b->geometry()))
                    layout.overlaps.insert(a->objectName() + QLatin1Char('/') + b->objectName());
    }
    return layout;
}

} // namespace

// English captions push their neighbours aside rather than run under them, and the switch back
// gives every control of the option pages its place at the start again.
void TestLanguage::optionPagesMakeRoomAndComeBack() {
    mvtest::StartedWindow w;
    TMainMorvenkalForm& form = w.Form();
    const PageLayout russian = LayoutOf(form);
    mvtest::Internals(form).SetLanguage(1);
    const PageLayout english = LayoutOf(form);
    for (const QString& pair : english.overlaps)
        QVERIFY2(russian.overlaps.contains(pair), qPrintable(pair));
    mvtest::Internals(form).SetLanguage(0);
    const PageLayout back = LayoutOf(form);
    for (auto it = russian.places.cbegin(); it != russian.places.cend(); ++it)
        QVERIFY2(back.places.value(it.key()) == it.value(), qPrintable(it.key()));
}

QTEST_MAIN(TestLanguage)
#include "tst_language.moc"
