// Test fixtures that answer the program's message boxes and file dialogs, so that no test ever
// waits for a person. Each installs its handler for its lifetime and restores the real one after.
#pragma once

#include "platform/qt/file_dialogs.h"
#include "platform/qt/message_box.h"

#include <deque>
#include <string>
#include <vector>

namespace mvtest {

// A message box as the program asked for it, and the answer the fixture gave.
struct MessageBoxCall {
    std::string text; // Windows-1251
    unsigned flags = 0;
    std::string caption; // Windows-1251
    int answer = 0;
};

// Answers message boxes from a queue of answers, then with the fallback answer, and keeps every
// box it answered.
class MessageBoxAnswers {
public:
    explicit MessageBoxAnswers(int fallback = 1);
    ~MessageBoxAnswers();
    MessageBoxAnswers(const MessageBoxAnswers&) = delete;
    MessageBoxAnswers& operator=(const MessageBoxAnswers&) = delete;

    void Queue(int answer) { answers_.push_back(answer); }
    // The boxes shown while this fixture was installed.
    const std::vector<MessageBoxCall>& Calls() const { return calls_; }
    int Count() const { return static_cast<int>(calls_.size()); }
    // The text of the last box (Windows-1251), empty when none was shown.
    std::string LastText() const;

private:
    std::deque<int> answers_;
    int fallback_;
    std::vector<MessageBoxCall> calls_;
};

// Answers file dialogs from a queue of answers, then with "cancelled", and keeps every request.
class FileDialogAnswers {
public:
    FileDialogAnswers();
    ~FileDialogAnswers();
    FileDialogAnswers(const FileDialogAnswers&) = delete;
    FileDialogAnswers& operator=(const FileDialogAnswers&) = delete;

    void QueueFiles(std::vector<std::string> files, int filterIndex = 1);
    void QueueCancel();
    const std::vector<mv::FileDialogRequest>& Requests() const { return requests_; }

private:
    std::deque<mv::FileDialogAnswer> answers_;
    std::vector<mv::FileDialogRequest> requests_;
};

} // namespace mvtest
