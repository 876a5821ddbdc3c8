// The file types of the "Файлы:" field and the file dialogs' filters made from them. The main
// window, the batch dialog's file list and the registration with the desktop read the same types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mv {

// The characters that separate file types in the "Файлы:" field: blank, '"', '*', ',', '.', '/',
// ':', ';', '<', '>', '?', '\', '|' and the codes 127 to 191.
bool IsTypeSeparator(unsigned char c);

// The file types of the field as a registration would keep them: mixed case becomes lower case,
// and of one type written twice (case aside) the first stays.
std::vector<std::string> FileTypesOf(const std::string& text);

// The filters of the file dialogs, in the dialogs' "description|patterns|..." form (Windows-1251).
struct FileFilters {
    std::string Open; // the open dialogs: the types, then all files
    std::string Save; // the open filter and the Unicode entry with the types' patterns
    // The place of the Unicode entry in the save filter (1-based).
    int UnicodeFilterIndex = 2;

    bool operator==(const FileFilters&) const = default;
};

// The filters for the given types ("*." + the type in lower case each), by the language byte.
FileFilters MakeFileFilters(const std::vector<std::string>& types, std::uint8_t language);

} // namespace mv
