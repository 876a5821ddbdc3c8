// Real Russian prose for the accuracy benchmarks, read from Debian's packages: the sayings of
// fortunes-ru, the paragraphs of the Russian manual pages (manpages-ru, roff macros and escapes
// stripped) and of the Debian maintainers' guide (maint-guide-ru, HTML tags stripped). Every text
// comes back in Windows-1251 with CR LF line ends; the order is the sorted order of the files, so
// that a fixed seed draws the same texts in every build.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encodings/cp1251.h"
#include "util/safe_file.h"

extern char** environ;

namespace mv::bench {

// The Cyrillic-range words of two bytes or more: the words the recognizer judges.
inline int CountWords(const std::string& text) {
    int words = 0;
    int run = 0;
    for (unsigned char c : text) {
        if (c >= 0x80) {
            ++run;
        } else {
            words += run >= 2;
            run = 0;
        }
    }
    return words + (run >= 2);
}

// The regular files of a folder (links and the fortune indexes left out), sorted; with
// `recursive` those of its subfolders too.
inline std::vector<std::filesystem::path> SortedFiles(const std::filesystem::path& dir,
                                                      bool recursive) {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    auto take = [&](const std::filesystem::directory_entry& entry) {
        if (entry.is_regular_file() && !entry.is_symlink() && entry.path().extension() != ".dat")
            paths.push_back(entry.path());
    };
    if (recursive) {
        for (auto it = std::filesystem::recursive_directory_iterator(dir, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            take(*it);
    } else {
        for (const auto& entry : std::filesystem::directory_iterator(dir, error))
            take(entry);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// The sayings of every fortune file (UTF-8), each with at least `minWords` Cyrillic words.
inline std::vector<std::string> ReadFortunes(const std::filesystem::path& dir, int minWords) {
    std::vector<std::string> sayings;
    for (const auto& path : SortedFiles(dir, false)) {
        const std::optional<std::string> data = ReadWholeFile(path);
        if (!data) continue;
        std::string current;
        size_t start = 0;
        while (start < data->size()) {
            size_t end = data->find('\n', start);
            if (end == std::string::npos) end = data->size();
            const std::string line = data->substr(start, end - start);
            start = end + 1;
            if (line == "%") {
                std::string text = Utf8ToWin1251(current);
                if (CountWords(text) >= minWords) sayings.push_back(std::move(text));
                current.clear();
            } else {
                current += line + "\r\n";
            }
        }
    }
    return sayings;
}

// A gzip-compressed file unpacked by the system's gzip, run directly (no shell sees the name).
inline std::optional<std::string> ReadGzipFile(const std::filesystem::path& path) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    std::string file = path.string();
    std::array<char*, 5> argv = {const_cast<char*>("gzip"), const_cast<char*>("-dc"),
                                 const_cast<char*>("--"), file.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "gzip", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    std::string data;
    if (spawned == 0) {
        std::array<char, 65536> buffer;
        ssize_t got;
        while ((got = ::read(pipeEnds[0], buffer.data(), buffer.size())) > 0)
            data.append(buffer.data(), static_cast<size_t>(got));
    }
    ::close(pipeEnds[0]);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return data;
}

// A paragraph in UTF-8, lines joined by CR LF, into Windows-1251 when it is of a reasonable size:
// `minWords` Cyrillic words or more and at most `maxBytes` bytes.
struct ParagraphFilter {
    int minWords = 8;
    size_t maxBytes = 1200;
};

inline void KeepParagraph(std::vector<std::string>& out, const std::vector<std::string>& lines,
                          const ParagraphFilter& filter) {
    std::string utf8;
    for (const std::string& line : lines) {
        size_t from = line.find_first_not_of(' ');
        size_t to = line.find_last_not_of(' ');
        if (from == std::string::npos) continue;
        if (!utf8.empty()) utf8 += "\r\n";
        utf8 += line.substr(from, to - from + 1);
    }
    if (utf8.empty()) return;
    std::string text = Utf8ToWin1251(utf8);
    if (text.size() <= filter.maxBytes && CountWords(text) >= filter.minWords)
        out.push_back(std::move(text));
}

// One line of roff text without its escapes: fonts, sizes, strings and zero-width marks dropped,
// the named characters that have a Windows-1251 form given as such.
inline std::string StripRoffEscapes(std::string_view line) {
    static const std::array<std::pair<std::string_view, std::string_view>, 16> named = {{
        {"em", "—"},
        {"en", "–"},
        {"aq", "'"},
        {"dq", "\""},
        {"lq", "“"},
        {"rq", "”"},
        {"Fo", "«"},
        {"Fc", "»"},
        {"hy", "-"},
        {"mi", "-"},
        {"bu", "•"},
        {"co", "©"},
        {"oq", "‘"},
        {"cq", "’"},
        {"ti", "~"},
        {"ha", "^"},
    }};
    std::string out;
    size_t i = 0;
    // The name after \f or \*: one character, two after "(", or up to "]" after "[".
    auto skipName = [&] {
        if (i + 1 < line.size() && line[i + 1] == '(')
            i += 3;
        else if (i + 1 < line.size() && line[i + 1] == '[')
            i = std::min(line.size() - 1, line.find(']', i));
        else
            ++i;
    };
    for (; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 == line.size()) {
            out += line[i];
            continue;
        }
        const char c = line[++i];
        switch (c) {
        case '-':
        case 'e':
            out += c == '-' ? '-' : '\\';
            break;
        case '~':
        case ' ':
        case '0':
            out += ' ';
            break;
        case 'f': // \fB, \f(CW, \f[B]
        case '*': // \*X, \*(XX, \*[name]
            skipName();
            break;
        case 's': // \s-1, \s+2, \s0
            ++i;
            if (i < line.size() && (line[i] == '-' || line[i] == '+')) ++i;
            while (i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9')
                ++i;
            break;
        case '(': {
            const std::string_view name = line.substr(i + 1, 2);
            for (const auto& [key, value] : named)
                if (key == name) out += value;
            i += 2;
            break;
        }
        case '[': {
            const size_t end = line.find(']', i);
            if (end == std::string_view::npos) {
                i = line.size();
                break;
            }
            const std::string_view name = line.substr(i + 1, end - i - 1);
            for (const auto& [key, value] : named)
                if (key == name) out += value;
            i = end;
            break;
        }
        case '"': // a comment to the end of the line
            i = line.size();
            break;
        default: // \& \, \/ \| \^ \: and the like print nothing
            break;
        }
    }
    return out;
}

// The paragraphs of a manual page's roff source: a paragraph macro, a heading or a blank line
// ends one; the text macros (.B, .I, .BR and the like) give their arguments without quotes;
// every other request and the comments give nothing.
inline void ManPageParagraphs(const std::string& source, std::vector<std::string>& out,
                              const ParagraphFilter& filter) {
    static const std::array<std::string_view, 14> breaks = {
        "PP", "LP", "P", "TP", "IP", "HP", "SH", "SS", "sp", "TH", "nf", "fi", "RS", "RE"};
    static const std::array<std::string_view, 9> textMacros = {"B",  "I",  "BR", "IR", "RB",
                                                               "RI", "BI", "IB", "SM"};
    std::vector<std::string> lines;
    auto flush = [&] {
        KeepParagraph(out, lines, filter);
        lines.clear();
    };
    size_t start = 0;
    while (start < source.size()) {
        size_t end = source.find('\n', start);
        if (end == std::string::npos) end = source.size();
        std::string_view line(source.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) {
            flush();
            continue;
        }
        if (line[0] != '.' && line[0] != '\'') {
            lines.push_back(StripRoffEscapes(line));
            continue;
        }
        std::string_view request = line.substr(1);
        while (!request.empty() && request[0] == ' ')
            request.remove_prefix(1);
        const size_t nameEnd = std::min(request.find(' '), request.size());
        const std::string_view name = request.substr(0, nameEnd);
        if (std::find(breaks.begin(), breaks.end(), name) != breaks.end()) {
            flush();
        } else if (std::find(textMacros.begin(), textMacros.end(), name) != textMacros.end()) {
            std::string args;
            for (char c : request.substr(nameEnd))
                if (c != '"') args += c;
            lines.push_back(StripRoffEscapes(args));
        }
    }
    flush();
}

inline std::vector<std::string> ReadManPages(const std::filesystem::path& dir,
                                             const ParagraphFilter& filter) {
    std::vector<std::string> paragraphs;
    for (const auto& path : SortedFiles(dir, true)) {
        const std::optional<std::string> source =
            path.extension() == ".gz" ? ReadGzipFile(path) : ReadWholeFile(path);
        if (source) ManPageParagraphs(*source, paragraphs, filter);
    }
    return paragraphs;
}

// The paragraphs of an HTML page: the text of its block elements with the tags stripped, the
// blanks run together and the common entities given as their characters (&nbsp; as the no-break
// space, as a browser copies it). Scripts, styles and the head give nothing.
inline void HtmlParagraphs(const std::string& page, std::vector<std::string>& out,
                           const ParagraphFilter& filter) {
    static const std::array<std::string_view, 16> blocks = {"p",  "div", "li",    "dt", "dd", "h1",
                                                            "h2", "h3",  "h4",    "h5", "h6", "td",
                                                            "th", "tr",  "title", "pre"};
    static const std::array<std::pair<std::string_view, std::string_view>, 12> entities = {{
        {"amp", "&"},
        {"lt", "<"},
        {"gt", ">"},
        {"quot", "\""},
        {"apos", "'"},
        {"nbsp", "\u00A0"},
        {"laquo", "«"},
        {"raquo", "»"},
        {"mdash", "—"},
        {"ndash", "–"},
        {"hellip", "…"},
        {"copy", "©"},
    }};
    std::string text;
    auto flush = [&] {
        KeepParagraph(out, {text}, filter);
        text.clear();
    };
    auto addBlank = [&] {
        if (!text.empty() && text.back() != ' ') text += ' ';
    };
    bool skipping = false; // inside <script>, <style> or <head>
    for (size_t i = 0; i < page.size(); ++i) {
        const char c = page[i];
        if (c == '<') {
            const size_t end = page.find('>', i);
            if (end == std::string::npos) break;
            std::string tag = page.substr(i + 1, end - i - 1);
            i = end;
            const bool closing = !tag.empty() && tag[0] == '/';
            std::string name;
            for (size_t k = closing ? 1 : 0; k < tag.size(); ++k) {
                const char t = tag[k];
                if (t == ' ' || t == '\t' || t == '\n' || t == '\r' || t == '/' || t == '>') break;
                name += static_cast<char>(t >= 'A' && t <= 'Z' ? t + 32 : t);
            }
            if (name == "script" || name == "style" || name == "head") {
                skipping = !closing;
                flush();
            } else if (name == "br") {
                addBlank();
            } else if (std::find(blocks.begin(), blocks.end(), name) != blocks.end()) {
                flush();
            }
            continue;
        }
        if (skipping) continue;
        if (c == '&') {
            const size_t end = page.find(';', i);
            if (end != std::string::npos && end - i <= 8) {
                const std::string_view name(page.data() + i + 1, end - i - 1);
                std::string value;
                if (name.size() > 1 && name[0] == '#') {
                    const bool hex = name[1] == 'x' || name[1] == 'X';
                    const unsigned long code = std::strtoul(
                        std::string(name.substr(hex ? 2 : 1)).c_str(), nullptr, hex ? 16 : 10);
                    if (code == 0xA0)
                        value = "\u00A0";
                    else if (code > 0 && code < 0x80)
                        value = static_cast<char>(code);
                } else {
                    for (const auto& [key, v] : entities)
                        if (key == name) value = v;
                }
                text += value;
                i = end;
                continue;
            }
        }
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            addBlank();
        else
            text += c;
    }
    flush();
}

inline std::vector<std::string> ReadHtmlPages(const std::filesystem::path& dir,
                                              const ParagraphFilter& filter) {
    std::vector<std::string> paragraphs;
    for (const auto& path : SortedFiles(dir, false)) {
        if (path.extension() != ".html") continue;
        if (const std::optional<std::string> page = ReadWholeFile(path))
            HtmlParagraphs(*page, paragraphs, filter);
    }
    return paragraphs;
}

} // namespace mv::bench
