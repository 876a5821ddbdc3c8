// What the file list shows and sorts by, and the progress bar's scale.
#include <climits>
#include <cstdint>

#include <gtest/gtest.h>

#include "batch/batch_list.h"

namespace mv {
namespace {

TEST(SizeForList, BytesBelowTenThousandKilobytesFrom) {
    const SizeShown small = SizeForList(9999);
    EXPECT_EQ(small.value, 9999);
    EXPECT_EQ(small.decimals, 0);
    EXPECT_STREQ(small.suffix, "");
    const SizeShown large = SizeForList(10000);
    EXPECT_DOUBLE_EQ(large.value, 10000 / 1024.0);
    EXPECT_EQ(large.decimals, 1);
    EXPECT_STREQ(large.suffix, " K");
    EXPECT_DOUBLE_EQ(SizeForList(uint64_t{5} << 32).value, 5.0 * 4 * 1024 * 1024);
}

TEST(CompareListItems, EveryColumnAscending) {
    const ListKey small{"b.txt", -3, 10};
    const ListKey huge{"a.txt", 2, (uint64_t{1} << 31) + 1};
    const ListKey huger{"\xE0.txt", -2, uint64_t{3} << 40};
    EXPECT_EQ(CompareListItems(small, huge, 0), 1);
    EXPECT_EQ(CompareListItems(huge, huger, 0), -1); // bytes compare unsigned
    EXPECT_EQ(CompareListItems(small, small, 0), 0);
    EXPECT_EQ(CompareListItems(small, huger, 1), -1); // "???" before "Uni"
    EXPECT_EQ(CompareListItems(huge, huger, 1), 1);
    // Sizes beyond 2^31 (and beyond 2^32) order right.
    EXPECT_EQ(CompareListItems(small, huge, 2), -1);
    EXPECT_EQ(CompareListItems(huger, huge, 2), 1);
    EXPECT_EQ(CompareListItems(huge, small, 2), 1);
    EXPECT_EQ(CompareListItems(huge, huge, 2), 0);
}

TEST(CompareListItems, NamesByTheOrderGiven) {
    // The window passes the locale's order; here one that ignores the case of Latin letters.
    const auto caseless = [](const std::string& a, const std::string& b) {
        std::string x = a, y = b;
        for (std::string* s : {&x, &y})
            for (char& c : *s)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return x.compare(y) * 1000;
    };
    const ListKey upper{"B.txt", 1, 1};
    const ListKey lower{"a.txt", 2, 2};
    EXPECT_EQ(CompareListItems(upper, lower, 0), -1); // bytes: capitals first
    EXPECT_EQ(CompareListItems(upper, lower, 0, caseless), 1);
    EXPECT_EQ(CompareListItems(lower, upper, 0, caseless), -1);
    EXPECT_EQ(CompareListItems(lower, ListKey{"A.TXT", 0, 0}, 0, caseless), 0);
    // The other columns keep their own order.
    EXPECT_EQ(CompareListItems(upper, lower, 1, caseless), -1);
    EXPECT_EQ(CompareListItems(upper, lower, 2, caseless), -1);
}

TEST(ProgressScale, SumsBeyondTheBarsRange) {
    const ProgressScale plain(1000);
    EXPECT_EQ(plain.Maximum(), 1000);
    EXPECT_EQ(plain.Position(500), 500);
    const uint64_t total = uint64_t{6} << 32;
    const ProgressScale scaled(total);
    EXPECT_GT(scaled.Maximum(), INT_MAX / 2);
    EXPECT_EQ(scaled.Position(total), scaled.Maximum());
    EXPECT_NEAR(scaled.Position(total / 3), scaled.Maximum() / 3, 1);
    EXPECT_EQ(scaled.Position(0), 0);
    EXPECT_EQ(ProgressScale(0).Maximum(), 0);
}

} // namespace
} // namespace mv
