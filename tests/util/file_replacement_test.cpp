// A file replaced by one written piece by piece, with and without keeping the old one.
#include <cerrno>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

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

// Records the order of the syncs and renames a commit makes.
class Journal : public FileOps {
public:
    std::vector<std::string> calls;
    int Sync(int fd) override {
        calls.emplace_back("sync");
        return FileOps::Sync(fd);
    }
    int Rename(const char* from, const char* to) override {
        calls.emplace_back("rename");
        return FileOps::Rename(from, to);
    }
    int RenameNoReplace(const char* from, const char* to) override {
        calls.emplace_back("rename new");
        return FileOps::RenameNoReplace(from, to);
    }
};

TEST_F(Replacement, AReplacedFileIsSyncedBeforeTheRenameAndANewOneMayWait) {
    using Calls = std::vector<std::string>;
    struct Case {
        const char* what;
        bool exists;
        bool gathered;
        Calls calls;
        bool leftToTheRun;
    };
    const Case cases[] = {
        {"new, synced at once", false, false, {"sync", "rename"}, false},
        {"new, sync gathered", false, true, {"rename new"}, true},
        {"replaced", true, false, {"sync", "rename"}, false},
        {"replaced in a gathered run", true, true, {"sync", "rename"}, false},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(File("a"));
        if (c.exists) Write(File("a"), "old");
        Journal journal;
        GatheredSyncs gathered;
        FileReplacement file(journal);
        ASSERT_TRUE(file.Begin(File("a"), false, c.gathered ? &gathered : nullptr)) << c.what;
        file.Write("new");
        EXPECT_EQ(file.Commit(), FileReplacement::CommitResult::Done) << c.what;
        EXPECT_EQ(journal.calls, c.calls) << c.what;
        EXPECT_EQ(!gathered.Empty(), c.leftToTheRun) << c.what;
        EXPECT_EQ(ReadAll(File("a")), "new") << c.what;
        EXPECT_TRUE(gathered.SyncAll()) << c.what;
        EXPECT_TRUE(gathered.Empty()) << c.what;
    }
}

TEST_F(Replacement, ANewFileNeverReplacesOneThatCameMeanwhile) {
    GatheredSyncs gathered;
    FileReplacement file;
    ASSERT_TRUE(file.Begin(File("a"), false, &gathered));
    file.Write("new");
    Write(File("a"), "came meanwhile");
    EXPECT_EQ(file.Commit(), FileReplacement::CommitResult::WriteFailed);
    EXPECT_EQ(ReadAll(File("a")), "came meanwhile");
    EXPECT_EQ(Names(), std::set<std::string>{"a"});
}

TEST_F(Replacement, WithoutLinksTheBackupIsACopyAndTheNameNeverStandsEmpty) {
    // Where the old file moved to its backup name before the new one came, a crash between the
    // two renames would leave the file's own name empty.
    class Watch : public NoLinks {
    public:
        std::filesystem::path watched;
        bool presentAtRename = false;
        int Rename(const char* from, const char* to) override {
            presentAtRename = std::filesystem::exists(watched);
            return NoLinks::Rename(from, to);
        }
    } ops;
    ops.watched = File("a");
    Write(File("a"), "old");
    std::filesystem::permissions(File("a"), std::filesystem::perms::owner_read |
                                                std::filesystem::perms::owner_write |
                                                std::filesystem::perms::group_read);
    FileReplacement file(ops);
    ASSERT_TRUE(file.Begin(File("a")));
    file.Write("new");
    EXPECT_EQ(file.Commit(Backups(3)), FileReplacement::CommitResult::Done);
    EXPECT_TRUE(ops.presentAtRename);
    EXPECT_EQ(ReadAll(File("a")), "new");
    EXPECT_EQ(ReadAll(File("b0")), "old");
    EXPECT_EQ(std::filesystem::status(File("b0")).permissions(),
              std::filesystem::status(File("a")).permissions());
}

} // namespace
} // namespace mv::test
