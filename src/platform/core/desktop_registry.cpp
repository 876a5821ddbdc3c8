#include "platform/core/desktop_registry.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "encodings/cp1251.h"
#include "encodings/texts.h"
#include "platform/core/data_files.h"
#include "util/safe_file.h"

namespace mv {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAdded = "Added Associations";
constexpr const char* kDefaults = "Default Applications";
// Serves both as the file name of the desktop entry and as the id put into mimeapps.list. The two
// must stay equal, since the desktop finds an entry by that name.
constexpr const char* kOurId = "morvenkal.desktop";

// Used on both sides when extensions are compared, so a glob is found whatever case the caller
// asks in. The stored glob keeps its own spelling.
std::string Fold(const std::string& type) {
    return AnsiUpperCase(type);
}

// Empty pieces are kept, so "a;b;" gives "a", "b" and "", and an empty text gives one empty piece.
// The result therefore has at least one element, which callers rely on when they take [0] or
// back().
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

// Undoes Split exactly: joining its pieces with the same separator gives the same text, a trailing
// separator included.
std::string JoinWith(const std::vector<std::string>& pieces, char separator) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) text += separator;
        text += pieces[i];
    }
    return text;
}

// The carriage return counts as a blank here, so lines of a CR LF file compare like those of an LF
// file.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// mimeapps.list as its lines, without their line feeds: joined with line feeds again it is the
// same bytes, a last line without its end included.
struct ListLines {
    std::vector<std::string> Lines;
    // What a new line ends with before its line feed: a carriage return in a CR LF file.
    std::string Return;

    explicit ListLines(const std::string& text) : Lines(Split(text, '\n')) {
        const auto feed = text.find('\n');
        if (feed != std::string::npos && feed > 0 && text[feed - 1] == '\r') Return = "\r";
    }
    std::string Text() const { return JoinWith(Lines, '\n'); }

    static std::optional<std::string> GroupOf(const std::string& line) {
        const std::string t = Trim(line);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') return t.substr(1, t.size() - 2);
        return std::nullopt;
    }
    // The header of the group, or nothing.
    std::optional<std::size_t> Header(const std::string& group) const {
        for (std::size_t i = 0; i < Lines.size(); ++i)
            if (GroupOf(Lines[i]) == group) return i;
        return std::nullopt;
    }
    std::size_t GroupEnd(std::size_t header) const {
        std::size_t i = header + 1;
        while (i < Lines.size() && !GroupOf(Lines[i]))
            ++i;
        return i;
    }
    // The key of a key line; nothing for a comment or a line without "=".
    static std::optional<std::string> KeyOf(const std::string& line) {
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#') return std::nullopt;
        const auto equals = line.find('=');
        if (equals == std::string::npos) return std::nullopt;
        return Trim(line.substr(0, equals));
    }
    static bool IsKeyLine(const std::string& line, const std::string& key) {
        return KeyOf(line) == key;
    }
    // The key's line in a group of the name: a list may hold the group twice, and the key is
    // found in either.
    std::optional<std::size_t> KeyLine(const std::string& group, const std::string& key) const {
        bool inGroup = false;
        for (std::size_t i = 0; i < Lines.size(); ++i) {
            if (const auto name = GroupOf(Lines[i]))
                inGroup = *name == group;
            else if (inGroup && IsKeyLine(Lines[i], key))
                return i;
        }
        return std::nullopt;
    }
    // The header of the group a line lies in.
    std::optional<std::size_t> HeaderAbove(std::size_t line) const {
        for (std::size_t i = line; i-- > 0;)
            if (GroupOf(Lines[i])) return i;
        return std::nullopt;
    }
    // The value of a key line split off the rest: what stands before it (the key, the "=" and
    // blanks) and after it (a carriage return of a CR LF file).
    struct Parts {
        std::string Before, Value, After;
    };
    static Parts PartsOf(const std::string& line) {
        Parts parts;
        std::size_t start = line.find('=') + 1;
        while (start < line.size() && (line[start] == ' ' || line[start] == '\t'))
            ++start;
        std::size_t end = line.size();
        if (end > start && line[end - 1] == '\r') --end;
        return {line.substr(0, start), line.substr(start, end - start), line.substr(end)};
    }
};

// Compares whole pieces between semicolons, so an id that merely contains ours does not count.
bool HasOurId(const std::string& value) {
    const std::vector<std::string> ids = Split(value, ';');
    return std::find(ids.begin(), ids.end(), kOurId) != ids.end();
}

// Takes out every copy and leaves the other ids and the trailing semicolon alone:
// "morvenkal.desktop;a.desktop;" becomes "a.desktop;". A value holding only our id becomes empty,
// which RemoveFromList takes as the sign that nothing is left.
std::string WithoutOurId(const std::string& value) {
    std::vector<std::string> ids = Split(value, ';');
    ids.erase(std::remove(ids.begin(), ids.end(), kOurId), ids.end());
    return JoinWith(ids, ';');
}

std::string XmlEscaped(const std::string& text) {
    std::string out;
    // One pass over the source characters, so the "&" of an entity already written is not escaped
    // again.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A control character makes update-mime-database refuse the whole package (and still succeed),
// and a glob character would make the pattern match other names.
bool CanBeGlob(const std::string& type) {
    return std::none_of(type.begin(), type.end(), [](char c) {
        // Where char is signed, Cyrillic letters in Windows-1251 are negative and would pass for
        // control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 32 || c == '*' || c == '?' || c == '[' || c == ']';
    });
}

// A value of a desktop entry: a backslash doubled.
std::string EntryValue(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// A missing file or a failed removal is ignored and nothing is thrown, so callers can use it
// without checking first.
void RemoveFile(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// The folders on the way to `folder` (itself included) that are not there yet, outermost first.
std::vector<fs::path> MissingFolders(const fs::path& folder) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path at = folder; !at.empty() && !fs::exists(fs::symlink_status(at, ec));
         at = at.parent_path()) {
        missing.insert(missing.begin(), at);
        if (at == at.parent_path()) break;
    }
    return missing;
}

} // namespace

DesktopPlaces DesktopPlaces::FromEnvironment() {
    // UserConfigDir ends in the program's own folder, while mimeapps.list is shared by all
    // programs and lies one level above it.
    return {UserDataHome(), UserConfigDir().parent_path()};
}

// Only stores its arguments; no file is touched until a method is called. An empty iconPng means
// no icon, and either callback may be empty, as both are tested before use.
DesktopRegistry::DesktopRegistry(std::string executable, std::string iconPng, MimeTypeOf mimeTypeOf,
                                 RefreshMimeDatabase refresh, DesktopPlaces places)
    : ExecutablePath(std::move(executable)), IconPng(std::move(iconPng)),
      MimeType(std::move(mimeTypeOf)), Refresh(std::move(refresh)), Places(std::move(places)) {}

fs::path DesktopRegistry::EntryPath() const {
    return Places.DataHome / "applications" / kOurId;
}
fs::path DesktopRegistry::MimeAppsPath() const {
    return Places.ConfigHome / "mimeapps.list";
}
fs::path DesktopRegistry::PackagePath() const {
    // This has to stay under the "mime" folder that WritePackage hands to Refresh, or the rebuilt
    // database would not include it.
    return Places.DataHome / "mime" / "packages" / "morvenkal.xml";
}
fs::path DesktopRegistry::StatePath() const {
    return Places.DataHome / "morvenkal" / "registration";
}
fs::path DesktopRegistry::IconPath() const {
    return Places.DataHome / "morvenkal" / "morvenkal.png";
}

std::string DesktopRegistry::ExecLine(const std::string& executable) {
    if (executable.find_first_of("\r\n") != std::string::npos) return {};
    // Quoted only when it must be: xdg-utils take the first word of the line as it stands, quotes
    // and all.
    const bool quoted = executable.find_first_of(" \t\"'\\><~|&;$*?#()`") != std::string::npos;
    std::string argument;
    for (const char c : executable) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) argument += '\\';
        // A literal "%" is doubled inside quotes and out, or it would start a field code.
        if (c == '%') argument += '%';
        argument += c;
    }
    if (quoted) argument = "\"" + argument + "\"";
    return "Exec=" + EntryValue(argument) + " %f";
}

// ---- the state file -----------------------------------------------------------------------------

DesktopRegistry::State DesktopRegistry::ReadState() const {
    State state;
    const std::optional<std::string> text = ReadWholeFile(StatePath());
    if (!text) return state;
    for (const std::string& line : SplitLines(*text)) {
        const std::vector<std::string> fields = Split(line, '\t');
        if (fields[0] == "saved" && fields.size() >= 3) {
            std::vector<std::string> rest(fields.begin() + 2, fields.end());
            state.Saved.emplace_back(fields[1], JoinWith(rest, '\t'));
        } else if (fields[0] == "glob" && fields.size() == 2) {
            state.Globs.push_back(Utf8ToWin1251(fields[1]));
        } else if (fields[0] == "group" && fields.size() == 2) {
            state.CreatedGroups.push_back(fields[1]);
        } else if (fields[0] == "line" && fields.size() == 3) {
            state.CreatedLines.emplace_back(fields[1], fields[2]);
        } else if (fields[0] == "folder" && fields.size() == 2) {
            state.CreatedFolders.emplace_back(fields[1]);
        } else if (fields[0] == "list") {
            state.CreatedList = true;
        }
    }
    return state;
}

bool DesktopRegistry::WriteState(const State& state) const {
    std::string text;
    for (const auto& [typeClass, command] : state.Saved)
        text += "saved\t" + typeClass + "\t" + command + "\n";
    for (const std::string& glob : state.Globs)
        text += "glob\t" + Win1251ToUtf8(glob) + "\n";
    for (const std::string& group : state.CreatedGroups)
        text += "group\t" + group + "\n";
    for (const auto& [group, typeClass] : state.CreatedLines)
        text += "line\t" + group + "\t" + typeClass + "\n";
    for (const fs::path& folder : state.CreatedFolders)
        text += "folder\t" + folder.string() + "\n";
    for (const fs::path& folder : MissingFolders(StatePath().parent_path()))
        text += "folder\t" + folder.string() + "\n";
    if (state.CreatedList) text += "list\n";
    return WriteFileAtomically(StatePath(), text);
}

bool DesktopRegistry::WriteOurFile(const fs::path& path, const std::string& bytes) const {
    const std::vector<fs::path> missing = MissingFolders(path.parent_path());
    if (!WriteFileAtomically(path, bytes)) return false;
    if (missing.empty()) return true;
    State state = ReadState();
    state.CreatedFolders.insert(state.CreatedFolders.end(), missing.begin(), missing.end());
    return WriteState(state);
}

// ---- our MIME package ---------------------------------------------------------------------------

bool DesktopRegistry::WritePackage(const State& state) const {
    bool written = true;
    if (state.Globs.empty()) {
        std::error_code ec;
        if (!fs::exists(PackagePath(), ec)) return true;
        RemoveFile(PackagePath());
    } else {
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<mime-info "
                          "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                          "  <mime-type type=\"" +
                          OurClass() + "\">\n    <comment>" +
                          Win1251ToUtf8("Текст в неизвестной кодировке"_ru) + "</comment>\n";
        for (const std::string& glob : state.Globs)
            xml += "    <glob pattern=\"" + XmlEscaped("*." + Win1251ToUtf8(glob)) + "\"/>\n";
        xml += "  </mime-type>\n</mime-info>\n";
        written = WriteOurFile(PackagePath(), xml);
    }
    if (written && Refresh) Refresh(Places.DataHome / "mime");
    return written;
}

// ---- the desktop entry --------------------------------------------------------------------------

bool DesktopRegistry::WriteEntry() const {
    const std::string exec = ExecLine(ExecutablePath);
    if (exec.empty()) return false;
    std::set<std::string> classes;
    if (const auto text = ReadWholeFile(MimeAppsPath())) {
        const ListLines list(*text);
        std::optional<std::string> group;
        for (const std::string& line : list.Lines) {
            if (const auto header = ListLines::GroupOf(line)) {
                group = header;
                continue;
            }
            if (group != kAdded && group != kDefaults) continue;
            const std::optional<std::string> typeClass = ListLines::KeyOf(line);
            if (typeClass && HasOurId(ListLines::PartsOf(line).Value)) classes.insert(*typeClass);
        }
    }
    std::string types;
    for (const std::string& typeClass : classes)
        types += typeClass + ";";
    if (!ReadState().Globs.empty()) types += OurClass() + ";";
    std::string entry = "[Desktop Entry]\nType=Application\nName=" + Win1251ToUtf8("Морвель"_ru) +
                        "\nNoDisplay=true\n" + exec + "\n";
    if (!IconPng.empty()) entry += "Icon=" + EntryValue(IconPath().string()) + "\n";
    if (!types.empty()) entry += "MimeType=" + types + "\n";
    entry += "X-Morvenkal-Executable=" + EntryValue(ExecutablePath) + "\n";
    return WriteOurFile(EntryPath(), entry);
}

// The desktop entry lists the classes it opens, so it follows every change of them; one that was
// never written (or was deleted) is not brought back by such a change.
void DesktopRegistry::RefreshEntry() const {
    std::error_code ec;
    if (fs::exists(EntryPath(), ec)) WriteEntry();
}

bool DesktopRegistry::WriteOurClass() {
    if (ExecLine(ExecutablePath).empty()) return false;
    const bool icon = IconPng.empty() || WriteOurFile(IconPath(), IconPng);
    return WriteEntry() && icon;
}

std::string DesktopRegistry::RegisteredExecutable() {
    const std::optional<std::string> text = ReadWholeFile(EntryPath());
    if (!text) return {};
    for (const std::string& line : SplitLines(*text)) {
        static const std::string key = "X-Morvenkal-Executable=";
        if (line.rfind(key, 0) != 0) continue;
        std::string path;
        for (std::size_t i = key.size(); i < line.size(); ++i) {
            // Undoes EntryValue: of two backslashes the second is kept. A single one at the very
            // end stays as it is.
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            path += line[i];
        }
        return path;
    }
    return {};
}

void DesktopRegistry::DeleteOurClass() {
    const State state = ReadState();
    RemoveFile(EntryPath());
    RemoveFile(IconPath());
    RemoveFile(StatePath());
    WritePackage(State{});
    // The folders the registration made, innermost first, each only when nothing else is in it.
    std::vector<fs::path> folders = state.CreatedFolders;
    std::sort(folders.begin(), folders.end());
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        std::error_code ec;
        fs::remove(*it, ec);
    }
}

// ---- types and classes --------------------------------------------------------------------------

std::optional<std::string> DesktopRegistry::ExtensionClass(const std::string& type) {
    // Our own package first: the database shows a glob just added only a while later.
    const State state = ReadState();
    for (const std::string& glob : state.Globs)
        if (Fold(glob) == Fold(type)) return OurClass();
    // The lookup works on file names, so a made-up one carries the extension: "ncd" is asked for
    // as "file.ncd".
    const std::string found = MimeType ? MimeType("file." + Win1251ToUtf8(type)) : std::string();
    if (found.empty()) return std::nullopt;
    return found;
}

bool DesktopRegistry::CanHaveOurExtension(const std::string& type) const {
    return CanBeGlob(type);
}

bool DesktopRegistry::AddOurExtension(const std::string& type) {
    if (!CanBeGlob(type)) return false;
    State state = ReadState();
    state.Globs.push_back(type);
    // Recorded before the package is written. If the package then fails, the glob is still known
    // and RemoveOurExtension can clear it.
    if (!WriteState(state)) return false;
    if (!WritePackage(state)) return false;
    RefreshEntry();
    return true;
}

void DesktopRegistry::RemoveOurExtension(const std::string& type) {
    State state = ReadState();
    const auto end = std::remove_if(state.Globs.begin(), state.Globs.end(),
                                    [&](const std::string& g) { return Fold(g) == Fold(type); });
    // Nothing matched, so no file is rewritten and the database is not rebuilt.
    if (end == state.Globs.end()) return;
    state.Globs.erase(end, state.Globs.end());
    if (!WriteState(state)) return;
    WritePackage(state);
    RefreshEntry();
}

bool DesktopRegistry::ClassExists(const std::string& typeClass) {
    // A class is just a MIME type name and needs no record of its own before it is used, so only
    // an empty name counts as missing.
    return !typeClass.empty();
}

// ---- mimeapps.list ------------------------------------------------------------------------------

std::optional<std::string> DesktopRegistry::ListValue(const std::string& group,
                                                      const std::string& typeClass) const {
    // No list, no group and no key line all give nothing, while a key line with nothing after the
    // "=" gives an empty value.
    const std::optional<std::string> text = ReadWholeFile(MimeAppsPath());
    if (!text) return std::nullopt;
    const ListLines list(*text);
    const auto line = list.KeyLine(group, typeClass);
    if (!line) return std::nullopt;
    return ListLines::PartsOf(list.Lines[*line]).Value;
}

bool DesktopRegistry::AddToList(const std::string& group, const std::string& typeClass,
                                bool first) {
    const std::optional<std::string> text = ReadWholeFile(MimeAppsPath());
    if (!text && FileMayExist(MimeAppsPath())) return false; // there, but not ours to replace
    State state = ReadState();
    ListLines list(text.value_or(""));
    if (const auto line = list.KeyLine(group, typeClass)) {
        ListLines::Parts parts = ListLines::PartsOf(list.Lines[*line]);
        if (first ? Split(parts.Value, ';')[0] == kOurId : HasOurId(parts.Value)) return true;
        std::string value = first ? WithoutOurId(parts.Value) : parts.Value;
        if (first)
            value = std::string(kOurId) + ";" + value;
        else if (value.empty() || value.back() == ';')
            value += std::string(kOurId) + ";";
        else
            value += ";" + std::string(kOurId);
        list.Lines[*line] = parts.Before + value + parts.After;
    } else {
        const std::string entry = typeClass + "=" + kOurId + ";" + list.Return;
        state.CreatedLines.emplace_back(group, typeClass);
        if (const auto header = list.Header(group)) {
            // After the group's last line that is not blank.
            std::size_t at = list.GroupEnd(*header);
            while (at > *header + 1 && Trim(list.Lines[at - 1]).empty())
                --at;
            list.Lines.insert(list.Lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
        } else {
            // A new group at the end, before the line end of the last line when it has one.
            std::size_t at = list.Lines.size();
            if (list.Lines.back().empty()) --at;
            list.Lines.insert(list.Lines.begin() + static_cast<std::ptrdiff_t>(at),
                              {"[" + group + "]" + list.Return, entry});
            state.CreatedGroups.push_back(group);
        }
    }
    if (!text) state.CreatedList = true;
    // The state first: a list whose additions are not recorded could not be undone exactly.
    if (!WriteState(state) || !WriteOurFile(MimeAppsPath(), list.Text())) return false;
    RefreshEntry();
    return true;
}

void DesktopRegistry::RemoveFromList(const std::string& group, const std::string& typeClass,
                                     const std::string& replacement) {
    const std::optional<std::string> text = ReadWholeFile(MimeAppsPath());
    if (!text) return;
    State state = ReadState();
    ListLines list(*text);
    const auto line = list.KeyLine(group, typeClass);
    if (!line) return;
    ListLines::Parts parts = ListLines::PartsOf(list.Lines[*line]);
    std::string value = WithoutOurId(parts.Value);
    if (value.empty()) value = replacement;
    if (value == parts.Value) return;
    const auto createdLine = std::find(state.CreatedLines.begin(), state.CreatedLines.end(),
                                       std::make_pair(group, typeClass));
    // A line of the user's stays, with the value it had, even when that was empty.
    if (!value.empty() || createdLine == state.CreatedLines.end()) {
        list.Lines[*line] = parts.Before + value + parts.After;
    } else {
        state.CreatedLines.erase(createdLine);
        const auto header = list.HeaderAbove(*line);
        list.Lines.erase(list.Lines.begin() + static_cast<std::ptrdiff_t>(*line));
        // A group we added goes with its last line.
        const auto created =
            std::find(state.CreatedGroups.begin(), state.CreatedGroups.end(), group);
        if (created != state.CreatedGroups.end() && header) {
            bool empty = true;
            for (std::size_t i = *header + 1; i < list.GroupEnd(*header); ++i)
                empty = empty && Trim(list.Lines[i]).empty();
            if (empty) {
                list.Lines.erase(list.Lines.begin() + static_cast<std::ptrdiff_t>(*header));
                state.CreatedGroups.erase(created);
            }
        }
    }
    const std::string result = list.Text();
    if (state.CreatedList && result.empty()) {
        // The file the registration wrote, through a link as the writing went: a link that
        // dangled before dangles again.
        if (const auto written = WriteTarget(MimeAppsPath())) RemoveFile(*written);
        state.CreatedList = false;
    } else if (!WriteFileAtomically(MimeAppsPath(), result)) {
        return;
    }
    WriteState(state);
    RefreshEntry();
}

bool DesktopRegistry::AddOurVerb(const std::string& typeClass) {
    // Appended, so programs already associated with the class keep their place before ours.
    return AddToList(kAdded, typeClass, false);
}

void DesktopRegistry::RemoveOurVerb(const std::string& typeClass) {
    RemoveFromList(kAdded, typeClass);
}

// The whole value of the line, which may be several ids with semicolons, and not only the first.
// An empty result means there is no default to speak of.
std::string DesktopRegistry::DefaultCommand(const std::string& typeClass) {
    return ListValue(kDefaults, typeClass).value_or("");
}

// A command is a raw value as DefaultCommand returns it. Restoring "a.desktop;" over
// "morvenkal.desktop;" gives "a.desktop;", but over "morvenkal.desktop;b.desktop;" it gives
// "b.desktop;", so a choice made in the meantime wins.
bool DesktopRegistry::SetDefaultCommand(const std::string& typeClass, const std::string& command) {
    if (command == OurCommand()) return AddToList(kDefaults, typeClass, true);
    // Putting the previous default back: our id goes, and only when nothing is left does the
    // saved one come back.
    RemoveFromList(kDefaults, typeClass, command);
    return true;
}

std::optional<std::string> DesktopRegistry::SavedCommand(const std::string& typeClass) {
    // The loop binds to a member of the returned state, which keeps that whole temporary alive
    // until the loop ends.
    for (const auto& [saved, command] : ReadState().Saved)
        if (saved == typeClass) return command;
    return std::nullopt;
}

// Keeps one record per class, the latest command replacing an earlier one. The state file is split
// at line ends and tabs, so the class must hold neither and the command no line break.
bool DesktopRegistry::SaveCommand(const std::string& typeClass, const std::string& command) {
    State state = ReadState();
    const auto it = std::find_if(state.Saved.begin(), state.Saved.end(),
                                 [&](const auto& entry) { return entry.first == typeClass; });
    if (it != state.Saved.end())
        it->second = command;
    else
        state.Saved.emplace_back(typeClass, command);
    return WriteState(state);
}

} // namespace mv
