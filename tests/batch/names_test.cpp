// Target names: the mask's patterns against the source file name, and the backup names.
#include <gtest/gtest.h>

#include "batch/batch_names.h"

namespace mv {
namespace {

TEST(SplitExt, AtTheLastDot) {
    const struct {
        const char* name;
        const char* base;
        const char* ext;
    } cases[] = {
        {"text.txt", "text", "txt"}, {"a.b.c", "a.b", "c"}, {"readme", "readme", ""},
        {".bashrc", "", "bashrc"},   {"file.", "file", ""}, {"", "", ""},
    };
    for (const auto& c : cases) {
        const auto [base, ext] = SplitExt(c.name);
        EXPECT_EQ(base, c.base) << c.name;
        EXPECT_EQ(ext, c.ext) << c.name;
    }
}

TEST(MakeTargetName, MaskTable) {
    const struct {
        const char* mask;
        const char* source;
        const char* target; // the file name
        bool usable;
    } cases[] = {
        {"*.*", "text.txt", "text.txt", true},
        {"*.koi", "text.txt", "text.koi", true},
        {"new_*", "text.txt", "new_text.txt", true}, // no dot: the extension pattern is "*"
        {"*.", "text.txt", "text", true},
        {"????.*", "ab.txt", "ab.txt", true},
        {"?x*.*", "abc.txt", "axabc.txt", true},
        {"*.*", "readme", "readme", true},
        // "file." and "file" are two files: a pattern taking the extension keeps the dot.
        {"*.*", "file.", "file.", true},
        {"*.?", "file.", "file.", true},
        {"*.koi", "file.", "file.koi", true},
        {"*.", "file.", "file", true},
        // "?" stands for characters of the UTF-8 name, never for bytes of one.
        {"?x*.*", "абв.txt", "аxабв.txt", true},
        {"????.*", "абвгд.txt", "абвг.txt", true},
        {"*.?", "текст.тхт", "текст.т", true},
        {"*.*", ".bashrc", ".bashrc", true},
        // Names no file can be written under.
        {".*", "readme", "", false},
        {"..", "readme", ".", false},
        {"*..", "", ".", false},
        {"sub/*.*", "a.txt", "sub/a.txt", false},
    };
    for (const auto& c : cases) {
        const TargetName name = MakeTargetName("/out", c.source, c.mask);
        EXPECT_EQ(name.fileName, c.target) << c.mask << " " << c.source;
        EXPECT_EQ(name.path, std::string("/out/") + c.target) << c.mask << " " << c.source;
        EXPECT_EQ(name.usable, c.usable) << c.mask << " " << c.source;
    }
}

TEST(MakeTargetName, FolderJoinedWithOneSlash) {
    EXPECT_EQ(MakeTargetName("/", "a.txt", "*.*").path, "/a.txt");
    EXPECT_EQ(MakeTargetName("/tmp/out", "a.txt", "*.*").path, "/tmp/out/a.txt");
    EXPECT_EQ(MakeTargetName("/tmp/out/", "a.txt", "*.*").path, "/tmp/out/a.txt");
    EXPECT_EQ(MakeTargetName("", "a.txt", "*.koi").path, "a.koi");
}

TEST(IsUsableFileName, FoldersAndPathsRefused) {
    for (const char* name : {"", ".", "..", "a/b", "/", "a/"})
        EXPECT_FALSE(IsUsableFileName(name)) << name;
    for (const char* name : {"a", "...", ".a", "a.", "a b"})
        EXPECT_TRUE(IsUsableFileName(name)) << name;
}

TEST(BackupName, ExtensionReplacedByThreeDigits) {
    EXPECT_EQ(BackupName("/d/a.txt", 0), "/d/a.000");
    EXPECT_EQ(BackupName("/d/a.doc", 1), "/d/a.001");
    EXPECT_EQ(BackupName("/d/readme", 5), "/d/readme.005");
    EXPECT_EQ(BackupName("/d.x/readme", 999), "/d.x/readme.999");
    EXPECT_EQ(BackupName("/d/a.b.c", 42), "/d/a.b.042");
    EXPECT_EQ(BackupName("/d/.bashrc", 0), "/d/.000");
}

} // namespace
} // namespace mv
