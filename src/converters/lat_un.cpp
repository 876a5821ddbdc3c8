#include "converters/lat_un.h"

#include <algorithm>
#include <numeric>

#include "encodings/cp1251.h"

namespace mv {

namespace {

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

constexpr unsigned char kSmallYo = 0xB8;   // ё
constexpr unsigned char kCapitalYo = 0xA8; // Ё

bool IsLowerLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || c == kSmallYo || c >= 0xE0;
}

bool IsUpperLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || c == kCapitalYo || (c >= 0xC0 && c <= 0xDF);
}

// The word's own lower-casing: Latin, А..Я and Ё only, narrower than the ANSI lower-casing that
// folds the schemes, so that the other Cyrillic capitals of the code page keep their case.
unsigned char LowerWordChar(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDF))
        return static_cast<unsigned char>(c + 0x20);
    if (c == kCapitalYo) return kSmallYo;
    return c;
}

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

} // namespace

unsigned char UpCaseChar(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || c >= 0xE0) return static_cast<unsigned char>(c - 0x20);
    if (c == kSmallYo) return kCapitalYo;
    return c;
}

void ReplaceChar(std::string& s, char a, char b) {
    std::replace(s.begin(), s.end(), a, b);
}

bool IsCaseSensitiveScheme(std::string_view scheme) {
    std::array<bool, 64> seen{};
    for (char ch : scheme)
        if (Byte(ch) >= 0xC0) seen[Byte(ch) - 0xC0] = true;
    return std::count(seen.begin(), seen.end(), true) > 60;
}

void TLatRules::AddRuleToken(std::string_view token) {
    const size_t eq = token.find('=');
    if (eq == std::string_view::npos) return;
    std::string_view key = token.substr(0, eq);
    std::string_view value = token.substr(eq + 1);
    if (key.empty() || value.empty()) return;
    if (!toLatin_) std::swap(key, value);
    if (IndexOfKey(key) != -1) return;
    keyPositions_.emplace(std::string(key), static_cast<int>(keys_.size()));
    keys_.emplace_back(key);
    values_.emplace_back(value);
    for (char ch : key)
        wordChars_[Byte(ch)] = true;
}

void TLatRules::ParseScheme(std::string_view text) {
    std::string s = CaseSensitive ? std::string(text) : AnsiLowerCase(text);
    s += ' ';
    ReplaceChar(s, '\n', ' ');
    ReplaceChar(s, '\r', ' ');

    std::string waitingList;
    bool waiting = false;
    size_t pos = 0;
    while (true) {
        pos = s.find_first_not_of(' ', pos);
        if (pos == std::string::npos) break;
        const size_t end = s.find(' ', pos); // the appended blank guarantees one
        const std::string_view token(s.data() + pos, end - pos);
        pos = end + 1;
        if (waiting) {
            // The partner of a letter list, whatever it holds; one rule a position, the extra
            // characters of the longer one left out.
            const size_t n = std::min(waitingList.size(), token.size());
            for (size_t k = 0; k < n; ++k) {
                const std::string rule{waitingList[k], '=', token[k]};
                AddRuleToken(rule);
            }
            waiting = false;
        } else if (token.find('=') == std::string_view::npos) {
            waitingList.assign(token);
            waiting = true;
        } else {
            AddRuleToken(token);
        }
    }
}

void TLatRules::ParseAutoReplace(const std::vector<std::string>& lines) {
    for (const std::string& raw : lines) {
        std::string line = AnsiLowerCase(raw);
        std::erase(line, ' ');
        if (line.empty() || line[0] == ';') continue;
        const size_t arrow = line.find("->");
        if (arrow == std::string::npos) continue;
        std::string from = line.substr(0, arrow);
        std::string to = line.substr(arrow + 2);
        std::erase(to, '*');
        int mode = AUTO_WHOLE_WORD;
        if (!from.empty() && from.back() == '*') {
            from.pop_back();
            mode = AUTO_WORD_BEGINS;
        }
        if (!from.empty() && from.front() == '*') {
            from.erase(0, 1);
            mode += AUTO_WORD_ENDS;
        }
        // A rule with nothing to find would match every word ("*" alone) or none; it is no rule.
        if (from.empty()) continue;
        autoRules_.push_back({std::move(from), std::move(to), static_cast<AutoReplaceMode>(mode)});
    }
}

int TLatRules::IndexOfKey(std::string_view key) const {
    const auto it = keyPositions_.find(std::string(key));
    return it == keyPositions_.end() ? -1 : it->second;
}

void TLatRules::Prepare() {
    if (!CaseSensitive) {
        // Keys are lower case here, but words in capitals must be found too.
        for (int c = 0; c < 256; ++c) {
            const unsigned char up = UpCaseChar(static_cast<unsigned char>(c));
            if (up != c && wordChars_[c]) wordChars_[up] = true;
        }
    }
    order_.resize(keys_.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [this](int a, int b) {
        const unsigned char fa = Byte(keys_[a][0]);
        const unsigned char fb = Byte(keys_[b][0]);
        if (fa != fb) return fa < fb;
        return keys_[a].size() > keys_[b].size();
    });
    keyIndex_.fill({});
    direct_.fill(-1);
    for (size_t i = 0; i < order_.size(); ++i) {
        Range& r = keyIndex_[Byte(keys_[order_[i]][0])];
        if (r.Count == 0) r.First = static_cast<uint32_t>(i);
        ++r.Count;
    }
    for (int c = 0; c < 256; ++c) {
        const Range& r = keyIndex_[c];
        if (r.Count != 1) continue;
        const int rule = order_[r.First];
        if (keys_[rule].size() == 1 && values_[rule].size() == 1)
            direct_[c] = static_cast<int16_t>(Byte(values_[rule][0]));
    }
}

void TLatRules::TransliterateWord(std::string& word, std::string& result) const {
    bool lower = false;
    bool upper = false;
    if (!CaseSensitive) {
        for (char ch : word) {
            lower = lower || IsLowerLetter(Byte(ch));
            upper = upper || IsUpperLetter(Byte(ch));
        }
        // A single capital is a capitalised word, not a word in capitals.
        if (word.size() == 1) lower = true;
        for (char& ch : word)
            ch = static_cast<char>(LowerWordChar(Byte(ch)));
    }

    result.clear();
    result.reserve(word.size() * 2);
    const size_t n = word.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = Byte(word[i]);
        if (direct_[c] >= 0) {
            result += static_cast<char>(direct_[c]);
            ++i;
            continue;
        }
        const Range& r = keyIndex_[c];
        bool matched = false;
        for (uint32_t k = 0; k < r.Count; ++k) {
            const int rule = order_[r.First + k];
            const std::string& key = keys_[rule];
            if (key.size() <= n - i && word.compare(i, key.size(), key) == 0) {
                result += values_[rule];
                i += key.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            result += static_cast<char>(c);
            ++i;
        }
    }

    if (!CaseSensitive) {
        ApplyAutoReplace(result);
        if (!result.empty()) {
            if (upper && !lower)
                result = AnsiUpperCase(result);
            else if (upper && lower)
                result[0] = static_cast<char>(UpCaseChar(Byte(result[0])));
        }
    }
    word.clear();
}

void TLatRules::ApplyAutoReplace(std::string& word) const {
    for (const AutoRule& rule : autoRules_) {
        const std::string& from = rule.From;
        if (word.size() < from.size()) continue;
        switch (rule.Mode) {
        case AUTO_WHOLE_WORD:
            if (word == from) word = rule.To;
            break;
        case AUTO_WORD_ENDS:
            if (EndsWith(word, from)) word.replace(word.size() - from.size(), from.size(), rule.To);
            break;
        case AUTO_WORD_BEGINS:
            if (word.compare(0, from.size(), from) == 0) word.replace(0, from.size(), rule.To);
            break;
        case AUTO_CONTAINS:
            if (const size_t at = word.find(from); at != std::string::npos)
                word.replace(at, from.size(), rule.To);
            break;
        }
    }
}

std::string TLatRules::ConvertText(std::string_view text) const {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    std::string word;
    std::string converted;
    for (char ch : text) {
        if (wordChars_[Byte(ch)]) {
            word += ch;
            continue;
        }
        if (!word.empty()) {
            TransliterateWord(word, converted);
            out += converted;
        }
        out += ch;
    }
    if (!word.empty()) {
        TransliterateWord(word, converted);
        out += converted;
    }
    return out;
}

void TransliterateText(std::string& text, bool toLatin, std::string_view scheme,
                       const std::vector<std::string>& autoReplace, bool addStandard) {
    TLatRules rules(toLatin);
    rules.ParseAutoReplace(autoReplace);
    rules.CaseSensitive = IsCaseSensitiveScheme(scheme);
    rules.ParseScheme(scheme);
    // After the current scheme, so that its own definitions win.
    if (!rules.CaseSensitive && addStandard) rules.ParseScheme(StandardScheme);
    rules.Prepare();
    text = rules.ConvertText(text);
}

} // namespace mv
