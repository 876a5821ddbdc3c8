#include "helpers/platform_seams.h"

namespace mvtest {

MessageBoxAnswers::MessageBoxAnswers(int fallback) : fallback_(fallback) {
    mv::ClearMessageBoxCalls();
    mv::SetMessageBoxHandler([this](const std::string&, unsigned) {
        if (answers_.empty()) return fallback_;
        const int a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

MessageBoxAnswers::~MessageBoxAnswers() {
    mv::SetMessageBoxHandler({});
    mv::ClearMessageBoxCalls();
}

std::string MessageBoxAnswers::LastText() const {
    const auto& calls = mv::MessageBoxCalls();
    return calls.empty() ? std::string() : calls.back().text;
}

FileDialogAnswers::FileDialogAnswers() {
    mv::ClearFileDialogRequests();
    mv::SetFileDialogHandler([this](const mv::FileDialogRequest& r) {
        if (answers_.empty()) {
            mv::FileDialogAnswer cancel;
            cancel.filterIndex = r.filterIndex;
            return cancel;
        }
        mv::FileDialogAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    });
}

FileDialogAnswers::~FileDialogAnswers() {
    mv::SetFileDialogHandler({});
    mv::ClearFileDialogRequests();
}

void FileDialogAnswers::QueueFiles(std::vector<std::string> files, int filterIndex) {
    mv::FileDialogAnswer a;
    a.accepted = !files.empty();
    a.files = std::move(files);
    a.filterIndex = filterIndex;
    answers_.push_back(std::move(a));
}

void FileDialogAnswers::QueueCancel() {
    answers_.push_back(mv::FileDialogAnswer{});
}

} // namespace mvtest
