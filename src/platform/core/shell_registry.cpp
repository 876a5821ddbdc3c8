#include "platform/core/shell_registry.h"

#include "encodings/cp1251.h"
#include "encodings/texts.h"

namespace mv {

namespace {

// The shell shows these in Russian whatever the program's language.
constexpr std::string_view kOurVerb = "Открыть Морвелем"_ru;
constexpr std::string_view kOurDescription = "Текст в неизвестной кодировке"_ru;
constexpr const char* kClasses = "HKLM";
constexpr const char* kClassesRoot = "HKCR";
constexpr const char* kSaved = "Morvenkal\\ShellOld";

std::string Fold(const std::string& name) {
    return AnsiUpperCase(name);
}

// The folded key is the other folded key or one below it.
bool AtOrBelow(const std::string& key, const std::string& above) {
    return key == above || key.compare(0, above.size() + 1, above + '\\') == 0;
}

} // namespace

MemoryRegistry::MemoryRegistry(std::string executable) : ExecutablePath(std::move(executable)) {}

MemoryRegistry::Root& MemoryRegistry::RootOf(const std::string& root) {
    return Roots[Fold(root)];
}

const MemoryRegistry::Root* MemoryRegistry::FindRoot(const std::string& root) const {
    const auto it = Roots.find(Fold(root));
    return it == Roots.end() ? nullptr : &it->second;
}

bool MemoryRegistry::KeyExists(const std::string& root, const std::string& key) const {
    const Root* keys = FindRoot(root);
    if (!keys) return false;
    // A key exists once it or a key below it was written. The keys below it are the ones that
    // begin with its path and a backslash; siblings such as "key.x" sort between the two.
    const std::string folded = Fold(key);
    if (keys->count(folded) != 0) return true;
    const auto below = keys->lower_bound(folded + '\\');
    return below != keys->end() && AtOrBelow(below->first, folded);
}

std::optional<std::string> MemoryRegistry::Read(const std::string& root, const std::string& key,
                                                const std::string& name) const {
    const Root* keys = FindRoot(root);
    if (!keys) return std::nullopt;
    const auto k = keys->find(Fold(key));
    if (k == keys->end()) return std::nullopt;
    const auto v = k->second.Values.find(Fold(name));
    if (v == k->second.Values.end()) return std::nullopt;
    return v->second.second;
}

bool MemoryRegistry::Write(const std::string& root, const std::string& key, const std::string& name,
                           const std::string& value) {
    const std::string folded = Fold(key);
    for (const auto& [failRoot, failKey] : Failing)
        if (failRoot == Fold(root) && AtOrBelow(folded, failKey)) return false;
    Key& entry = RootOf(root)[folded];
    if (entry.Name.empty()) entry.Name = key;
    auto& slot = entry.Values[Fold(name)];
    if (slot.first.empty()) slot.first = name;
    slot.second = value;
    ++ChangeCount;
    return true;
}

void MemoryRegistry::DeleteTree(const std::string& root, const std::string& key) {
    Root& keys = RootOf(root);
    const std::string folded = Fold(key);
    if (keys.erase(folded) != 0) ++ChangeCount;
    for (auto it = keys.lower_bound(folded + '\\'); it != keys.end();) {
        if (!AtOrBelow(it->first, folded)) break;
        it = keys.erase(it);
        ++ChangeCount;
    }
}

bool MemoryRegistry::WriteClasses(const std::string& key, const std::string& name,
                                  const std::string& value) {
    const bool written = Write(kClasses, key, name, value);
    Write(kClassesRoot, key, name, value);
    return written;
}

void MemoryRegistry::DeleteClasses(const std::string& key) {
    DeleteTree(kClasses, key);
    DeleteTree(kClassesRoot, key);
}

void MemoryRegistry::Set(const std::string& root, const std::string& key, const std::string& name,
                         const std::string& value) {
    Write(root, key, name, value);
}

void MemoryRegistry::FailWritesUnder(const std::string& root, const std::string& key) {
    Failing.emplace(Fold(root), Fold(key));
}

std::vector<std::string> MemoryRegistry::Dump(const std::string& root) const {
    std::vector<std::string> lines;
    if (const Root* keys = FindRoot(root))
        for (const auto& [folded, key] : *keys)
            for (const auto& [foldedName, value] : key.Values)
                lines.push_back(key.Name + (value.first.empty() ? "" : "|" + value.first) + "=" +
                                value.second);
    return lines;
}

std::optional<std::string> MemoryRegistry::ExtensionClass(const std::string& type) {
    if (!KeyExists(kClasses, "." + type)) return std::nullopt;
    return Read(kClasses, "." + type, "").value_or("");
}

bool MemoryRegistry::AddOurExtension(const std::string& type) {
    return WriteClasses("." + type, "", OurClass());
}

void MemoryRegistry::RemoveOurExtension(const std::string& type) {
    DeleteClasses("." + type);
}

bool MemoryRegistry::ClassExists(const std::string& typeClass) {
    return KeyExists(kClasses, typeClass);
}

bool MemoryRegistry::AddOurVerb(const std::string& typeClass) {
    const bool verb = WriteClasses(typeClass + "\\Shell\\Morvenkal", "", std::string(kOurVerb));
    const bool command = WriteClasses(typeClass + "\\Shell\\Morvenkal\\command", "", OurCommand());
    return verb && command;
}

void MemoryRegistry::RemoveOurVerb(const std::string& typeClass) {
    DeleteClasses(typeClass + "\\Shell\\Morvenkal");
}

std::string MemoryRegistry::DefaultCommand(const std::string& typeClass) {
    return Read(kClasses, typeClass + "\\Shell\\open\\command", "").value_or("");
}

bool MemoryRegistry::SetDefaultCommand(const std::string& typeClass, const std::string& command) {
    return WriteClasses(typeClass + "\\Shell\\open\\command", "", command);
}

std::optional<std::string> MemoryRegistry::SavedCommand(const std::string& typeClass) {
    return Read(kClasses, kSaved, "File_" + typeClass);
}

bool MemoryRegistry::SaveCommand(const std::string& typeClass, const std::string& command) {
    return WriteClasses(kSaved, "File_" + typeClass, command);
}

bool MemoryRegistry::WriteOurClass() {
    const bool described = Write(kClasses, "Morvenkal", "", std::string(kOurDescription));
    const bool icon = Write(kClasses, "Morvenkal\\DefaultIcon", "", ExecutablePath + ",0");
    const bool command = Write(kClasses, "Morvenkal\\shell\\open\\command", "", OurCommand());
    return described && icon && command;
}

void MemoryRegistry::DeleteOurClass() {
    DeleteTree(kClasses, "Morvenkal");
}

std::string MemoryRegistry::RegisteredExecutable() {
    std::string icon = Read(kClasses, "Morvenkal\\DefaultIcon", "").value_or("");
    if (icon.size() >= 2 && icon.compare(icon.size() - 2, 2, ",0") == 0)
        icon.resize(icon.size() - 2);
    return icon;
}

std::string MemoryRegistry::OurCommand() const {
    return "\"" + ExecutablePath + "\" %1";
}

std::string MemoryRegistry::OurMark() const {
    const auto slash = ExecutablePath.find_last_of("\\/");
    return slash == std::string::npos ? ExecutablePath : ExecutablePath.substr(slash + 1);
}

} // namespace mv
