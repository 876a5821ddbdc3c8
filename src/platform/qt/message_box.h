// The program's message box: Windows-1251 text, the classic style flags (icon and button set) and
// the classic answers 1..7, shown over Qt's message box. Tests answer it through a handler instead
// of a real window, so nothing in a test ever waits for a person.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace mv {

// Shows the text (Windows-1251) with the caption chosen by the icon bits and the buttons chosen by
// the low four bits of the flags, the default button (the one Enter presses) by the bits 0x100 and
// 0x200; application-modal, no owner window. Returns the pressed button
// (1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No) or 0 for anything else.
int ShowMessageBox(const std::string& text1251, unsigned flags);
// The same with a caption of the caller's (Windows-1251), such as the program's name.
int ShowMessageBox(const std::string& text1251, const std::string& caption1251, unsigned flags);

// The language byte the captions follow: 0 Russian, 1 English. The main window keeps it equal to
// its own language byte.
void SetMessageBoxLanguage(std::uint8_t language);

// The caption (Windows-1251) for the flags in a language: both bits of 0x30 "Warning", else 0x10
// "Error", else 0x20 "Question", else "Information".
std::string MessageBoxCaption(unsigned flags, std::uint8_t language);

// A handler that answers in place of the real box (an empty function restores the real box). It
// is given what the box would show: the text, the flags and the caption (Windows-1251).
using MessageBoxHandler =
    std::function<int(const std::string& text1251, unsigned flags, const std::string& caption1251)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

// How many of the platform's own modal boxes (message boxes, file dialogs) are open right now.
// Work queued for an idle moment must wait while one is open.
int PlatformModalDepth();

namespace detail {
// Raises the depth for its lifetime; used by the message box and the file dialogs.
class PlatformModalScope {
public:
    PlatformModalScope();
    ~PlatformModalScope();
    PlatformModalScope(const PlatformModalScope&) = delete;
    PlatformModalScope& operator=(const PlatformModalScope&) = delete;
};
} // namespace detail

} // namespace mv
