#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converters/quoted_printable.h"

namespace {

using mv::DecodeQuotedPrintable;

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

TEST(QuotedPrintable, WorksWithoutStatusReceiver) {
    std::string text = "=C0=E1";
    DecodeQuotedPrintable(text, nullptr);
    EXPECT_EQ(text, "\xC0\xE1");
}

} // namespace
