// The encoding button bar: the buttons made from the encoding list, view-as, drag recoding
// between buttons (and transliteration to and from the LAT button), Ctrl mode, the drag hint, the
// LAT button's scheme menu and the re-mapping of the documents after the list was edited.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolTip>

#include <algorithm>
#include <utility>

#include "app/core/drag_recoding.h"
#include "app/crazy_btn.h"
#include "app/encoding_bar.h"
#include "app/main_window.h"
#include "app/status_bar.h"
#include "encodings/cp1251.h"
#include "encodings/texts.h"
#include "platform/qt/ansi_editor.h"
#include "platform/qt/qt_text.h"
#include "util/callbacks.h"

namespace mv {

// ---- texts -------------------------------------------------------------------------------------

namespace {

constexpr TextPair kEncodingHintPrefix{"Кодировка "_ru, "Encoding "};
constexpr TextPair kDragStatusPrefix{"Преобразовать "_ru, "Recode "};
constexpr TextPair kRecodedStatusPrefix{"Текст перекодирован из "_ru,
                                        "Text have been recoded from "};
constexpr TextPair kRecodedStatusBetween{" в "_ru, " to "};
constexpr TextPair kRemapNoticeHeader{
    "В связи с изменением кнопок кодировок\r\n"
    "для следующих файлов были изменены текущие кодировки:\r\n"_ru,
    "Because of changing encoding buttons\r\n"
    "current encoding have been changed for files:\r\n"};

} // namespace

std::string EncodingHintPrefix(std::uint8_t language) {
    return kEncodingHintPrefix.Str(language);
}

std::string DragStatusPrefix(std::uint8_t language) {
    return kDragStatusPrefix.Str(language);
}

std::string RecodedStatusPrefix(std::uint8_t language) {
    return kRecodedStatusPrefix.Str(language);
}

std::string RecodedStatusBetween(std::uint8_t language) {
    return kRecodedStatusBetween.Str(language);
}

std::string RemapNoticeHeader(std::uint8_t language) {
    return kRemapNoticeHeader.Str(language);
}

namespace {

const char* const kSingleBorderName = "SingleBorder";

// A single line around a button, drawn over its bevels; the mouse goes through it.
class SingleBorder : public QWidget {
public:
    explicit SingleBorder(TCrazyBtn* button) : QWidget(button) {
        setObjectName(QString::fromLatin1(kSingleBorderName));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(button->rect());
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QColor(Qt::black));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

// Watches the input of the whole program for the bar: the keys of every control of the main
// window before the control gets them (Ctrl mode, Shift during a drag, F10), the keyboard state
// the drag handlers read, the window's and the program's deactivation, and popup hints of the
// controls whose hints are switched off.
class EncodingBarFilter : public QObject {
public:
    explicit EncodingBarFilter(TMainMorvenkalForm& form) : Form(form) {
        Held = QGuiApplication::keyboardModifiers();
        qApp->installEventFilter(this);
    }

    Qt::KeyboardModifiers HeldKeys() const { return Held; }
    void NoteHeldKeys(Qt::KeyboardModifiers modifiers) { Held = modifiers; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (watched->isWidgetType())
                KeyEvent(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            if (watched->isWidgetType()) Held = static_cast<QMouseEvent*>(event)->modifiers();
            break;
        case QEvent::WindowDeactivate:
            if (watched == &Form) Form.FormDeactivate();
            break;
        case QEvent::ApplicationDeactivate:
            Form.FormDeactivate();
            break;
        case QEvent::ApplicationStateChange:
            if (QGuiApplication::applicationState() != Qt::ApplicationActive) Form.FormDeactivate();
            break;
        case QEvent::ToolTip:
            if (watched->isWidgetType() && !ShowHintOf(static_cast<QWidget*>(watched))) return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void KeyEvent(QWidget* receiver, QKeyEvent* key) {
        // Only the window's own controls; menus and dialogs are windows of their own.
        if (receiver->window() != &Form || SeenBefore(receiver, key)) return;
        const bool press = key->type() == QEvent::KeyPress;
        // A modifier key's own event need not carry its bit yet (or still carries it).
        Held = key->modifiers();
        if (key->key() == Qt::Key_Shift) Held.setFlag(Qt::ShiftModifier, press);
        if (key->key() == Qt::Key_Control) Held.setFlag(Qt::ControlModifier, press);
        if (press)
            Form.FormKeyDown(key->key(), key->modifiers());
        else
            Form.FormKeyUp(key->key(), key->modifiers());
    }

    // A key the focused control leaves alone goes on to its parents, and the filter sees it at
    // each of them; the window handles it once.
    bool SeenBefore(QWidget* receiver, QKeyEvent* key) {
        const bool again = key == LastKey && key->type() == LastType && key->key() == LastKeyCode &&
                           LastReceiver && receiver->isAncestorOf(LastReceiver);
        LastKey = key;
        LastType = key->type();
        LastKeyCode = key->key();
        LastReceiver = receiver;
        return again;
    }

    TMainMorvenkalForm& Form;
    Qt::KeyboardModifiers Held;
    const QKeyEvent* LastKey = nullptr;
    QEvent::Type LastType = QEvent::None;
    int LastKeyCode = 0;
    QPointer<QWidget> LastReceiver;
};

EncodingBarFilter* FilterOf(const std::unique_ptr<QObject>& object) {
    return static_cast<EncodingBarFilter*>(object.get());
}

char ButtonLetter(const TCrazyBtn* button) {
    return static_cast<char>('A' + button->Tag());
}

std::string CaptionOf(const TCrazyBtn* button) {
    return ToAnsi(button->Caption());
}

// The encoding buttons' letters and captions, in the bar's order.
std::vector<ButtonCaption> CaptionsOf(const std::vector<TCrazyBtn*>& buttons) {
    std::vector<ButtonCaption> captions;
    for (const TCrazyBtn* button : buttons)
        captions.push_back({ButtonLetter(button), CaptionOf(button)});
    return captions;
}

// The face colour the toolbar buttons have by design.
QColor ButtonFace(const QWidget* widget) {
    return widget->palette().color(QPalette::Window);
}

} // namespace

void SetBorderSingle(TCrazyBtn* button, bool single) {
    QWidget* border = button->findChild<QWidget*>(QString::fromLatin1(kSingleBorderName),
                                                  Qt::FindDirectChildrenOnly);
    if (single && !border) new SingleBorder(button);
    if (!single && border) delete border;
}

bool BorderSingle(const TCrazyBtn* button) {
    return button->findChild<QWidget*>(QString::fromLatin1(kSingleBorderName),
                                       Qt::FindDirectChildrenOnly) != nullptr;
}

// ---- popup hints -------------------------------------------------------------------------------

// ---- the list and the making of the bar ------------------------------------------------------

void TMainMorvenkalForm::LoadCodings() {
    if (CodingsLoaded) return;
    CodingsLoaded = true;
    CodingModel.Load(
        DataFileForReading(".ncd"), DataFileForWriting(".ncd"),
        [this](const std::string& text, unsigned flags) { return ShowMessage(text, flags); });
}

void TMainMorvenkalForm::ApplyCodings() {
    if (!EncodingBarKeys) {
        // The bar's fixed half: the key filter, the LAT button and its menu.
        EncodingBarKeys = std::make_unique<EncodingBarFilter>(*this);
        Ui.LatBtn->setEnabled(true);
        Ui.LatBtn->OnClick = [this](TCrazyBtn*) { LatBtnClick(); };
        Ui.LatBtn->OnStartDrag = [this](TCrazyBtn* b) { EncBtnStartDrag(b); };
        Ui.LatBtn->OnDragOver = [this](TCrazyBtn* b, QWidget* s, int x, int y, DragState st,
                                       bool& accept) { EncBtnDragOver(b, s, x, y, st, accept); };
        Ui.LatBtn->OnDragDrop = [this](TCrazyBtn* b, QWidget* s, int, int) {
            EncBtnDragDrop(b, s);
        };
        Ui.LatBtn->OnEndDrag = [this](TCrazyBtn* b, QWidget*, int, int) { EncBtnEndDrag(b); };
        connect(Ui.LatMenu, &QMenu::aboutToShow, this, [this] { LatMenuPopup(); });
        SchemeModel.SetMessageBox(
            [this](const std::string& text, unsigned flags) { return ShowMessage(text, flags); });
        SchemeModel.SetLatHint(
            [this](const std::string& hint) { Ui.LatBtn->setToolTip(FromAnsi(hint)); });
    }
    LoadCodings();

    for (TCrazyBtn* button : Ui.EncodingButtons)
        delete button;
    Ui.EncodingButtons.clear();
    CurrentButton = nullptr;

    RecognitionEngine.Tables.ApplyCodings(CodingModel.CodeList);
    ++CodingsGeneration;
    const std::vector<const TCoding*> sorted = SortCodings(CodingModel.CodeList);
    const int active = RecognitionEngine.Tables.ActiveCodingCount;
    int x = Ui.PrintBtn->x() + Ui.PrintBtn->width() + 20;
    for (int position = 0; position < static_cast<int>(sorted.size()); ++position) {
        const TCoding& coding = *sorted[position];
        // An encoding past the last letter has no tables, so it gets no button either.
        if (!coding.Button || position >= active) continue;
        auto* button = new TCrazyBtn(Ui.Panel1, Ui.Panel1);
        button->SetAcceptFocus(false);
        button->SetCanDrag(true);
        button->SetCaption(FromAnsi(AnsiUpperCase(coding.ShortName)));
        button->SetColor(ButtonFace(Ui.Panel1));
        button->SetDownColor(QColor(0x00, 0x00, 0x80));
        button->SetDragAccept(false);
        button->SetDragCursor(Qt::ArrowCursor);
        button->SetFontColor(Qt::black);
        button->SetGroupIndex(1);
        button->SetHiColor(QColor(0x00, 0x00, 0xFF));
        button->setToolTip(FromAnsi(EncodingHintPrefix(CodingModel.Language) + coding.Name));
        button->setGeometry(x, Ui.PrintBtn->y(), Ui.PrintBtn->width(), Ui.PrintBtn->height());
        x += button->width() + 1;
        button->SetRaised(false);
        button->SetTag(position);
        button->setObjectName(QStringLiteral("EncodingButton%1").arg(position));
        button->OnClick = [this](TCrazyBtn* b) { EncBtnClick(b); };
        button->OnDragDrop = [this](TCrazyBtn* b, QWidget* s, int, int) { EncBtnDragDrop(b, s); };
        button->OnDragOver = [this](TCrazyBtn* b, QWidget* s, int x, int y, DragState st,
                                    bool& accept) { EncBtnDragOver(b, s, x, y, st, accept); };
        button->OnEndDrag = [this](TCrazyBtn* b, QWidget*, int, int) { EncBtnEndDrag(b); };
        button->OnSelect = [this](TCrazyBtn* b) { EncBtnSelect(b); };
        button->OnStartDrag = [this](TCrazyBtn* b) { EncBtnStartDrag(b); };
        button->show();
        Ui.EncodingButtons.push_back(button);
    }
    Ui.LatBtn->move(x + 10, Ui.LatBtn->y());

    if (!Ui.EncodingButtons.empty()) {
        Ui.EncodingButtons.front()->Select();
        CurrentButton = Ui.EncodingButtons.front();
    } else {
        // A list without any button: the documents stay in the base encoding.
        CurrentEncoding = 'A';
        if (CurrentDocument) CurrentDocument->Encoding = 'A';
        Ui.StatBar->SetPanelText(0, QString());
    }
}

// ---- buttons -----------------------------------------------------------------------------------

void TMainMorvenkalForm::EncBtnSelect(TCrazyBtn* sender) {
    Ui.StatBar->SetPanelText(0, sender->Caption());
    CurrentEncoding = ButtonLetter(sender);
    if (CurrentDocument) CurrentDocument->Encoding = CurrentEncoding;
    CurrentButton = sender;
}

void TMainMorvenkalForm::EncBtnClick(TCrazyBtn* sender) {
    if (CtrlMode) return;
    // The bytes stay; they are read in the clicked button's encoding. The select that follows
    // makes that encoding current.
    const FlagScope editing(ProgramEditing);
    const int start = Ui.Editor->SelStart();
    const int length = Ui.Editor->SelLength();
    std::string text = Ui.Editor->Text();
    RecognitionEngine.Tables.TranslateString(text, 'A', CurrentEncoding);
    RecognitionEngine.Tables.TranslateString(text, ButtonLetter(sender), 'A');
    Ui.Editor->SetText(text);
    Ui.Editor->SetSelection(start, length);
}

void TMainMorvenkalForm::PressEncodingButton(char letter) {
    TCrazyBtn* target = nullptr;
    for (TCrazyBtn* button : Ui.EncodingButtons) {
        if (letter == 0 || ButtonLetter(button) == letter) {
            target = button;
            break;
        }
    }
    if (!target) return;
    if (CtrlMode && target != CurrentButton) {
        // In Ctrl mode only the current button is in the group: the new one takes its place
        // there, border and all, so that Ctrl mode still ends as it should.
        if (CurrentButton) {
            SetBorderSingle(CurrentButton, false);
            CurrentButton->SetGroupIndex(0);
        }
        target->SetGroupIndex(1);
        target->Select();
        SetBorderSingle(target, true);
        return;
    }
    target->Select();
}

// ---- drag recoding ----------------------------------------------------------------------------

bool TMainMorvenkalForm::ShiftHeld() const {
    const Qt::KeyboardModifiers held = EncodingBarKeys ? FilterOf(EncodingBarKeys)->HeldKeys()
                                                       : QGuiApplication::keyboardModifiers();
    return held & Qt::ShiftModifier;
}

bool TMainMorvenkalForm::CtrlHeld() const {
    const Qt::KeyboardModifiers held = EncodingBarKeys ? FilterOf(EncodingBarKeys)->HeldKeys()
                                                       : QGuiApplication::keyboardModifiers();
    return held & Qt::ControlModifier;
}

void TMainMorvenkalForm::NoteDragKeys() {
    // The drag takes the mouse's events; the keys held with them come from the drag.
    if (EncodingBarKeys)
        FilterOf(EncodingBarKeys)->NoteHeldKeys(DragManager::Instance().Modifiers());
}

void TMainMorvenkalForm::EncBtnStartDrag(TCrazyBtn* sender) {
    Dragging = true;
    sender->SetColor(Qt::yellow);
    DragSourceName = CaptionOf(sender);
    ShowStatus(DragSourceName);
    SetShowHint(Ui.Panel1, false);
    SetShowHint(Ui.PageC, false);
}

void TMainMorvenkalForm::EncBtnDragOver(TCrazyBtn* sender, QWidget* source, int x, int y,
                                        DragState state, bool& accept) {
    NoteDragKeys();
    accept = sender != source;
    if (sender == source) state = DragState::Leave;
    if (state == DragState::Enter) {
        DragTargetName = CaptionOf(sender);
        sender->SetDragAccept(true);
    }
    if (state == DragState::Leave) {
        DragTargetName.clear();
        sender->SetDragAccept(false);
        ShowDragHint(0, 0, std::string());
    } else if (auto* dragged = qobject_cast<TCrazyBtn*>(source)) {
        std::string text = CaptionOf(dragged);
        if (ShiftHeld()) text = AnsiLowerCase(text);
        const QPoint at = sender->mapToGlobal(QPoint(x, y)) + QPoint(4, 16);
        ShowDragHint(at.x(), at.y(), text);
    }
    // The status follows the drag from target to target.
    if (Dragging && state != DragState::Move) ShowDragStatus();
}

void TMainMorvenkalForm::EncBtnDragDrop(TCrazyBtn* target, QWidget* source) {
    auto* dragged = qobject_cast<TCrazyBtn*>(source);
    if (!dragged || !CurrentDocument) return;
    NoteDragKeys();
    const bool lettersOnly = ShiftHeld();
    const bool lat = target == Ui.LatBtn || dragged == Ui.LatBtn;
    const int start = Ui.Editor->SelStart();
    const int length = Ui.Editor->SelLength();
    std::string text = Ui.Editor->Text();
    const std::string formerText = text;
    TCrazyBtn* const formerButton = CurrentButton;
    const char formerEncoding = CurrentEncoding;

    // The editor shows the base encoding: the range is recoded in the bytes of the current
    // encoding, and the result is shown through the encoding current after the drop. A
    // transliteration works on the letters as they are shown.
    if (!lat) RecognitionEngine.Tables.TranslateString(text, 'A', CurrentEncoding);
    std::string part = TakeDraggedRange(text, start, length);
    if (lat)
        SchemeModel.Transliterate(part, target == Ui.LatBtn);
    else
        RecognitionEngine.Tables.TranslateString(part, DragTableLetter(dragged->Tag(), lettersOnly),
                                                 DragTableLetter(target->Tag(), lettersOnly));
    const int32_t newLength = PutDraggedRange(text, start, length, part);
    if (target->GroupIndex() != 0) target->Select();
    if (!lat) RecognitionEngine.Tables.TranslateString(text, CurrentEncoding, 'A');

    SetDragUndo(*CurrentDocument, formerText, start, length, newLength,
                !lat && CurrentButton != formerButton, formerEncoding);

    {
        const FlagScope editing(ProgramEditing);
        ForceRussianCharset();
        Ui.Editor->SetText(text);
        Ui.Editor->SetSelection(start, newLength);
    }
    UpdateUndoControls();

    std::string recoded = CaptionOf(dragged) + RecodedStatusBetween(Language) + CaptionOf(target);
    if (lettersOnly) recoded = AnsiLowerCase(recoded);
    ShowStatus(RecodedStatusPrefix(Language) + recoded);
}

void TMainMorvenkalForm::EncBtnEndDrag(TCrazyBtn* sender) {
    sender->SetColor(ButtonFace(Ui.Panel1));
    DragSourceName.clear();
    Dragging = false;
    ChangeHintDisplay();
    NoteDragKeys();
    SetCtrlMode(CtrlHeld());
}

void TMainMorvenkalForm::ShowDragHint(int x, int y, const std::string& text1251) {
    auto destroy = [this] {
        if (!DragHint) return;
        DragHint->hide();
        DragHint->deleteLater();
        DragHint = nullptr;
    };
    if (text1251.empty()) {
        destroy();
        return;
    }
    const QString text = FromAnsi(text1251);
    if (DragHint && static_cast<QLabel*>(DragHint.data())->text() != text) destroy();
    // The hint lies inside the window rather than in a window of its own, so that it never
    // stands between the mouse and the buttons the drag looks for.
    const QPoint at = mapFromGlobal(QPoint(x, y));
    if (DragHint) {
        DragHint->move(at);
        return;
    }
    auto* hint = new QLabel(this);
    hint->setObjectName(QStringLiteral("DragHint"));
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    hint->setTextFormat(Qt::PlainText);
    hint->setWordWrap(true);
    hint->setFont(QToolTip::font());
    hint->setPalette(QToolTip::palette());
    hint->setAutoFillBackground(true);
    hint->setFrameStyle(QFrame::Box | QFrame::Plain);
    hint->setIndent(2);
    hint->setText(text);
    // The text's own rectangle at most 100 pixels wide, six wider for the frame; its top-left
    // corner at the point and its bottom edge two pixels higher than the hint window's usual
    // room below the text.
    QRect place = hint->fontMetrics().boundingRect(QRect(0, 0, 100, 10000),
                                                   Qt::AlignLeft | Qt::TextWordWrap, text);
    place.setRight(place.right() + 6);
    place.moveTopLeft(at);
    hint->setGeometry(place);
    hint->show();
    hint->raise();
    DragHint = hint;
}

QWidget* TMainMorvenkalForm::DragHintWindow() const {
    return DragHint.data();
}

QPoint TMainMorvenkalForm::DragHintPlace() const {
    return DragHint ? DragHint->mapToGlobal(QPoint(0, 0)) : QPoint();
}

void TMainMorvenkalForm::ShowDragStatus() {
    if (DragTargetName.empty()) {
        ShowStatus(std::string());
        return;
    }
    std::string recode = DragSourceName + kDragArrow + DragTargetName;
    if (ShiftHeld()) recode = AnsiLowerCase(recode);
    ShowStatus(DragStatusPrefix(Language) + recode);
}

// ---- Ctrl mode and the window's keys ----------------------------------------------------------

void TMainMorvenkalForm::SetCtrlMode(bool on) {
    if (Dragging || on == CtrlMode) return;
    for (TCrazyBtn* button : Ui.EncodingButtons) {
        if (button == CurrentButton)
            SetBorderSingle(button, on);
        else
            button->SetGroupIndex(on ? 0 : 1);
    }
    Ui.PasteBtn->SetCaption(on ? QStringLiteral("&Paste+") : QStringLiteral("&Paste"));
    Ui.LoadBtn->SetCaption(on ? QStringLiteral("&Load+") : QStringLiteral("&Load"));
    CtrlMode = on;
}

void TMainMorvenkalForm::FormKeyDown(int key, Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers chords =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (key == Qt::Key_F10 && chords == Qt::NoModifier)
        Ui.PopupMenu1->popup(Ui.Panel1->mapToGlobal(QPoint(0, 27)));
    if (key == Qt::Key_Control) SetCtrlMode(true);
    if (key == Qt::Key_Shift) {
        if (DragHint)
            ShowDragHint(DragHintPlace().x(), DragHintPlace().y(),
                         AnsiLowerCase(ToAnsi(static_cast<QLabel*>(DragHint.data())->text())));
        if (Dragging) ShowDragStatus();
    }
}

void TMainMorvenkalForm::FormKeyUp(int key, Qt::KeyboardModifiers) {
    if (key == Qt::Key_Control) SetCtrlMode(false);
    if (key == Qt::Key_Shift) {
        if (DragHint)
            ShowDragHint(DragHintPlace().x(), DragHintPlace().y(),
                         AnsiUpperCase(ToAnsi(static_cast<QLabel*>(DragHint.data())->text())));
        if (Dragging) ShowDragStatus();
    }
}

void TMainMorvenkalForm::FormDeactivate() {
    SetCtrlMode(false);
}

// ---- the LAT button ----------------------------------------------------------------------------

void TMainMorvenkalForm::LatBtnClick() {
    Ui.LatMenu->popup(Ui.LatBtn->mapToGlobal(QPoint(0, Ui.LatBtn->height())));
}

void TMainMorvenkalForm::LatMenuPopup() {
    for (QAction* item : Ui.LatMenu->actions()) {
        if (item == Ui.N7 || item == Ui.N8) continue;
        Ui.LatMenu->removeAction(item);
        item->deleteLater();
    }
    const std::vector<std::string> names = SchemeModel.GetSchemeNames();
    for (const std::string& name : names) {
        auto* item = new QAction(FromAnsi(name), this);
        item->setCheckable(true);
        item->setChecked(name == SchemeModel.SchComboText());
        connect(item, &QAction::triggered, this, [this, item] { LatSchemeClick(item); });
        Ui.LatMenu->insertAction(Ui.N7, item);
    }
    Ui.N7->setVisible(!names.empty());
}

void TMainMorvenkalForm::LatSchemeClick(QAction* item) {
    SchemeModel.SetSchComboText(ToAnsi(item->text()));
    SchemeModel.SchComboClick();
}

// ---- the encoding editor's re-mapping ----------------------------------------------------------

void TMainMorvenkalForm::CodeBtnClick() {
    if (CommandRunning()) return;
    SetCtrlMode(false);
    if (!ShowCodingEditor) return;
    const ButtonCaptionRecord names =
        RecordButtonCaptions(Documents, CaptionsOf(Ui.EncodingButtons));

    if (!ShowCodingEditor()) return;
    ApplyCodings();

    const std::string notice =
        RemapDocumentEncodings(Documents, names, CaptionsOf(Ui.EncodingButtons));
    // The editor text stays as it is: it is now read in the re-mapped encoding.
    if (CurrentDocument) PressEncodingButton(CurrentDocument->Encoding);
    if (!notice.empty()) ShowMessage(RemapNoticeHeader(Language) + notice, MB_WARNING_OK);
    RecognitionEngine.SetRecentChains(std::string());
}

} // namespace mv
