// Line ends between the program's CR LF texts and the desktop's LF texts.
#include <string>

#include <gtest/gtest.h>

#include "app/core/line_ends.h"

namespace mv {
namespace {

// Feeds short texts through ToCrLf and FromCrLf and compares each result whole. The rows of two
// tables, one for each direction, share this type, and each row runs as a test of its own under
// the row's name. A last test joins the directions by taking a text to LF and back.
struct LineEndCase {
    const char* Name;
    std::string Text;
    std::string Expected;
};

std::string CaseName(const ::testing::TestParamInfo<LineEndCase>& info) {
    return info.param.Name;
}

class ToCrLfOf : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(ToCrLfOf, GivesEveryLfItsCr) {
    EXPECT_EQ(ToCrLf(GetParam().Text), GetParam().Expected);
}

// The last row shows that each LF is judged by the character before it: the first LF of CR LF LF
// has its CR and stays, the second gets one.
INSTANTIATE_TEST_SUITE_P(
    Texts, ToCrLfOf,
    ::testing::Values(LineEndCase{"Empty", "", ""}, LineEndCase{"NoLineEnd", "abc", "abc"},
                      LineEndCase{"LfLines", "a\nb\n", "a\r\nb\r\n"},
                      LineEndCase{"LeadingLf", "\nx", "\r\nx"},
                      LineEndCase{"CrLfStays", "a\r\nb", "a\r\nb"},
                      LineEndCase{"LoneCrStays", "a\rb", "a\rb"},
                      LineEndCase{"EmptyLines", "\n\n", "\r\n\r\n"},
                      LineEndCase{"CrBeforeLfOfAMix", "a\r\n\nb", "a\r\n\r\nb"}),
    CaseName);

class FromCrLfOf : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(FromCrLfOf, TakesTheCrOfEveryPair) {
    EXPECT_EQ(FromCrLf(GetParam().Text), GetParam().Expected);
}

// DoubleCr loses just the CR next to the LF, and the pair that is left isn't taken again.
INSTANTIATE_TEST_SUITE_P(Texts, FromCrLfOf,
                         ::testing::Values(LineEndCase{"Empty", "", ""},
                                           LineEndCase{"CrLfLines", "a\r\nb\r\n", "a\nb\n"},
                                           LineEndCase{"LoneLfStays", "a\nb", "a\nb"},
                                           LineEndCase{"LoneCrStays", "a\rb", "a\rb"},
                                           LineEndCase{"CrAtTheEndStays", "a\r", "a\r"},
                                           LineEndCase{"DoubleCr", "a\r\r\nb", "a\r\nb"}),
                         CaseName);

// This holds because every LF here has its CR; a lone LF would come back as CR LF.
TEST(LineEnds, ATextOfCrLfLinesComesBackWhole) {
    const std::string text = "one\r\ntwo\r\n\r\nthree";
    EXPECT_EQ(ToCrLf(FromCrLf(text)), text);
}

} // namespace
} // namespace mv
