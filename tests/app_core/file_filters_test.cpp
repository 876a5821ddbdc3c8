// The file types of the "Файлы:" field and the file dialogs' filters made from them.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/file_filters.h"
#include "encodings/texts.h"

namespace mv {
namespace {

TEST(IsTypeSeparator, TheListedCharactersAndTheCodes127To191) {
    const std::set<int> listed = {32, 34, 42, 44, 46, 47, 58, 59, 60, 62, 63, 92, 124};
    for (int c = 0; c < 256; ++c) {
        const bool expected = listed.count(c) > 0 || (c >= 127 && c <= 191);
        EXPECT_EQ(IsTypeSeparator(static_cast<unsigned char>(c)), expected) << "code " << c;
    }
}

struct TypesCase {
    const char* Name;
    std::string Text;
    std::vector<std::string> Types;
};

class FileTypes : public ::testing::TestWithParam<TypesCase> {};

TEST_P(FileTypes, AsARegistrationWouldKeepThem) {
    EXPECT_EQ(FileTypesOf(GetParam().Text), GetParam().Types);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, FileTypes,
    ::testing::Values(
        TypesCase{"Empty", "", {}}, TypesCase{"SeparatorsOnly", " ,;. ", {}},
        TypesCase{"OneType", "txt", {"txt"}},
        TypesCase{"RunsOfSeparators", "txt, ;htm", {"txt", "htm"}},
        TypesCase{"PatternsTyped", "*.txt, .htm", {"txt", "htm"}},
        TypesCase{"UpperCaseStaysMixedCaseGoesLower", "TXT Doc", {"TXT", "doc"}},
        TypesCase{"TheFirstOfATypeWrittenTwiceStays", "TXT; Txt, txt", {"TXT"}},
        TypesCase{
            "DigitsAndOtherPunctuationBelongToTheType", "7z tar-gz a_b", {"7z", "tar-gz", "a_b"}},
        TypesCase{"CodesBelow32BelongToTheType", "a\tb", {"a\tb"}},
        TypesCase{"Codes127To191Separate",
                  "a\x7F"
                  "b\xB8"
                  "c\xBF"
                  "d",
                  {"a", "b", "c", "d"}},
        TypesCase{
            "CyrillicLettersBelongToTheType", std::string("Текст"_ru), {std::string("текст"_ru)}},
        TypesCase{"CyrillicUpperCaseStays", std::string("ТЕКСТ"_ru), {std::string("ТЕКСТ"_ru)}}),
    [](const ::testing::TestParamInfo<TypesCase>& info) { return info.param.Name; });

struct FiltersCase {
    const char* Name;
    std::string Types;
    std::uint8_t Language;
    std::string Open;
    std::string Save;
    int UnicodeIndex;
};

class Filters : public ::testing::TestWithParam<FiltersCase> {};

TEST_P(Filters, OpenSaveAndTheUnicodeEntry) {
    const FiltersCase& c = GetParam();
    const FileFilters filters = MakeFileFilters(FileTypesOf(c.Types), c.Language);
    EXPECT_EQ(filters.Open, c.Open);
    EXPECT_EQ(filters.Save, c.Save);
    EXPECT_EQ(filters.UnicodeFilterIndex, c.UnicodeIndex);
}

std::string Ru(std::string_view text) {
    return std::string(text);
}

INSTANTIATE_TEST_SUITE_P(
    Types, Filters,
    ::testing::Values(
        FiltersCase{"None", "", 0, Ru("Все файлы (*.*)|*.*"_ru),
                    Ru("Все файлы (*.*)|*.*|Текст в формате Unicode|"_ru), 2},
        FiltersCase{"SeparatorsOnly", " ,;. ", 0, Ru("Все файлы (*.*)|*.*"_ru),
                    Ru("Все файлы (*.*)|*.*|Текст в формате Unicode|"_ru), 2},
        FiltersCase{"Txt", "txt", 0, Ru("Зарегестрированные типы|*.txt|Все файлы (*.*)|*.*"_ru),
                    Ru("Зарегестрированные типы|*.txt|Все файлы (*.*)|*.*|Текст в формате "
                       "Unicode|*.txt"_ru),
                    3},
        FiltersCase{"TxtAndHtm", "txt, htm", 0,
                    Ru("Зарегестрированные типы|*.txt;*.htm|Все файлы (*.*)|*.*"_ru),
                    Ru("Зарегестрированные типы|*.txt;*.htm|Все файлы (*.*)|*.*|Текст в формате "
                       "Unicode|*.txt;*.htm"_ru),
                    3},
        FiltersCase{"UpperAndMixedCaseTwice", "TXT; Txt, txt Doc", 0,
                    Ru("Зарегестрированные типы|*.txt;*.doc|Все файлы (*.*)|*.*"_ru),
                    Ru("Зарегестрированные типы|*.txt;*.doc|Все файлы (*.*)|*.*|Текст в формате "
                       "Unicode|*.txt;*.doc"_ru),
                    3},
        FiltersCase{"CyrillicType", Ru("ТЕКСТ"_ru), 0,
                    Ru("Зарегестрированные типы|*.текст|Все файлы (*.*)|*.*"_ru),
                    Ru("Зарегестрированные типы|*.текст|Все файлы (*.*)|*.*|Текст в формате "
                       "Unicode|*.текст"_ru),
                    3},
        FiltersCase{"NoneInEnglish", "", 1, "All files (*.*)|*.*",
                    "All files (*.*)|*.*|Text in Unicode format|", 2},
        FiltersCase{"TxtInEnglish", "txt", 1, "Registered types|*.txt|All files (*.*)|*.*",
                    "Registered types|*.txt|All files (*.*)|*.*|Text in Unicode format|*.txt", 3}),
    [](const ::testing::TestParamInfo<FiltersCase>& info) { return info.param.Name; });

} // namespace
} // namespace mv
