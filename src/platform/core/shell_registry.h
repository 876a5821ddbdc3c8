// The places of the desktop shell that the file-type registration touches, as named operations:
// a file type's class, our own extension, our verb on a class, a class's default open command, the
// saved previous commands and our own class. Types are Windows-1251, as the "Файлы:" field holds
// them. Two stand behind it: the in-memory registry below, with the registry's own keys and values
// for the registration's tests, and the freedesktop desktop of desktop_registry.h.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mv {

class ShellRegistry {
public:
    virtual ~ShellRegistry() = default;

    // The class the type's extension names: nothing when the type has no extension of its own,
    // empty when it names none.
    virtual std::optional<std::string> ExtensionClass(const std::string& type) = 0;
    // Gives a type that had no extension of its own our class; false when that failed.
    virtual bool AddOurExtension(const std::string& type) = 0;
    // False for a type the shell can never give our extension, whatever is tried.
    virtual bool CanHaveOurExtension(const std::string& /*type*/) const { return true; }
    virtual void RemoveOurExtension(const std::string& type) = 0;
    virtual bool ClassExists(const std::string& typeClass) = 0;

    // Our verb "Открыть Морвелем" beside the class's own commands.
    virtual bool AddOurVerb(const std::string& typeClass) = 0;
    virtual void RemoveOurVerb(const std::string& typeClass) = 0;

    // The command that opens a file of the class by default; empty when none is known.
    virtual std::string DefaultCommand(const std::string& typeClass) = 0;
    virtual bool SetDefaultCommand(const std::string& typeClass, const std::string& command) = 0;
    // The class's previous default command, kept while ours replaces it.
    virtual std::optional<std::string> SavedCommand(const std::string& typeClass) = 0;
    virtual bool SaveCommand(const std::string& typeClass, const std::string& command) = 0;

    // Our own class: description, icon and open command, naming the running executable.
    virtual bool WriteOurClass() = 0;
    // Our class with everything kept under it (the saved commands too).
    virtual void DeleteOurClass() = 0;
    // The executable our class named before the last WriteOurClass; empty when there was none.
    virtual std::string RegisteredExecutable() = 0;

    // The executable WriteOurClass names: the running one.
    virtual std::string Executable() const = 0;
    virtual std::string OurClass() const = 0;
    // The open command that runs us, and the mark by which a command is known to be ours.
    virtual std::string OurCommand() const = 0;
    virtual std::string OurMark() const = 0;
};

// The registry as the classic shell keeps it, in memory: the keys under
// HKEY_LOCAL_MACHINE\SOFTWARE\Classes and their mirror under HKEY_CLASSES_ROOT, key and value
// names compared without regard to case as the registry compares them. Reads look at the first
// root only; the class-relative writes go to both.
class MemoryRegistry : public ShellRegistry {
public:
    // The executable path as the system reports it ("C:\Program Files\Morvenkal\morvenkal.exe").
    explicit MemoryRegistry(std::string executable);

    // The executable the next WriteOurClass names (the program started from somewhere else).
    void SetExecutable(std::string executable) { ExecutablePath = std::move(executable); }

    // A value of a key under a root ("HKLM" for HKEY_LOCAL_MACHINE\SOFTWARE\Classes, "HKCR");
    // an empty value name is the key's default value.
    void Set(const std::string& root, const std::string& key, const std::string& name,
             const std::string& value);
    // Writes under the key (and its subkeys) of the root fail from now on.
    void FailWritesUnder(const std::string& root, const std::string& key);
    // Every value of a root, one line each in key order: key "=" value for a default value,
    // key "|" name "=" value for a named one; keys as they were first written.
    std::vector<std::string> Dump(const std::string& root) const;
    // How many writes and deletions have been made.
    int Changes() const { return ChangeCount; }

    std::optional<std::string> ExtensionClass(const std::string& type) override;
    bool AddOurExtension(const std::string& type) override;
    void RemoveOurExtension(const std::string& type) override;
    bool ClassExists(const std::string& typeClass) override;
    bool AddOurVerb(const std::string& typeClass) override;
    void RemoveOurVerb(const std::string& typeClass) override;
    std::string DefaultCommand(const std::string& typeClass) override;
    bool SetDefaultCommand(const std::string& typeClass, const std::string& command) override;
    std::optional<std::string> SavedCommand(const std::string& typeClass) override;
    bool SaveCommand(const std::string& typeClass, const std::string& command) override;
    bool WriteOurClass() override;
    void DeleteOurClass() override;
    std::string RegisteredExecutable() override;
    std::string Executable() const override { return ExecutablePath; }
    std::string OurClass() const override { return "Morvenkal"; }
    std::string OurCommand() const override;
    std::string OurMark() const override;

private:
    struct Key {
        std::string Name;
        std::map<std::string, std::pair<std::string, std::string>> Values; // folded name -> both
    };
    using Root = std::map<std::string, Key>; // folded path -> key

    Root& RootOf(const std::string& root);
    const Root* FindRoot(const std::string& root) const;
    bool KeyExists(const std::string& root, const std::string& key) const;
    std::optional<std::string> Read(const std::string& root, const std::string& key,
                                    const std::string& name) const;
    bool Write(const std::string& root, const std::string& key, const std::string& name,
               const std::string& value);
    void DeleteTree(const std::string& root, const std::string& key);
    // The class-relative forms: written to both roots, true when the first took it.
    bool WriteClasses(const std::string& key, const std::string& name, const std::string& value);
    void DeleteClasses(const std::string& key);

    std::string ExecutablePath;
    std::map<std::string, Root> Roots;
    std::set<std::pair<std::string, std::string>> Failing; // root, folded key
    int ChangeCount = 0;
};

} // namespace mv
