// The main window started as the program starts it, on a config folder of its own that holds the
// shipped encodings, schemes and dictionary, with message boxes and file dialogs answered by the
// test. For the end-to-end tests of the commands.
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "helpers/platform_seams.h"

namespace mv {
class TMainMorvenkalForm;
class TProgrForm;
} // namespace mv

namespace mvtest {

class StartedWindow {
public:
    // The program started with this command line (by default with no file).
    explicit StartedWindow(const std::string& commandLine = "\"/usr/bin/morvenkal\" ");
    ~StartedWindow();
    StartedWindow(const StartedWindow&) = delete;
    StartedWindow& operator=(const StartedWindow&) = delete;

    mv::TMainMorvenkalForm& Form() { return *form_; }
    mv::TMainMorvenkalForm* operator->() { return form_.get(); }
    MessageBoxAnswers& Boxes() { return *boxes_; }
    FileDialogAnswers& Dialogs() { return *dialogs_; }
    // A folder for the test's own files, removed with the window.
    QString Folder() const { return files_.path(); }
    std::string FilePath(const char* name) const;

    // The letter of the encoding button with this caption ("KOI"); 0 when there is none.
    char Letter(const char* caption);
    // A readable Windows-1251 text as it reads after the given conversions of its bytes: each
    // pair is (from, to) letters of the current tables.
    std::string Garble(std::string text, std::initializer_list<std::pair<char, char>> steps);

private:
    QTemporaryDir config_;
    QTemporaryDir files_;
    std::unique_ptr<MessageBoxAnswers> boxes_;
    std::unique_ptr<FileDialogAnswers> dialogs_;
    std::unique_ptr<mv::TMainMorvenkalForm> form_;
    std::unique_ptr<mv::TProgrForm> progress_;
};

// A Russian text of everyday words (Windows-1251, CR LF line ends) that the recognizer reads.
std::string RussianSample();

// Bytes as a string, for comparisons that show the differing bytes.
QByteArray Bytes(const std::string& s);

// The bytes of a file (native path), or "<missing>" when it cannot be read.
std::string ReadFile(const std::string& path);

// The clipboard's text as Windows-1251 bytes.
std::string ClipboardBytes();

} // namespace mvtest
