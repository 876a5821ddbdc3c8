#include "batch/batch_names.h"

#include <vector>

namespace mv {

namespace {

// The characters of a UTF-8 name, each as its bytes; a byte that starts no well-formed
// character is a character of its own, so any name the file system allows splits.
std::vector<std::string_view> Characters(std::string_view s) {
    std::vector<std::string_view> chars;
    size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        size_t length = 1;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
            length = 3;
        else if (lead >= 0xF0 && lead <= 0xF4)
            length = 4;
        if (i + length > s.size()) length = 1;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        chars.push_back(s.substr(i, length));
        i += length;
    }
    return chars;
}

std::string Expand(std::string_view pattern, std::string_view source) {
    const std::vector<std::string_view> sourceChars = Characters(source);
    std::string built;
    size_t builtChars = 0;
    for (const std::string_view c : Characters(pattern)) {
        if (c == "*") {
            built += source;
            builtChars += sourceChars.size();
        } else if (c == "?") {
            if (builtChars < sourceChars.size()) {
                built += sourceChars[builtChars];
                ++builtChars;
            }
        } else {
            built += c;
            ++builtChars;
        }
    }
    return built;
}

} // namespace

std::pair<std::string, std::string> SplitExt(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {std::string(name), std::string()};
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

std::string MakeTargetFileName(std::string_view source, std::string_view mask) {
    // A mask without a "." leaves the extension as it is.
    const bool maskHasDot = mask.find('.') != std::string_view::npos;
    const auto [namePattern, extPart] = SplitExt(mask);
    const std::string_view extPattern = maskHasDot ? std::string_view(extPart) : "*";
    const auto [name, ext] = SplitExt(source);
    std::string result = Expand(namePattern, name);
    const std::string expandedExt = Expand(extPattern, ext);
    // "file." and "file" are two files here: a pattern that takes the source's extension keeps
    // the empty one after its dot.
    const bool keepsDot = !source.empty() && source.back() == '.' &&
                          extPattern.find_first_of("*?") != std::string_view::npos;
    if (!expandedExt.empty() || keepsDot) {
        result += '.';
        result += expandedExt;
    }
    return result;
}

bool IsUsableFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

TargetName MakeTargetName(std::string_view folder, std::string_view source, std::string_view mask) {
    TargetName target;
    target.fileName = MakeTargetFileName(source, mask);
    target.usable = IsUsableFileName(target.fileName);
    target.path = folder;
    if (!folder.empty() && folder.back() != '/') target.path += '/';
    target.path += target.fileName;
    return target;
}

std::string BackupName(std::string_view target, int k) {
    const size_t slash = target.rfind('/');
    const size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    size_t dot = target.rfind('.');
    if (dot == std::string_view::npos || dot < nameStart) dot = target.size();
    std::string name(target.substr(0, dot));
    const std::string digits = std::to_string(1000 + k);
    name += '.';
    name += digits.substr(1);
    return name;
}

} // namespace mv
