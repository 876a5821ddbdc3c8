// The drag recoding's range, table letters and undo record.
#include <string>

#include <gtest/gtest.h>

#include "app/core/drag_recoding.h"

namespace mv {
namespace {

struct RangeCase {
    const char* Name;
    std::string Text;
    std::int32_t Start, Length;
    std::string Part;      // what is taken out
    std::string Rest;      // what stays in the text meanwhile
    std::string Recoded;   // what the recoding makes of the part
    std::string Result;    // the text afterwards
    std::int32_t Selected; // the selection's length afterwards
};

class DraggedRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(DraggedRange, IsTakenOutAndPutBack) {
    const RangeCase& c = GetParam();
    std::string text = c.Text;
    const std::string part = TakeDraggedRange(text, c.Start, c.Length);
    EXPECT_EQ(part, c.Part);
    EXPECT_EQ(text, c.Rest);
    EXPECT_EQ(PutDraggedRange(text, c.Start, c.Length, c.Recoded), c.Selected);
    EXPECT_EQ(text, c.Result);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, DraggedRange,
    ::testing::Values(
        RangeCase{"Selection", "abcdef", 1, 3, "bcd", "aef", "BCD", "aBCDef", 3},
        RangeCase{"SelectionAtTheStart", "abc", 0, 2, "ab", "c", "AB", "ABc", 2},
        RangeCase{"SelectionAtTheEnd", "abc", 1, 2, "bc", "a", "BC", "aBC", 2},
        RangeCase{"TheRecodedPartMayBeLonger", "a-b", 1, 1, "-", "ab", "--", "a--b", 2},
        RangeCase{"NothingSelectedTakesTheWholeText", "abc", 2, 0, "abc", "abc", "ABC", "ABC", 0},
        RangeCase{"EmptyText", "", 0, 0, "", "", "", "", 0}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return info.param.Name; });

TEST(DragTableLetter, CapitalsForTheWholeEncodingSmallForTheLettersOnly) {
    EXPECT_EQ(DragTableLetter(0, false), 'A');
    EXPECT_EQ(DragTableLetter(3, false), 'D');
    EXPECT_EQ(DragTableLetter(0, true), 'a');
    EXPECT_EQ(DragTableLetter(3, true), 'd');
}

struct UndoCase {
    const char* Name;
    std::int32_t Start, Length, NewLength;
    bool ButtonChanged;
    bool Whole;
    std::string UndoText;
    std::int32_t UndoLength;
    char UndoEncoding;
};

class DragUndo : public ::testing::TestWithParam<UndoCase> {};

TEST_P(DragUndo, RecordsWhatUndoPutsBack) {
    const UndoCase& c = GetParam();
    TFileData document;
    SetDragUndo(document, "former text", c.Start, c.Length, c.NewLength, c.ButtonChanged, 'C');
    EXPECT_TRUE(document.HasUndo());
    EXPECT_EQ(document.UndoStart, c.Start);
    EXPECT_EQ(document.UndoWhole, c.Whole);
    EXPECT_EQ(document.UndoText, c.UndoText);
    EXPECT_EQ(document.UndoLength, c.UndoLength);
    EXPECT_EQ(document.UndoEncoding, c.UndoEncoding);
}

INSTANTIATE_TEST_SUITE_P(
    Drops, DragUndo,
    ::testing::Values(
        UndoCase{"SelectionRecoded", 2, 4, 5, false, false, "rmer", 5, '\0'},
        UndoCase{"WholeTextRecoded", 3, 0, 0, false, true, "former text", 0, '\0'},
        UndoCase{"ButtonChangedWithASelection", 2, 4, 4, true, true, "former text", 0, 'C'},
        UndoCase{"ButtonChangedWithoutASelection", 0, 0, 0, true, true, "former text", 0, 'C'}),
    [](const ::testing::TestParamInfo<UndoCase>& info) { return info.param.Name; });

} // namespace
} // namespace mv
