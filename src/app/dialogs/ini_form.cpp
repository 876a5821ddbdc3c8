#include "app/dialogs/ini_form.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "app/program_icon.h"

namespace mv {

namespace {
QLabel* PlaceLabel(QWidget* parent, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}
} // namespace

TIniForm::TIniForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("IniForm"));
    setFixedSize(297, 91);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(0, 0, 297, 91);

    auto* image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(ProgramIconPixmap(32));
    image->setGeometry(24, 16, 32, 32);

    QLabel* name = PlaceLabel(panel, QStringLiteral("Морвель"), 88, 8);
    QFont nameFont(QStringLiteral("Courier New"));
    nameFont.setStyleHint(QFont::Monospace);
    nameFont.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                          QStringLiteral("Nimbus Mono PS"), QStringLiteral("DejaVu Sans Mono")});
    nameFont.setPixelSize(24);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->adjustSize();
    PlaceLabel(panel, QStringLiteral("версия 3.0"), 232, 8);
    PlaceLabel(panel, QStringLiteral("Программа для расшифровывания"), 90, 36);
    PlaceLabel(panel, QStringLiteral("и перекодирования текстов"), 90, 48);

    auto* line = new QFrame(panel);
    line->setObjectName(QStringLiteral("Bevel1"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(9, 66, 279, 2);

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

} // namespace mv
