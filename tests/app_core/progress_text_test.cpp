// The best result's word sample laid into the lines of the progress dialog's memo.
#include <string>

#include <gtest/gtest.h>

#include "app/core/progress_text.h"

namespace mv {
namespace {

// Wraps samples with WrapBestResultSample, which is handed its measuring function, so the breaks
// can be checked without a font. The result opens with a line end even when the sample is empty.
struct WrapCase {
    const char* Name;
    std::string Sample;
    int Width;
    std::string Wrapped;
};

class WrapSample : public ::testing::TestWithParam<WrapCase> {};

TEST_P(WrapSample, BreaksBeforeThePieceThatPassesTheWidth) {
    // Every character is 10 pixels wide here.
    const std::string result =
        WrapBestResultSample(GetParam().Sample, GetParam().Width,
                             [](const std::string& piece) { return 10 * int(piece.size()); });
    EXPECT_EQ(result, GetParam().Wrapped);
}

// At a width of 80, "aaa bbb ccc" would take 110, so "ccc" moves to a new line and the blank
// before it stays at the end of the old one. A line exactly as wide as the limit, 70 in 70, still
// fits.
INSTANTIATE_TEST_SUITE_P(Samples, WrapSample,
                         ::testing::Values(WrapCase{"FitsOnOneLine", "aa bb", 100, "\r\naa bb"},
                                           WrapCase{"BreaksBeforeThePieceThatPasses", "aaa bbb ccc",
                                                    80, "\r\naaa bbb \r\nccc"},
                                           WrapCase{"ExactFitStays", "aaa bbb", 70, "\r\naaa bbb"},
                                           WrapCase{"EmptySample", "", 100, "\r\n"}),
                         [](const ::testing::TestParamInfo<WrapCase>& info) {
                             return info.param.Name;
                         });

} // namespace
} // namespace mv
