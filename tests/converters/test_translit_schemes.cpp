// The schemes of the shipped .lat file, each with the standard scheme added as a fresh start has
// it: the file's form, round trips of the reversible schemes over a real text and typical words
// of the lossy ones.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "converters/lat_un.h"
#include "converters/scheme_store.h"
#include "encodings/cp1251.h"
#include "test_translit_text.h"
#include "util/safe_file.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

using translit_test::U;
using translit_test::W;

const fs::path kShipped = fs::path(MORVENKAL_DATA_DIR) / "morvenkal.lat";
const fs::path kFixtures = fs::path(MORVENKAL_TEST_DATA_DIR) / "converters" / "lat";

const char* const kUniversal = "Универсальная";
const char* const kGost = "ГОСТ 7.79-2000, система Б";
const char* const kIcao = "Паспортная (ICAO Doc 9303)";
const char* const kKoi8 = "Урезанный KOI8-R";

std::string ReadFixture(const char* name) {
    const auto data = ReadWholeFile(kFixtures / name);
    EXPECT_TRUE(data.has_value()) << name;
    return data.value_or("");
}

class ShippedSchemes : public ::testing::Test {
protected:
    ShippedSchemes() : form(kShipped, fs::path("/nonexistent-dir/never-written.lat")) {
        form.SetMessageBox([this](const std::string& text, unsigned) {
            messages.push_back(U(text));
            return int(ID_OK);
        });
        form.LoadSchemes();
    }

    // The text (UTF-8 for the tables, Windows-1251 for fixtures) through the named scheme.
    std::string Convert(const char* scheme, std::string text, bool toLatin) {
        form.SelectScheme(W(scheme));
        EXPECT_FALSE(form.ConvLines().empty()) << scheme;
        form.Transliterate(text, toLatin);
        return text;
    }
    std::string ConvertUtf8(const char* scheme, std::string_view text, bool toLatin) {
        return U(Convert(scheme, W(text), toLatin));
    }

    void CheckWords(const char* scheme,
                    const std::vector<std::pair<const char*, const char*>>& cyrillicLatin) {
        for (const auto& [cyrillic, latin] : cyrillicLatin)
            EXPECT_EQ(ConvertUtf8(scheme, cyrillic, true), latin) << cyrillic;
    }
    void CheckReadBack(const char* scheme,
                       const std::vector<std::pair<const char*, const char*>>& latinCyrillic) {
        for (const auto& [latin, cyrillic] : latinCyrillic)
            EXPECT_EQ(ConvertUtf8(scheme, latin, false), cyrillic) << latin;
    }

    SchemeStoreModel form;
    std::vector<std::string> messages;
};

TEST_F(ShippedSchemes, FileForm) {
    const std::string data = ReadWholeFile(kShipped).value_or("");
    ASSERT_FALSE(data.empty());
    // CR LF only, no tabs.
    for (size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\n') {
            EXPECT_TRUE(i > 0 && data[i - 1] == '\r') << i;
        }
        if (data[i] == '\r') {
            EXPECT_TRUE(i + 1 < data.size() && data[i + 1] == '\n') << i;
        }
        EXPECT_NE(data[i], '\t');
    }
    ASSERT_EQ(data.substr(data.size() - 2), "\r\n");

    const std::vector<std::string> lines = SplitLines(data);
    enum { Attribution, Block, Auto } part = Attribution;
    int autoHeaders = 0;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] == '@') {
            EXPECT_EQ(line, kAutoSectionHeader);
            ++autoHeaders;
            part = Auto;
        } else if (part != Auto && !line.empty() && line[0] == ':') {
            part = Block;
        } else if (part == Block && !line.empty()) {
            // Scheme lines stand behind one blank and are never dropped by a save.
            EXPECT_EQ(line[0], ' ') << U(line);
            EXPECT_NE(line[1], ' ') << U(line);
            EXPECT_NE(line[1], ';') << U(line);
        } else if (part == Auto) {
            EXPECT_FALSE(line.empty());
        }
    }
    EXPECT_EQ(autoHeaders, 1);
    EXPECT_EQ(part, Auto);

    const std::vector<std::string> names = form.GetSchemeNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(U(names[0]), kGost);
    EXPECT_EQ(U(names[1]), kIcao);
    EXPECT_EQ(U(names[2]), kUniversal);
    EXPECT_EQ(U(names[3]), kKoi8);
    EXPECT_TRUE(messages.empty());

    // A fresh start selects the everyday scheme.
    EXPECT_EQ(U(form.SchComboText()), kUniversal);
    EXPECT_FALSE(form.ConvLines().empty());
    EXPECT_FALSE(form.AutoCorLines().empty());
    for (const char* name : {kUniversal, kGost, kIcao}) {
        form.SelectScheme(W(name));
        EXPECT_FALSE(IsCaseSensitiveScheme(form.ConvText())) << name;
    }
    form.SelectScheme(W(kKoi8));
    EXPECT_TRUE(IsCaseSensitiveScheme(form.ConvText()));
}

// GOST System B reads back letter for letter, also with the standard scheme and the
// auto-replacement lines in play.
TEST_F(ShippedSchemes, GostRoundTrip) {
    const std::string text = ReadFixture("real_text.txt");
    ASSERT_FALSE(text.empty());
    for (bool standard : {true, false}) {
        form.SetCheckBox1Checked(standard);
        const std::string latin = Convert(kGost, text, true);
        for (unsigned char c : latin)
            ASSERT_LT(c, 0x80) << "standard " << standard;
        EXPECT_EQ(U(Convert(kGost, latin, false)), U(text)) << "standard " << standard;
    }
}

TEST_F(ShippedSchemes, GostWords) {
    CheckWords(kGost, {{"весь", "ves`"},
                       {"Щука", "Shhuka"},
                       {"подъезд", "pod``ezd"},
                       {"сверхъестественный", "sverx``estestvenny`j"},
                       {"ЁЛКА", "YOLKA"},
                       {"район", "rajon"},
                       {"цирк", "czirk"},
                       {"это", "e`to"},
                       {"мышь", "my`sh`"}});
    CheckReadBack(kGost, {{"ves`", "весь"},
                          {"Shhuka", "Щука"},
                          {"rajon", "район"},
                          {"Majami", "Майами"},
                          {"cirk", "цирк"},
                          {"czirk", "цирк"},
                          {"s``ezd", "съезд"},
                          {"sx", "сх"}});
}

// The KOI8-R scheme turns the text into exactly what clearing the eighth bit of its KOI8-R codes
// gives (the fixture was made with Python's koi8_r codec), and back.
TEST_F(ShippedSchemes, Koi8RoundTrip) {
    const std::string text = ReadFixture("koi8_text.txt");
    const std::string stripped = ReadFixture("koi8_stripped.txt");
    ASSERT_FALSE(text.empty());
    for (bool standard : {true, false}) {
        form.SetCheckBox1Checked(standard);
        EXPECT_EQ(Convert(kKoi8, text, true), stripped);
        EXPECT_EQ(U(Convert(kKoi8, stripped, false)), U(text));
    }
    // Case-sensitive: capitals are letters of their own, no case folding, no auto-replacement.
    EXPECT_EQ(ConvertUtf8(kKoi8, "pRIWET, nOWYJ", false), "Привет, Новый");
    EXPECT_EQ(ConvertUtf8(kKoi8, "NOWYI", false), "новыи");
}

TEST_F(ShippedSchemes, UniversalWords) {
    CheckWords(kUniversal, {{"Привет", "Privet"},
                            {"Щука", "Shchuka"},
                            {"жизнь", "zhizn'"},
                            {"новый", "novyy"},
                            {"Сергей", "Sergey"},
                            {"объявление", "ob''yavlenie"},
                            {"ёлка", "yolka"},
                            {"люблю", "lyublyu"},
                            {"схема", "skhema"},
                            {"хорошо", "horosho"},
                            {"улица", "ulitsa"},
                            {"ЧТО", "CHTO"},
                            {"Я", "Ya"}});
    CheckReadBack(kUniversal, {{"Privet, kak dela?", "Привет, как дела?"},
                               {"Shchuka", "Щука"},
                               {"SHCHUKA", "ЩУКА"},
                               {"zhizn'", "жизнь"},
                               {"novyy novyi", "новый новый"},
                               {"Sergey Andrey", "Сергей Андрей"},
                               {"Dmitriy Nikolay", "Дмитрий Николай"},
                               {"moy svoy", "мой свой"},
                               {"ob''yavlenie", "объявление"},
                               {"yolka jolka", "ёлка ёлка"},
                               {"lyublyu ljublju", "люблю люблю"},
                               {"ja tebja", "я тебя"},
                               {"khorosho horosho", "хорошо хорошо"},
                               {"Aleksandr Alexandr", "Александр Александр"},
                               {"uchitsya", "учится"},
                               {"yesli yego", "если его"},
                               {"skhema vseh", "схема всех"},
                               {"eshchyo", "ещё"},
                               {"e'to", "это"},
                               {"CHTO", "ЧТО"}});
}

TEST_F(ShippedSchemes, PassportWords) {
    CheckWords(kIcao, {{"Иванов", "Ivanov"},
                       {"ЩЕРБАКОВ", "SHCHERBAKOV"},
                       {"Хрущёв", "Khrushchev"},
                       {"Юлия", "Iuliia"},
                       {"Дмитрий", "Dmitrii"},
                       {"Цветков", "Tsvetkov"},
                       {"Жуков", "Zhukov"},
                       {"Подъезд", "Podieezd"},
                       {"Эмма", "Emma"},
                       {"Татьяна", "Tat'iana"}});
    CheckReadBack(kIcao, {{"IVANOV", "ИВАНОВ"},
                          {"SHCHERBAKOV", "ЩЕРБАКОВ"},
                          {"KHRUSHCHEV", "ХРУЩЕВ"},
                          {"IULIIA", "ЮЛИЯ"},
                          {"TSVETKOV", "ЦВЕТКОВ"},
                          {"ZHUKOV", "ЖУКОВ"},
                          {"NOVYI", "НОВЫЙ"},
                          {"ZNANIE", "ЗНАНИЕ"},
                          {"Tat'iana", "Татьяна"},
                          {"uchitsia", "учится"}});
}

// The auto-replacement lines apply after every scheme that is not case-sensitive; none of them
// may change a word of a real text.
TEST_F(ShippedSchemes, AutoReplacementLeavesRussianWords) {
    TLatRules rules(false);
    rules.ParseAutoReplace(form.AutoCorLines());
    EXPECT_GE(rules.AutoRules().size(), 3u);
    const std::string text = AnsiLowerCase(ReadFixture("real_text.txt") +
                                           W(" новый синий тся ться улица идеи мои линии"));
    std::string word;
    for (char ch : text + " ") {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c >= 0xE0 || c == 0xB8) {
            word += ch;
            continue;
        }
        std::string replaced = word;
        rules.ApplyAutoReplace(replaced);
        EXPECT_EQ(U(replaced), U(word));
        word.clear();
    }
}

} // namespace
} // namespace mv
