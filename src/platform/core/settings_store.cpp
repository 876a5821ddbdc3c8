#include "platform/core/settings_store.h"

#include "platform/core/data_files.h"
#include "util/hex_digit.h"
#include "util/safe_file.h"

namespace mv {
namespace {

constexpr char kHeader[] =
    "# Morvenkal settings: Name=value; \\\\, \\n, \\r and \\xHH are escapes\n";

std::string AsciiLower(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// `isName` also escapes the bytes that would end a name or turn the line into a comment.
void AppendEscaped(std::string& out, std::string_view bytes, bool isName) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\\') {
            out += "\\\\";
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b < 0x20 || b > 0x7E || (isName && (b == '=' || (i == 0 && b == '#')))) {
            out += "\\x";
            out += TwoHexDigits(b);
        } else {
            out += static_cast<char>(b);
        }
    }
}

// Undoes AppendEscaped; nothing when the text holds an escape we never write.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size()) return std::nullopt;
        const char e = text[++i];
        if (e == '\\') {
            out += '\\';
        } else if (e == 'n') {
            out += '\n';
        } else if (e == 'r') {
            out += '\r';
        } else if (e == 'x' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
                   HexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

std::optional<std::int32_t> ParseSettingsInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && text[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    if (i >= text.size()) return std::nullopt;
    // Accumulate in 64 bits and stop as soon as the number leaves the range it may take, so that
    // any count of digits is safe.
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const int d = HexDigit(text[i]);
        if (d < 0 || (!hex && d > 9)) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<std::uint64_t>(d);
        if (value > limit) return std::nullopt;
    }
    // Two's complement in unsigned arithmetic: "-2147483648" and "$FFFFFFFF" need no signed
    // overflow.
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

std::filesystem::path SettingsStore::DefaultPath() {
    return UserConfigDir() / "settings";
}

SettingsStore SettingsStore::Load(const std::filesystem::path& path, FileReader read) {
    const std::optional<std::string> text = read(path);
    if (!text) {
        SettingsStore store;
        store.unreadable_ = FileMayExist(path);
        return store;
    }
    return Parse(*text);
}

SettingsStore SettingsStore::Parse(std::string_view fileText) {
    SettingsStore store;
    size_t start = 0;
    while (start < fileText.size()) {
        size_t end = fileText.find('\n', start);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = fileText.substr(start, end - start);
        start = end + 1;
        // We never write a raw CR, so one at the end comes from an editor that used CR LF.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::optional<std::string> name = Unescape(line.substr(0, eq));
        std::optional<std::string> value = Unescape(line.substr(eq + 1));
        if (!name || !value) continue;
        store.SetValue(*name, *value);
    }
    return store;
}

std::string SettingsStore::Serialize() const {
    std::string out = kHeader;
    for (const Entry& e : entries_) {
        AppendEscaped(out, e.first, true);
        out += '=';
        AppendEscaped(out, e.second, false);
        out += '\n';
    }
    return out;
}

bool SettingsStore::Save(const std::filesystem::path& path) const {
    if (unreadable_) return false;
    return WriteFileAtomically(path, Serialize(), true);
}

std::size_t SettingsStore::IndexOf(std::string_view name) const {
    const auto place = places_.find(AsciiLower(name));
    return place != places_.end() ? place->second : entries_.size();
}

const SettingsStore::Entry* SettingsStore::Find(std::string_view name) const {
    const size_t i = IndexOf(name);
    return i < entries_.size() ? &entries_[i] : nullptr;
}

std::optional<std::string> SettingsStore::Value(std::string_view name) const {
    if (const Entry* e = Find(name)) return e->second;
    return std::nullopt;
}

void SettingsStore::SetValue(std::string_view name, std::string_view value) {
    std::string key = AsciiLower(name);
    if (const auto place = places_.find(key); place != places_.end()) {
        entries_[place->second].second.assign(value);
        return;
    }
    entries_.emplace_back(std::string(name), std::string(value));
    places_.emplace(std::move(key), entries_.size() - 1);
}

std::string SettingsStore::ReadString(std::string_view name, std::string_view defaultValue) const {
    if (const Entry* e = Find(name)) return e->second;
    return std::string(defaultValue);
}

std::int32_t SettingsStore::ReadInteger(std::string_view name, std::int32_t defaultValue) const {
    const Entry* e = Find(name);
    if (e == nullptr) return defaultValue;
    return ParseSettingsInteger(e->second).value_or(defaultValue);
}

bool SettingsStore::ReadBool(std::string_view name, bool defaultValue) const {
    return ReadInteger(name, defaultValue ? 1 : 0) != 0;
}

void SettingsStore::WriteInteger(std::string_view name, std::int32_t value) {
    SetValue(name, std::to_string(value));
}

} // namespace mv
