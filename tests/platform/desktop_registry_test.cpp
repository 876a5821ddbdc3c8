// The file-type registration on temporary freedesktop folders: the desktop entry, mimeapps.list,
// our MIME package and the state file each change leaves, and what the uninstall leaves behind.
#include "platform/core/desktop_registry.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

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

TEST_F(DesktopRegistration, ListGetsOurLinesInItsOwnWays) {
    struct Case {
        const char* Name;
        std::string Before;
        std::string Text;   // the types registered
        std::string During; // the list while they are
    };
    const std::vector<Case> cases = {
        {"an empty value of the user's stays empty",
         "[Added Associations]\ntext/plain=\n[Default Applications]\ntext/html=\n", "txt, HTM",
         "[Added Associations]\ntext/plain=morvenkal.desktop;\n"
         "[Default Applications]\ntext/html=morvenkal.desktop;\n"},
        {"CR LF line ends for the new lines",
         "[Default Applications]\r\nimage/png=eog.desktop;\r\n", "txt, HTM",
         "[Default Applications]\r\nimage/png=eog.desktop;\r\ntext/html=morvenkal.desktop;\r\n"
         "[Added Associations]\r\ntext/plain=morvenkal.desktop;\r\n"},
        {"CR LF in a group of the user's",
         "[Added Associations]\r\nimage/png=eog.desktop;\r\n\r\n[Other]\r\n", "txt",
         "[Added Associations]\r\nimage/png=eog.desktop;\r\ntext/plain=morvenkal.desktop;\r\n"
         "\r\n[Other]\r\n"},
        {"the group that lists the type, of two",
         "[Added Associations]\nimage/png=eog.desktop;\n[Added Associations]\n"
         "text/plain=gedit.desktop;\n",
         "txt, htm",
         "[Added Associations]\nimage/png=eog.desktop;\ntext/html=morvenkal.desktop;\n"
         "[Added Associations]\ntext/plain=gedit.desktop;morvenkal.desktop;\n"},
        {"the default in the second of two groups",
         "[Default Applications]\nimage/png=eog.desktop;\n[Default Applications]\n"
         "text/plain=gedit.desktop;\n",
         "TXT",
         "[Default Applications]\nimage/png=eog.desktop;\n[Default Applications]\n"
         "text/plain=morvenkal.desktop;gedit.desktop;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "config");
        Write(List(), c.Before);
        DesktopRegistry registry = Make();
        texts_ = {};
        Run(registry, true, c.Text);
        EXPECT_EQ(Read(List()), c.During);
        RegisterProgram(registry, RegisteredTypeList, false, texts_);
        EXPECT_EQ(Read(List()), c.Before);
    }
}

TEST_F(DesktopRegistration, UninstallRemovesTheFoldersItMadeWhenEmpty) {
    fs::create_directories(dir_ / "config");
    DesktopRegistry registry = Make();
    Run(registry, true, "TXT, abc");
    ASSERT_TRUE(fs::exists(registry.PackagePath()));
    RegisterProgram(registry, RegisteredTypeList, false, texts_);
    // Nothing was there before: nothing is left.
    EXPECT_FALSE(fs::exists(dir_ / "share")) << fs::exists(dir_ / "share" / "mime" / "packages");

    // Folders that were there stay, empty or not, and so does one that holds a file of another.
    fs::create_directories(dir_ / "share" / "morvenkal");
    fs::create_directories(dir_ / "share" / "applications");
    DesktopRegistry again = Make();
    texts_ = {};
    Run(again, true, "TXT, abc");
    Write(dir_ / "share" / "mime" / "packages" / "other.xml", "<mime-info/>");
    RegisterProgram(again, RegisteredTypeList, false, texts_);
    EXPECT_TRUE(fs::is_directory(dir_ / "share" / "morvenkal"));
    EXPECT_TRUE(fs::is_directory(dir_ / "share" / "applications"));
    EXPECT_TRUE(fs::exists(dir_ / "share" / "mime" / "packages" / "other.xml"));
    EXPECT_FALSE(fs::exists(again.PackagePath()));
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

TEST_F(DesktopRegistration, DanglingLinkedListIsReleasedThroughTheLink) {
    fs::create_directories(dir_ / "config");
    fs::create_symlink(dir_ / "lists" / "real.list", List());
    fs::create_directories(dir_ / "lists");
    DesktopRegistry registry = Make();
    Run(registry, true, "txt");
    EXPECT_TRUE(fs::is_symlink(List()));
    EXPECT_EQ(Read(dir_ / "lists" / "real.list"),
              "[Added Associations]\ntext/plain=morvenkal.desktop;\n");
    RegisterProgram(registry, RegisteredTypeList, false, texts_);
    // The link dangles again, as it did before.
    EXPECT_TRUE(fs::is_symlink(List()));
    EXPECT_FALSE(fs::exists(dir_ / "lists" / "real.list"));
}

TEST_F(DesktopRegistration, ExecQuotesThePathByTheEntryRules) {
    const std::vector<std::pair<std::string, std::string>> paths = {
        {"/opt/morvenkal-3.0/morvenkal", "Exec=/opt/morvenkal-3.0/morvenkal %f"},
        {"/opt/a=b,c+d@e/morvenkal", "Exec=/opt/a=b,c+d@e/morvenkal %f"},
        {"/opt/100%/morvenkal", "Exec=/opt/100%%/morvenkal %f"},
        {"/opt/my programs/morvenkal", "Exec=\"/opt/my programs/morvenkal\" %f"},
        {"/opt/my 100%/morvenkal", "Exec=\"/opt/my 100%%/morvenkal\" %f"},
        {"/opt/$HOME/morvenkal", "Exec=\"/opt/\\\\$HOME/morvenkal\" %f"},
        {"/opt/\"q\"/morvenkal", "Exec=\"/opt/\\\\\"q\\\\\"/morvenkal\" %f"},
        {"/opt/back\\slash/morvenkal", "Exec=\"/opt/back\\\\\\\\slash/morvenkal\" %f"},
        {"/opt/`cmd`/morvenkal", "Exec=\"/opt/\\\\`cmd\\\\`/morvenkal\" %f"},
        {"/opt/it's/morvenkal", "Exec=\"/opt/it's/morvenkal\" %f"},
        {"/opt/~me/morvenkal", "Exec=\"/opt/~me/morvenkal\" %f"},
        {"/opt/a;b/morvenkal", "Exec=\"/opt/a;b/morvenkal\" %f"},
        {"/opt/a&b|c/morvenkal", "Exec=\"/opt/a&b|c/morvenkal\" %f"},
        {"/opt/<a>/morvenkal", "Exec=\"/opt/<a>/morvenkal\" %f"},
        {"/opt/(a)/morvenkal", "Exec=\"/opt/(a)/morvenkal\" %f"},
        {"/opt/#1/morvenkal", "Exec=\"/opt/#1/morvenkal\" %f"},
        {"/opt/a*b?/morvenkal", "Exec=\"/opt/a*b?/morvenkal\" %f"},
        {"/opt/tab\there/morvenkal", "Exec=\"/opt/tab\there/morvenkal\" %f"},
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

// A word for sh, taken literally whatever it holds.
std::string ShellWord(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'')
            quoted.append("'\\''");
        else
            quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
}

struct ToolRun {
    int Status = -1;
    std::string Output; // standard output and errors
};

// Runs a desktop tool over the test's own folders: the user's data and config folders and no
// system folders, so that only our entry and a rival of the test's making are there.
ToolRun RunTool(const fs::path& dir, const std::vector<std::string>& argv) {
    const std::vector<std::pair<std::string, fs::path>> places = {
        {"XDG_DATA_HOME", dir / "share"},
        {"XDG_CONFIG_HOME", dir / "config"},
        {"XDG_DATA_DIRS", dir / "none"},
        {"XDG_CONFIG_DIRS", dir / "none"},
        {"HOME", dir},
    };
    // No desktop of the machine's own either: xdg-utils would ask its tools instead.
    std::string command = "env -u DESKTOP_SESSION -u KDE_FULL_SESSION -u KDE_SESSION_VERSION "
                          "-u GNOME_DESKTOP_SESSION_ID XDG_CURRENT_DESKTOP=";
    for (const auto& [name, place] : places) {
        command.append(" ").append(name).append("=");
        command.append(ShellWord(place.string()));
    }
    for (const std::string& word : argv)
        command.append(" ").append(ShellWord(word));
    command += " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.Output.append(buffer, n);
    const int status = ::pclose(pipe);
    run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The desktop's own tools read the entry as written: desktop-file-validate finds no error, GIO and
// xdg-utils find it as the default application of a type taken over, and launching it hands the
// program exactly the file named, whatever the folders hold.
TEST_F(DesktopRegistration, DesktopToolsReadTheEntry) {
    struct Place {
        const char* Folder;
        bool XdgUtils; // xdg-utils read the first word of the line, unquoted
        bool Gio;      // GIO looks the program up before it undoes "%%" and finds none
    };
    const std::vector<Place> places = {
        {"plain", true, true},         {"my programs", false, true}, {"q\"uote", false, true},
        {"$HOME `x` \\", false, true}, {"it's (1) #2", false, true}, {"100%", false, false},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.Folder);
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "config");
        fs::create_directories(dir_ / "share" / "applications");
        // A rival for the type, which xdg-utils would take when they could not read our entry.
        Write(dir_ / "share" / "applications" / "aaa-rival.desktop",
              "[Desktop Entry]\nType=Application\nName=Rival\nExec=true %f\n"
              "MimeType=text/plain;\nInitialPreference=9\n");
        const fs::path folder = dir_ / "programs" / place.Folder;
        fs::create_directories(folder);
        const fs::path program = folder / "morvenkal";
        Write(program,
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.args\"\n");
        fs::permissions(program, fs::perms::owner_all);

        DesktopRegistry registry = Make(program.string());
        texts_ = {};
        Run(registry, true, "TXT");
        ASSERT_EQ(texts_.Registered, "TXT");

        const ToolRun validate = RunTool(dir_, {"desktop-file-validate", registry.EntryPath()});
        EXPECT_EQ(validate.Status, 0) << validate.Output;
        EXPECT_THAT(validate.Output, Not(HasSubstr("error")));

        const ToolRun query = RunTool(dir_, {"xdg-mime", "query", "default", "text/plain"});
        ASSERT_EQ(query.Status, 0) << query.Output;
        if (place.XdgUtils) {
            EXPECT_EQ(query.Output, "morvenkal.desktop\n");
        }

        if (!place.Gio) continue;
        const ToolRun gio = RunTool(dir_, {"gio", "mime", "text/plain"});
        ASSERT_EQ(gio.Status, 0) << gio.Output;
        EXPECT_THAT(gio.Output, HasSubstr(": morvenkal.desktop\n")) << gio.Output;

        const std::string file = (dir_ / "my \"notes\" 1.txt").string();
        const ToolRun launch = RunTool(dir_, {"gio", "launch", registry.EntryPath(), file});
        ASSERT_EQ(launch.Status, 0) << launch.Output;
        // The program runs on its own, beside the launcher.
        const fs::path args = program.string() + ".args";
        for (int i = 0; i < 500 && Read(args) == "<missing>"; ++i)
            ::usleep(10000);
        EXPECT_EQ(Read(args), "[" + file + "]\n");
    }
}

TEST_F(DesktopRegistration, EntryNamesTheProgramAndItsIcon) {
    DesktopRegistry registry = Make();
    ASSERT_TRUE(registry.WriteOurClass());
    EXPECT_EQ(Read(registry.EntryPath()),
              "[Desktop Entry]\nType=Application\nName=Морвель\nNoDisplay=true\n"
              "Exec=/opt/morvenkal/morvenkal %f\nIcon=" +
                  registry.IconPath().string() +
                  "\nX-Morvenkal-Executable=/opt/morvenkal/morvenkal\n");
    EXPECT_EQ(Read(registry.IconPath()), "PNG");
}

TEST_F(DesktopRegistration, TypeWithoutMimeTypeGetsAGlobInOurPackage) {
    DesktopRegistry registry = Make();
    const std::string cyrillic = Utf8ToWin1251("тхт");
    Run(registry, true, std::string("a\x01") + "b, abc, " + cyrillic + ", txt, a[1]");
    // The control character and the glob character get none; the others work. Those two can
    // never be registered here: they stay listed, so that the field shows them at the next start,
    // and the window is told.
    EXPECT_EQ(texts_.Text,
              std::string("A\x01") + "B, ABC, " + AnsiUpperCase(cyrillic) + ", txt, A[1]");
    EXPECT_EQ(texts_.Registered, texts_.Text);
    EXPECT_EQ(texts_.Refused, (std::vector<std::string>{"A\x01"
                                                        "B",
                                                        "A[1]"}));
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
    // The next update has nothing to do and nothing to tell.
    UpdateFileTypes(registry, RegisteredTypeList, texts_);
    EXPECT_TRUE(texts_.Refused.empty());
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
