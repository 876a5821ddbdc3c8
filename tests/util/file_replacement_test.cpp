// A file replaced by one written piece by piece, with and without keeping the old one.
#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>

#include <gtest/gtest.h>

#include "platform/temp_folder.h"
#include "util/safe_file.h"

namespace mv::test {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Replacement : public TempFolder {
protected:
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.insert(entry.path().filename().string());
        return names;
    }
    FileReplacement::BackupName Backups(int count) const {
        return [this, count](int k) -> std::optional<std::filesystem::path> {
            if (k >= count) return std::nullopt;
            std::string name(1, 'b');
            name += std::to_string(k);
            return File(name);
        };
    }
};

// Links refused as on a file system without them, and renames failing while `failRenames`.
class NoLinks : public FileOps {
public:
    bool failRenames = false;
    int Link(const char*, const char*) override {
        errno = EPERM;
        return -1;
    }
    int Rename(const char* from, const char* to) override {
        if (failRenames) {
            errno = EIO;
            return -1;
        }
        return FileOps::Rename(from, to);
    }
};

TEST_F(Replacement, PiecesBecomeTheFileOnlyAtTheCommit) {
    Write(File("a"), "old");
    FileReplacement file;
    ASSERT_TRUE(file.Begin(File("a")));
    EXPECT_TRUE(file.Replacing());
    EXPECT_TRUE(file.Write("ne"));
    EXPECT_TRUE(file.Write("w"));
    EXPECT_EQ(ReadAll(File("a")), "old");
    EXPECT_EQ(file.Commit(), FileReplacement::CommitResult::Done);
    EXPECT_EQ(ReadAll(File("a")), "new");
    EXPECT_EQ(Names(), std::set<std::string>{"a"});
}

TEST_F(Replacement, WithoutACommitNothingChanges) {
    Write(File("a"), "old");
    {
        FileReplacement file;
        ASSERT_TRUE(file.Begin(File("a")));
        file.Write("new");
    }
    EXPECT_EQ(ReadAll(File("a")), "old");
    EXPECT_EQ(Names(), std::set<std::string>{"a"});
}

TEST_F(Replacement, OldFileKeptUnderTheFirstFreeName) {
    for (const bool links : {true, false}) {
        NoLinks noLinks;
        FileOps& ops = links ? SystemFileOps() : noLinks;
        Write(File("a"), "old");
        Write(File("b0"), "taken");
        FileReplacement file(ops);
        ASSERT_TRUE(file.Begin(File("a")));
        file.Write("new");
        EXPECT_EQ(file.Commit(Backups(3)), FileReplacement::CommitResult::Done);
        EXPECT_EQ(file.Backup(), File("b1"));
        EXPECT_EQ(ReadAll(File("a")), "new");
        EXPECT_EQ(ReadAll(File("b0")), "taken");
        EXPECT_EQ(ReadAll(File("b1")), "old");
        EXPECT_EQ(Names(), (std::set<std::string>{"a", "b0", "b1"}));
        std::filesystem::remove(File("b1"));
    }
}

TEST_F(Replacement, NoFreeNameLeavesEverythingAsItWas) {
    Write(File("a"), "old");
    Write(File("b0"), "0");
    Write(File("b1"), "1");
    FileReplacement file;
    ASSERT_TRUE(file.Begin(File("a")));
    file.Write("new");
    EXPECT_EQ(file.Commit(Backups(2)), FileReplacement::CommitResult::BackupFailed);
    EXPECT_EQ(ReadAll(File("a")), "old");
    EXPECT_EQ(ReadAll(File("b1")), "1");
    EXPECT_EQ(Names(), (std::set<std::string>{"a", "b0", "b1"}));
}

TEST_F(Replacement, FailedRenameUndoesTheBackup) {
    Write(File("a"), "old");
    NoLinks ops;
    ops.failRenames = true;
    FileReplacement file(ops);
    ASSERT_TRUE(file.Begin(File("a")));
    file.Write("new");
    EXPECT_EQ(file.Commit(Backups(3)), FileReplacement::CommitResult::WriteFailed);
    EXPECT_EQ(ReadAll(File("a")), "old");
    EXPECT_TRUE(file.Backup().empty());
    EXPECT_EQ(Names(), std::set<std::string>{"a"});
}

TEST_F(Replacement, NoBackupOfAFileThatIsNotThere) {
    FileReplacement file;
    ASSERT_TRUE(file.Begin(File("a")));
    EXPECT_FALSE(file.Replacing());
    file.Write("new");
    EXPECT_EQ(file.Commit(Backups(3)), FileReplacement::CommitResult::Done);
    EXPECT_TRUE(file.Backup().empty());
    EXPECT_EQ(Names(), std::set<std::string>{"a"});
}

} // namespace
} // namespace mv::test
