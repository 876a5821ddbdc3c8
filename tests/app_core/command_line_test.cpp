// The command tail: the rules over a whole command line, and the tail of the Linux arguments.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/command_line.h"
#include "platform/temp_folder.h"

namespace mv {
namespace {

struct TailCase {
    const char* Name;
    std::string Line;
    std::string Tail;
};

class CommandTail : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTail, IsCutFromTheWholeLine) {
    EXPECT_EQ(GetCmdLineArgs(GetParam().Line), GetParam().Tail);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandTail,
    ::testing::Values(
        TailCase{"QuotedPathTwoBlanksName", R"("C:\Prog\morvenkal.exe"  notes.txt)", "notes.txt"},
        TailCase{"UnquotedPathNameWithBlanks", R"(C:\morvenkal.exe my notes.txt)", "my notes.txt"},
        TailCase{"QuotedNameKeepsItsQuotes", R"(morvenkal.exe "C:\my notes.txt")",
                 R"("C:\my notes.txt")"},
        TailCase{"OnlyTheProgram", R"("C:\morvenkal.exe")", ""},
        TailCase{"OnlyTheProgramUnquoted", "morvenkal.exe", ""},
        TailCase{"NameGluedToTheClosingQuote", R"("C:\morvenkal.exe"notes.txt)", ""},
        TailCase{"UnquotedPathWithABlank", R"(C:\Program Files\morvenkal.exe notes.txt)",
                 R"(Files\morvenkal.exe notes.txt)"},
        TailCase{"NoSecondQuoteDropsTheFirstCharacterOnly", R"("C:\morvenkal.exe notes.txt)",
                 "notes.txt"},
        TailCase{"TrailingBlanksOnly", R"("morvenkal"    )", ""}, TailCase{"EmptyLine", "", ""}),
    [](const ::testing::TestParamInfo<TailCase>& info) { return info.param.Name; });

struct ArgumentsCase {
    const char* Name;
    std::vector<std::string> Args;
    std::string Tail;
};

class ProcessArguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(ProcessArguments, AreTheTailAsHandedOver) {
    EXPECT_EQ(TailOfArguments(GetParam().Args), GetParam().Tail);
    SetProcessArguments(GetParam().Args);
    EXPECT_EQ(GetCmdLineArgs(), GetParam().Tail);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ProcessArguments,
    ::testing::Values(ArgumentsCase{"NoArguments", {}, ""},
                      ArgumentsCase{"OneFile", {"/tmp/a.txt"}, "/tmp/a.txt"},
                      ArgumentsCase{"AFileNameWithBlanksArrivesWhole",
                                    {"/tmp/my notes.txt"},
                                    "/tmp/my notes.txt"},
                      ArgumentsCase{"QuotesAndLeadingBlanksStay",
                                    {"  /tmp/say \"hi\".txt"},
                                    "  /tmp/say \"hi\".txt"},
                      ArgumentsCase{"SeveralArgumentsMakeOneName", {"a", "b"}, "a b"}),
    [](const ::testing::TestParamInfo<ArgumentsCase>& info) { return info.param.Name; });

TEST(ProcessCommandLine, TailIsCutFromTheWholeLine) {
    SetProcessCommandLine(R"("/usr/bin/morvenkal"  notes.txt)");
    EXPECT_EQ(GetCmdLineArgs(), "notes.txt");
    SetProcessCommandLine(R"("/usr/bin/morvenkal" )");
    EXPECT_EQ(GetCmdLineArgs(), "");
}

class FileArguments : public test::TempFolder {};

// A second start hands its name to an instance that works in another folder, so a name relative to
// the folder it was typed in must arrive as a full path.
TEST_F(FileArguments, RelativeFileNamesBecomeAbsolute) {
    namespace fs = std::filesystem;
    fs::create_directory(File("sub"));
    for (const char* name : {"notes.txt", "my notes.txt", "sub/inner.txt"})
        Write(File(name), std::string());
    const fs::path old = fs::current_path();
    fs::current_path(dir_);
    const std::string base = fs::canonical(dir_).string();
    const std::vector<std::string> got =
        AbsoluteFileArguments({"notes.txt", "my notes.txt", "./sub/inner.txt", "missing.txt", "sub",
                               "/etc/hostname", ""});
    fs::current_path(old);
    const std::vector<std::string> expected = {base + "/notes.txt",
                                               base + "/my notes.txt",
                                               base + "/sub/inner.txt",
                                               "missing.txt",
                                               "sub",
                                               "/etc/hostname",
                                               ""};
    EXPECT_EQ(got, expected);
}

} // namespace
} // namespace mv
