#include "helpers/platform_seams.h"

namespace mvtest {

MessageBoxAnswers::MessageBoxAnswers(int fallback) : fallback_(fallback) {
    mv::SetMessageBoxHandler(
        [this](const std::string& text, unsigned flags, const std::string& caption) {
            int answer = fallback_;
            if (!answers_.empty()) {
                answer = answers_.front();
                answers_.pop_front();
            }
            calls_.push_back({text, flags, caption, answer});
            return answer;
        });
}

MessageBoxAnswers::~MessageBoxAnswers() {
    mv::SetMessageBoxHandler({});
}

std::string MessageBoxAnswers::LastText() const {
    return calls_.empty() ? std::string() : calls_.back().text;
}

FileDialogAnswers::FileDialogAnswers() {
    mv::SetFileDialogHandler([this](const mv::FileDialogRequest& r) {
        requests_.push_back(r);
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
