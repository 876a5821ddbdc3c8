// Test fixtures that answer the program's message boxes and file dialogs, so that no test ever
// waits for a person. Each installs its handler for its lifetime and restores the real one after.
#pragma once

#include "platform/qt/file_dialogs.h"
#include "platform/qt/message_box.h"

#include <deque>
#include <string>
#include <vector>

namespace mvtest {

// Answers message boxes from a queue of answers, then with the fallback answer.
class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(int fallback = 1);
    ~MessageBoxAnswers();
    MessageBoxAnswers(const MessageBoxAnswers&) = delete;
    MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;

    void Queue(int answer) { answers_.push_back(answer); }
    // The boxes shown while this fixture was installed.
    const std::vector<mv::MessageBoxCall>& Calls() const { return mv::MessageBoxCalls(); }
    int Count() const { return static_cast<int>(mv::MessageBoxCalls().size()); }
    // The text of the last box (Windows-1251), empty when none was shown.
    std::string LastText() const;

private:
    std::deque<int> answers_;
    int fallback_;
};

// Answers file dialogs from a queue of answers, then with "cancelled".
class FileDialogAnswers {
public:
    FileDialogAnswers();
    ~FileDialogAnswers();
    FileDialogAnswers(const FileDialogAnswers&) = delete;
    FileDialogAnswers& operator=(const FileDialogAnswers&) = delete;

    void QueueFiles(std::vector<std::string> files, int filterIndex = 1);
    void QueueCancel();
    const std::vector<mv::FileDialogRequest>& Requests() const { return mv::FileDialogRequests(); }

private:
    std::deque<mv::FileDialogAnswer> answers_;
};

} // namespace mvtest
