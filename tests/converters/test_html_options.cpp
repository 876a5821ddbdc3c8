#include <gtest/gtest.h>

#include <string>

#include "converters/html_options.h"

namespace mv {
namespace {

TEST(HtmlOptions, FreshFormState) {
    const HtmlOptionsModel form;
    EXPECT_EQ(form.GetOptions(), "00011110000100000");
    EXPECT_EQ(form.BulletStyle, 1);
    EXPECT_EQ(form.NumberStyle, 1);
    EXPECT_EQ(form.Edit2, "60");
    EXPECT_EQ(form.Edit1, "");
}

TEST(HtmlOptions, ShortStringChangesNothing) {
    HtmlOptionsModel form;
    form.SetOptions("1111111111111111"); // 16
    EXPECT_EQ(form.GetOptions(), "00011110000100000");
    form.SetOptions("");
    EXPECT_EQ(form.GetOptions(), "00011110000100000");
}

TEST(HtmlOptions, OnlyTheFirstSeventeenCount) {
    HtmlOptionsModel form;
    form.SetOptions("11100000001000001"
                    "111");
    EXPECT_EQ(form.GetOptions(), "11100000001000001");
    EXPECT_TRUE(form.CheckBox1 && form.CheckBox2 && form.CheckBox3);
    EXPECT_FALSE(form.ParaBox || form.CheckBox5 || form.CheckBox6);
    EXPECT_EQ(form.BulletStyle, 5);
    EXPECT_EQ(form.NumberStyle, 6);
}

TEST(HtmlOptions, LastOneOfAGroupWinsAndAnEmptyGroupKeepsItsStyle) {
    HtmlOptionsModel form;
    form.NumberStyle = 4;
    form.SetOptions("000000"
                    "10100"
                    "000000");
    EXPECT_EQ(form.BulletStyle, 3);
    EXPECT_EQ(form.NumberStyle, 4);
    EXPECT_EQ(form.GetOptions(), "000000"
                                 "00100"
                                 "000100");
}

TEST(HtmlOptions, AnythingButOneCountsAsZero) {
    HtmlOptionsModel form;
    form.SetOptions("x1 Y0-"
                    "2x1yz"
                    "z9z1z-");
    EXPECT_FALSE(form.CheckBox1);
    EXPECT_TRUE(form.CheckBox2);
    EXPECT_FALSE(form.CheckBox3 || form.ParaBox || form.CheckBox5 || form.CheckBox6);
    EXPECT_EQ(form.BulletStyle, 3);
    EXPECT_EQ(form.NumberStyle, 4);
}

TEST(HtmlOptions, OneFlagPerGroupRoundTrips) {
    for (const char* options : {"00011110000100000", "10101001000000100", "01010100010010000",
                                "11111100001000001", "00000000100001000"}) {
        HtmlOptionsModel form;
        form.SetOptions(options);
        EXPECT_EQ(form.GetOptions(), options);
    }
}

TEST(HtmlOptions, DefaultLineWidthMeasuresTheEditor) {
    HtmlOptionsModel form;
    EXPECT_EQ(form.DefaultLineWidth(), 60) << "no editor to measure";

    struct Case {
        int charWidth;
        int editorWidth;
        int expected;
    };
    for (const Case& c :
         {Case{7, 70, 5}, Case{7, 71, 6}, Case{10, 800, 75}, Case{8, 0, -4}, Case{1, 3, -2}}) {
        form.EditorTextWidth = [&](const std::string& s) {
            return static_cast<int>(s.size()) * c.charWidth;
        };
        form.EditorWidth = [&] { return c.editorWidth; };
        EXPECT_EQ(form.DefaultLineWidth(), c.expected) << c.charWidth << " " << c.editorWidth;
    }
}

TEST(HtmlOptions, DefaultLineWidthEndsForAFontWithoutWidth) {
    HtmlOptionsModel form;
    form.EditorTextWidth = [](const std::string&) { return 0; };
    form.EditorWidth = [] { return 500; };
    EXPECT_GT(form.DefaultLineWidth(), 60);
}

} // namespace
} // namespace mv
