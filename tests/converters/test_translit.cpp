// The transliteration engine: scheme parsing, the longest-match scan, case rules and
// auto-replacement.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converters/lat_un.h"
#include "encodings/cp1251.h"
#include "test_translit_text.h"

namespace mv {
namespace {

using translit_test::U;
using translit_test::W;

// Converts a UTF-8 text and gives the result back in UTF-8.
std::string Convert(std::string_view text, bool toLatin, std::string_view scheme = "",
                    const std::vector<std::string>& autoReplace = {}, bool addStandard = true) {
    std::string t = W(text);
    std::vector<std::string> lines;
    for (const auto& line : autoReplace)
        lines.push_back(W(line));
    TransliterateText(t, toLatin, W(scheme), lines, addStandard);
    return U(t);
}

std::string ToCyrillic(std::string_view text, std::string_view scheme = "",
                       const std::vector<std::string>& autoReplace = {}, bool addStandard = true) {
    return Convert(text, false, scheme, autoReplace, addStandard);
}
std::string ToLatin(std::string_view text, std::string_view scheme = "",
                    const std::vector<std::string>& autoReplace = {}, bool addStandard = true) {
    return Convert(text, true, scheme, autoReplace, addStandard);
}

TEST(TranslitUpCaseChar, Table) {
    const struct {
        unsigned char in, out;
    } cases[] = {
        {'a', 'A'},   {'z', 'Z'},   {'A', 'A'}, {'1', '1'}, {0xB8, 0xA8}, // ё -> Ё
        {0xA8, 0xA8},                                                     // Ё
        {0xE0, 0xC0}, {0xFF, 0xDF},                                       // а, я
        {0xC0, 0xC0}, {0xA2, 0xA2},                                       // А, ў stays
        {0xB3, 0xB3}, {0x00, 0x00}, {'`', '`'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpCaseChar(c.in), c.out) << int(c.in);
}

TEST(TranslitStandardScheme, ExactText) {
    EXPECT_EQ(StandardScheme.size(), 174u);
    EXPECT_EQ(std::count(StandardScheme.begin(), StandardScheme.end(), '`'), 12);
    EXPECT_EQ(StandardScheme.back(), ' ');
    EXPECT_EQ(U(StandardScheme).substr(0, 28 * 2), "АБВГДЕЗИЙКЛМНОПРСТУФХЦЩЪЫЬЬЬ");
    EXPECT_TRUE(StandardScheme.find(" ABVGDEZIJKLMNOPRSTUFHCW`Y'QX ") != std::string_view::npos);
    EXPECT_FALSE(IsCaseSensitiveScheme(StandardScheme));
}

TEST(TranslitReplaceChar, ReplacesEvery) {
    std::string s = "a\nb\n\nc";
    ReplaceChar(s, '\n', ' ');
    EXPECT_EQ(s, "a b  c");
}

// What the standard scheme alone gives for single letters, as its description lists them.
TEST(TranslitStandardScheme, RulesBothDirections) {
    TLatRules toLatin(true);
    toLatin.ParseScheme(StandardScheme);
    const std::vector<std::pair<const char*, const char*>> cyrillic = {
        {"а", "a"}, {"ё", "jo"}, {"ж", "zh"}, {"й", "j"},  {"х", "h"},
        {"ц", "c"}, {"ч", "ch"}, {"ш", "sh"}, {"щ", "w"},  {"ъ", "`"},
        {"ы", "y"}, {"ь", "'"},  {"э", "eh"}, {"ю", "ju"}, {"я", "ja"},
    };
    for (const auto& [key, value] : cyrillic) {
        const int at = toLatin.IndexOfKey(W(key));
        ASSERT_GE(at, 0) << key;
        EXPECT_EQ(toLatin.SchemeValues()[at], value) << key;
    }

    TLatRules toCyrillic(false);
    toCyrillic.ParseScheme(StandardScheme);
    const std::vector<std::pair<const char*, const char*>> latin = {
        {"q", "ь"},  {"x", "ь"},  {"'", "ь"},    {"`", "ъ"},  {"w", "щ"},  {"jo", "ё"},
        {"y`", "ё"}, {"jj", "й"}, {"i`", "й"},   {"ji", "й"}, {"kh", "х"}, {"c`", "ч"},
        {"s`", "ш"}, {"h`", "щ"}, {"shch", "щ"}, {"hh", "щ"}, {"``", "ъ"}, {"x`", "ъ"},
        {"eh", "э"}, {"e`", "э"}, {"u`", "ю"},   {"a`", "я"},
    };
    for (const auto& [key, value] : latin) {
        const int at = toCyrillic.IndexOfKey(key);
        ASSERT_GE(at, 0) << key;
        EXPECT_EQ(U(toCyrillic.SchemeValues()[at]), value) << key;
    }
    EXPECT_EQ(toCyrillic.IndexOfKey("zz"), -1);
}

TEST(TranslitParseScheme, TokenRules) {
    // Letter lists of lengths 5 and 3 give three rules; a trailing list has no partner.
    TLatRules lists(true);
    lists.ParseScheme(W("абвгд xyz ежз"));
    EXPECT_EQ(lists.SchemeKeys().size(), 3u);
    EXPECT_EQ(U(lists.SchemeKeys()[2]), "в");
    EXPECT_EQ(lists.SchemeValues()[2], "z");

    // Tokens with an empty side give nothing.
    TLatRules empty(true);
    empty.ParseScheme("=x x= =");
    EXPECT_TRUE(empty.SchemeKeys().empty());

    // The token after a letter list is its partner even when it holds "=".
    TLatRules partner(true);
    partner.ParseScheme(W("аб x=y в=v"));
    ASSERT_EQ(partner.SchemeKeys().size(), 3u);
    EXPECT_EQ(partner.SchemeValues()[0], "x");
    EXPECT_EQ(partner.SchemeValues()[1], "=");
    EXPECT_EQ(U(partner.SchemeKeys()[2]), "в");

    // The value keeps every "=" after the first; CR and LF are blanks; the first definition wins.
    TLatRules rules(true);
    rules.ParseScheme(W("а=a=b\r\nб=b\nа=z б=p"));
    ASSERT_EQ(rules.SchemeKeys().size(), 2u);
    EXPECT_EQ(rules.SchemeValues()[0], "a=b");
    EXPECT_EQ(rules.IndexOfKey(W("б")), 1);

    // Latin to Cyrillic swaps the sides; the key's characters become word characters.
    TLatRules swapped(false);
    swapped.ParseScheme(W("щ=shch"));
    EXPECT_EQ(swapped.IndexOfKey("shch"), 0);
    EXPECT_TRUE(swapped.IsWordChar('c'));
    EXPECT_FALSE(swapped.IsWordChar('a'));
}

TEST(TranslitParseScheme, LowerCasesUnlessCaseSensitive) {
    TLatRules folded(true);
    folded.ParseScheme(W("Ж=ZH"));
    EXPECT_EQ(folded.IndexOfKey(W("ж")), 0);
    EXPECT_EQ(folded.SchemeValues()[0], "zh");

    TLatRules exact(true);
    exact.CaseSensitive = true;
    exact.ParseScheme(W("Ж=ZH"));
    EXPECT_EQ(exact.IndexOfKey(W("Ж")), 0);
    EXPECT_EQ(exact.SchemeValues()[0], "ZH");
}

TEST(TranslitCaseSensitivity, SixtyOneLettersOrMore) {
    std::string letters;
    for (int c = 0xC0; c <= 0xFF; ++c)
        letters += static_cast<char>(c);
    EXPECT_TRUE(IsCaseSensitiveScheme(letters));
    EXPECT_TRUE(IsCaseSensitiveScheme(letters.substr(0, 61)));
    EXPECT_FALSE(IsCaseSensitiveScheme(letters.substr(0, 60)));
    EXPECT_FALSE(IsCaseSensitiveScheme(letters.substr(0, 60) + "\xA8\xB8")); // Ё, ё don't count
    EXPECT_FALSE(IsCaseSensitiveScheme(""));
}

// A scheme of 61 letters: rules exactly as written, capitals not folded, neither the standard
// scheme nor the auto-replacement lines used. With 60 letters the same rules are folded.
TEST(TranslitCaseSensitivity, SchemeAppliedAsWritten) {
    std::string upper, lower;
    for (int i = 0; i < 32; ++i) {
        upper += static_cast<char>(0xC0 + i);
        lower += static_cast<char>(0xE0 + i);
    }
    // "А=q а=z" and 59 more letters (Б..Я, б..ь) that map to themselves; э, ю, я are left out.
    const std::string others = upper.substr(1) + lower.substr(1, 28);
    const std::string sensitive = "\xC0=q \xE0=z " + others + " " + others;
    ASSERT_TRUE(IsCaseSensitiveScheme(sensitive));
    std::string text = W("Аа Бб я аа");
    TransliterateText(text, true, sensitive, {"*zz -> w"}, true);
    EXPECT_EQ(U(text), "qz Бб я zz");

    // One capital fewer: folded, so "а=q" wins over "а=z" and the auto-replacement applies
    // before the case comes back.
    const std::string folded = "\xC0=q \xE0=z " + others.substr(1) + " " + others.substr(1);
    ASSERT_FALSE(IsCaseSensitiveScheme(folded));
    text = W("Аа Бб я аа");
    TransliterateText(text, true, folded, {"*qq -> w"}, true);
    EXPECT_EQ(U(text), "W Бб я w");
}

TEST(TranslitStandardOnly, LatinToCyrillic) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Shchuka", "Щука"},    {"SHCHUKA", "ЩУКА"},
        {"shchuka", "щука"},    {"Ja", "Я"},
        {"novyi", "новыи"},     {"zhuk, 12 ezhej!", "жук, 12 ежей!"},
        {"s`uka x`", "шука ъ"}, {"ob``javlenie", "объявление"},
        {"42 - 7.", "42 - 7."}, {"", ""},
    };
    for (const auto& [latin, cyrillic] : cases)
        EXPECT_EQ(ToCyrillic(latin), cyrillic) << latin;
}

TEST(TranslitStandardOnly, CyrillicToLatin) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Щука", "Wuka"},          {"Ёж", "Jozh"},   {"Я", "Ja"},
        {"ЯМА", "JAMA"},           {"я", "ja"},      {"Привет, world", "Privet, world"},
        {"Эх, съем", "Ehh, s`em"}, {"ўЎ 5", "ўЎ 5"}, // letters the scheme lacks are no word
                                                     // characters and stay
    };
    for (const auto& [cyrillic, latin] : cases)
        EXPECT_EQ(ToLatin(cyrillic), latin) << cyrillic;
}

TEST(TranslitCurrentScheme, WinsOverStandard) {
    EXPECT_EQ(ToLatin("щука", "щ=sch"), "schuka");
    EXPECT_EQ(ToCyrillic("w", "в=w"), "в");
    // Without the standard scheme only the current scheme's letters change.
    EXPECT_EQ(ToCyrillic("wox", "в=w", {}, false), "вox");
    EXPECT_EQ(ToCyrillic("Shchuka", "", {}, false), "Shchuka");
}

TEST(TranslitLongestMatch, LongerKeyWinsAndMustFit) {
    // "shch" fits only when the word still holds four characters.
    EXPECT_EQ(ToCyrillic("shc", "", {}, true), "шц");
    EXPECT_EQ(ToCyrillic("ashcha", "", {}, true), "аща");
    // With many keys sharing a first character, the longest matching one wins.
    EXPECT_EQ(ToCyrillic("abcd abc ab a", "х=a ц=ab ч=abc ш=abcd", {}, false), "ш ч ц х");
}

TEST(TranslitWordCase, RestoredAfterConversion) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Zhuk", "Жук"}, {"ZHUK", "ЖУК"}, {"zHUK", "Жук"}, // mixed case: only the first capital
        {"Z", "З"},      {"z", "з"},      {"'", "ь"},
    };
    for (const auto& [latin, cyrillic] : cases)
        EXPECT_EQ(ToCyrillic(latin), cyrillic) << latin;
}

TEST(TranslitParseAutoReplace, ModesAndIgnoredLines) {
    TLatRules rules(false);
    rules.ParseAutoReplace({W("*ыи -> ый"), W("нач* -> X"), W("*ab* -> x"), W("цел -> *y*"),
                            W("; *a -> b"), W("no arrow"), "", W("  о б  ->  а*б "), "* -> z",
                            "** -> z", "-> z", " * * -> z"});
    const auto& auto_ = rules.AutoRules();
    ASSERT_EQ(auto_.size(), 5u);
    EXPECT_EQ(U(auto_[0].From), "ыи");
    EXPECT_EQ(auto_[0].Mode, AUTO_WORD_ENDS);
    EXPECT_EQ(U(auto_[1].From), "нач");
    EXPECT_EQ(auto_[1].To, "x"); // lower-cased
    EXPECT_EQ(auto_[1].Mode, AUTO_WORD_BEGINS);
    EXPECT_EQ(auto_[2].Mode, AUTO_CONTAINS);
    EXPECT_EQ(auto_[3].To, "y");
    EXPECT_EQ(auto_[3].Mode, AUTO_WHOLE_WORD);
    EXPECT_EQ(U(auto_[4].From), "об");
    EXPECT_EQ(U(auto_[4].To), "аб");
}

TEST(TranslitApplyAutoReplace, Table) {
    TLatRules rules(false);
    rules.ParseAutoReplace({"*ab* -> x", "cd -> ", "*ef -> g", "hi* -> j", "*jk -> ab"});
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"abab", "xab"},                 // contains: the first occurrence only
        {"cd", ""},      {"cdd", "cdd"}, // whole word
        {"zef", "zg"},   {"efz", "efz"}, // ends with
        {"hiz", "jz"},   {"zhi", "zhi"}, // begins with
        {"hief", "jg"},                  // later rules see the results of earlier ones
        {"zjk", "zab"},                  // but an earlier rule does not run again on a later result
        {"e", "e"},                      // shorter than every rule
    };
    for (const auto& [in, out] : cases) {
        std::string word = in;
        rules.ApplyAutoReplace(word);
        EXPECT_EQ(word, out) << in;
    }
}

TEST(TranslitAutoReplace, AppliedToConvertedWords) {
    EXPECT_EQ(ToCyrillic("novyi Novyi NOVYI", "", {"*ыи -> ый"}), "новый Новый НОВЫЙ");
    // A word emptied by auto-replacement stays empty.
    EXPECT_EQ(ToCyrillic("Shchuka, ryba", "", {"щука ->"}), ", рыба");
    // A lone "*" would otherwise match every word.
    EXPECT_EQ(ToCyrillic("ryba", "", {"* -> x"}), "рыба");
    // Cyrillic rules never touch a Latin result.
    EXPECT_EQ(ToLatin("новыи", "", {"*ыи -> ый", "*yi -> x"}), "novx");
}

TEST(TranslitText, WordsAndOtherCharacters) {
    EXPECT_EQ(ToCyrillic(""), "");
    EXPECT_EQ(ToCyrillic("123 .,!? \r\n"), "123 .,!? \r\n");
    EXPECT_EQ(ToCyrillic("a-b\r\nc"), "а-б\r\nц");
    EXPECT_EQ(ToLatin("!", ""), "!");
    // A text of nothing but a scheme without rules is returned unchanged.
    EXPECT_EQ(ToLatin("любой текст", "", {}, false), "любой текст");
}

} // namespace
} // namespace mv
