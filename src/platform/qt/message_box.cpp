#include "platform/qt/message_box.h"

#include "encodings/texts.h"

#include "platform/qt/qt_text.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace mv {

namespace {

std::uint8_t g_language = 0;
MessageBoxHandler g_handler;
int g_modalDepth = 0;

QMessageBox::Icon IconFor(unsigned flags) {
    switch (flags & 0xF0) {
    case 0x10:
        return QMessageBox::Critical;
    case 0x20:
        return QMessageBox::Question;
    case 0x30:
        return QMessageBox::Warning;
    case 0x40:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct ButtonAnswer {
    QMessageBox::StandardButton button;
    int answer;
};

// The button sets of the low four bits, in the order they stand in the box.
std::vector<ButtonAnswer> ButtonsFor(unsigned flags) {
    switch (flags & 0x0F) {
    case 1:
        return {{QMessageBox::Ok, 1}, {QMessageBox::Cancel, 2}};
    case 2:
        return {{QMessageBox::Abort, 3}, {QMessageBox::Retry, 4}, {QMessageBox::Ignore, 5}};
    case 3:
        return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}, {QMessageBox::Cancel, 2}};
    case 4:
        return {{QMessageBox::Yes, 6}, {QMessageBox::No, 7}};
    case 5:
        return {{QMessageBox::Retry, 4}, {QMessageBox::Cancel, 2}};
    default:
        return {{QMessageBox::Ok, 1}};
    }
}

// Without a Cancel button, and more than OK alone, Esc and the close box answer nothing: only a
// button pressed gives an answer. Qt would take Abort or No for Esc.
class NoEscapeAnswer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel))
            return true;
        if (event->type() == QEvent::Close && watched->isWidgetType()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

int ShowRealBox(const std::string& text, const std::string& caption, unsigned flags) {
    QMessageBox box(IconFor(flags), FromAnsi(caption), FromAnsi(text), QMessageBox::NoButton,
                    nullptr);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    const auto buttons = ButtonsFor(flags);
    std::vector<std::pair<QPushButton*, int>> answers;
    for (const auto& b : buttons) {
        answers.emplace_back(box.addButton(b.button), b.answer);
    }
    // The default button is the one the bits 0x100 and 0x200 name (the second or the third), the
    // first when they name none or a button the box lacks, as the classic box has it; Esc means
    // Cancel where there is one and OK when it is the only button.
    const std::size_t defaultIndex = (flags >> 8) & 0x0F;
    box.setDefaultButton(answers[defaultIndex < answers.size() ? defaultIndex : 0].first);
    bool escapeAnswers = false;
    for (const auto& [button, answer] : answers) {
        if (answer == 2 || (answers.size() == 1 && answer == 1)) {
            box.setEscapeButton(button);
            escapeAnswers = true;
        }
    }
    NoEscapeAnswer noEscape;
    if (!escapeAnswers) box.installEventFilter(&noEscape);
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, answer] : answers) {
        if (button == clicked) return answer;
    }
    return 0;
}

} // namespace

void SetMessageBoxLanguage(std::uint8_t language) {
    g_language = language == 1 ? 1 : 0;
}

std::string MessageBoxCaption(unsigned flags, std::uint8_t language) {
    static constexpr TextPair kWarning{"Предупреждение"_ru, "Warning"};
    static constexpr TextPair kError{"Ошибка"_ru, "Error"};
    static constexpr TextPair kQuestion{"Вопрос"_ru, "Question"};
    static constexpr TextPair kInformation{"Информация"_ru, "Information"};
    const std::uint8_t byte = language == 1 ? 1 : 0;
    if ((flags & 0x30) == 0x30) return kWarning.Str(byte);
    if (flags & 0x10) return kError.Str(byte);
    if (flags & 0x20) return kQuestion.Str(byte);
    return kInformation.Str(byte);
}

void SetMessageBoxHandler(MessageBoxHandler handler) {
    g_handler = std::move(handler);
}

int ShowMessageBox(const std::string& text1251, unsigned flags) {
    return ShowMessageBox(text1251, MessageBoxCaption(flags, g_language), flags);
}

int ShowMessageBox(const std::string& text1251, const std::string& caption, unsigned flags) {
    int answer = 0;
    {
        detail::PlatformModalScope modal;
        // A copy, so a handler that replaces itself does not pull the function from under us.
        if (MessageBoxHandler handler = g_handler) {
            answer = handler(text1251, flags, caption);
        } else {
            answer = ShowRealBox(text1251, caption, flags);
        }
    }
    if (answer < 1 || answer > 7) answer = 0;
    return answer;
}

int PlatformModalDepth() {
    return g_modalDepth;
}

namespace detail {
PlatformModalScope::PlatformModalScope() {
    ++g_modalDepth;
}
PlatformModalScope::~PlatformModalScope() {
    --g_modalDepth;
}
} // namespace detail

} // namespace mv
