// The raw preview: the first screenful of a loaded buffer or a pasted text, and how much of it
// fits in the editor.
#include <string>

#include <gtest/gtest.h>

#include "app/core/raw_preview.h"

namespace mv {
namespace {

// Cuts a text down to what the editor can show. BufferPreview and TextPreview take the same
// columns and rows but treat line ends differently, so each has its own table of cases.
// MeasurePreview works out such columns and rows from the editor's size and a measured sample.
struct PreviewCase {
    const char* Name;
    std::string Input;
    int Columns;
    int Rows;
    std::string Expected;
};

std::string CaseName(const ::testing::TestParamInfo<PreviewCase>& info) {
    return info.param.Name;
}

class BufferPreviewOf : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(BufferPreviewOf, TakesTheFirstScreenful) {
    const PreviewCase& c = GetParam();
    EXPECT_EQ(BufferPreview(c.Input, c.Columns, c.Rows), c.Expected);
}

// A line end takes a directly following CR or LF with it, whichever it is, so two LFs give one
// break and the empty line is lost. The last row gets no line end.
INSTANTIATE_TEST_SUITE_P(
    Buffers, BufferPreviewOf,
    ::testing::Values(
        PreviewCase{"LinesCutAtTheColumns", "abcdef\r\nxy\r\nlast", 3, 5, "abc\r\nxy\r\nlas"},
        PreviewCase{"FirstScreenfulOnly", "1\n2\n3\n4", 5, 2, "1\r\n2"},
        PreviewCase{"LoneCrAndLfBecomeCrLf", "a\rb\nc", 5, 5, "a\r\nb\r\nc"},
        PreviewCase{"AFollowingCrOrLfIsSwallowed", "a\n\rb\r\rc\n\nd", 5, 9, "a\r\nb\r\nc\r\nd"},
        PreviewCase{"NoRoomForARow", "abc", 5, 0, ""},
        PreviewCase{"NoRoomForAColumn", "abc", 0, 5, ""}),
    CaseName);

class TextPreviewOf : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(TextPreviewOf, TakesTheFirstScreenful) {
    const PreviewCase& c = GetParam();
    EXPECT_EQ(TextPreview(c.Input, c.Columns, c.Rows), c.Expected);
}

// Here the CR gives a line its fresh count of columns. After "abc" and a lone LF the three columns
// are used up, so "de" is dropped.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextPreviewOf,
    ::testing::Values(PreviewCase{"LinesCutCrRenewsTheBudget", "abcdef\r\nxy\r\nlast", 3, 5,
                                  "abc\r\nxy\r\nlas"},
                      PreviewCase{"EndsAfterTheRowsLf", "1\r\n2\r\n3\r\n", 5, 2, "1\r\n2\r\n"},
                      PreviewCase{"LfAloneRenewsNothing", "abc\nde", 3, 5, "abc"},
                      PreviewCase{"MoreThan1000ColumnsCountAs50", std::string(60, 'x'), 1001, 1,
                                  std::string(50, 'x')},
                      PreviewCase{"NoRoomForARow", "abc", 5, 0, ""}),
    CaseName);

TEST(PreviewMeasure, ColumnsAndRowsFromTheSampleSize) {
    // A 10-character sample 70 pixels wide and 14 high in an editor of 504 x 304.
    const PreviewMeasure m = MeasurePreview(504, 304, 70, 14);
    // Multiplying first matters in whole numbers: 5000 / 70 - 2 = 69, while 500 / 70 * 10 - 2
    // would give 68.
    EXPECT_EQ(m.Columns, 500 * 10 / 70 - 2);
    EXPECT_EQ(m.Rows, 300 / 14 - 1);
    // A sample without size must not be divided by; it gives no columns and no rows.
    const PreviewMeasure none = MeasurePreview(504, 304, 0, 0);
    EXPECT_EQ(none.Columns, 0);
    EXPECT_EQ(none.Rows, 0);
}

} // namespace
} // namespace mv
