// The settings store: values kept byte for byte through its file, integers and Booleans read the
// way the settings read them, and a missing or damaged file giving defaults.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/settings_store.h"
#include "platform/temp_folder.h"
#include "util/safe_file.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

class SettingsStoreFile : public test::TempFolder {};

std::string AllBytes() {
    std::string s;
    for (int b = 0; b < 256; ++b)
        s += static_cast<char>(b);
    return s;
}

TEST(SettingsInteger, ReadsTheWayTheSettingsStoreNumbers) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> expected;
    };
    const Case cases[] = {
        {"12", 12},
        {" 12", 12},
        {"   -3", -3},
        {"-3", -3},
        {"+5", 5},
        {"0", 0},
        {"-0", 0},
        {"0000000000000000000042", 42},
        {"$1F", 31},
        {"$1f", 31},
        {"0x1f", 31},
        {"0X1F", 31},
        {"-$10", -16},
        {"+0x10", 16},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483640", static_cast<std::int32_t>(0x80000008u)},
        {"$7FFFFFFF", INT_MAX},
        {"$FFFFFFFF", -1}, // a hexadecimal number may use all 32 bits
        {"$80000008", static_cast<std::int32_t>(0x80000008u)},
        {"$00000000FFFFFFFF", -1},
        // not integers
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"\t12", std::nullopt},
        {"- 3", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$-1", std::nullopt},
        {"$1G", std::nullopt},
        {"1F", std::nullopt},
        {"00x1", std::nullopt},
        {"x1", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"0x123456789", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseSettingsInteger(c.text), c.expected) << '"' << c.text << '"';
}

TEST(SettingsStore, IntegersAndBooleansFallBackToTheirDefaults) {
    SettingsStore store;
    const std::pair<const char*, const char*> stored[] = {
        {"Seven", "7"}, {"Zero", "0"}, {"Minus", "-1"},       {"HexZero", "$0"},
        {"Yes", "yes"}, {"Empty", ""}, {"Big", "2147483648"},
    };
    for (const auto& [name, value] : stored)
        store.SetValue(name, value);

    struct Case {
        const char* name;
        std::int32_t intDefault;
        std::int32_t asInt;
        bool boolDefault;
        bool asBool;
    };
    const Case cases[] = {
        {"Seven", 4, 7, false, true},   {"Zero", 4, 0, true, false},
        {"Minus", 4, -1, false, true},  {"HexZero", 4, 0, true, false},
        {"Yes", 4, 4, true, true},      {"Yes", -9, -9, false, false},
        {"Empty", 4, 4, true, true},    {"Empty", 4, 4, false, false},
        {"Big", 4, 4, false, false},    {"Absent", 4, 4, true, true},
        {"Absent", 4, 4, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.ReadInteger(c.name, c.intDefault), c.asInt) << c.name;
        EXPECT_EQ(store.ReadBool(c.name, c.boolDefault), c.asBool) << c.name;
    }
}

TEST(SettingsStore, WritesNumbersAndBooleansAsDecimalText) {
    SettingsStore store;
    store.WriteInteger("N", -2147483640);
    store.WriteInteger("Max", INT_MAX);
    store.WriteBool("T", true);
    store.WriteBool("F", false);
    EXPECT_EQ(store.Value("N"), "-2147483640");
    EXPECT_EQ(store.Value("Max"), "2147483647");
    EXPECT_EQ(store.Value("T"), "1");
    EXPECT_EQ(store.Value("F"), "0");
}

TEST(SettingsStore, EmptyIsNotAbsent) {
    SettingsStore store;
    store.WriteString("Empty", "");
    EXPECT_EQ(store.Value("Empty"), "");
    EXPECT_EQ(store.Value("Absent"), std::nullopt);
    EXPECT_EQ(store.ReadString("Empty", "txt"), "");
    EXPECT_EQ(store.ReadString("Absent", "txt"), "txt");

    const SettingsStore back = SettingsStore::Parse(store.Serialize());
    EXPECT_EQ(back.Value("Empty"), "");
    EXPECT_EQ(back.Value("Absent"), std::nullopt);
}

TEST(SettingsStore, NamesIgnoreAsciiCaseAndKeepTheirOrderAndFirstSpelling) {
    SettingsStore store;
    store.SetValue("Font", "a");
    store.SetValue("Depth", "4");
    store.SetValue("FONT", "b");
    ASSERT_EQ(store.Entries().size(), 2u);
    EXPECT_EQ(store.Entries()[0], (SettingsStore::Entry{"Font", "b"}));
    EXPECT_EQ(store.Entries()[1], (SettingsStore::Entry{"Depth", "4"}));
    EXPECT_EQ(store.ReadString("font", ""), "b");
}

TEST(SettingsStore, ManyNamesEachKeepTheirPlace) {
    // Only ASCII letters are folded: the Windows-1251 capital and small letters are two names.
    SettingsStore store;
    store.SetValue("\xCA\xEB", "capital");
    store.SetValue("\xEA\xEB", "small");
    EXPECT_EQ(store.Value("\xCA\xEB"), "capital");
    EXPECT_EQ(store.Value("\xEA\xEB"), "small");

    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "Name" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    for (int i = 0; i < 3000; i += 3)
        text += "NAME" + std::to_string(i) + "=again\n";
    const SettingsStore many = SettingsStore::Parse(text);
    ASSERT_EQ(many.Entries().size(), 3000u);
    for (int i = 0; i < 3000; ++i) {
        const std::string name = "Name" + std::to_string(i);
        EXPECT_EQ(many.Entries()[static_cast<std::size_t>(i)].first, name);
        EXPECT_EQ(many.Value("nAmE" + std::to_string(i)), i % 3 == 0 ? "again" : std::to_string(i));
    }
}

TEST(SettingsStore, AwkwardValuesAndNamesComeBackByteForByte) {
    const std::string values[] = {
        "Courier New, 204, -2147483640, 10, ",
        "a;b;c",
        "  blanks before and after  ",
        "\xD3\xED\xE8\xE2\xE5\xF0\xF1\xE0\xEB\xFC\xED\xE0\xFF", // Cyrillic in Windows-1251
        "line one\r\nline two\rthree\nfour",
        "\r\n",
        "back\\slash \\n not an escape \\x41",
        "key=value=more",
        "#not a comment",
        std::string("nul\0inside", 10),
        AllBytes(),
        "",
    };
    const std::string names[] = {"Plain",    "with=equals", "#hash",  "back\\slash",
                                 "\xCA\xEB", "tab\there",   "sp ace", "cr\rlf\n",
                                 "",         "Last",        "x",      "Empty"};
    static_assert(std::size(values) == std::size(names));

    SettingsStore store;
    for (size_t i = 0; i < std::size(values); ++i)
        store.SetValue(names[i], values[i]);
    const std::string text = store.Serialize();
    const SettingsStore back = SettingsStore::Parse(text);
    EXPECT_EQ(back.Entries(), store.Entries());

    // The file itself is plain printable ASCII in lines.
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        EXPECT_TRUE(b == '\n' || (b >= 0x20 && b <= 0x7E)) << int(b);
    }
}

TEST(SettingsStore, SkipsLinesItCannotReadAndKeepsTheRest) {
    const std::string full = "# a comment=with an equals sign\n\nno equals sign here\nGood=one\n"
                             "BadEscape=\\q\nShortHex=\\x4\nNotHex=\\xZZ\nTrailing=abc\\\n"
                             "Crlf=edited\r\nRaw=\xC0\xE1\nTwice=first\n" +
                             std::string("Nul=a\0b\n", 8) +
                             "Twice=second\n=nameless\nLast=no line end";
    const SettingsStore store = SettingsStore::Parse(full);
    EXPECT_EQ(store.Value("Good"), "one");
    EXPECT_EQ(store.Value("BadEscape"), std::nullopt);
    EXPECT_EQ(store.Value("ShortHex"), std::nullopt);
    EXPECT_EQ(store.Value("NotHex"), std::nullopt);
    EXPECT_EQ(store.Value("Trailing"), std::nullopt);
    EXPECT_EQ(store.Value("Crlf"), "edited");
    EXPECT_EQ(store.Value("Raw"), "\xC0\xE1");
    EXPECT_EQ(store.Value("Twice"), "second");
    EXPECT_EQ(store.Value("Nul"), std::string("a\0b", 3));
    EXPECT_EQ(store.Value(""), "nameless");
    EXPECT_EQ(store.Value("Last"), "no line end");
    EXPECT_EQ(store.Value("# a comment"), std::nullopt);
    EXPECT_EQ(store.Value("no equals sign here"), std::nullopt);
}

TEST_F(SettingsStoreFile, MissingUnreadableOrGarbageFilesReadAsEmpty) {
    EXPECT_TRUE(SettingsStore::Load(File("missing")).Entries().empty());
    EXPECT_TRUE(SettingsStore::Load(dir_).Entries().empty()); // a folder in the file's place

    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += static_cast<char>((i * 7919 + 13) % 256 == '=' ? 'x' : (i * 7919 + 13) % 256);
    Write(File("garbage"), garbage);
    const SettingsStore store = SettingsStore::Load(File("garbage"));
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.ReadInteger("Depth", 4), 4);
}

// Stands for a read that fails on a file that is there (an I/O error, or no permission for a user
// other than root, which may read anything).
std::optional<std::string> FailingRead(const fs::path&) {
    return std::nullopt;
}

TEST_F(SettingsStoreFile, AFileThatCannotBeReadIsNeverSavedOver) {
    const std::string stored = "# Morvenkal settings\nDepth=7\nLast=AB,CD\n";
    const fs::path file = File("settings");
    const fs::perms mode = fs::perms::owner_read | fs::perms::owner_write;
    Write(file, stored);
    fs::permissions(file, mode);

    SettingsStore store = SettingsStore::Load(file, FailingRead);
    EXPECT_TRUE(store.Unreadable());
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(store.ReadInteger("Depth", 4), 4); // the defaults, for this run
    store.WriteInteger("Depth", 4);
    EXPECT_FALSE(store.Save(file));
    EXPECT_EQ(ReadWholeFile(file), stored);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, mode);

    // A folder in the file's place cannot be read either, by anyone.
    fs::create_directories(File("folder") / "inside");
    EXPECT_TRUE(SettingsStore::Load(File("folder")).Unreadable());

    // Without read permission (root reads on, and then the file is simply read).
    const fs::path locked = File("locked");
    Write(locked, stored);
    fs::permissions(locked, fs::perms::none);
    if (!ReadWholeFile(locked)) {
        SettingsStore none = SettingsStore::Load(locked);
        EXPECT_TRUE(none.Unreadable());
        EXPECT_FALSE(none.Save(locked));
        fs::permissions(locked, fs::perms::owner_read);
        EXPECT_EQ(ReadWholeFile(locked), stored);
    }
}

TEST_F(SettingsStoreFile, AMissingOrDamagedFileIsSavedOver) {
    // Only a file that is there and cannot be read is left alone: one that was read, however
    // little of it made sense, and one that is not there at all take the new values.
    std::string garbage = "no settings here\n=\\q\n";
    garbage += std::string("\0\xFF\xFE", 3);
    Write(File("damaged"), garbage);
    for (const char* name : {"missing", "damaged"}) {
        SettingsStore store = SettingsStore::Load(File(name));
        EXPECT_FALSE(store.Unreadable()) << name;
        store.WriteInteger("Depth", 5);
        EXPECT_TRUE(store.Save(File(name))) << name;
        EXPECT_EQ(SettingsStore::Load(File(name)).Value("Depth"), "5") << name;
    }
}

TEST_F(SettingsStoreFile, SaveWritesEverythingAndLoadReadsItBack) {
    const fs::path path = dir_ / "morvenkal" / "settings"; // the folder does not exist yet
    SettingsStore store;
    store.SetValue("Last", "AB,CD;EF");
    store.SetValue("Empty", "");
    ASSERT_TRUE(store.Save(path));
    EXPECT_EQ(SettingsStore::Load(path).Entries(), store.Entries());

    store.SetValue("Last", "");
    ASSERT_TRUE(store.Save(path));
    EXPECT_EQ(SettingsStore::Load(path).Value("Last"), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator{}),
              1); // no temporary file left behind
}

TEST_F(SettingsStoreFile, ASettingsFileThatIsALinkStaysALink) {
    // The user keeps the settings with other dotfiles and links them into the config folder.
    fs::create_directories(dir_ / "dotfiles");
    fs::create_directories(dir_ / "morvenkal");
    const fs::path link = dir_ / "morvenkal" / "settings";
    fs::create_symlink("../dotfiles/morvenkal-settings", link);
    SettingsStore store;
    store.SetValue("Depth", "6");
    ASSERT_TRUE(store.Save(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(SettingsStore::Load(dir_ / "dotfiles" / "morvenkal-settings").Value("Depth"), "6");
    EXPECT_EQ(SettingsStore::Load(link).Value("Depth"), "6");
}

TEST_F(SettingsStoreFile, ASaveThatCannotWriteSaysSoAndLeavesWhatWasThere) {
    // A regular file where the folder should be, and a folder where the file should be.
    Write(File("morvenkal"), "not a folder");
    fs::create_directories(dir_ / "settings" / "inside");
    SettingsStore store;
    store.SetValue("New", "lost");
    EXPECT_FALSE(store.Save(dir_ / "morvenkal" / "settings"));
    EXPECT_FALSE(store.Save(dir_ / "settings"));
    EXPECT_EQ(ReadWholeFile(File("morvenkal")), "not a folder");
    EXPECT_TRUE(fs::is_directory(dir_ / "settings" / "inside"));
}

TEST_F(SettingsStoreFile, DefaultPathIsInTheUsersConfigFolder) {
    const char* old = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    EXPECT_EQ(SettingsStore::DefaultPath(), dir_ / "morvenkal" / "settings");
    if (old != nullptr)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
} // namespace mv
