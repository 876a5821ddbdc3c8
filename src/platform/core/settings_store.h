// The program's settings: string values by name, kept in one file of the user's config folder.
//
// Every value is a byte string (Windows-1251 text) kept exactly as it was written: commas,
// semicolons, blanks, line ends and Cyrillic letters come back unchanged, and a value that is
// present but empty is not the same as an absent one. Names are matched without regard to the case
// of ASCII letters and keep the spelling they were first written with.
//
// The file holds one "Name=value" line per value. A backslash starts an escape: "\\" is a
// backslash, "\n" and "\r" the line-end bytes, "\xHH" any other byte outside printable ASCII, so
// the file itself stays plain ASCII whatever the values hold. Lines starting with "#", empty lines
// and lines that cannot be read (no "=", a broken escape) are skipped, and a missing file gives an
// empty store, so every value takes its default. A file that is there but cannot be opened or read
// gives an empty store too, but one that refuses to be saved: saving it would replace every value
// the file holds with the defaults.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "util/safe_file.h"

namespace mv {

// Reads an integer the way the settings store its numbers and the font string its fields: blanks
// before the number, an optional "+" or "-", then decimal digits, or hexadecimal digits after "$"
// or "0x"; nothing may follow. A decimal number must lie within the signed 32-bit range; a
// hexadecimal one may use all 32 bits and is taken as their signed value ("$FFFFFFFF" is -1).
// Anything else is not an integer.
std::optional<std::int32_t> ParseSettingsInteger(std::string_view text);

class SettingsStore {
public:
    using Entry = std::pair<std::string, std::string>;

    SettingsStore() = default;

    // $XDG_CONFIG_HOME/morvenkal/settings.
    static std::filesystem::path DefaultPath();

    // Reads a whole file; nothing when it cannot be read.
    using FileReader = std::optional<std::string> (*)(const std::filesystem::path&);

    // The values in the file; an empty store when the file is missing or unreadable, and then
    // Unreadable() tells the two apart.
    static SettingsStore Load(const std::filesystem::path& path = DefaultPath(),
                              FileReader read = ReadWholeFile);
    static SettingsStore Parse(std::string_view fileText);

    // True when the store was loaded from a file that is there (or may be) but could not be read.
    bool Unreadable() const { return unreadable_; }

    // Writes every value at once through a temporary file, creating the folder when it is missing;
    // false (and the old file as it was) when that fails, and when the store is Unreadable().
    bool Save(const std::filesystem::path& path = DefaultPath()) const;
    std::string Serialize() const;

    std::optional<std::string> Value(std::string_view name) const;
    // Replaces the value of that name, or adds it after the others.
    void SetValue(std::string_view name, std::string_view value);
    // The values in the order they were first written.
    const std::vector<Entry>& Entries() const { return entries_; }

    // The text unchanged; the default only when the value is absent.
    std::string ReadString(std::string_view name, std::string_view defaultValue) const;
    // The default when the value is absent or its text is not an integer.
    std::int32_t ReadInteger(std::string_view name, std::int32_t defaultValue) const;
    // An integer with the default 0 or 1, true when it is not 0.
    bool ReadBool(std::string_view name, bool defaultValue) const;

    void WriteString(std::string_view name, std::string_view value) { SetValue(name, value); }
    void WriteInteger(std::string_view name, std::int32_t value);
    void WriteBool(std::string_view name, bool value) { SetValue(name, value ? "1" : "0"); }

private:
    // The place of the value of that name; the count of values when there is none.
    std::size_t IndexOf(std::string_view name) const;
    const Entry* Find(std::string_view name) const;

    std::vector<Entry> entries_;
    // The place of each value by its name with ASCII letters in lower case, so that finding a
    // name does not walk every value (a file of many names reads in time with its size).
    std::unordered_map<std::string, std::size_t> places_;
    bool unreadable_ = false;
};

} // namespace mv
