// The 26 fixed step tables between the standard code pages.
#include <set>

#include <gtest/gtest.h>

#include "encodings/tables.h"

namespace mv {
namespace {

const StepTable& Fixed(char letter) {
    static const ConversionTables tables;
    return tables.FixedTables[letter - 'A'];
}

TEST(FixedTables, NamesAndShape) {
    EXPECT_STREQ(FixedStepNames[0], "Win\x97>Koi");
    EXPECT_STREQ(FixedStepNames['Q' - 'A'], "Mac\x97>Win");
    EXPECT_STREQ(FixedStepNames['U' - 'A'], "1252\x97>437");
    EXPECT_STREQ(FixedStepNames[25], "437\x97>1000");
    for (char t = 'A'; t <= 'Z'; ++t)
        for (int b = 0; b < 256; ++b) {
            if (b < 0x80)
                EXPECT_EQ(Fixed(t)[b], b);
            else
                EXPECT_GE(Fixed(t)[b], 0x80);
        }
}

TEST(FixedTables, RoundTrips) {
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(Fixed('I')[Fixed('B')[b]], b) << "Win->Dos->Win " << b;
        EXPECT_EQ(Fixed('V')[Fixed('U')[b]], b) << "1252->437->1252 " << b;
        EXPECT_EQ(Fixed('M')[Fixed('C')[b]], b == 0xBF ? 0xEF : b) << "Win->Iso->Win " << b;
    }
    for (char oneToOne : {'B', 'I', 'U', 'V'}) {
        const std::set<uint8_t> values(Fixed(oneToOne).begin(), Fixed(oneToOne).end());
        EXPECT_EQ(values.size(), 256u) << oneToOne;
    }
    // Win->Iso sends both 0xBF and п to 0xDF, and nothing to 0xFF.
    for (int b = 0; b < 256; ++b)
        EXPECT_NE(Fixed('C')[b], 0xFF);
}

TEST(FixedTables, SpotValues) {
    struct Case {
        char table;
        int from, to;
    };
    const Case cases[] = {
        // Russian letters by the charts; Ё/ё at 0xA0/0xF0 on the ISO side
        {'A', 0xC0, 0xE1},
        {'A', 0xFF, 0xD1},
        {'A', 0xA8, 0xB3},
        {'A', 0xB8, 0xA3},
        {'B', 0xC0, 0x80},
        {'B', 0xF0, 0xE0},
        {'B', 0xA8, 0xF0},
        {'B', 0xB8, 0xF1},
        {'C', 0xC0, 0xB0},
        {'C', 0xA8, 0xA0},
        {'C', 0xB8, 0xF0},
        {'M', 0xA0, 0xA8},
        {'M', 0xF0, 0xB8},
        {'D', 0xC0, 0x80},
        {'D', 0xE0, 0xE0},
        {'D', 0xFF, 0xDF},
        {'D', 0xA8, 0xDD},
        {'D', 0xB8, 0xDE},
        {'G', 0xB3, 0xA0},
        {'N', 0xF0, 0xA3},
        // the other codes
        {'A', 0x9B, 0xB5},
        {'A', 0xB0, 0xA8},
        {'A', 0x80, 0x80},
        {'E', 0xA8, 0xB0},
        {'E', 0xB5, 0xB5},
        {'B', 0x80, 0xB0},
        {'B', 0xB0, 0xD8},
        {'B', 0xBC, 0xF9},
        {'B', 0xB2, 0xF2},
        {'C', 0xA0, 0xA8},
        {'C', 0xB0, 0xF8},
        {'C', 0xBF, 0xDF},
        {'C', 0xB1, 0xF1},
        {'M', 0xF8, 0xB0},
        {'M', 0xA8, 0xA0},
        {'M', 0xF5, 0xB5},
        {'D', 0x88, 0xAD},
        {'D', 0xA4, 0xFF},
        {'D', 0x96, 0xD0},
        {'D', 0xB9, 0xDC},
        {'Q', 0xFF, 0xA4},
        {'Q', 0xA2, 0x96},
        {'Q', 0xD0, 0x96},
        {'Q', 0xDC, 0xB9},
        // through Windows-1251, with the codes kept on the way into KOI8-R
        {'J', 0xCB, 0x9B},
        {'J', 0xF8, 0xB1},
        {'A', 0xB1, 0xB8},
        {'F', 0xB5, 0xF5},
        {'O', 0xF8, 0xD8},
        // Western pages
        {'U', 0x80, 0x9F},
        {'U', 0x83, 0xB2},
        {'U', 0x9F, 0xFE},
        {'U', 0xE9, 0x82},
        {'U', 0xA0, 0xFF},
        {'V', 0x9F, 0x80},
        {'W', 0x80, 0xC4},
        {'W', 0xFF, 0xDF},
        {'X', 0x80, 0xA1},
        {'X', 0xFF, 0xD8},
        {'Y', 0x80, 0x8E},
        {'Y', 0xFC, 0xF7},
        {'Z', 0x80, 0x82},
        {'Z', 0xF5, 0xFD},
        {'Z', 0xFD, 0xFD},
        {'Z', 0xFF, 0xCA},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Fixed(c.table)[c.from], c.to) << c.table << " " << std::hex << c.from;
}

} // namespace
} // namespace mv
