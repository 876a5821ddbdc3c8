#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "converters/html_un.h"
#include "util/safe_file.h"

namespace mv {
namespace {

// Each string as a line ending with CR LF.
std::string Lines(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

struct Case {
    const char* name;
    std::string input;
    std::string expected;
    std::function<void(HtmlOptionsModel&)> setUp = nullptr;
};

void ExpectConversions(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        HtmlOptionsModel form;
        if (c.setUp) c.setUp(form);
        EXPECT_EQ(form.ConvertFragment(c.input), c.expected) << c.name;
    }
}

TEST(HtmlToText, FindsFragmentsAndKeepsTheTextAround) {
    struct FindCase {
        std::string input;
        std::string expected;
        bool converted;
    };
    const std::vector<FindCase> cases = {
        {"plain text\r\nno markup", "plain text\r\nno markup", false},
        {"<HTML lang=ru>x</HTML>", "<HTML lang=ru>x</HTML>", false},
        {"<p>x</p>", "<p>x</p>", false},
        {"A<HTML>x</HTML>B", "A\r\nx\r\n\r\nB", true},
        {"a <html>x</Html> b", "a \r\nx\r\n\r\n b", true},
        {"A<HTML>x</HTML>B<hTmL>y</HTML>C", "A\r\nx\r\n\r\nB\r\ny\r\n\r\nC", true},
        {"A<HTML>x<BR>y", "A\r\nx\r\ny\r\n\r\n", true},
        {"<HTML></HTML>", "\r\n\r\n", true},
        {"", "", false},
        {"a < HTML>b", "a < HTML>b", false},
        {"a <HTM", "a <HTM", false},
        {"<<HTML>x", "<\r\nx\r\n\r\n", true},
        {"<b>bold</b> <i>x</i> <html>y", "<b>bold</b> <i>x</i> \r\ny\r\n\r\n", true},
    };
    for (const FindCase& c : cases) {
        const HtmlOptionsModel form;
        std::vector<std::string> status;
        EXPECT_EQ(form.HtmlToText(c.input, [&](const std::string& w) { status.push_back(w); }),
                  c.expected)
            << c.input;
        // The look that lets a text without HTML skip the pass must agree with the pass.
        EXPECT_EQ(HoldsHtml(c.input), c.converted) << c.input;
        EXPECT_EQ(status,
                  c.converted ? std::vector<std::string>{"html"} : std::vector<std::string>{})
            << c.input;
    }
    EXPECT_EQ(HtmlOptionsModel().HtmlToText("<HTML>x</HTML>", nullptr), "\r\nx\r\n\r\n");
}

TEST(HtmlToText, ParagraphsAndLineBreaks) {
    ExpectConversions({
        {"break", "<HTML>a<BR>b</HTML>", Lines({"a", "b"})},
        {"two breaks", "a<br><BR>b", Lines({"a", "", "b"})},
        {"paragraph as empty line", "<P>x", Lines({"", "", "x"})},
        {"paragraph without empty line", "<P>x", Lines({"", "x"}),
         [](HtmlOptionsModel& f) { f.ParaBox = false; }},
        {"tag with attributes", "a<P class=\"c\">b", Lines({"a", "", "b"})},
        {"first-level heading joins", "a <H1>b</H1>c", Lines({"a b", "c"})},
        {"headings and centre", "<H2>h</h2><center>c</CENTER>t", Lines({"", "h", "", "c", "t"})},
        {"table rows", "<TR><TD>1</TD><TD>2</TD><TR>3", Lines({"", "12", "3"})},
        {"white space collapses", " a \t\r\n  b \r\n", Lines({"a b "})},
        {"unknown tags vanish", "<b>bold</b> <i>x</i><UL>", Lines({"bold x"})},
        {"stray less-than sign", "a < b > c", Lines({"a c"})},
        {"unterminated tag", "a<BR", Lines({"a"})},
        {"preformatted", "<PRE>a  b\r\n\tc</PRE> d  e", Lines({"a  b", "\tc d e"})},
        {"title dropped", "<TITLE>T</TITLE>body", Lines({"body"})},
        {"title kept", "x<TITLE>T</TITLE>body", Lines({"x", "T", "body"}),
         [](HtmlOptionsModel& f) { f.CheckBox1 = true; }},
        {"plain text", "a<PLAINTEXT><b>x</b> &amp;\r\ny  </HTML>",
         Lines({"a<b>x</b> &amp;", "y  </HTML>"})},
    });
}

TEST(HtmlToText, Lists) {
    const auto style = [](int bullet, int number) {
        return [=](HtmlOptionsModel& f) {
            f.BulletStyle = bullet;
            f.NumberStyle = number;
            f.Edit1 = "o";
        };
    };
    ExpectConversions({
        {"bullet 1", "<UL><LI>x</UL>", Lines({"", "\x97  x"})},
        {"bullet 2", "<LI>x", Lines({"", "\x95  x"}), style(2, 1)},
        {"bullet 3", "<LI>x", Lines({"", "*  x"}), style(3, 1)},
        {"bullet 4", "<LI>x", Lines({"", ">  x"}), style(4, 1)},
        {"bullet 5", "<LI>x", Lines({"", "o x"}), style(5, 1)},
        {"numbered 1", "<OL><LI>a<LI>b<LI>c</OL><LI>d",
         Lines({"", "1.  a", "2.  b", "3.  c", "\x97  d"})},
        {"numbered 2", "<OL><LI>a<LI>b", Lines({"", "1)  a", "2)  b"}), style(1, 2)},
        {"numbered 3", "<OL><LI>a<LI>b<LI>c", Lines({"", "A.  a", "B.  b", "C.  c"}), style(1, 3)},
        {"numbered 4", "<OL><LI>a", Lines({"", "A)  a"}), style(1, 4)},
        {"numbered 5", "<OL><LI>a<LI>b", Lines({"", "a.  a", "b.  b"}), style(1, 5)},
        {"numbered 6", "<OL><LI>a", Lines({"", "a)  a"}), style(1, 6)},
        {"new list restarts", "<OL><LI>a<LI>b</OL><OL><LI>c",
         Lines({"", "1.  a", "2.  b", "1.  c"})},
    });
}

TEST(HtmlToText, ListLettersRunOnPastZ) {
    HtmlOptionsModel form;
    form.NumberStyle = 3;
    std::string items = "<OL>";
    for (int i = 0; i < 192; ++i)
        items += "<LI>x";
    const std::string text = form.ConvertFragment(items);
    EXPECT_NE(text.find("\r\nZ.  x\r\n[.  x\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n\xFF.  x\r\n"), std::string::npos);
    // The 192nd letter comes round to code 0, which must not enter the text.
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_NE(text.find("\r\n .  x\r\n"), std::string::npos) << "a blank before the dot";
}

TEST(HtmlToText, Entities) {
    ExpectConversions({
        {"decoded once", "&amplt;", Lines({"&lt;"})},
        {"names keep their case", "&AMP; &Amp;", Lines({"&AMP; &Amp;"})},
        {"the four basic ones", "&quot;&amp;&lt;&gt;", Lines({"\"&<>"})},
        {"mail quotes", "&ldquo;x&rdquo;", Lines({"\x93x\x94"})},
        {"no-break space is a blank", "a&nbsp;&nbsp;b", Lines({"a  b"})},
        {"Latin-1 byte kept as is", "&eacute;&copy;&Agrave;&yuml;&times;",
         Lines({"\xE9\xA9\xC0\xFF\xD7"})},
        {"without semicolon", "&lt x&gtx", Lines({"< x>x"})},
        {"unknown name", "&zz; &", Lines({"&zz; &"})},
        {"blank after ampersand", "& amp;", Lines({"& amp;"})},
        {"name too long", "&abcdefgh;", Lines({"&abcdefgh;"})},
        {"soft break inside a name", "&am=\r\np;x", Lines({"&x"})},
        {"line break before semicolon", "&lt\r\n;x&gt\n\r;y", Lines({"<x>y"})},
        {"numeric Cyrillic", "&#1055;&#1088;&#1080;", Lines({"\xCF\xF0\xE8"})},
        {"numeric dash", "&#8212;", Lines({"\x97"})},
        {"numeric ASCII without semicolon", "&#65B&#66", Lines({"ABB"})},
        {"hexadecimal stays", "&#x41;", Lines({"&#x41;"})},
        {"no digits", "&#;", Lines({"&#;"})},
        {"numeric split by soft break", "&#10=\r\n55;", Lines({"\xCF"})},
        {"above 16 bits", "a&#65536;b", Lines({"a b"})},
        {"too long to compute", "a&#99999999999999999999999;b", Lines({"a b"})},
        {"zero gives no NUL", "a&#0;b&#00;c", Lines({"a b c"})},
        {"no-break space code", "a&#160; b",
         Lines({"a\xA0"
                "b"})},
    });
}

TEST(HtmlToText, QuotedPrintableRemnants) {
    ExpectConversions({
        {"soft break", "ab=\r\ncd", Lines({"ab cd"})},
        {"soft break LF", "ab=\ncd", Lines({"abcd"})},
        {"encoded blank before break", "ab=20\r\ncd", Lines({"ab cd"})},
        {"other equals sign", "a=3Db", Lines({"a=3Db"})},
        {"equals at the end", "ab=", Lines({"ab"})},
    });
}

TEST(HtmlToText, ScriptsAndComments) {
    ExpectConversions({
        {"script dropped", "a<script type=x>if (a<b) x();</SCRIPT>b", Lines({"ab"})},
        {"script shown", "a<script>x</script>b", Lines({"a", "<script>x</script>", "b"}),
         [](HtmlOptionsModel& f) { f.CheckBox2 = true; }},
        {"unclosed script eats the rest", "<HTML>a<SCRIPT>x</HTML>", Lines({"a"})},
        {"unclosed script shown", "<HTML>a<SCRIPT>x\r\ny</HTML>",
         Lines({"a", "<SCRIPT>x", "y</HTML>"}), [](HtmlOptionsModel& f) { f.CheckBox2 = true; }},
        {"comment dropped", "a<COMMENT>c</comment>b", Lines({"ab"})},
        {"comment shown", "<COMMENT>c</COMMENT>", Lines({"", "<COMMENT>c</COMMENT>"}),
         [](HtmlOptionsModel& f) { f.CheckBox3 = true; }},
    });
}

TEST(HtmlToText, WrapsAndRules) {
    const std::string word(130, 'w');
    const std::string rule(59, '-');
    const auto width = [](const char* text) {
        return [=](HtmlOptionsModel& f) { f.Edit2 = text; };
    };
    const auto unwrapped = [](HtmlOptionsModel& f) { f.CheckBox6 = false; };
    ExpectConversions({
        {"long word", word, Lines({word.substr(0, 59), word.substr(59, 59), word.substr(118)})},
        {"long word unwrapped", word, Lines({word}), unwrapped},
        {"at the last blank", "aaaa bbbb cccc dd", Lines({"aaaa bbbb", "cccc dd"}), width("10")},
        {"blank at the limit", "aaaaaaaaaa b", Lines({"aaaaaaaaaa", "b"}), width("10")},
        {"rule", "text<HR>", Lines({"text", rule, ""})},
        {"rule unwrapped", "text<HR>", Lines({"text", rule}), unwrapped},
        {"rule off", "text<HR>", Lines({"text", ""}),
         [](HtmlOptionsModel& f) { f.CheckBox5 = false; }},
        {"own width", "<HR>", Lines({"", "---------", ""}), width("10")},
        // A line of L - 1 characters meets the wrap test, so an empty line follows it.
        {"width below 2", "abc<HR>", Lines({"a", "b", "c", "", "-", ""}), width("1")},
        {"negative width", "ab", Lines({"a", "b", ""}), width("-7")},
        {"unreadable width", "<HR>", Lines({"", rule, ""}), width("6O")},
        {"zero width", "<HR>", Lines({"", rule, ""}), width("0")},
        {"width beyond int", "<HR>", Lines({"", rule, ""}), width("99999999999")},
    });
}

TEST(HtmlToText, EmptyWidthMeasuresTheEditor) {
    HtmlOptionsModel form;
    form.Edit2 = "";
    form.EditorTextWidth = [](const std::string& s) { return static_cast<int>(s.size()) * 8; };
    form.EditorWidth = [] { return 120; }; // 15 "W"s, so a width of 10
    EXPECT_EQ(form.ConvertFragment("<HR>"), Lines({"", "---------", ""}));
    form.EditorWidth = [] { return 8; }; // narrower than the margin
    EXPECT_EQ(form.ConvertFragment("ab"), Lines({"a", "b", ""}));
}

TEST(HtmlToText, HugeWidthStaysBounded) {
    HtmlOptionsModel form;
    form.Edit2 = "2147483647";
    const std::string text = form.ConvertFragment("<HR>");
    EXPECT_LT(text.size(), 100000u);
}

TEST(HtmlToText, EntityTables) {
    struct EntityCase {
        const char* name;
        unsigned char byte;
    };
    for (const EntityCase& c :
         {EntityCase{"nbsp", ' '}, {"iexcl", 161},  {"copy", 169},   {"ordf", 170},
          {"sup3", 179},           {"acute", 180},  {"frac12", 189}, {"frac34", 190},
          {"Ccedil", 199},         {"Egrave", 200}, {"Ntilde", 209}, {"Ograve", 210},
          {"Ucirc", 219},          {"Uuml", 220},   {"aring", 229},  {"aelig", 230},
          {"iuml", 239},           {"eth", 240},    {"ugrave", 249}, {"uacute", 250},
          {"yuml", 255},           {"ETH", 208},    {"THORN", 222},  {"szlig", 223}}) {
        EXPECT_EQ(LatinEntityToChar(c.name), c.byte) << c.name;
        EXPECT_EQ(EntityToChar(c.name), c.byte) << c.name;
    }
    for (const char* none : {"", "amp", "quot", "NBSP", "yum", " nbsp", "nbsp iexcl", "e"})
        EXPECT_EQ(LatinEntityToChar(none), 0) << none;
    EXPECT_EQ(EntityToChar("quot"), 34);
    EXPECT_EQ(EntityToChar("ldquo"), 0x93);
    EXPECT_EQ(EntityToChar("rdquo"), 0x94);
    EXPECT_EQ(EntityToChar("Quot"), 0);
}

TEST(HtmlToText, TextIsTheFragmentsConvertedOneByOne) {
    // The text converts its fragments into its own result; each must come out as it does alone.
    HtmlOptionsModel form;
    form.Edit2 = "20";
    form.CheckBox2 = true;
    const std::string pieces[] = {
        "<HTML><OL><LI>one<LI>two</OL><LI>three<HR>" + std::string(50, 'w') + "</HTML>",
        "<html><title>T</title><p>a b c d e f g h i j k l m n o p<script>x</script>&amp;</html>",
        "<HTML><PRE>  kept\r\n  as is</PRE>&#1055;=\r\n&lt",
    };
    const std::string text =
        "before\r\n" + pieces[0] + " between " + pieces[1] + "\r\n" + pieces[2];
    const std::string expected = "before\r\n\r\n" + form.ConvertFragment(pieces[0]) +
                                 "\r\n between \r\n" + form.ConvertFragment(pieces[1]) +
                                 "\r\n\r\n\r\n" + form.ConvertFragment(pieces[2]) + "\r\n";
    EXPECT_EQ(form.HtmlToText(text, nullptr), expected);
}

std::string ReadFixture(const char* name) {
    return ReadWholeFile(std::string(MORVENKAL_TEST_DATA_DIR) + "/converters/html/" + name)
        .value_or("");
}

TEST(HtmlToText, MailLetter) {
    const std::string letter = ReadFixture("letter.txt");
    const std::string expected = ReadFixture("letter_expected.txt");
    ASSERT_FALSE(letter.empty());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(HtmlOptionsModel().HtmlToText(letter, nullptr), expected);
}

} // namespace
} // namespace mv
