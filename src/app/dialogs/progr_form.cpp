#include "app/dialogs/progr_form.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWindow>

#include "app/design_font.h"
#include "app/dialogs/dialog_design.h"
#include "app/find_animation.h"
#include "encodings/texts.h"
#include "platform/qt/qt_text.h"

namespace mv {

namespace {
// The design's frame around the client area: 245 outer for 218 inside.
constexpr int DesignFrameHeight = 27;

constexpr TextPair CaptionText{"Идет распознавание кодировки..."_ru,
                               "Autodetection in progress..."};
constexpr TextPair StopText{"Прервать"_ru, "Abort"};
constexpr TextPair DetailsText{"Лучший результат"_ru, "Best result"};

// The hints read the same in both languages. The details button's caption follows the details'
// state and is left to it, as the window's height is.
constexpr TextPair kDetailsHint{"Показать лучшую из проверенных кодировок"_ru,
                                "Показать лучшую из проверенных кодировок"_ru};
constexpr TextPair kStopHint{"Прервать распознавание"_ru, "Прервать распознавание"_ru};
constexpr DesignEntry kDesign[] = {
    {"", CaptionText, {}, QRect(0, 0, 381, 218), 5},
    {"Bevel1", {}, {}, QRect(4, 8, 373, 55)},
    {"Animate1", {}, {}, QRect(6, 10, 80, 50)},
    {"Label1", {}, {}, QRect(94, 24, 275, 27)},
    {"DetBtn", {}, kDetailsHint, QRect(4, 68, 147, 29)},
    {"StopBtn", StopText, kStopHint, QRect(230, 68, 147, 29)},
    {"Memo1", {}, {}, QRect(4, 103, 373, 112)},
};

// A label and a memo break lines at LF alone.
QString FromAnsiLines(const std::string& text) {
    QString result = FromAnsi(text);
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return result;
}
} // namespace

int ScaledFormHeight(int height96, int pixelsPerInch) {
    return height96 * pixelsPerInch / 96;
}

TProgrForm::TProgrForm(QWidget* mainWindow) : MainWindow(mainWindow) {
    setObjectName(QStringLiteral("ProgrForm"));
    setFont(DesignFont());
    setModal(false);
    // Minimised, it would leave only the disabled main window on the screen.
    setWindowFlags(kDialogFrame);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Raised);

    Animate1 = new TAnimate(this);
    Animate1->setObjectName(QStringLiteral("Animate1"));

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    DetBtn = new QPushButton(this);
    DetBtn->setObjectName(QStringLiteral("DetBtn"));
    DetBtn->setAutoDefault(false);
    StopBtn = new QPushButton(this);
    StopBtn->setObjectName(QStringLiteral("StopBtn"));
    StopBtn->setAutoDefault(false);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setBackgroundRole(QPalette::Window);
    Memo1->viewport()->setBackgroundRole(QPalette::Window);

    PlaceFromDesign(this, kDesign);
    TextsFromDesign(this, kDesign, 0);
    setTabOrder(DetBtn, StopBtn);
    setTabOrder(StopBtn, Memo1);

    Timer1.setInterval(150);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(StopBtn, &QPushButton::clicked, this, [this] { StopBtnClick(); });
    connect(DetBtn, &QPushButton::clicked, this, [this] { DetBtnClick(); });

    setFixedWidth(381);
    FormCreate();
}

TProgrForm::~TProgrForm() = default;

void TProgrForm::FormCreate() {
    DetailsShown = true;
    SetDetailsVisible(false);
}

void TProgrForm::ApplyFormHeight(int height96) {
    const int ppi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    CurrentFormHeight = ScaledFormHeight(height96, ppi);
    setFixedHeight(CurrentFormHeight - ScaledFormHeight(DesignFrameHeight, ppi));
}

void TProgrForm::SetProgressLabel(const std::string& text) {
    Label1->setText(FromAnsiLines(text));
}

void TProgrForm::ShowBestResult() {
    if (!DetailsShown) return;
    const std::string header = BestResultHeader ? BestResultHeader() : std::string();
    const std::string sample = BestResultSample ? BestResultSample() : std::string();
    const QFontMetrics metrics(font());
    const std::string wrapped =
        WrapBestResultSample(sample, Memo1->width() - 20, [&metrics](const std::string& piece) {
            return metrics.horizontalAdvance(FromAnsi(piece));
        });
    Memo1->setPlainText(FromAnsiLines(header + wrapped));
}

void TProgrForm::SetDetailsVisible(bool shown) {
    if (shown == DetailsShown) return;
    ApplyFormHeight(shown ? ExpandedHeight : CollapsedHeight);
    Memo1->setVisible(shown);
    DetailsShown = shown;
    if (OnDetailsShown) OnDetailsShown(shown);
    UpdateDetailsButton();
    if (shown) ShowBestResult();
}

void TProgrForm::UpdateDetailsButton() {
    const QString base = FromAnsi(DetailsText.In(Language));
    DetBtn->setText(DetailsShown ? QStringLiteral("<< ") + base : base + QStringLiteral(" >>"));
}

void TProgrForm::SetLanguage(std::uint8_t language) {
    if (language == Language) return;
    TextsFromDesign(this, kDesign, language);
    Language = language;
    UpdateDetailsButton();
}

void TProgrForm::CloseDialog() {
    if (isVisible()) {
        close();
        return;
    }
    if (FormCloseQuery()) FormClose();
}

void TProgrForm::showEvent(QShowEvent* event) {
    // Above the main window it stands for, though the main window is not its parent.
    if (MainWindow && windowHandle() && MainWindow->window()->windowHandle())
        windowHandle()->setTransientParent(MainWindow->window()->windowHandle());
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TProgrForm::FormShow() {
    if (MainWindow) MainWindow->setEnabled(false);
    Timer1.start();
    if (OnLabelRefreshDue) OnLabelRefreshDue();
    Animate1->StopFrame = 14;
    Animate1->SetActive(true);
    DetBtn->setEnabled(!ExpressMode);
    SetDetailsVisible(DetailsShown && !ExpressMode);
    if (ExpressMode)
        StopBtn->setFocus();
    else
        DetBtn->setFocus();
}

bool TProgrForm::FormCloseQuery() {
    if (MainWindow) MainWindow->setEnabled(true);
    return true;
}

void TProgrForm::FormClose() {
    if (OnAbort) OnAbort();
    Timer1.stop();
    Animate1->SetActive(false);
}

void TProgrForm::closeEvent(QCloseEvent* event) {
    // Not the dialog's own close handling, which would reject and hide without telling us.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TProgrForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TProgrForm::StopBtnClick() {
    // The dialog stays open: the search closes it when it has ended.
    if (OnStop) OnStop();
}

void TProgrForm::DetBtnClick() {
    SetDetailsVisible(!DetailsShown);
}

void TProgrForm::Timer1Timer() {
    if (OnLabelRefreshDue) OnLabelRefreshDue();
}

} // namespace mv
