#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "converters/quoted_printable.h"

namespace {

using mv::DecodeQuotedPrintable;
constexpr std::size_t npos = std::string_view::npos;

struct QpCase {
    const char* name;
    std::string input;
    std::string expected;
    bool decoded; // "qp" reported
};

class QuotedPrintableCases : public ::testing::TestWithParam<QpCase> {};

TEST_P(QuotedPrintableCases, DecodesOnlyEscapedTexts) {
    const QpCase& c = GetParam();
    std::string text = c.input;
    std::vector<std::string> status;
    DecodeQuotedPrintable(text, [&](const std::string& w) { status.push_back(w); });
    EXPECT_EQ(text, c.expected);
    if (c.decoded)
        EXPECT_EQ(status, std::vector<std::string>{"qp"});
    else
        EXPECT_TRUE(status.empty());
}

const QpCase kQpCases[] = {
    {"Empty", "", "", false},
    {"LoneEscape", "price =C0 today", "price =C0 today", false},
    {"UpperDigits", "=C0=E1=E2", "\xC0\xE1\xE2", true},
    {"LowerDigits", "=c0=e1=e2", "\xC0\xE1\xE2", true},
    {"UrlForm", "%D0%B0", "\xD0\xB0", true},
    {"RichTextForm", "\\'c0\\'e1", "\xC0\xE1", true},
    {"TwoBetweenThreeCharEscapes", "=C0xy=E1", "\xC0xy\xE1", true},
    {"SixApartStays", "=C0xyz=E1", "=C0xyz=E1", false},
    {"OneBetweenFourCharEscapes", "\\'c0z\\'e1", "\xC0z\xE1", true},
    {"TwoBetweenFourCharEscapesStay", "\\'c0yz\\'e1", "\\'c0yz\\'e1", false},
    {"MixedForms", "%C0=E1\\'e2", "\xC0\xE1\xE2", true},
    {"ZeroEscapeDoesNotFire", "=C0=00", "=C0=00", false},
    {"ZeroEscapeStaysInDecodedText", "=C0=E1 =00 %00 \\'00", "\xC0\xE1 =00 %00 \\'00", true},
    {"EveryEscapeOnceFired", "=C0=E1 far away =E2", "\xC0\xE1 far away \xE2", true},
    {"SignsWithoutDigitsStay", "=C0=E1 100% a=b =G1", "\xC0\xE1 100% a=b =G1", true},
    {"SoftLineBreak", "=C0=E1=\r\nnext", "\xC0\xE1next", true},
    {"EqualsBeforeBareLfStays", "=C0=E1=\nnext", "\xC0\xE1=\nnext", true},
    {"DoubleEncodedEqualsAlone", "=C0=E1=3Dzz", "\xC0\xE1=zz", true},
    {"DoubleEncodedByte", "=C0=E1=3DE0", "\xC0\xE1\xE0", true},
    {"DoubleEncodedEqualsOneLevelOnly", "=C0=E1=3D3D41", "\xC0\xE1=41", true},
    {"DoubleEncodedZeroStays", "=C0=E1=3D00", "\xC0\xE1=00", true},
    {"EqualsLast", "=C0=E1=", "\xC0\xE1=", true},
    {"EqualsLastButOne", "=C0=E1=4", "\xC0\xE1=4", true},
    {"PercentLastButOne", "=C0=E1%4", "\xC0\xE1%4", true},
    {"BackslashCutOff", "=C0=E1\\'4", "\xC0\xE1\\'4", true},
    {"BackslashWithoutApostrophe", "=C0=E1\\c0", "\xC0\xE1\\c0", true},
    // The "=" that closes an encoded word of a mail header ends it, and the header line with it.
    {"EncodedWordKeepsItsLineEnd", "=?koi8-r?Q?=F0=D2?=\r\nnext", "=?koi8-r?Q?\xF0\xD2?=\r\nnext",
     true},
    {"LowerCaseEncodingLetter", "=?koi8-r?q?=F0=D2?=\r\nnext", "=?koi8-r?q?\xF0\xD2?=\r\nnext",
     true},
    {"Base64WordKeepsItsLineEnd", "=C0=E1 =?utf-8?B?0J/RgA==?=\r\nnext",
     "\xC0\xE1 =?utf-8?B?0J/RgA==?=\r\nnext", true},
    {"EmptyEncodedText",
     "=C0=E1=?koi8-r?Q?"
     "?=\r\nnext",
     "\xC0\xE1=?koi8-r?Q?"
     "?=\r\nnext",
     true},
    {"TwoWordsBackToBack", "=C0=E1=?a?Q?x?==?b?Q?y?=\r\nnext", "\xC0\xE1=?a?Q?x?==?b?Q?y?=\r\nnext",
     true},
    // Anything short of a whole word on the line leaves the "=" a soft line break.
    {"QuestionMarkAloneBreaks", "=C0=E1 why?=\r\nnext", "\xC0\xE1 why?next", true},
    {"NoEncodingLetterBreaks", "=C0=E1=?koi8-r?X?ab?=\r\nnext", "\xC0\xE1=?koi8-r?X?ab?next", true},
    {"NoCharsetBreaks",
     "=C0=E1=?"
     "?Q?ab?=\r\nnext",
     "\xC0\xE1=?"
     "?Q?ab?next",
     true},
    {"BlankInTheWordBreaks", "=C0=E1=?koi8-r?Q?a b?=\r\nnext", "\xC0\xE1=?koi8-r?Q?a b?next", true},
    {"WordOpenedOnTheLineBeforeBreaks", "=C0=E1=?koi8-r?Q?ab\r\ncd?=\r\nnext",
     "\xC0\xE1=?koi8-r?Q?ab\r\ncd?next", true},
};

INSTANTIATE_TEST_SUITE_P(QuotedPrintable, QuotedPrintableCases, ::testing::ValuesIn(kQpCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuotedPrintable, HexDigitAndPair) {
    EXPECT_EQ(mv::HexDigit('0'), 0);
    EXPECT_EQ(mv::HexDigit('9'), 9);
    EXPECT_EQ(mv::HexDigit('A'), 10);
    EXPECT_EQ(mv::HexDigit('f'), 15);
    EXPECT_EQ(mv::HexDigit('g'), -1);
    EXPECT_EQ(mv::HexDigit('\xC0'), -1);
    EXPECT_EQ(mv::HexToByte("3D"), 0x3D);
    EXPECT_EQ(mv::HexToByte("ff"), 255);
    EXPECT_EQ(mv::HexToByte("00"), 0);
    EXPECT_EQ(mv::HexToByte("0g"), 0);
    EXPECT_EQ(mv::HexToByte("A"), 0);
    EXPECT_EQ(mv::HexToByte("ABC"), 0);
}

// The decoder read plainly: every position tested for an escape, the output built in a buffer
// of its own. The decoder jumps from sign to sign and decodes in place; both must agree.
std::string PlainDecode(const std::string& text, bool& fired) {
    auto byteAt = [&](std::size_t pos) {
        return pos + 2 <= text.size() ? mv::HexToByte(text.substr(pos, 2)) : 0;
    };
    auto escapeAt = [&](std::size_t pos) -> std::size_t {
        if ((text[pos] == '%' || text[pos] == '=') && byteAt(pos + 1) != 0) return 3;
        if (text[pos] == '\\' && pos + 1 < text.size() && text[pos + 1] == '\'' &&
            byteAt(pos + 2) != 0)
            return 4;
        return 0;
    };
    fired = false;
    std::size_t last = 0;
    std::size_t lastLength = 0;
    for (std::size_t pos = 0; pos < text.size() && !fired; ++pos) {
        const std::size_t length = escapeAt(pos);
        if (length == 0) continue;
        fired = lastLength != 0 && pos - last >= lastLength && pos - last <= 5;
        last = pos;
        lastLength = length;
    }
    if (!fired) return text;
    // Read back from the "=": the encoded text, the encoding letter and the charset, each without
    // "?" or a blank, and the "=?" that opens the word.
    auto closesEncodedWord = [&](std::size_t pos) {
        auto runStart = [&](std::size_t end) {
            while (end > 0 && std::string_view("? \t\r\n").find(text[end - 1]) == npos)
                --end;
            return end;
        };
        if (pos < 1 || text[pos - 1] != '?') return false;
        const std::size_t encoded = runStart(pos - 1);
        if (encoded < 4 || text[encoded - 1] != '?' || text[encoded - 3] != '?') return false;
        if (std::string_view("QqBb").find(text[encoded - 2]) == npos) return false;
        const std::size_t charset = runStart(encoded - 3);
        return charset < encoded - 3 && charset >= 2 && text[charset - 1] == '?' &&
               text[charset - 2] == '=';
    };
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const char c = text[pos];
        int v = 0;
        if (c == '=' && text.compare(pos + 1, 2, "\r\n") == 0 && !closesEncodedWord(pos)) {
            pos += 3;
        } else if ((c == '%' || c == '=') && (v = byteAt(pos + 1)) != 0) {
            const int second = c == '=' && v == 0x3D ? byteAt(pos + 3) : 0;
            out += static_cast<char>(second != 0 ? second : v);
            pos += second != 0 ? 5 : 3;
        } else if (c == '\\' && pos + 1 < text.size() && text[pos + 1] == '\'' &&
                   (v = byteAt(pos + 2)) != 0) {
            out += static_cast<char>(v);
            pos += 4;
        } else {
            out += c;
            ++pos;
        }
    }
    return out;
}

void ExpectSameAsPlainDecoding(const std::string& input) {
    bool fired = false;
    const std::string expected = PlainDecode(input, fired);
    std::string text = input;
    int reported = 0;
    DecodeQuotedPrintable(text, [&](const std::string&) { ++reported; });
    ASSERT_EQ(text, expected) << ::testing::PrintToString(input);
    ASSERT_EQ(reported, fired ? 1 : 0) << ::testing::PrintToString(input);
}

TEST(QuotedPrintable, SameAsPlainDecodingOnMixedTexts) {
    // Pieces that make escapes, near misses and ordinary text, so that the three signs stand in
    // every order and at every distance from each other.
    const std::vector<std::string> pieces = {
        "=C0", "=e1",   "%D0",   "%b0",    "\\'f0",       "\\'3d",      "=3D",      "=3d41", "=00",
        "%00", "\\'00", "=\r\n", "=\n",    "=",           "%",          "\\",       "'",     "=G1",
        "%4",  "C0",    "\r\n",  " ",      "x",           "\xE0",       "abcdefgh", "=?",    "?=",
        "?",   "?Q?",   "?b?",   "koi8-r", "=?koi8-r?Q?", "=?utf-8?B?", "?=\r\n"};
    unsigned state = 2024;
    auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        const unsigned count = next(12);
        for (unsigned i = 0; i < count; ++i)
            text += pieces[next(static_cast<unsigned>(pieces.size()))];
        ExpectSameAsPlainDecoding(text);
    }
}

TEST(QuotedPrintable, SameAsPlainDecodingOnLongTexts) {
    // Long runs without a sign between the signs that matter: the search for each sign runs far
    // ahead of the others.
    const std::string prose(100000, 'a');
    std::vector<std::string> texts = {
        prose,
        prose + "=C0=E1",
        "=C0=E1" + prose,
        "%C0" + prose + "=E1%E2" + prose + "\\'e3",
        "a=b" + prose + "%41%42" + prose + "c=d 50%",
        "\\'c0" + prose + "\\'c1z\\'c2" + prose + "=\r\n" + prose + "=3DE0",
        "=C0" + prose + "=E1" + prose + "%E2" + prose,
        prose + "=" + prose + "%" + prose + "\\" + prose + "=C0%E1",
        "=C0=E1=?koi8-r?Q?" + prose + "?=\r\n" + prose,
    };
    // A long header line of openers that never close, then one that does.
    std::string openers = "=C0=E1";
    for (int i = 0; i < 20000; ++i)
        openers += "=?a?Q?=C0";
    texts.push_back(openers + "?=\r\n" + prose);
    for (const std::string& text : texts)
        ExpectSameAsPlainDecoding(text);
}

TEST(QuotedPrintable, MailKeepsItsEncodedHeaderLines) {
    std::string mail = "Subject: =?koi8-r?Q?=F0=D2=C9=D7=C5=D4?=\r\n"
                       "From: =?koi8-r?B?8NLJ18XU?= <a@b.c>\r\n"
                       "\r\n"
                       "=F0=D2=C9=D7=C5=D4, =\r\n"
                       "=CD=C9=D2!\r\n";
    DecodeQuotedPrintable(mail, nullptr);
    EXPECT_EQ(mail, "Subject: =?koi8-r?Q?\xF0\xD2\xC9\xD7\xC5\xD4?=\r\n"
                    "From: =?koi8-r?B?8NLJ18XU?= <a@b.c>\r\n"
                    "\r\n"
                    "\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2!\r\n");
}

TEST(QuotedPrintable, WorksWithoutStatusReceiver) {
    std::string text = "=C0=E1";
    DecodeQuotedPrintable(text, nullptr);
    EXPECT_EQ(text, "\xC0\xE1");
}

} // namespace
