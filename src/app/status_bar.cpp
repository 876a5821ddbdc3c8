#include "app/status_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>

namespace mv {

namespace {
// CR LF, or a lone CR or LF, becomes one blank.
QString OneLine(const QString& text) {
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

QLabel* MakePanel(QWidget* parent, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setMargin(1);
    label->setTextFormat(Qt::PlainText);
    return label;
}
} // namespace

TStatusBar::TStatusBar(QWidget* parent) : QFrame(parent) {
    setFixedHeight(19);
    Stack = new QStackedLayout(this);
    Stack->setContentsMargins(0, 1, 0, 0);

    PanelRow = new QWidget(this);
    auto* row = new QHBoxLayout(PanelRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    Panels[0] = MakePanel(PanelRow, Qt::AlignHCenter);
    Panels[0]->setFixedWidth(50);
    Panels[1] = MakePanel(PanelRow, Qt::AlignHCenter);
    Panels[1]->setFixedWidth(60);
    Panels[2] = MakePanel(PanelRow, Qt::AlignLeft);
    Panels[2]->setMinimumWidth(150);
    Panels[2]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    for (QLabel* panel : Panels)
        row->addWidget(panel);
    row->setStretch(2, 1);
    Stack->addWidget(PanelRow);

    SimpleLabel = MakePanel(this, Qt::AlignLeft);
    SimpleLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Stack->addWidget(SimpleLabel);
    Stack->setCurrentWidget(PanelRow);
}

QString TStatusBar::PanelText(int panel) const {
    return panel >= 0 && panel < PanelCount ? Texts[panel] : QString();
}

void TStatusBar::SetPanelText(int panel, const QString& text) {
    if (panel < 0 || panel >= PanelCount) return;
    Texts[panel] = text;
    Panels[panel]->setText(OneLine(text));
}

QString TStatusBar::ShownText(int panel) const {
    return panel >= 0 && panel < PanelCount ? Panels[panel]->text() : QString();
}

int TStatusBar::PanelWidth(int panel) const {
    if (panel < 0 || panel >= PanelCount) return 0;
    return Panels[panel]->minimumWidth();
}

void TStatusBar::SetSimplePanel(bool simple) {
    Simple = simple;
    Stack->setCurrentWidget(simple ? static_cast<QWidget*>(SimpleLabel) : PanelRow);
}

QString TStatusBar::SimpleText() const {
    return SimpleLabel->text();
}

void TStatusBar::SetSimpleText(const QString& text) {
    SimpleLabel->setText(text);
}

} // namespace mv
