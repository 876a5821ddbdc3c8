// The file-type registration on the freedesktop desktop.
//
// Our class is the desktop entry "morvenkal.desktop" in the user's applications folder; a type's
// class is its MIME type. Our verb on a type is our entry among the type's added associations in
// the user's mimeapps.list, its default command the type's entry among the default applications
// there; the commands saved while ours is the default, and the globs of our own MIME package (for
// the types that have no MIME type), are kept in a state file of ours. A line, group or file that
// was not there before the registration is gone again after the release; every other byte of
// mimeapps.list stays as it was. The desktop-specific lists ("<desktop>-mimeapps.list") are left
// alone: the user's own list is the one each desktop reads after them.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/shell_registry.h"

namespace mv {

struct DesktopPlaces {
    std::filesystem::path DataHome;   // $XDG_DATA_HOME, or ~/.local/share
    std::filesystem::path ConfigHome; // $XDG_CONFIG_HOME, or ~/.config
    static DesktopPlaces FromEnvironment();
};

class DesktopRegistry : public ShellRegistry {
public:
    // The first MIME type the desktop's database gives for a file name (UTF-8); empty for none.
    using MimeTypeOf = std::function<std::string(const std::string& fileName)>;
    // Brings the MIME database of the folder up to date; false when that failed.
    using RefreshMimeDatabase = std::function<bool(const std::filesystem::path& mimeFolder)>;

    // The executable path is UTF-8; the icon is the bytes of a PNG image (none when empty).
    DesktopRegistry(std::string executable, std::string iconPng, MimeTypeOf mimeTypeOf,
                    RefreshMimeDatabase refresh, DesktopPlaces places);

    std::filesystem::path EntryPath() const;
    std::filesystem::path MimeAppsPath() const;
    std::filesystem::path PackagePath() const;
    std::filesystem::path StatePath() const;
    std::filesystem::path IconPath() const;

    // The Exec line of the desktop entry for the executable, its path quoted only when it holds a
    // character the entry rules reserve; empty when the path cannot be one (it holds a line
    // break).
    static std::string ExecLine(const std::string& executable);

    std::optional<std::string> ExtensionClass(const std::string& type) override;
    bool AddOurExtension(const std::string& type) override;
    // Not one with a control character or a glob character, which no glob can be made of.
    bool CanHaveOurExtension(const std::string& type) const override;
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
    std::string OurClass() const override { return "application/x-morvenkal"; }
    std::string OurCommand() const override { return "morvenkal.desktop"; }
    std::string OurMark() const override { return "morvenkal.desktop"; }

private:
    struct State {
        std::vector<std::pair<std::string, std::string>> Saved;        // class, command
        std::vector<std::string> Globs;                                // Windows-1251 types
        std::vector<std::string> CreatedGroups;                        // of mimeapps.list
        std::vector<std::pair<std::string, std::string>> CreatedLines; // group, class
        std::vector<std::filesystem::path> CreatedFolders;
        bool CreatedList = false;
    };
    State ReadState() const;
    // The state, with the folders that writing it makes.
    bool WriteState(const State& state) const;
    // A file of ours written, and the folders the writing makes kept in the state.
    bool WriteOurFile(const std::filesystem::path& path, const std::string& bytes) const;
    bool WritePackage(const State& state) const;
    bool WriteEntry() const;
    // Writes the desktop entry again when there is one.
    void RefreshEntry() const;
    // Our id added to (or taken from) the value of the class in a group of mimeapps.list.
    bool AddToList(const std::string& group, const std::string& typeClass, bool first);
    void RemoveFromList(const std::string& group, const std::string& typeClass,
                        const std::string& replacement = {});
    std::optional<std::string> ListValue(const std::string& group,
                                         const std::string& typeClass) const;

    std::string ExecutablePath;
    std::string IconPng;
    MimeTypeOf MimeType;
    RefreshMimeDatabase Refresh;
    DesktopPlaces Places;
};

} // namespace mv
