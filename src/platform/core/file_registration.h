// The file-type registration: the types of the "Файлы:" field brought in line with the shell, our
// class written at every start, everything released at uninstall. It runs against any
// ShellRegistry; the texts are Windows-1251.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/shell_registry.h"

namespace mv {

// The types of the field as a registration keeps them (mixed case made lower case, a type
// written twice kept once).
using FileTypesOfText = std::function<std::vector<std::string>(const std::string& text)>;

// The field's text and the list registered last time (", "-joined), as the window keeps them.
struct FileTypeTexts {
    std::string Text;
    std::string Registered;
    // The types the last update found the shell can never register, for the window to tell.
    std::vector<std::string> Refused{};
};

// Brings the registration in line with the text: the types no longer asked for (or asked for in
// the other case) released, the new ones registered. Afterwards the text lists the types in their
// registered form and Registered those whose registration took; a type whose writes failed stays
// in the text only, so the next update tries it again. A type the shell can never register is
// listed in Refused and in Registered too, so that the field still shows it at the next start
// and no update tries it again.
void UpdateFileTypes(ShellRegistry& registry, const FileTypesOfText& typesOf, FileTypeTexts& texts);

// With true, writes our class and, when it named another executable before, releases every type
// and registers it again for this one; with false, releases every type and deletes our class.
void RegisterProgram(ShellRegistry& registry, const FileTypesOfText& typesOf, bool install,
                     FileTypeTexts& texts);

// The registered list as a list: cut at each ",", the blank after each comma dropped.
std::vector<std::string> RegisteredTypeList(const std::string& registered);

} // namespace mv
