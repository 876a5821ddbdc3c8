// Transliteration between Cyrillic and Latin letters by a scheme of rules.
//
// A scheme is a text of blank-separated tokens. "key=value" is one rule (the key is the part
// before the first "=", the value may hold "=" itself); a token without "=" is a letter list that
// takes the next token, whatever it holds, as its partner, giving one rule per position. The left
// side of a rule is Cyrillic, the right side Latin; Latin to Cyrillic swaps them. The first
// definition of a key wins. A scheme that uses more than 60 of the 64 letters А..я is
// case-sensitive: its rules apply exactly as written. Any other scheme is folded to lower case,
// may be completed by the built-in standard scheme, and its converted words pass the
// auto-replacement rules and get their case back.
//
// All texts are Windows-1251 bytes. The scheme store (scheme_store.h) holds the current scheme;
// callers that have a `SchemeStoreModel` use `SchemeStoreModel::Transliterate`, which reads it from
// there.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "encodings/texts.h"

namespace mv {

// Upper case of one Windows-1251 character: 'a'..'z', 'ё' and 'а'..'я'; any other character is
// returned as it is (unlike AnsiUpperChar, it leaves the other Cyrillic letters of the code page).
unsigned char UpCaseChar(unsigned char c);

// The built-in standard scheme, added after every scheme that is not case-sensitive when the
// "add standard" switch is on. Exactly 174 characters, ending with a blank.
inline constexpr std::string_view StandardScheme =
    "АБВГДЕЗИЙКЛМНОПРСТУФХЦЩЪЫЬЬЬ ABVGDEZIJKLMNOPRSTUFHCW`Y'QX Ё=JO Ё=Y` Ж=ZH Й=JJ Й=I` Й=JI Х=KH "
    "Ч=CH Ч=C` Ш=SH Ш=S` Щ=H` Щ=SHCH Щ=HH Щ=W Ъ=`` Ъ=X` Э=EH Э=E` Ю=JU Ю=U` Я=JA Я=A` "_ru;

// Replaces every `a` in `s` by `b`.
void ReplaceChar(std::string& s, char a, char b);

// True when the scheme text holds more than 60 of the 64 letters 0xC0..0xFF (Ё and ё do not
// count): such a scheme is applied exactly as written.
bool IsCaseSensitiveScheme(std::string_view scheme);

// How an auto-replacement rule finds its text in a converted word.
enum AutoReplaceMode : int {
    AUTO_WHOLE_WORD = 0,  // "from"
    AUTO_WORD_ENDS = 1,   // "*from"
    AUTO_WORD_BEGINS = 2, // "from*"
    AUTO_CONTAINS = 3,    // "*from*": the first occurrence
};

// The rules prepared for one conversion in one direction. Built anew for every call and thrown
// away afterwards; `TransliterateText` is the usual way to use it.
class TLatRules {
public:
    explicit TLatRules(bool toLatin) : toLatin_(toLatin) { direct_.fill(-1); }

    // Set before ParseScheme: a case-sensitive scheme is neither lower-cased nor case-restored.
    bool CaseSensitive = false;

    // Adds the rules of a scheme text; keys already defined keep their first value.
    void ParseScheme(std::string_view text);
    // Reads the auto-replacement lines ("*ыи -> ый"): lower-cased, blanks removed; lines that are
    // empty, begin with ";", hold no "->" or have nothing left of "->" once the "*" marks are
    // removed are ignored.
    void ParseAutoReplace(const std::vector<std::string>& lines);
    // The position of the key among the rules in the order they were defined, -1 when absent.
    int IndexOfKey(std::string_view key) const;
    // Orders the rules for the longest-match scan and completes the word characters. Call once,
    // after the last ParseScheme and before converting.
    void Prepare();
    // Converts one word (made of word characters only) into `result` and empties `word`.
    void TransliterateWord(std::string& word, std::string& result) const;
    // Applies the auto-replacement rules, in order and each at most once, to a lower-case word.
    void ApplyAutoReplace(std::string& word) const;
    // Splits the text into words of word characters, converts each and copies everything else.
    std::string ConvertText(std::string_view text) const;

    // The rules in the order they were defined (after the direction swap).
    const std::vector<std::string>& SchemeKeys() const { return keys_; }
    const std::vector<std::string>& SchemeValues() const { return values_; }
    bool IsWordChar(unsigned char c) const { return wordChars_[c]; }
    struct AutoRule {
        std::string From;
        std::string To;
        AutoReplaceMode Mode;
    };
    const std::vector<AutoRule>& AutoRules() const { return autoRules_; }

private:
    void AddRuleToken(std::string_view token);

    bool toLatin_;
    std::vector<std::string> keys_;
    std::vector<std::string> values_;
    std::unordered_map<std::string, int> keyPositions_;
    std::array<bool, 256> wordChars_{};
    std::vector<AutoRule> autoRules_;

    // After Prepare: the rule numbers ordered by first character, longer keys first, and for each
    // character the range of that order holding the keys that begin with it. A character whose
    // only key is itself with a one-character value maps directly without a search.
    std::vector<int> order_;
    struct Range {
        uint32_t First = 0;
        uint32_t Count = 0;
    };
    std::array<Range, 256> keyIndex_{};
    std::array<int16_t, 256> direct_{};
};

// Converts the whole `text` in place: Cyrillic to Latin when `toLatin`, else Latin to Cyrillic,
// with the scheme text `scheme`, the auto-replacement lines `autoReplace` and, for a scheme that
// is not case-sensitive, the standard scheme after it when `addStandard`.
void TransliterateText(std::string& text, bool toLatin, std::string_view scheme,
                       const std::vector<std::string>& autoReplace, bool addStandard);

} // namespace mv
