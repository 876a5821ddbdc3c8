#include "app/core/file_filters.h"

#include <set>

#include "encodings/cp1251.h"
#include "encodings/texts.h"

namespace mv {

namespace {

constexpr TextPair kRegisteredTypes{"Зарегестрированные типы|"_ru, "Registered types|"};
constexpr TextPair kAllFiles{"Все файлы"_ru, "All files"};
constexpr TextPair kUnicodeText{"|Текст в формате Unicode|"_ru, "|Text in Unicode format|"};

} // namespace

bool IsTypeSeparator(unsigned char c) {
    switch (c) {
    case 32:
    case 34:
    case 42:
    case 44:
    case 46:
    case 47:
    case 58:
    case 59:
    case 60:
    case 62:
    case 63:
    case 92:
    case 124:
        return true;
    default:
        return c >= 127 && c <= 191;
    }
}

std::vector<std::string> FileTypesOf(const std::string& text) {
    std::vector<std::string> types;
    std::set<std::string> seen;
    std::string type;
    for (const char c : text + ' ') {
        if (!IsTypeSeparator(static_cast<unsigned char>(c))) {
            type += c;
            continue;
        }
        if (type.empty()) continue;
        if (AnsiUpperCase(type) != type) type = AnsiLowerCase(type);
        if (seen.insert(AnsiUpperCase(type)).second) types.push_back(type);
        type.clear();
    }
    return types;
}

FileFilters MakeFileFilters(const std::vector<std::string>& types, std::uint8_t language) {
    std::string patterns;
    for (const std::string& type : types) {
        if (!patterns.empty()) patterns += ';';
        patterns += "*." + AnsiLowerCase(type);
    }
    FileFilters filters;
    filters.UnicodeFilterIndex = patterns.empty() ? 2 : 3;
    if (!patterns.empty()) {
        filters.Open += kRegisteredTypes.In(language);
        filters.Open += patterns;
        filters.Open += '|';
    }
    filters.Open += kAllFiles.In(language);
    filters.Open += " (*.*)|*.*";
    filters.Save = filters.Open;
    filters.Save += kUnicodeText.In(language);
    filters.Save += patterns;
    return filters;
}

} // namespace mv
