// The file-type registration on temporary freedesktop folders: the desktop entry, mimeapps.list,
// our MIME package and the state file each change leaves, and what the uninstall leaves behind.
#include "platform/core/desktop_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "encodings/cp1251.h"
#include "platform/core/file_registration.h"
#include "temp_folder.h"
#include "util/safe_file.h"

namespace mv {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The desktop's database as Qt's answers: its globs match without regard to case.
std::string MimeTypeOf(const std::string& name) {
    const std::string lower = AnsiLowerCase(name);
    if (lower == "file.txt") return "text/plain";
    if (lower == "file.htm") return "text/html";
    return {};
}

class DesktopRegistration : public test::TempFolder {
protected:
    DesktopRegistry Make(const std::string& exe = "/opt/morvenkal/morvenkal") {
        return DesktopRegistry(exe, "PNG", MimeTypeOf,
                               [this](const fs::path& folder) {
                                   refreshed_.push_back(folder);
                                   return true;
                               },
                               {dir_ / "share", dir_ / "config"});
    }
    std::string Read(const fs::path& path) { return ReadWholeFile(path).value_or("<missing>"); }
    fs::path List() { return dir_ / "config" / "mimeapps.list"; }
    void Run(DesktopRegistry& registry, bool install, const std::string& text) {
        texts_.Text = text;
        RegisterProgram(registry, RegisteredTypeList, install, texts_);
        UpdateFileTypes(registry, RegisteredTypeList, texts_);
    }
    FileTypeTexts texts_;
    std::vector<fs::path> refreshed_;
};

TEST_F(DesktopRegistration, UninstallLeavesTheListAsItWas) {
    const std::vector<std::pair<const char*, std::optional<std::string>>> lists = {
        {"no list", std::nullopt},
        {"foreign lines and comments",
         "# my associations\n[Default Applications]\ntext/plain=gedit.desktop;\n\n"
         "[Added Associations]\n# pages\ntext/html = firefox.desktop\nimage/png=eog.desktop;\n"},
        {"no line end at the end", "[Default Applications]\nimage/png=eog.desktop"},
        {"CR LF line ends", "[Added Associations]\r\ntext/html=firefox.desktop;\r\n"},
    };
    for (const auto& [name, before] : lists) {
        SCOPED_TRACE(name);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "config");
        if (before) Write(List(), *before);
        DesktopRegistry registry = Make();
        texts_ = {};
        Run(registry, true, "TXT, htm");
        EXPECT_EQ(texts_.Registered, "TXT, htm");
        const std::string during = Read(List());
        EXPECT_THAT(during, HasSubstr("text/plain=morvenkal.desktop;"));
        EXPECT_THAT(Read(registry.EntryPath()), HasSubstr("MimeType=text/html;text/plain;\n"));
        RegisterProgram(registry, RegisteredTypeList, false, texts_);
        EXPECT_EQ(Read(List()), before.value_or("<missing>"));
        EXPECT_FALSE(fs::exists(registry.EntryPath()));
        EXPECT_FALSE(fs::exists(registry.IconPath()));
        EXPECT_FALSE(fs::exists(registry.StatePath()));
        EXPECT_FALSE(fs::exists(registry.StatePath().parent_path()));
    }
}

TEST_F(DesktopRegistration, TakeOverPutsOursFirstAndTheReleaseRestoresTheRest) {
    fs::create_directories(dir_ / "config");
    Write(List(), "[Default Applications]\ntext/plain=gedit.desktop;kate.desktop;\n");
    DesktopRegistry registry = Make();
    Run(registry, true, "TXT");
    EXPECT_EQ(Read(List()),
              "[Default Applications]\ntext/plain=morvenkal.desktop;gedit.desktop;kate.desktop;\n");
    EXPECT_EQ(registry.SavedCommand("text/plain"), "gedit.desktop;kate.desktop;");
    // txt now: the default given back, our id among the added associations.
    Run(registry, true, "txt");
    EXPECT_EQ(Read(List()), "[Default Applications]\ntext/plain=gedit.desktop;kate.desktop;\n"
                            "[Added Associations]\ntext/plain=morvenkal.desktop;\n");
}

TEST_F(DesktopRegistration, LinkedListStaysALink) {
    fs::create_directories(dir_ / "config");
    Write(dir_ / "real.list", "[Added Associations]\n");
    fs::create_symlink(dir_ / "real.list", List());
    DesktopRegistry registry = Make();
    Run(registry, true, "txt");
    EXPECT_TRUE(fs::is_symlink(List()));
    EXPECT_EQ(Read(dir_ / "real.list"), "[Added Associations]\ntext/plain=morvenkal.desktop;\n");
    RegisterProgram(registry, RegisteredTypeList, false, texts_);
    EXPECT_TRUE(fs::is_symlink(List()));
    EXPECT_EQ(Read(dir_ / "real.list"), "[Added Associations]\n");
}

TEST_F(DesktopRegistration, ExecQuotesThePathByTheEntryRules) {
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"/opt/my programs/morvenkal", "Exec=\"/opt/my programs/morvenkal\" %f"},
        {"/opt/$HOME/morvenkal", "Exec=\"/opt/\\\\$HOME/morvenkal\" %f"},
        {"/opt/100%/morvenkal", "Exec=\"/opt/100%%/morvenkal\" %f"},
        {"/opt/\"q\"/morvenkal", "Exec=\"/opt/\\\\\"q\\\\\"/morvenkal\" %f"},
        {"/opt/back\\slash/morvenkal", "Exec=\"/opt/back\\\\\\\\slash/morvenkal\" %f"},
        {"/opt/`cmd`/morvenkal", "Exec=\"/opt/\\\\`cmd\\\\`/morvenkal\" %f"},
    };
    for (const auto& [path, exec] : paths) {
        SCOPED_TRACE(path);
        DesktopRegistry registry = Make(path);
        ASSERT_TRUE(registry.WriteOurClass());
        EXPECT_THAT(Read(registry.EntryPath()), HasSubstr("\n" + exec + "\n"));
        EXPECT_EQ(registry.RegisteredExecutable(), path);
    }
    // A line break would end the entry's line: such a path is not registered.
    DesktopRegistry broken = Make("/opt/two\nlines/morvenkal");
    fs::remove(broken.EntryPath());
    EXPECT_FALSE(broken.WriteOurClass());
    EXPECT_FALSE(fs::exists(broken.EntryPath()));
}

TEST_F(DesktopRegistration, EntryNamesTheProgramAndItsIcon) {
    DesktopRegistry registry = Make();
    ASSERT_TRUE(registry.WriteOurClass());
    EXPECT_EQ(Read(registry.EntryPath()),
              "[Desktop Entry]\nType=Application\nName=Морвель\nNoDisplay=true\n"
              "Exec=\"/opt/morvenkal/morvenkal\" %f\nIcon=" +
                  registry.IconPath().string() +
                  "\nX-Morvenkal-Executable=/opt/morvenkal/morvenkal\n");
    EXPECT_EQ(Read(registry.IconPath()), "PNG");
}

TEST_F(DesktopRegistration, TypeWithoutMimeTypeGetsAGlobInOurPackage) {
    DesktopRegistry registry = Make();
    const std::string cyrillic = Utf8ToWin1251("тхт");
    Run(registry, true, std::string("a\x01") + "b, abc, " + cyrillic + ", txt, a[1]");
    // The control character and the glob character get none; the others work.
    EXPECT_EQ(texts_.Registered, "ABC, " + AnsiUpperCase(cyrillic) + ", txt");
    EXPECT_EQ(texts_.Text,
              std::string("A\x01") + "B, ABC, " + AnsiUpperCase(cyrillic) + ", txt, A[1]");
    const std::string package = Read(registry.PackagePath());
    EXPECT_THAT(package, HasSubstr("<glob pattern=\"*.abc\"/>"));
    EXPECT_THAT(package, HasSubstr("<glob pattern=\"*.тхт\"/>"));
    EXPECT_THAT(package, HasSubstr("<mime-type type=\"application/x-morvenkal\">"));
    EXPECT_THAT(package, HasSubstr("<comment>Текст в неизвестной кодировке</comment>"));
    EXPECT_THAT(package, Not(HasSubstr("\x01")));
    EXPECT_THAT(package, Not(HasSubstr("[1]")));
    EXPECT_THAT(refreshed_, ::testing::Contains(dir_ / "share" / "mime"));
    EXPECT_THAT(Read(registry.EntryPath()),
                HasSubstr("MimeType=text/plain;application/x-morvenkal;\n"));
    // Our package answers for its globs whatever the case, before the database knows them.
    EXPECT_EQ(registry.ExtensionClass("ABC"), "application/x-morvenkal");
    RegisterProgram(registry, RegisteredTypeList, false, texts_);
    EXPECT_FALSE(fs::exists(registry.PackagePath()));
}

TEST_F(DesktopRegistration, XmlCharactersOfATypeAreEscaped) {
    DesktopRegistry registry = Make();
    Run(registry, true, "a&b");
    EXPECT_THAT(Read(registry.PackagePath()), HasSubstr("<glob pattern=\"*.a&amp;b\"/>"));
}

} // namespace
} // namespace mv
