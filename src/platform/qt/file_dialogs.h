// The open, save and folder dialogs behind one seam: the program asks through these wrappers, and
// tests install a handler that answers in place of a real dialog.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mv {

struct FileDialogRequest {
    enum Kind { Open, Save, Folder };
    Kind kind = Open;
    std::string title; // Windows-1251
    // Pairs of description and patterns, each part ended by '|': "Текст|*.txt;*.asc|Все|*.*"
    // (Windows-1251).
    std::string filter;
    int filterIndex = 1;         // 1-based, as the filter's pairs are counted
    std::string initialDir;      // native path
    std::string fileName;        // native path or bare name proposed in the dialog
    std::string defaultExt;      // without the dot; added to a typed name that has none (save only)
    bool multiSelect = false;    // open only
    bool overwritePrompt = true; // save only
    int helpContext = 0;         // what F1 shows while the dialog is open
};

struct FileDialogAnswer {
    bool accepted = false;
    std::vector<std::string> files; // native paths, in the order chosen (the folder chosen)
    int filterIndex = 1;            // 1-based filter pair in use when the dialog closed
};

// Open dialog: the existing files chosen (several when multiSelect).
FileDialogAnswer GetOpenFileNames(const FileDialogRequest& request);
// Save dialog: one file name.
FileDialogAnswer GetSaveFileName(const FileDialogRequest& request);
// Folder dialog: one existing folder (title, initial folder and help context are used).
FileDialogAnswer GetExistingFolder(const FileDialogRequest& request);

// The filter as Qt's name filters ("Текст (*.txt *.asc)"), one per pair; a description without
// patterns lists every file ("Текст (*)"), and one that ends with its patterns in brackets shows
// them only once.
std::vector<std::string> FileDialogNameFilters(const std::string& filter1251);

using FileDialogHandler = std::function<FileDialogAnswer(const FileDialogRequest&)>;
// An empty function restores the real dialogs.
void SetFileDialogHandler(FileDialogHandler handler);

} // namespace mv
