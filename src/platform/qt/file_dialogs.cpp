#include "platform/qt/file_dialogs.h"

#include "platform/qt/message_box.h"
#include "platform/qt/qt_text.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace mv {

namespace {

FileDialogHandler g_handler;

std::vector<std::string> SplitBars(const std::string& s) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : s) {
        if (c == '|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

QStringList QtFilters(const std::string& filter) {
    QStringList out;
    for (const std::string& f : FileDialogNameFilters(filter))
        out << FromAnsi(f);
    return out;
}

// Qt asks before a file is replaced only when the name leads to a file, but a save writes through
// a link whose file is not there yet (making a file wherever the link points), so such a link is
// asked about as a file, in Qt's own words.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override {
        const QStringList files = selectedFiles();
        if (acceptMode() == AcceptSave && !testOption(DontConfirmOverwrite) && files.size() == 1) {
            const QFileInfo info(files.front());
            if (info.isSymLink() && !info.exists() &&
                QMessageBox::warning(
                    this, windowTitle(),
                    QFileDialog::tr("%1 already exists.\nDo you want to replace it?")
                        .arg(info.fileName()),
                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::No)
                return;
        }
        QFileDialog::accept();
    }
};

FileDialogAnswer RunRealDialog(const FileDialogRequest& r) {
    FileDialogAnswer answer;
    answer.filterIndex = r.filterIndex;
    SaveFileDialog dlg(nullptr, FromAnsi(r.title), FromNativePath(r.initialDir));
    dlg.setWindowModality(Qt::ApplicationModal);
    if (r.helpContext > 0) dlg.setProperty("helpContext", r.helpContext);
    const QStringList filters = QtFilters(r.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        if (r.filterIndex >= 1 && r.filterIndex <= filters.size()) {
            dlg.selectNameFilter(filters[r.filterIndex - 1]);
        }
    }
    if (r.kind == FileDialogRequest::Folder) {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::Directory);
        dlg.setOption(QFileDialog::ShowDirsOnly);
    } else if (r.kind == FileDialogRequest::Open) {
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(r.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else {
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setFileMode(QFileDialog::AnyFile);
        if (!r.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite);
        if (!r.defaultExt.empty()) dlg.setDefaultSuffix(FromAnsi(r.defaultExt));
    }
    if (!r.fileName.empty()) dlg.selectFile(FromNativePath(r.fileName));
    if (dlg.exec() != QDialog::Accepted) return answer;
    for (const QString& f : dlg.selectedFiles())
        answer.files.push_back(ToNativePath(f));
    const qsizetype idx = filters.indexOf(dlg.selectedNameFilter());
    if (idx >= 0) answer.filterIndex = static_cast<int>(idx) + 1;
    answer.accepted = !answer.files.empty();
    return answer;
}

FileDialogAnswer Ask(const FileDialogRequest& request) {
    detail::PlatformModalScope modal;
    if (FileDialogHandler handler = g_handler) return handler(request);
    return RunRealDialog(request);
}

} // namespace

std::vector<std::string> FileDialogNameFilters(const std::string& filter1251) {
    const std::vector<std::string> parts = SplitBars(filter1251);
    std::vector<std::string> out;
    for (size_t i = 0; i < parts.size(); i += 2) {
        // An entry without patterns stays in its place, so that the entries keep their numbers
        // (the save dialog's Unicode entry has none when no file type is set); it lists every
        // file.
        const std::string given = i + 1 < parts.size() ? parts[i + 1] : std::string();
        std::string patterns = given.empty() ? std::string("*") : given;
        for (char& c : patterns) {
            if (c == ';') c = ' ';
        }
        // A description that shows its patterns already ("Все файлы (*.*)") shows them once.
        std::string description = parts[i];
        for (const std::string& shown : {" (" + given + ")", " (" + patterns + ")"}) {
            if (!given.empty() && description.ends_with(shown)) {
                description.resize(description.size() - shown.size());
                break;
            }
        }
        out.push_back(description + " (" + patterns + ")");
    }
    return out;
}

FileDialogAnswer GetOpenFileNames(const FileDialogRequest& request) {
    FileDialogRequest r = request;
    r.kind = FileDialogRequest::Open;
    return Ask(r);
}

FileDialogAnswer GetSaveFileName(const FileDialogRequest& request) {
    FileDialogRequest r = request;
    r.kind = FileDialogRequest::Save;
    r.multiSelect = false;
    return Ask(r);
}

FileDialogAnswer GetExistingFolder(const FileDialogRequest& request) {
    FileDialogRequest r = request;
    r.kind = FileDialogRequest::Folder;
    r.multiSelect = false;
    r.filter.clear();
    return Ask(r);
}

void SetFileDialogHandler(FileDialogHandler handler) {
    g_handler = std::move(handler);
}

} // namespace mv
