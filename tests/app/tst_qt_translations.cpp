// Qt's own texts in the Russian interface: the message box's buttons and the standard buttons of
// Qt's dialogs, once the program has started; English again when the interface is English.
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "app/dialogs/ini_form.h"
#include "app/program_main.h"
#include "platform/qt/message_box.h"
#include "platform/qt/qt_translations.h"

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void messageBoxButtonsInRussianAfterStart();
    void dialogButtonsFollowTheLanguage_data();
    void dialogButtonsFollowTheLanguage();
};

namespace {
QString StandardButtonText(QDialogButtonBox::StandardButton which) {
    QDialogButtonBox box(which);
    return box.button(which)->text();
}
} // namespace

void TestQtTranslations::messageBoxButtonsInRussianAfterStart() {
    std::unique_ptr<mv::TIniForm> splash = mv::StartApplication();
    // The program's own box, shown for real: its buttons are read and the first one pressed.
    mv::SetMessageBoxHandler(nullptr);
    QStringList buttons;
    QTimer::singleShot(0, [&buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        box->buttons().front()->click();
    });
    mv::ShowMessageBox("?", 0x23); // Yes, No, Cancel with the question icon
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("&Да"), QStringLiteral("&Нет"),
                                   QStringLiteral("Отмена")}));
}

void TestQtTranslations::dialogButtonsFollowTheLanguage_data() {
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("open");
    QTest::newRow("Russian") << 0 << QStringLiteral("Отмена") << QStringLiteral("Открыть");
    QTest::newRow("English") << 1 << QStringLiteral("Cancel") << QStringLiteral("Open");
    QTest::newRow("Russian again") << 0 << QStringLiteral("Отмена") << QStringLiteral("Открыть");
}

void TestQtTranslations::dialogButtonsFollowTheLanguage() {
    QFETCH(int, language);
    QFETCH(QString, cancel);
    QFETCH(QString, open);
    // Twice: installing again must not stack a second catalogue that English would leave behind.
    mv::UseQtTranslations(language);
    mv::UseQtTranslations(language);
    QCOMPARE(StandardButtonText(QDialogButtonBox::Cancel), cancel);
    QCOMPARE(StandardButtonText(QDialogButtonBox::Open).remove(QLatin1Char('&')), open);
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
