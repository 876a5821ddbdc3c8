// The callbacks through which the core reaches the window: message boxes and status words.
#pragma once

#include <functional>
#include <string>

namespace mv {

// Message-box flags and answers of the program's message-box routine.
enum MessageBoxFlags : unsigned {
    MB_ERROR_OK = 0x10,           // error icon, OK
    MB_ERROR_ABORT_RETRY = 0x12,  // error icon, Abort, Retry, Ignore
    MB_WARNING_OK = 0x30,         // warning icon, OK
    MB_QUESTION_OK_CANCEL = 0x21, // question icon, OK, Cancel
    MB_QUESTION_YES_NO_CANCEL = 0x23,
    MB_WARNING_OK_CANCEL_DEFAULT_CANCEL = 0x131, // warning icon, OK, Cancel; Enter presses Cancel
};
enum MessageBoxAnswer : int {
    ID_NONE = 0,
    ID_OK = 1,
    ID_CANCEL = 2,
    ID_ABORT = 3,
    ID_RETRY = 4,
    ID_IGNORE = 5,
    ID_YES = 6,
    ID_NO = 7,
};

// Shows a message (Windows-1251 text) with the given flags and returns the pressed button.
using MessageBoxFn = std::function<int(const std::string& text, unsigned flags)>;

// Adds one word to the status list ("unicode", "eol", "b64"...).
using StatusFn = std::function<void(const std::string& word)>;

} // namespace mv
