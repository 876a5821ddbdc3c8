#include "app/core/text_search.h"

#include <algorithm>

#include "encodings/cp1251.h"
#include "encodings/texts.h"

namespace mv {

namespace {

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

std::string Folded(std::string_view s, bool matchCase) {
    return matchCase ? std::string(s) : AnsiUpperCase(s);
}

// The n characters of text from p equal the (already folded) pattern.
bool EqualAt(std::string_view text, std::size_t p, std::string_view folded, bool matchCase) {
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const unsigned char c = matchCase ? Byte(text[p + i]) : AnsiUpperChar(Byte(text[p + i]));
        if (c != Byte(folded[i])) return false;
    }
    return true;
}

} // namespace

bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 0xA8 || c == 0xB8 || c >= 0xC0;
}

std::int64_t FindInText(std::string_view text, std::string_view pattern, std::int64_t first,
                        const SearchOptions& options) {
    const auto length = static_cast<std::int64_t>(text.size());
    const auto n = static_cast<std::int64_t>(pattern.size());
    if (n == 0 || n > length) return -1;
    const std::string folded = Folded(pattern, options.MatchCase);
    const auto hit = [&](std::int64_t p) {
        if (options.WholeWord) {
            if (p > 0 && IsLetter(Byte(text[p - 1]))) return false;
            if (p + n < length && IsLetter(Byte(text[p + n]))) return false;
        }
        return EqualAt(text, static_cast<std::size_t>(p), folded, options.MatchCase);
    };
    if (options.Down) {
        for (std::int64_t p = std::max<std::int64_t>(first, 0); p <= length - n; ++p)
            if (hit(p)) return p;
    } else {
        for (std::int64_t p = std::min(first, length - n); p >= 0; --p)
            if (hit(p)) return p;
    }
    return -1;
}

ReplaceAllResult ReplaceAllInText(std::string_view text, std::string_view pattern,
                                  std::string_view replacement, const SearchOptions& options,
                                  const std::function<void(std::int64_t count)>& progress) {
    ReplaceAllResult result;
    const std::size_t n = pattern.size();
    if (n == 0) {
        result.Text = std::string(text);
        return result;
    }
    const std::string folded = Folded(pattern, options.MatchCase);
    result.Text.reserve(text.size());
    std::size_t i = 0;
    while (i + n <= text.size()) {
        bool hit = EqualAt(text, i, folded, options.MatchCase);
        if (hit && options.WholeWord) {
            // What stands before the hit is what the result holds so far: a replacement may have
            // ended in a letter.
            if (!result.Text.empty() && IsLetter(Byte(result.Text.back()))) hit = false;
            if (i + n < text.size() && IsLetter(Byte(text[i + n]))) hit = false;
        }
        if (hit) {
            result.Text.append(replacement);
            i += n;
            ++result.Count;
            result.Last = static_cast<std::int64_t>(result.Text.size());
            if (progress) progress(result.Count);
        } else {
            result.Text.push_back(text[i]);
            ++i;
        }
    }
    result.Text.append(text.substr(i));
    return result;
}

std::string ReplaceAllMessage(std::int64_t count, std::string_view pattern,
                              std::string_view replacement) {
    const std::int64_t hundreds = count % 100;
    const std::int64_t tens = count % 10;
    std::string_view e1 = "о"_ru;
    std::string_view e2;
    if (hundreds < 11 || hundreds > 19) {
        if (tens == 1) {
            e1 = "а"_ru;
            e2 = "а"_ru;
        } else if (tens >= 2 && tens <= 4) {
            e2 = "ы"_ru;
        }
    }
    std::string message(std::string("Сделан"_ru));
    message.append(e1).append(" ").append(std::to_string(count)).append(" замен"_ru).append(e2);
    message.append("\r\n'").append(pattern).append("' -> '").append(replacement).append("'");
    return message;
}

void SwapCharacters(std::string& text, char a, char b) {
    for (char& c : text) {
        if (c == a)
            c = b;
        else if (c == b)
            c = a;
    }
}

} // namespace mv
