// The HTML options window and the HTML command: the window shows the options the converter reads
// at every showing and keeps every change whichever way it closes; OK converts the editor's text
// with an undo record and a status text. Also the design tables of both editor windows, read by
// their layout and by their language switch.
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/dialogs/html_form.h"
#include "app/dialogs/lat_form.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "encodings/cp1251.h"
#include "helpers/control_changes.h"
#include "helpers/layout_checks.h"
#include "helpers/started_window.h"
#include "helpers/while_modal.h"
#include "helpers/window_controls.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"

using mvtest::Bytes;
using mvtest::StartedWindow;
using mvtest::WhileModal;

namespace {

// Literals here are UTF-8, while the editor and the converter hold Windows-1251 bytes, so Russian
// text must pass through this before it is set or compared.
std::string Ansi(const char* utf8) {
    return mv::Utf8ToWin1251(utf8);
}

std::string StatusText(mv::TMainMorvenkalForm& form) {
    return mv::ToAnsi(mvtest::Controls(form).StatBar->PanelText(2));
}

// The text a control shows as its caption.
QString CaptionOf(QWidget* control, QWidget* window) {
    if (control == window) return window->windowTitle();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) return button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
    return QString();
}

} // namespace

class TestHtmlForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void changesSurviveEveryWayOfClosing_data();
    void changesSurviveEveryWayOfClosing();
    void stateSetWhileHiddenShowsAtTheNextShow();
    void changesMadeAnyWayReachTheOptions_data();
    void changesMadeAnyWayReachTheOptions();
    void okConvertsWithUndoAndStatus();
    void designTablesPlaceAndCaptionBothWindows();
    void hintModeReachesBothWindows();
    void nothingClippedOrCovered();
    void screenshot();

private:
    void SetText(const std::string& text);

    // Owns the main window, and through it both dialogs.
    std::unique_ptr<StartedWindow> w;
    // Borrowed from the main window's HtmlWindow, so it is valid only between init() and
    // cleanup().
    mv::THtmlForm* options = nullptr;
};

void TestHtmlForm::init() {
    w = std::make_unique<StartedWindow>();
    options = mvtest::Internals(w->Form()).HtmlWindow.get();
    QVERIFY(options);
}

void TestHtmlForm::cleanup() {
    // Cleared before the owner goes, so the pointer never outlives the dialog.
    options = nullptr;
    w.reset();
}

void TestHtmlForm::SetText(const std::string& text) {
    mv::TMainMorvenkalForm& form = w->Form();
    // The command's own scopes, dropped as it returns.
    const mv::TMainMorvenkalForm::FlagScope changing(mvtest::Internals(form).DocumentsChanging);
    const mv::TMainMorvenkalForm::FlagScope editing(mvtest::Internals(form).ProgramEditing);
    mvtest::Internals(form).CurrentDocument->Text = text;
    mvtest::Internals(form).ShowDocument();
}

void TestHtmlForm::changesSurviveEveryWayOfClosing_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("CancelBtn") << "CancelBtn";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close box";
    QTest::newRow("OkBtn") << "OkBtn";
}

void TestHtmlForm::changesSurviveEveryWayOfClosing() {
    QFETCH(QString, way);
    mv::TMainMorvenkalForm& form = w->Form();
    const std::string page = "<HTML><P>a<LI>b</HTML>";
    SetText(page);
    QVERIFY(WhileModal(
        options, [&] { mvtest::Controls(form).HtmlBtn->click(); },
        [&] {
            // The focus is on OK (the control that has it once the window is active).
            QCOMPARE(options->focusWidget(), options->OkBtn);
            options->CheckBox1->click();
            options->ParaBox->click();
            options->NumberButtons[2]->click();
            options->BulletButtons[4]->click();
            options->Edit1->selectAll();
            QTest::keyClicks(options->Edit1, QStringLiteral("+"));
            options->Edit2->selectAll();
            QTest::keyClicks(options->Edit2, QStringLiteral("72"));
            if (way == QLatin1String("CancelBtn"))
                options->CancelBtn->click();
            else if (way == QLatin1String("Esc"))
                QTest::keyClick(options, Qt::Key_Escape);
            else if (way == QLatin1String("close box"))
                options->close();
            else
                options->OkBtn->click();
            QVERIFY(!options->isVisible());
        }));
    // What the converter and the settings read.
    QCOMPARE(QString::fromStdString(mvtest::Internals(form).HtmlModel.GetOptions()),
             QStringLiteral("10001100001001000"));
    QCOMPARE(mvtest::Internals(form).HtmlModel.NumberStyle, 3);
    QCOMPARE(mvtest::Internals(form).HtmlModel.BulletStyle, 5);
    QCOMPARE(mvtest::Internals(form).HtmlModel.Edit1, std::string("+"));
    QCOMPARE(mvtest::Internals(form).HtmlModel.Edit2, std::string("72"));
    // Only OK converts.
    const bool converted = way == QLatin1String("OkBtn");
    QCOMPARE(mvtest::Controls(form).Editor->Text() != page, converted);
    QCOMPARE(mvtest::Internals(form).CurrentDocument->HasUndo(), converted);
}

void TestHtmlForm::stateSetWhileHiddenShowsAtTheNextShow() {
    mv::TMainMorvenkalForm& form = w->Form();
    // Shown once with the defaults.
    QVERIFY(WhileModal(
        options, [&] { mvtest::Controls(form).HtmlBtn->click(); },
        [&] {
            QVERIFY(options->NumberButtons[0]->isChecked());
            QVERIFY(options->BulletButtons[0]->isChecked());
            // Nothing stored yet: the settings leave the width empty, the converter's default.
            QCOMPARE(options->Edit2->text(), mv::FromAnsi(mvtest::Internals(form).HtmlModel.Edit2));
            options->CancelBtn->click();
        }));
    // The settings (or anything else) change the state while the window is hidden.
    mvtest::Internals(form).HtmlModel.SetOptions("11100000010000001");
    mvtest::Internals(form).HtmlModel.Edit1 = std::string(1, '#');
    mvtest::Internals(form).HtmlModel.Edit2.clear();
    QVERIFY(WhileModal(
        options, [&] { mvtest::Controls(form).HtmlBtn->click(); },
        [&] {
            QVERIFY(options->CheckBox1->isChecked());
            QVERIFY(options->CheckBox2->isChecked());
            QVERIFY(options->CheckBox3->isChecked());
            QVERIFY(!options->ParaBox->isChecked());
            QVERIFY(!options->CheckBox5->isChecked());
            QVERIFY(!options->CheckBox6->isChecked());
            QVERIFY(options->BulletButtons[3]->isChecked());
            QVERIFY(options->NumberButtons[5]->isChecked());
            QCOMPARE(options->Edit1->text(), QStringLiteral("#"));
            QCOMPARE(options->Edit2->text(), QString());
            options->CancelBtn->click();
        }));
    // Showing wrote nothing back.
    QCOMPARE(mvtest::Internals(form).HtmlModel.GetOptions(), std::string("11100000010000001"));
    QCOMPARE(mvtest::Internals(form).HtmlModel.BulletStyle, 4);
    QCOMPARE(mvtest::Internals(form).HtmlModel.NumberStyle, 6);
}

void TestHtmlForm::changesMadeAnyWayReachTheOptions_data() {
    mvtest::AddChangeWayRows();
}

// A check box or an edit changed by its setter or by assistive technology changes the options
// the converter and the settings read, as a click does.
void TestHtmlForm::changesMadeAnyWayReachTheOptions() {
    QFETCH(int, way);
    const mvtest::ChangeWay by = mvtest::WayOf(way);
    mv::TMainMorvenkalForm& form = w->Form();
    QCOMPARE(QString::fromStdString(mvtest::Internals(form).HtmlModel.GetOptions()),
             QStringLiteral("00011110000100000"));
    QVERIFY(WhileModal(
        options, [&] { mvtest::Controls(form).HtmlBtn->click(); },
        [&] {
            for (QCheckBox* box : {options->CheckBox1, options->CheckBox2, options->CheckBox3})
                mvtest::SetChecked(box, true, by);
            for (QCheckBox* box : {options->ParaBox, options->CheckBox5, options->CheckBox6})
                mvtest::SetChecked(box, false, by);
            mvtest::SetText(options->Edit1, QStringLiteral("+"), by);
            mvtest::SetText(options->Edit2, QStringLiteral("72"), by);
            QCOMPARE(QString::fromStdString(mvtest::Internals(form).HtmlModel.GetOptions()),
                     QStringLiteral("11100010000100000"));
            QCOMPARE(mvtest::Internals(form).HtmlModel.Edit1, std::string("+"));
            QCOMPARE(mvtest::Internals(form).HtmlModel.Edit2, std::string("72"));
            options->CancelBtn->click();
        }));
    QCOMPARE(QString::fromStdString(mvtest::Internals(form).HtmlModel.GetOptions()),
             QStringLiteral("11100010000100000"));
}

void TestHtmlForm::okConvertsWithUndoAndStatus() {
    mv::TMainMorvenkalForm& form = w->Form();
    QVERIFY(mvtest::Controls(form).Html1->isEnabled());
    const std::string page = Ansi("до<HTML><P>абв</HTML>после");
    SetText(page);
    mvtest::Controls(form).Editor->SetSelection(3, 2);
    // Alt+H opens the options; Enter in a field presses OK, the one default button.
    QVERIFY(WhileModal(
        options,
        [&] { QTest::keyClick(mvtest::Controls(form).Editor, Qt::Key_H, Qt::AltModifier); },
        [&] { QTest::keyClick(options->Edit2, Qt::Key_Return); }));
    const std::string expected = mvtest::Internals(form).HtmlModel.HtmlToText(page, nullptr);
    QVERIFY(expected != page);
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(expected));
    QCOMPARE(mvtest::Controls(form).Editor->SelStart(), 0);
    QCOMPARE(mvtest::Controls(form).Editor->SelLength(), 0);
    QCOMPARE(StatusText(form), Ansi("Произведено преобразование HTML->TXT."));
    QVERIFY(mvtest::Internals(form).CurrentDocument->HasUndo());
    QVERIFY(mvtest::Controls(form).UndoBtn->isEnabled());
    form.UndoBtnClick();
    QCOMPARE(Bytes(mvtest::Controls(form).Editor->Text()), Bytes(page));

    // A text without HTML stays as it is, with its undo record.
    SetText("plain");
    mvtest::Internals(form).CurrentDocument->SetWholeUndo("older", 0);
    QVERIFY(WhileModal(
        options, [&] { mvtest::Controls(form).Html1->trigger(); },
        [&] { options->OkBtn->click(); }));
    QCOMPARE(mvtest::Controls(form).Editor->Text(), std::string("plain"));
    QCOMPARE(mvtest::Internals(form).CurrentDocument->UndoText, std::string("older"));
    QCOMPARE(StatusText(form), Ansi("Преобразование HTML->TXT не произведено."));

    // Not while a command runs.
    const mv::TMainMorvenkalForm::CommandScope scope(form);
    QVERIFY(!WhileModal(
        options, [&] { mvtest::Controls(form).HtmlBtn->click(); }, [] {}));
}

void TestHtmlForm::designTablesPlaceAndCaptionBothWindows() {
    mv::TMainMorvenkalForm& form = w->Form();
    struct Window {
        QDialog* dialog;
        std::span<const mv::DesignEntry> design;
        std::function<void(std::uint8_t)> setLanguage;
        int help;
    };
    const Window windows[] = {
        {options, mv::THtmlForm::Design(), [&](std::uint8_t l) { options->SetLanguage(l); }, 8},
        {mvtest::Internals(form).LatWindow.get(), mv::TLatForm::Design(),
         [&](std::uint8_t l) { mvtest::Internals(form).LatWindow->SetLanguage(l); }, 7},
    };
    for (const Window& window : windows) {
        QCOMPARE(window.dialog->property("helpContext").toInt(), window.help);
        for (const std::uint8_t language : {1, 0, 0}) {
            window.setLanguage(language);
            for (const mv::DesignEntry& entry : window.design) {
                const QString name = QString::fromLatin1(entry.Name.data(), entry.Name.size());
                QWidget* control =
                    name.isEmpty() ? window.dialog : window.dialog->findChild<QWidget*>(name);
                QVERIFY2(control, qPrintable(name));
                if (control == window.dialog) {
                    QCOMPARE(control->size(), entry.Place.size());
                } else if (qobject_cast<QLabel*>(control)) {
                    // A label grows with its caption.
                    QCOMPARE(control->pos(), entry.Place.topLeft());
                    QCOMPARE(control->height(), entry.Place.height());
                    QVERIFY(control->width() >= entry.Place.width());
                    QVERIFY(control->width() >= control->sizeHint().width());
                } else if (qobject_cast<QCheckBox*>(control) ||
                           qobject_cast<QRadioButton*>(control)) {
                    // So does a check or radio button, as far as its caption needs.
                    QCOMPARE(control->pos(), entry.Place.topLeft());
                    QCOMPARE(control->height(), entry.Place.height());
                    QVERIFY(control->width() >= entry.Place.width());
                    QVERIFY(control->width() == entry.Place.width() ||
                            control->width() <= control->sizeHint().width());
                } else {
                    QCOMPARE(control->geometry(), entry.Place);
                }
                QCOMPARE(control->toolTip(), mv::FromAnsi(entry.Hint.In(language)));
                if (!entry.Caption.ru.empty())
                    QCOMPARE(CaptionOf(control, window.dialog),
                             mv::FromAnsi(entry.Caption.In(language)));
            }
        }
    }
    // The scheme editor's messages follow its language.
    QCOMPARE(mvtest::Internals(form).SchemeModel.Language(), std::uint8_t(0));
    mvtest::Internals(form).LatWindow->SetLanguage(1);
    QCOMPARE(mvtest::Internals(form).SchemeModel.Language(), std::uint8_t(1));
    QCOMPARE(mvtest::Internals(form).LatWindow->SaveBtn->text(), QStringLiteral("Save"));
}

void TestHtmlForm::hintModeReachesBothWindows() {
    mv::TMainMorvenkalForm& form = w->Form();
    for (const int mode : {2, 1, 0}) {
        mvtest::Internals(form).SetHintMode(mode);
        form.ChangeHintDisplay();
        for (QWidget* control :
             {static_cast<QWidget*>(options->CheckBox6),
              static_cast<QWidget*>(mvtest::Internals(form).LatWindow->SchCombo)})
            QCOMPARE(mv::ShowHintOf(control), mode == 0);
    }
}

// In both languages every caption fits beside its indicator and no control covers another.
void TestHtmlForm::nothingClippedOrCovered() {
    for (std::uint8_t language : {std::uint8_t(1), std::uint8_t(0)}) {
        options->SetLanguage(language);
        QVERIFY(WhileModal(
            options, [&] { mvtest::Controls(w->Form()).HtmlBtn->click(); },
            [&] {
                const QStringList clipped = mvtest::ClippedCaptions(options);
                QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(", ")));
                const QStringList covered = mvtest::OverlappingControls(options);
                QVERIFY2(covered.isEmpty(), qPrintable(covered.join(", ")));
                options->CancelBtn->click();
            }));
    }
}

// Pictures for a person to look at, under Xvfb with MORVENKAL_SCREENSHOT_DIR set.
void TestHtmlForm::screenshot() {
    const QString dir = qEnvironmentVariable("MORVENKAL_SCREENSHOT_DIR");
    if (dir.isEmpty()) QSKIP("MORVENKAL_SCREENSHOT_DIR is not set");
    for (std::uint8_t language : {std::uint8_t(0), std::uint8_t(1)}) {
        options->SetLanguage(language);
        QVERIFY(WhileModal(
            options, [&] { mvtest::Controls(w->Form()).HtmlBtn->click(); },
            [&] {
                QTest::qWait(200);
                QVERIFY(
                    options->grab().save(dir + QStringLiteral("/html_form_%1.png").arg(language)));
                options->CancelBtn->click();
            }));
    }
}

QTEST_MAIN(TestHtmlForm)
#include "tst_html_form.moc"
