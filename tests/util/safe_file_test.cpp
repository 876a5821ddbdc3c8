// Whole-file reads, atomic writes and line splitting of the data files.
#include <filesystem>
#include <fstream>

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/other_user.h"
#include "platform/temp_folder.h"
#include "util/safe_file.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

class SafeFile : public test::TempFolder {
protected:
    static std::size_t EntriesIn(const fs::path& folder) {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
    }
    static fs::perms Mode(const fs::path& file) {
        return fs::status(file).permissions() & fs::perms::mask;
    }
};

// Sets the umask for the scope and puts the old one back.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }

private:
    mode_t old_;
};

TEST_F(SafeFile, WriteReplacesTheOldFileAndReadGivesEveryByte) {
    const fs::path file = dir_ / "a.ncd";
    const std::string bytes("one\r\n\0\xFF two", 11);
    EXPECT_TRUE(WriteFileAtomically(file, "old"));
    EXPECT_TRUE(WriteFileAtomically(file, bytes));
    EXPECT_EQ(ReadWholeFile(file), bytes);
    EXPECT_EQ(EntriesIn(dir_), 1u); // no temporary file is left behind
    EXPECT_TRUE(WriteFileAtomically(file, ""));
    EXPECT_EQ(ReadWholeFile(file), "");
}

TEST_F(SafeFile, WriteCreatesTheFolderOnlyWhenAsked) {
    EXPECT_FALSE(WriteFileAtomically(dir_ / "new" / "a.ncd", "x", false));
    EXPECT_FALSE(fs::exists(dir_ / "new"));
    EXPECT_TRUE(WriteFileAtomically(dir_ / "new" / "deeper" / "a.ncd", "x"));
    EXPECT_EQ(ReadWholeFile(dir_ / "new" / "deeper" / "a.ncd"), "x");
}

TEST_F(SafeFile, FailedWriteLeavesWhatWasThere) {
    // A folder stands where the file should go: the rename fails and nothing is lost.
    fs::create_directories(dir_ / "a.ncd" / "inside");
    EXPECT_FALSE(WriteFileAtomically(dir_ / "a.ncd", "new"));
    EXPECT_TRUE(fs::is_directory(dir_ / "a.ncd" / "inside"));
    EXPECT_EQ(EntriesIn(dir_), 1u);
    // A file stands where the folder should be.
    std::ofstream(dir_ / "plain") << "keep";
    EXPECT_FALSE(WriteFileAtomically(dir_ / "plain" / "a.ncd", "new"));
    EXPECT_EQ(ReadWholeFile(dir_ / "plain"), "keep");
}

TEST_F(SafeFile, WriteGoesThroughSymbolicLinks) {
    // The user keeps the real files elsewhere; the links stay links and the files they name get
    // the bytes, keeping their permissions.
    fs::create_directories(dir_ / "real" / "deep");
    fs::create_directories(dir_ / "config");
    const fs::path real = dir_ / "real" / "deep" / "a.ncd";
    Write(real, "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct Link {
        const char* name;
        fs::path to;
    };
    const Link links[] = {
        {"absolute", real},
        {"relative", "../real/deep/a.ncd"},
        {"chain", "relative"},
        {"dangling", "../real/deep/new.ncd"},
    };
    for (const Link& link : links)
        fs::create_symlink(link.to, dir_ / "config" / link.name);
    for (const Link& link : links) {
        const fs::path file = dir_ / "config" / link.name;
        const std::string bytes = std::string("through ") + link.name;
        ASSERT_TRUE(WriteFileAtomically(file, bytes)) << link.name;
        EXPECT_TRUE(fs::is_symlink(file)) << link.name;
        EXPECT_EQ(fs::read_symlink(file), link.to) << link.name;
        EXPECT_EQ(ReadWholeFile(file), bytes) << link.name;
    }
    EXPECT_EQ(ReadWholeFile(real), "through chain");
    EXPECT_EQ(ReadWholeFile(dir_ / "real" / "deep" / "new.ncd"), "through dangling");
    EXPECT_EQ(Mode(real), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(EntriesIn(dir_ / "config"), std::size(links)); // the links and nothing else
    EXPECT_EQ(EntriesIn(dir_ / "real" / "deep"), 2u);

    // A link to what is no plain file is not followed by a rename over it.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", dir_ / "to-pipe");
    EXPECT_FALSE(WriteFileAtomically(dir_ / "to-pipe", "x"));
    EXPECT_TRUE(fs::is_fifo(dir_ / "pipe"));

    // Links that go round in a circle name no file: nothing is written and they stay.
    fs::create_symlink("loop-b", dir_ / "loop-a");
    fs::create_symlink("loop-a", dir_ / "loop-b");
    EXPECT_FALSE(WriteFileAtomically(dir_ / "loop-a", "x"));
    EXPECT_EQ(fs::read_symlink(dir_ / "loop-a"), "loop-b");
    EXPECT_EQ(fs::read_symlink(dir_ / "loop-b"), "loop-a");
}

TEST_F(SafeFile, NewFilesHonourTheUmaskAndReplacedOnesKeepTheirMode) {
    using fs::perms;
    const std::pair<mode_t, perms> cases[] = {
        {022, perms::owner_read | perms::owner_write | perms::group_read | perms::others_read},
        {077, perms::owner_read | perms::owner_write},
        {002, perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                  perms::others_read},
    };
    for (const auto& [mask, mode] : cases) {
        const fs::path file = dir_ / ("new-" + std::to_string(mask));
        {
            Umask scope(mask);
            ASSERT_TRUE(WriteFileAtomically(file, "x"));
        }
        EXPECT_EQ(Mode(file), mode) << std::oct << mask;
    }
    // A file that is replaced keeps its mode whatever the umask.
    const fs::path kept = dir_ / "kept";
    Write(kept, "old");
    fs::permissions(kept, perms::owner_read | perms::owner_write | perms::group_read);
    {
        Umask scope(077);
        ASSERT_TRUE(WriteFileAtomically(kept, "new"));
    }
    EXPECT_EQ(Mode(kept), perms::owner_read | perms::owner_write | perms::group_read);
    EXPECT_EQ(ReadWholeFile(kept), "new");
}

TEST_F(SafeFile, TemporaryLeftByAWriteCutShortIsRemoved) {
    // A write killed half-way leaves its temporary file beside the target; nobody holds it.
    const fs::path file = dir_ / "a.ncd";
    const fs::path tmp = TemporaryFor(file);
    for (const bool targetExists : {false, true}) {
        Write(tmp, "half a fi");
        EXPECT_TRUE(WriteFileAtomically(file, "whole")) << targetExists;
        EXPECT_EQ(ReadWholeFile(file), "whole");
        EXPECT_FALSE(fs::exists(tmp));
        EXPECT_EQ(EntriesIn(dir_), 1u);
    }
}

TEST_F(SafeFile, TemporaryHeldByAWriteUnderWayIsLeftAlone) {
    // Another instance is writing the same file: its temporary file is locked.
    const fs::path file = dir_ / "settings";
    const fs::path tmp = TemporaryFor(file);
    Write(file, "old");
    Write(tmp, "being written");
    const int held = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_FALSE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(ReadWholeFile(file), "old");
    EXPECT_EQ(ReadWholeFile(tmp), "being written");
    // Once that write is over the lock goes, and what it left counts as left.
    ::close(held);
    EXPECT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(ReadWholeFile(file), "new");
    EXPECT_EQ(EntriesIn(dir_), 1u);
}

TEST_F(SafeFile, TemporaryOfAnInstanceThatDiedIsRemoved) {
    // Another instance of the program writes the same file and is killed half-way: while it
    // lives its temporary file is left alone, once it is gone the file counts as left.
    const fs::path file = dir_ / "a.ncd";
    const fs::path tmp = TemporaryFor(file);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(fd, "half", 4) != 4) ::_exit(1);
        if (::write(ready[1], "!", 1) != 1) ::_exit(1);
        for (;;)
            ::pause();
    }
    char sign = 0;
    ASSERT_EQ(::read(ready[0], &sign, 1), 1);
    EXPECT_FALSE(WriteFileAtomically(file, "whole"));
    EXPECT_EQ(ReadWholeFile(tmp), "half");
    ::kill(writer, SIGKILL);
    ASSERT_EQ(::waitpid(writer, nullptr, 0), writer);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(WriteFileAtomically(file, "whole"));
    EXPECT_EQ(ReadWholeFile(file), "whole");
    EXPECT_EQ(EntriesIn(dir_), 1u);
}

TEST_F(SafeFile, TemporaryNamesAreMarkedShortAndLeaveTheUsersFilesAlone) {
    // A file of the user's that looks like an old-style temporary file is no leftover of ours.
    const fs::path file = dir_ / "a.ncd";
    Write(dir_ / ".a.ncd.tmp", "the user's");
    EXPECT_TRUE(WriteFileAtomically(file, "whole"));
    EXPECT_EQ(ReadWholeFile(dir_ / ".a.ncd.tmp"), "the user's");
    EXPECT_EQ(EntriesIn(dir_), 2u);

    // Every name the system allows can be written, the longest too.
    for (const size_t length : {size_t{1}, size_t{200}, size_t{251}, size_t{255}}) {
        const fs::path longName = dir_ / std::string(length, 'n');
        EXPECT_TRUE(WriteFileAtomically(longName, "x")) << length;
        EXPECT_EQ(ReadWholeFile(longName), "x") << length;
        const std::string tmp = TemporaryFor(longName).filename().string();
        EXPECT_TRUE(tmp.starts_with(".morvenkal-")) << tmp;
        EXPECT_LE(tmp.size(), 40u) << tmp;
        EXPECT_EQ(TemporaryFor(longName).parent_path(), dir_);
    }
    EXPECT_NE(TemporaryFor(dir_ / "a"), TemporaryFor(dir_ / "b"));
}

TEST_F(SafeFile, FileTheUserMayNotWriteIsNotReplaced) {
    if (!test::RunningAsRoot()) GTEST_SKIP() << "needs a second user id";
    // The user's own file, made write-protected, in a folder the user may write.
    fs::permissions(dir_, fs::perms::all);
    const fs::path file = dir_ / "protected";
    Write(file, "old");
    ASSERT_EQ(::chown(file.c_str(), test::kOtherUser, test::kOtherUser), 0);
    const std::pair<mode_t, bool> cases[] = {{0444, false}, {0400, false}, {0644, true}};
    for (const auto& [mode, replaced] : cases) {
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
        const auto written = test::AsUser(test::kOtherUser, [&] {
            FileReplacement out;
            return WriteFileAtomically(file, "new") ||
                   (out.Begin(file) && out.Write("new") &&
                    out.Commit() == FileReplacement::CommitResult::Done);
        });
        ASSERT_TRUE(written.has_value()) << std::oct << mode;
        EXPECT_EQ(*written, replaced) << std::oct << mode;
        EXPECT_EQ(ReadWholeFile(file), replaced ? "new" : "old") << std::oct << mode;
        EXPECT_EQ(Mode(file), static_cast<fs::perms>(mode)) << std::oct << mode;
        EXPECT_EQ(EntriesIn(dir_), 1u) << std::oct << mode;
        Write(file, "old");
    }
    // Root may write any file, and so replaces this one too.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_TRUE(WriteFileAtomically(file, "root's"));
    EXPECT_EQ(ReadWholeFile(file), "root's");
}

TEST_F(SafeFile, LinksInSharedFoldersAreFollowedOnlyWhereTheSystemWould) {
    if (!test::RunningAsRoot()) GTEST_SKIP() << "needs a second user id";
    using test::kOtherUser;
    using test::kThirdUser;
    // The user's files that a planted link may aim at.
    fs::create_directories(dir_ / "home");
    const fs::path victim = dir_ / "home" / ".bashrc";
    const fs::path planted = dir_ / "home" / ".planted";
    // Shared folders: sticky and writable by everybody (one of root's, one of another user's),
    // and one writable by everybody without the sticky bit.
    struct Folder {
        const char* name;
        mode_t mode;
        uid_t owner;
    };
    const Folder folders[] = {{"tmp", 01777, 0}, {"theirs", 01777, kThirdUser}, {"open", 0777, 0}};
    for (const Folder& f : folders) {
        fs::create_directories(dir_ / f.name);
        ASSERT_EQ(::chmod((dir_ / f.name).c_str(), f.mode), 0);
        ASSERT_EQ(::chown((dir_ / f.name).c_str(), f.owner, f.owner), 0);
    }
    struct Case {
        const char* folder;
        uid_t linkOwner;
        bool dangling;
        bool followed;
    };
    const Case cases[] = {
        // Planted by another user in a sticky folder: refused, whether it names a file or not.
        {"tmp", kOtherUser, false, false},
        {"tmp", kOtherUser, true, false},
        {"theirs", kOtherUser, false, false},
        {"theirs", kOtherUser, true, false},
        // The user's own link, or the folder owner's, is followed.
        {"tmp", 0, false, true},
        {"tmp", 0, true, true},
        {"theirs", kThirdUser, false, true},
        // Without the sticky bit anybody could replace the file itself: the link is followed.
        {"open", kOtherUser, false, true},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.folder) + " " + std::to_string(c.linkOwner) +
                                 (c.dangling ? " dangling" : " existing");
        Write(victim, "mine");
        fs::remove(planted);
        const fs::path link = dir_ / c.folder / "report.txt";
        fs::remove(link);
        fs::create_symlink(c.dangling ? planted : victim, link);
        ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0) << what;
        FileReplacement out;
        const bool begun = out.Begin(link, false);
        EXPECT_EQ(begun, c.followed) << what;
        out.Discard();
        EXPECT_EQ(WriteFileAtomically(link, "theirs"), c.followed) << what;
        EXPECT_EQ(ReadWholeFile(victim), !c.dangling && c.followed ? "theirs" : "mine") << what;
        EXPECT_EQ(fs::exists(planted), c.dangling && c.followed) << what;
        EXPECT_TRUE(fs::is_symlink(link)) << what;
        EXPECT_EQ(EntriesIn(dir_ / c.folder), 1u) << what;
        fs::remove(link);
    }
    // A planted link to a folder on the way is judged the same.
    fs::create_directory_symlink(dir_ / "home", dir_ / "tmp" / "docs");
    ASSERT_EQ(::lchown((dir_ / "tmp" / "docs").c_str(), kOtherUser, kOtherUser), 0);
    EXPECT_FALSE(WriteFileAtomically(dir_ / "tmp" / "docs" / ".planted", "theirs"));
    EXPECT_FALSE(fs::exists(planted));
}

// What ReadWholeFile gives for the path, read in a child process so that a read that waits for
// ever shows as "blocked" instead of stopping the tests: "none", "bytes" or "blocked".
std::string ReadInChild(const fs::path& path) {
    int answer[2];
    if (::pipe(answer) != 0) return "no pipe";
    const pid_t reader = ::fork();
    if (reader < 0) return "no fork";
    if (reader == 0) {
        const char sign = ReadWholeFile(path).has_value() ? 'y' : 'n';
        ::_exit(::write(answer[1], &sign, 1) == 1 ? 0 : 1);
    }
    ::close(answer[1]);
    pollfd wait{answer[0], POLLIN, 0};
    char sign = 0;
    const bool answered = ::poll(&wait, 1, 3000) == 1 && ::read(answer[0], &sign, 1) == 1;
    if (!answered) ::kill(reader, SIGKILL);
    ::waitpid(reader, nullptr, 0);
    ::close(answer[0]);
    if (!answered) return "blocked";
    return sign == 'y' ? "bytes" : "none";
}

TEST_F(SafeFile, ReadOfWhatIsNoReadableFile) {
    // Only a plain file is read; a pipe with no writer (or one behind a link) must not keep the
    // read waiting, and a device is no data file either.
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir_ / "pipe", dir_ / "link to pipe");
    Write(dir_ / "plain", "x");
    const std::pair<fs::path, std::string> cases[] = {
        {dir_ / "missing", "none"},      {dir_, "none"},        {dir_ / "pipe", "none"},
        {dir_ / "link to pipe", "none"}, {"/dev/null", "none"}, {dir_ / "plain", "bytes"},
    };
    for (const auto& [path, result] : cases)
        EXPECT_EQ(ReadInChild(path), result) << path;
}

TEST(SplitLinesTest, EveryLineEnd) {
    using Lines = std::vector<std::string>;
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(SplitLines(text), lines) << text;
}

} // namespace
} // namespace mv
