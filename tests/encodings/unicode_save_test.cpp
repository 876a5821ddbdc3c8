// The bytes a Windows-1251 text is saved as through the Unicode filter.
#include <string>

#include <gtest/gtest.h>

#include "encodings/texts.h"
#include "encodings/unicode.h"

namespace mv {
namespace {

struct SaveCase {
    const char* Name;
    std::string Text;
    std::string Bytes;
};

class Utf16LeSave : public ::testing::TestWithParam<SaveCase> {};

TEST_P(Utf16LeSave, ByteOrderMarkThenEveryCharacter) {
    EXPECT_EQ(Utf16LeFileBytes(GetParam().Text), GetParam().Bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf16LeSave,
    ::testing::Values(
        SaveCase{"EmptyTextIsTheMarkAlone", "", std::string("\xFF\xFE", 2)},
        SaveCase{"Latin", "abc", std::string("\xFF\xFE\x61\x00\x62\x00\x63\x00", 8)},
        SaveCase{"CapitalA", std::string("А"_ru), std::string("\xFF\xFE\x10\x04", 4)},
        SaveCase{"SmallYaAndYo", std::string("яё"_ru), std::string("\xFF\xFE\x4F\x04\x51\x04", 6)},
        SaveCase{"LineEndsAsTheyAre", "a\r\nb\n",
                 std::string("\xFF\xFE\x61\x00\x0D\x00\x0A\x00\x62\x00\x0A\x00", 12)},
        SaveCase{"TheMarksOwnBytesAreTextLikeAnyOther", "\xFF\xFE",
                 std::string("\xFF\xFE\x4F\x04\x4E\x04", 6)},
        // The em dash and the number sign of the upper half lie outside the Cyrillic block.
        SaveCase{"PunctuationOfTheUpperHalf", "\x97\xB9",
                 std::string("\xFF\xFE\x14\x20\x16\x21", 6)},
        SaveCase{"NulIsWrittenToo", std::string("a\0b", 3),
                 std::string("\xFF\xFE\x61\x00\x00\x00\x62\x00", 8)}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.Name; });

} // namespace
} // namespace mv
