// The file-type registration against the registry kept in memory: the keys and values each change
// of the "Файлы:" field leaves behind.
#include "platform/core/file_registration.h"

#include "app/core/file_filters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "encodings/cp1251.h"
#include "encodings/texts.h"

namespace mv {
namespace {

using ::testing::ElementsAreArray;

constexpr const char* kExe = "C:\\Morvenkal\\morvenkal.exe";
constexpr const char* kOurs = "\"C:\\Morvenkal\\morvenkal.exe\" %1";

// The field's types as the window reads them.
const FileTypesOfText TypesAsWritten = FileTypesOf;

// The classes of a machine: txt and asc text files, htm and html pages of one class, a type of
// digits, and a class whose extension names none.
void Machine(MemoryRegistry& registry) {
    for (const char* root : {"HKLM", "HKCR"}) {
        registry.Set(root, ".txt", "", "txtfile");
        registry.Set(root, ".asc", "", "txtfile");
        registry.Set(root, "txtfile\\Shell\\open\\command", "", "notepad.exe %1");
        registry.Set(root, ".htm", "", "htmlfile");
        registry.Set(root, ".html", "", "htmlfile");
        registry.Set(root, "htmlfile\\Shell\\open\\command", "", "browser.exe \"%1\"");
        registry.Set(root, ".123", "", "file123");
        registry.Set(root, "file123\\Shell\\open\\command", "", "digits.exe %1");
    }
}

// What the machine's classes hold before anything is registered, and our class.
std::vector<std::string> Untouched() {
    return {".123=file123",
            ".asc=txtfile",
            ".htm=htmlfile",
            ".html=htmlfile",
            ".txt=txtfile",
            "file123\\Shell\\open\\command=digits.exe %1",
            "htmlfile\\Shell\\open\\command=browser.exe \"%1\"",
            "Morvenkal=" + std::string("Текст в неизвестной кодировке"_ru),
            "Morvenkal\\DefaultIcon=" + std::string(kExe) + ",0",
            "Morvenkal\\shell\\open\\command=" + std::string(kOurs),
            "txtfile\\Shell\\open\\command=notepad.exe %1"};
}

std::vector<std::string> With(std::vector<std::string> lines,
                              std::initializer_list<std::string> changed) {
    for (const std::string& line : changed) {
        const std::string key = line.substr(0, line.find('='));
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return AnsiUpperCase(l.substr(0, l.find('='))) == AnsiUpperCase(key);
        });
        if (line.find('=') == std::string::npos) {
            if (it != lines.end()) lines.erase(it);
        } else if (it != lines.end()) {
            *it = line;
        } else {
            lines.push_back(line);
        }
    }
    std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return AnsiUpperCase(a.substr(0, a.find('='))) < AnsiUpperCase(b.substr(0, b.find('=')));
    });
    return lines;
}

const std::string kVerb{"Открыть Морвелем"_ru};

struct Change {
    const char* name;
    std::string before; // the field's text registered first
    std::string after;  // then changed to this
    std::string shown;  // the field's text and the registered list afterwards
    std::vector<std::string> keys;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

class Registration : public ::testing::TestWithParam<Change> {};

TEST_P(Registration, LeavesTheKeysOfTheNewText) {
    const Change& c = GetParam();
    MemoryRegistry registry(kExe);
    Machine(registry);
    FileTypeTexts texts{c.before, ""};
    RegisterProgram(registry, TypesAsWritten, true, texts);
    UpdateFileTypes(registry, TypesAsWritten, texts);
    texts.Text = c.after;
    UpdateFileTypes(registry, TypesAsWritten, texts);
    EXPECT_EQ(texts.Text, c.shown);
    EXPECT_EQ(texts.Registered, c.shown);
    EXPECT_THAT(registry.Dump("HKLM"), ElementsAreArray(c.keys));
    // The class-relative keys have their mirror under HKEY_CLASSES_ROOT.
    for (const std::string& line : registry.Dump("HKLM")) {
        if (line.rfind("Morvenkal=", 0) != 0 && line.rfind("Morvenkal\\DefaultIcon", 0) != 0 &&
            line.rfind("Morvenkal\\shell", 0) != 0) {
            EXPECT_THAT(registry.Dump("HKCR"), ::testing::Contains(line));
        }
    }
}

const std::string kVerbKey = "txtfile\\Shell\\Morvenkal=" + kVerb;
const std::string kVerbCommand = "txtfile\\Shell\\Morvenkal\\command=" + std::string(kOurs);
const std::string kTakenOver = "txtfile\\Shell\\open\\command=" + std::string(kOurs);
const std::string kSavedTxt = "Morvenkal\\ShellOld|File_txtfile=notepad.exe %1";

INSTANTIATE_TEST_SUITE_P(
    Changes, Registration,
    ::testing::Values(
        Change{"txtGetsTheVerb", "", "txt", "txt", With(Untouched(), {kVerbKey, kVerbCommand})},
        Change{"TXTTakesTheOpenCommandOver", "", "TXT", "TXT",
               With(Untouched(), {kTakenOver, kSavedTxt})},
        Change{"ClearedTXTPutsTheSavedCommandBack", "TXT", "", "", With(Untouched(), {kSavedTxt})},
        Change{"ClearedTxtTakesTheVerbAway", "txt", "", "", Untouched()},
        Change{"txtIntoTXTSwapsTheVerbForTheOpenCommand", "txt", "TXT", "TXT",
               With(Untouched(), {kTakenOver, kSavedTxt})},
        Change{"TXTIntoTxtRestoresAndAddsTheVerb", "TXT", "txt", "txt",
               With(Untouched(), {kSavedTxt, kVerbKey, kVerbCommand})},
        Change{"MixedCaseBecomesLowerCase", "", "Txt", "txt",
               With(Untouched(), {kVerbKey, kVerbCommand})},
        Change{"TheFirstOfTwoWritingsStays", "", "TXT, txt", "TXT",
               With(Untouched(), {kTakenOver, kSavedTxt})},
        Change{"PatternsAndDotsAreSeparators", "", "*.txt, .htm", "txt, htm",
               With(Untouched(), {kVerbKey, kVerbCommand, "htmlfile\\Shell\\Morvenkal=" + kVerb,
                                  "htmlfile\\Shell\\Morvenkal\\command=" + std::string(kOurs)})},
        Change{"TypeWithoutExtensionGetsOurClassAndShowsUpperCase", "", "abc", "ABC",
               With(Untouched(), {".abc=Morvenkal"})},
        Change{"OurExtensionWrittenLowerIsReleasedAsUpper", "abc", "", "", Untouched()},
        Change{"ABCBackToabcKeepsOurExtension", "abc", "abc", "ABC",
               With(Untouched(), {".abc=Morvenkal"})},
        Change{"DigitsTakeTheOpenCommandOver", "", "123", "123",
               With(Untouched(), {"file123\\Shell\\open\\command=" + std::string(kOurs),
                                  "Morvenkal\\ShellOld|File_file123=digits.exe %1"})},
        // Two types of one class: dropping one keeps what the other relies on.
        Change{"htmDroppedKeepsTheVerbHtmlUses", "htm, html", "html", "html",
               With(Untouched(), {"htmlfile\\Shell\\Morvenkal=" + kVerb,
                                  "htmlfile\\Shell\\Morvenkal\\command=" + std::string(kOurs)})},
        Change{"TXTDroppedKeepsTheOpenCommandASCTookOver", "TXT, ASC", "ASC", "ASC",
               With(Untouched(), {kTakenOver, kSavedTxt})},
        Change{"txtDroppedBesideASCTakesItsVerbAway", "txt, ASC", "ASC", "ASC",
               With(Untouched(), {kTakenOver, kSavedTxt})},
        Change{"BothDroppedRestoreTheClass", "TXT, ASC", "", "", With(Untouched(), {kSavedTxt})}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

TEST(RegistrationUpdate, UnchangedTextTouchesNoKey) {
    MemoryRegistry registry(kExe);
    Machine(registry);
    FileTypeTexts texts{"txt, HTM", ""};
    UpdateFileTypes(registry, TypesAsWritten, texts);
    const int changes = registry.Changes();
    UpdateFileTypes(registry, TypesAsWritten, texts);
    EXPECT_EQ(registry.Changes(), changes);
}

TEST(RegistrationUpdate, CommandAlreadyOursKeepsTheSavedOne) {
    // Taken over earlier, and the settings lost since: the saved command is not overwritten.
    MemoryRegistry registry(kExe);
    Machine(registry);
    registry.Set("HKLM", "txtfile\\Shell\\open\\command", "", kOurs);
    registry.Set("HKLM", "Morvenkal\\ShellOld", "File_txtfile", "notepad.exe %1");
    FileTypeTexts texts{"TXT", ""};
    UpdateFileTypes(registry, TypesAsWritten, texts);
    EXPECT_EQ(registry.SavedCommand("txtfile"), "notepad.exe %1");
    EXPECT_EQ(texts.Registered, "TXT");
}

TEST(RegistrationUpdate, MovedProgramRegistersAgainAndKeepsTheFirstSavedCommand) {
    MemoryRegistry registry(kExe);
    Machine(registry);
    FileTypeTexts texts{"TXT, htm", ""};
    RegisterProgram(registry, TypesAsWritten, true, texts);
    UpdateFileTypes(registry, TypesAsWritten, texts);
    registry.SetExecutable("D:\\New\\morvenkal.exe");
    RegisterProgram(registry, TypesAsWritten, true, texts);
    const std::string ours = "\"D:\\New\\morvenkal.exe\" %1";
    EXPECT_EQ(registry.DefaultCommand("txtfile"), ours);
    EXPECT_EQ(registry.SavedCommand("txtfile"), "notepad.exe %1");
    EXPECT_THAT(registry.Dump("HKLM"),
                ::testing::Contains("htmlfile\\Shell\\Morvenkal\\command=" + ours));
    EXPECT_EQ(texts.Registered, "TXT, htm");
}

TEST(RegistrationUpdate, FailingSaveTakesNothingOverAndLeavesTheTypeUnregistered) {
    MemoryRegistry registry(kExe);
    Machine(registry);
    registry.FailWritesUnder("HKLM", "Morvenkal\\ShellOld");
    FileTypeTexts texts{"TXT, htm", ""};
    UpdateFileTypes(registry, TypesAsWritten, texts);
    EXPECT_EQ(registry.DefaultCommand("txtfile"), "notepad.exe %1");
    EXPECT_EQ(texts.Text, "TXT, htm");
    EXPECT_EQ(texts.Registered, "htm");
    // The next update tries it again.
    const int changes = registry.Changes();
    UpdateFileTypes(registry, TypesAsWritten, texts);
    EXPECT_GT(registry.Changes(), changes);
    EXPECT_EQ(registry.DefaultCommand("txtfile"), "notepad.exe %1");
    EXPECT_EQ(texts.Registered, "htm");
}

TEST(RegistrationUpdate, ExtensionNamingNoClassIsSkipped) {
    MemoryRegistry registry(kExe);
    registry.Set("HKLM", ".log", "", "");
    FileTypeTexts texts{"log", ""};
    UpdateFileTypes(registry, TypesAsWritten, texts);
    EXPECT_EQ(texts.Registered, "");
    EXPECT_THAT(registry.Dump("HKLM"), ElementsAreArray({".log="}));
}

TEST(RegistrationProgram, UninstallReleasesEveryTypeAndDeletesOurClass) {
    MemoryRegistry registry(kExe);
    Machine(registry);
    FileTypeTexts texts{"TXT, htm, abc", ""};
    RegisterProgram(registry, TypesAsWritten, true, texts);
    UpdateFileTypes(registry, TypesAsWritten, texts);
    RegisterProgram(registry, TypesAsWritten, false, texts);
    EXPECT_EQ(texts.Text, "");
    EXPECT_EQ(texts.Registered, "");
    std::vector<std::string> expected;
    for (const std::string& line : Untouched())
        if (line.rfind("Morvenkal", 0) != 0) expected.push_back(line);
    EXPECT_THAT(registry.Dump("HKLM"), ElementsAreArray(expected));
}

TEST(RegistrationProgram, RegisteredListIsCutAtEachComma) {
    EXPECT_THAT(RegisteredTypeList("txt, htm, ABC"), ElementsAreArray({"txt", "htm", "ABC"}));
    EXPECT_THAT(RegisteredTypeList(""), ::testing::IsEmpty());
    EXPECT_THAT(RegisteredTypeList("txt"), ElementsAreArray({"txt"}));
}

// A key's siblings ("Morvenkal.old", "Morvenkal 2") sort between it and the keys below it: a key
// with only keys below it still exists, and deleting its tree leaves the siblings.
TEST(MemoryRegistryKeys, SiblingsSortedBetweenAKeyAndItsTree) {
    MemoryRegistry registry(kExe);
    registry.Set("HKLM", "Morvenkal.old", "", "a");
    registry.Set("HKLM", "Morvenkal 2", "", "b");
    registry.Set("HKLM", "Morvenkal\\DefaultIcon", "", "c");
    EXPECT_TRUE(registry.ClassExists("Morvenkal"));
    registry.DeleteOurClass();
    EXPECT_FALSE(registry.ClassExists("Morvenkal"));
    EXPECT_THAT(registry.Dump("HKLM"), ::testing::ElementsAre("Morvenkal 2=b", "Morvenkal.old=a"));
}

} // namespace
} // namespace mv
