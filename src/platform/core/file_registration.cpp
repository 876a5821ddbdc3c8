#include "platform/core/file_registration.h"

#include <algorithm>

#include "encodings/cp1251.h"

namespace mv {

namespace {

bool IsUpperType(const std::string& type) {
    return AnsiUpperCase(type) == type;
}

bool SameType(const std::string& a, const std::string& b) {
    return AnsiUpperCase(a) == AnsiUpperCase(b);
}

// The list holds the type, found without regard to case and equal to it with case.
bool HoldsExactly(const std::vector<std::string>& list, const std::string& type) {
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const std::string& t) { return SameType(t, type); });
    return it != list.end() && *it == type;
}

std::string Join(const std::vector<std::string>& types) {
    std::string text;
    for (const std::string& type : types) {
        if (!text.empty()) text += ", ";
        text += type;
    }
    return text;
}

// Releasing a type must not take from another type that stays what both rely on: txt and asc of
// one class share the verb, TXT and ASC the taken-over open command.
bool ClassStillUsed(ShellRegistry& registry, const std::vector<std::string>& kept,
                    const std::string& released, const std::string& typeClass) {
    for (const std::string& type : kept) {
        if (SameType(type, released) || IsUpperType(type) != IsUpperType(released)) continue;
        if (registry.ExtensionClass(type) == typeClass) return true;
    }
    return false;
}

void Release(ShellRegistry& registry, const std::vector<std::string>& newTypes,
             const std::string& type) {
    const std::optional<std::string> typeClass = registry.ExtensionClass(type);
    if (!typeClass) return;
    if (*typeClass == registry.OurClass()) {
        registry.RemoveOurExtension(type);
        return;
    }
    if (typeClass->empty() || !registry.ClassExists(*typeClass)) return;
    if (ClassStillUsed(registry, newTypes, type, *typeClass)) return;
    if (IsUpperType(type))
        registry.SetDefaultCommand(*typeClass, registry.SavedCommand(*typeClass).value_or(""));
    else
        registry.RemoveOurVerb(*typeClass);
}

enum class Registration { Took, Failed, Refused };

Registration Outcome(bool took) {
    return took ? Registration::Took : Registration::Failed;
}

// Registers one type. A type's open command is taken over only once its previous one is kept
// where the release finds it again.
Registration Register(ShellRegistry& registry, std::string& type) {
    const std::optional<std::string> typeClass = registry.ExtensionClass(type);
    if (!typeClass) {
        const bool can = registry.CanHaveOurExtension(type);
        const bool added = can && registry.AddOurExtension(type);
        type = AnsiUpperCase(type);
        return can ? Outcome(added) : Registration::Refused;
    }
    // An extension that names no class has nothing to add a verb to.
    if (typeClass->empty()) return Registration::Failed;
    if (!IsUpperType(type)) return Outcome(registry.AddOurVerb(*typeClass));
    const std::string old = registry.DefaultCommand(*typeClass);
    if (old.find(registry.OurMark()) == std::string::npos &&
        (!registry.SaveCommand(*typeClass, old) || registry.SavedCommand(*typeClass) != old))
        return Registration::Failed;
    return Outcome(registry.SetDefaultCommand(*typeClass, registry.OurCommand()));
}

} // namespace

std::vector<std::string> RegisteredTypeList(const std::string& registered) {
    std::vector<std::string> types;
    const std::string text = registered + ", ";
    std::size_t start = 0;
    for (std::size_t comma; (comma = text.find(',', start)) != std::string::npos;
         start = comma + 2) {
        if (comma > start) types.push_back(text.substr(start, comma - start));
        if (comma + 2 > text.size()) break;
    }
    return types;
}

void UpdateFileTypes(ShellRegistry& registry, const FileTypesOfText& typesOf,
                     FileTypeTexts& texts) {
    texts.Refused.clear();
    if (texts.Text == texts.Registered) return;
    std::vector<std::string> newTypes = typesOf(texts.Text);
    const std::vector<std::string> oldTypes = RegisteredTypeList(texts.Registered);

    for (const std::string& type : oldTypes)
        if (!HoldsExactly(newTypes, type)) Release(registry, newTypes, type);

    std::vector<std::string> registered;
    for (std::string& type : newTypes) {
        if (HoldsExactly(oldTypes, type)) {
            registered.push_back(type);
            continue;
        }
        const Registration outcome = Register(registry, type);
        if (outcome != Registration::Failed) registered.push_back(type);
        if (outcome == Registration::Refused) texts.Refused.push_back(type);
    }

    texts.Text = Join(newTypes);
    texts.Registered = Join(registered);
}

void RegisterProgram(ShellRegistry& registry, const FileTypesOfText& typesOf, bool install,
                     FileTypeTexts& texts) {
    if (!install) {
        texts.Text.clear();
        UpdateFileTypes(registry, typesOf, texts);
        registry.DeleteOurClass();
        return;
    }
    const std::string before = registry.RegisteredExecutable();
    registry.WriteOurClass();
    if (before.empty() || before == registry.Executable()) return;
    // Started from somewhere else: every type released under the old registration and registered
    // again for this executable.
    const std::string kept = texts.Text;
    texts.Text.clear();
    UpdateFileTypes(registry, typesOf, texts);
    texts.Text = kept;
    UpdateFileTypes(registry, typesOf, texts);
}

} // namespace mv
