// The main window's document list: which document a new one replaces, which one is shown after a
// close, and how the documents follow the encoding buttons when the encoding list was edited.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/core/file_data.h"

namespace mv {

// One entry of the document list: the file name without its folder, and the document it owns.
struct DocumentEntry {
    std::string Name;
    std::unique_ptr<TFileData> Data;
};

// The file name without its folder.
std::string FileNameWithoutFolder(const std::string& path);

// A stored position may be older than the text it is applied to: the value within low..high.
std::int32_t ClampPosition(std::int32_t value, std::int32_t low, std::int32_t high);

// The document a new one for the file takes the place of: the one of the same file, else a blank
// one; -1 when there is none, and the new document is added.
int DocumentToReplace(const std::vector<DocumentEntry>& documents, const std::string& fileName);

// The document shown once the one at `closed` is gone: the one before it, or the first, among the
// `remaining` documents (at least one).
std::size_t DocumentAfterClose(int closed, std::size_t remaining);

// An encoding button as the documents know it: its letter and its caption.
struct ButtonCaption {
    char Letter = 'A';
    std::string Caption;
};

// Each document's serial with the caption of its encoding's button (empty when no button has its
// letter), taken before the encoding editor opens, so that documents opened or closed while it is
// open do not shift the pairing.
using ButtonCaptionRecord = std::vector<std::pair<std::uint64_t, std::string>>;
ButtonCaptionRecord RecordButtonCaptions(const std::vector<DocumentEntry>& documents,
                                         const std::vector<ButtonCaption>& buttons);

// After the edit each document takes the button that has its recorded caption. One opened while
// the editor was open, or whose caption no button has any more, takes the first button (the base
// encoding 'A' when there is none). Returns the notice's lines for the documents whose button
// went, each "\r\n" + name + " : " + former caption + " -> " + the first button's caption.
std::string RemapDocumentEncodings(std::vector<DocumentEntry>& documents,
                                   const ButtonCaptionRecord& record,
                                   const std::vector<ButtonCaption>& buttons);

} // namespace mv
