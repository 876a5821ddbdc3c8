// Recoding files: the bytes each direction makes, backups of a file recoded onto itself, and what
// a failure leaves behind.
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "batch/batch_recode.h"
#include "batch_fixture.h"
#include "platform/other_user.h"

namespace mv::test {
namespace {

class Recode : public TempFolder {
protected:
    void SetUp() override {
        TempFolder::SetUp();
        tables.ApplyCodings(ShippedList());
    }
    RecodeJob Job(const std::string& source, const std::string& mask, int from, int to,
                  bool backups = true) const {
        RecodeJob job;
        job.source = (dir_ / source).string();
        job.target = MakeTargetName(dir_.string(), source, mask);
        job.from = from;
        job.to = to;
        job.backups = backups;
        return job;
    }
    RecodeOutcome Run(const RecodeJob& job, FileOps& ops = SystemFileOps()) {
        return RecodeFile(job, tables, 0, ask, ops);
    }
    ConversionTables tables;
    std::vector<std::string> messages;
    std::vector<int> answers; // given in turn; Ignore when they run out
    MessageBoxFn ask = [this](const std::string& text, unsigned flags) {
        EXPECT_EQ(flags, MB_ERROR_ABORT_RETRY);
        messages.push_back(text);
        if (answers.empty()) return static_cast<int>(ID_IGNORE);
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
};

constexpr int WIN = 0, KOI = 1, UNI = kUtf16;

TEST_F(Recode, ConversionsAsBytes) {
    const std::string koi = "\xF0\xD2\xC9\xD7\xC5\xD4 a"; // "Привет a" in KOI8-R
    const std::string win = "\xCF\xF0\xE8\xE2\xE5\xF2 a";
    const std::string uni =
        std::string("\x1F\x04\x40\x04\x38\x04\x32\x04\x35\x04\x42\x04 \0a\0", 16);
    const struct {
        const char* what;
        std::string source;
        int from;
        int to;
        std::string target;
    } cases[] = {
        {"KOI to WIN", koi, KOI, WIN, win},
        {"WIN to KOI", win, WIN, KOI, koi},
        {"undecided is the base encoding", win, kUndecided, KOI, koi},
        {"WIN to Unicode", win, WIN, UNI, "\xFF\xFE" + uni},
        {"KOI to Unicode", koi, KOI, UNI, "\xFF\xFE" + uni},
        {"Unicode with mark to WIN", "\xFF\xFE" + uni, UNI, WIN, win},
        {"Unicode without mark to WIN", uni, UNI, WIN, win},
        {"Unicode to KOI", uni, UNI, KOI, koi},
        {"odd length: the last byte dropped", uni + "\x41", UNI, WIN, win},
        {"a mark past the start is a character", std::string("\x41\0\xFF\xFE", 4), UNI, WIN,
         "\x41 "},
        {"a lone byte", "\xFF", UNI, WIN, ""},
        {"empty to Unicode stays empty", "", WIN, UNI, ""},
        {"empty from Unicode", "", UNI, WIN, ""},
        {"equal encodings copied", koi + "\x00\xFF", KOI, KOI, koi + "\x00\xFF"},
        {"Unicode to Unicode copied", "\xFF\xFE" + uni + "\x41", UNI, UNI,
         "\xFF\xFE" + uni + "\x41"},
    };
    for (const auto& c : cases) {
        Write(File("src"), c.source);
        std::filesystem::remove(File("out"));
        const RecodeOutcome outcome = Run(Job("src", "out", c.from, c.to));
        EXPECT_TRUE(outcome.done && !outcome.failed) << c.what;
        EXPECT_EQ(ReadAll(File("out")), c.target) << c.what;
        EXPECT_EQ(outcome.last.targetSize, c.target.size()) << c.what;
        EXPECT_EQ(ReadAll(File("src")), c.source) << c.what;
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Recode, BlocksCutAnywhere) {
    // Whatever the block size, a pair or the mark cut between two blocks reads as if it were not.
    const std::string uni("\xFF\xFE\x1F\x04\x40\x04\x41\x00\x38\x04\x42", 11);
    for (size_t block = 1; block <= 12; ++block) {
        Write(File("src"), uni);
        RecodeJob job = Job("src", "out", UNI, WIN);
        job.blockSize = block;
        Run(job);
        EXPECT_EQ(ReadAll(File("out")), "\xCF\xF0\x41\xE8") << block;
        job = Job("src", "back", UNI, KOI);
        job.blockSize = block;
        Run(job);
        EXPECT_EQ(ReadAll(File("back")), "\xF0\xD2\x41\xC9") << block;
    }
    // The odd byte of a real-sized block: 65537 bytes of UTF-16LE.
    std::string big;
    for (int i = 0; i < 32768; ++i)
        big += std::string("\x10\x04", 2);
    Write(File("big"), big + "\x41");
    Run(Job("big", "big.win", UNI, WIN));
    EXPECT_EQ(ReadAll(File("big.win")), std::string(32768, '\xC0'));
}

TEST_F(Recode, OntoItselfKeepsNumberedBackups) {
    Write(File("a.txt"), "\xF0\xD2");
    Write(File("a.doc"), "\xC9\xD7");
    const RecodeOutcome first = Run(Job("a.txt", "*.*", KOI, WIN));
    EXPECT_TRUE(first.done);
    EXPECT_TRUE(first.last.ontoItself);
    EXPECT_EQ(first.last.targetSize, 2u);
    EXPECT_EQ(first.last.backup, File("a.000").string());
    EXPECT_TRUE(Run(Job("a.doc", "*.*", KOI, WIN)).last.ontoItself);
    EXPECT_EQ(ReadAll(File("a.txt")), "\xCF\xF0");
    EXPECT_EQ(ReadAll(File("a.000")), "\xF0\xD2");
    EXPECT_EQ(ReadAll(File("a.doc")), "\xE8\xE2");
    EXPECT_EQ(ReadAll(File("a.001")), "\xC9\xD7");
    // A backup is never overwritten: the next one takes the next number.
    Run(Job("a.txt", "*.*", WIN, UNI));
    EXPECT_EQ(ReadAll(File("a.000")), "\xF0\xD2");
    EXPECT_EQ(ReadAll(File("a.001")), "\xC9\xD7");
    EXPECT_EQ(ReadAll(File("a.002")), "\xCF\xF0");
    EXPECT_EQ(ReadAll(File("a.txt")), "\xFF\xFE\x1F\x04\x40\x04");
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"a.txt", "a.doc", "a.000", "a.001", "a.002"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Recode, BackupsOffOverwriteAndKeepThePermissions) {
    Write(File("a.txt"), "\xF0\xD2");
    ::chmod(File("a.txt").c_str(), 0640);
    EXPECT_TRUE(Run(Job("a.txt", "*.*", KOI, WIN, false)).done);
    EXPECT_EQ(ReadAll(File("a.txt")), "\xCF\xF0");
    EXPECT_EQ(Names(dir_), std::set<std::string>{"a.txt"});
    struct stat st {};
    ASSERT_EQ(::stat(File("a.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(Recode, SameEncodingOntoItsOwnPathIsNotTouched) {
    Write(File("a.txt"), "\xF0\xD2");
    struct stat before {};
    ::stat(File("a.txt").c_str(), &before);
    for (const auto& [from, to] : {std::pair{KOI, KOI}, {UNI, UNI}, {kUndecided, WIN}}) {
        const RecodeOutcome outcome = Run(Job("a.txt", "*.*", from, to));
        EXPECT_TRUE(outcome.done && outcome.last.nothingToDo);
        EXPECT_FALSE(outcome.last.ontoItself);
    }
    struct stat after {};
    ::stat(File("a.txt").c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(Names(dir_), std::set<std::string>{"a.txt"});
    // Through a symbolic link it is still the same file.
    std::filesystem::create_symlink("a.txt", File("link.txt"));
    RecodeJob job = Job("link.txt", "a.txt", KOI, KOI);
    EXPECT_TRUE(Run(job).last.nothingToDo);
}

TEST_F(Recode, NamesDifferingInCaseAreTwoFiles) {
    Write(File("A.TXT"), "\xF0\xD2");
    Write(File("a.txt"), "old");
    const RecodeOutcome outcome = Run(Job("A.TXT", "a.txt", KOI, KOI));
    EXPECT_FALSE(outcome.last.nothingToDo);
    EXPECT_FALSE(outcome.last.ontoItself);
    EXPECT_EQ(ReadAll(File("a.txt")), "\xF0\xD2");
    EXPECT_EQ(ReadAll(File("a.000")), "old");
}

TEST_F(Recode, EveryBackupNameTakenIsARenameError) {
    Write(File("a.txt"), "\xF0\xD2");
    for (int k = 0; k < 1000; ++k)
        Write(BackupName(File("a.txt").string(), k), std::to_string(k));
    const RecodeOutcome outcome = Run(Job("a.txt", "*.*", KOI, WIN));
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.last.stage, RecodeStage::Rename);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], W("Не удается переименовать старыйц файл ") + File("a.txt").string());
    EXPECT_EQ(ReadAll(File("a.txt")), "\xF0\xD2");
    EXPECT_EQ(ReadAll(File("a.999")), "999");
    EXPECT_EQ(Names(dir_).size(), 1001u); // no temporary file left
}

TEST_F(Recode, WriteFailingHalfWayLeavesTheSourceAndNoTemporary) {
    const std::string koi(10000, '\xF0');
    for (const bool backups : {true, false}) {
        Write(File("a.txt"), koi);
        FailingOps ops;
        ops.failWriteAt = 2;
        RecodeJob job = Job("a.txt", "*.*", KOI, WIN, backups);
        job.blockSize = 4096;
        const RecodeOutcome outcome = Run(job, ops);
        EXPECT_TRUE(outcome.failed && outcome.done);
        EXPECT_EQ(outcome.last.stage, RecodeStage::Write);
        EXPECT_EQ(ReadAll(File("a.txt")), koi);
        EXPECT_EQ(Names(dir_), std::set<std::string>{"a.txt"}) << backups;
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], W("Не удается записать файл ") + File("a.txt").string());
}

TEST_F(Recode, CommitFailingUndoesTheBackup) {
    // With links and without them (the old file then moves to the backup name and back).
    for (const bool refuseLinks : {false, true}) {
        Write(File("a.txt"), "\xF0\xD2");
        FailingOps ops;
        ops.refuseLinks = refuseLinks;
        ops.failRenameAt = 1;
        const RecodeOutcome outcome = Run(Job("a.txt", "*.*", KOI, WIN), ops);
        EXPECT_EQ(outcome.last.stage, RecodeStage::Write);
        EXPECT_EQ(ReadAll(File("a.txt")), "\xF0\xD2");
        EXPECT_EQ(Names(dir_), std::set<std::string>{"a.txt"}) << refuseLinks;
        // Once the rename works the backup is made the other way.
        ops.failRenameAt = 0;
        EXPECT_FALSE(Run(Job("a.txt", "*.*", KOI, WIN), ops).failed);
        EXPECT_EQ(ReadAll(File("a.txt")), "\xCF\xF0");
        EXPECT_EQ(ReadAll(File("a.000")), "\xF0\xD2");
        std::filesystem::remove(File("a.000"));
    }
}

TEST_F(Recode, RetryAbortIgnore) {
    Write(File("a.txt"), "\xF0\xD2");
    FailingOps ops;
    ops.failWriteAt = 1; // only the first attempt fails
    answers = {ID_RETRY};
    RecodeOutcome outcome = Run(Job("a.txt", "*.*", KOI, WIN), ops);
    EXPECT_TRUE(outcome.done && outcome.goOn && !outcome.failed);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(ReadAll(File("a.txt")), "\xCF\xF0");
    EXPECT_EQ(ReadAll(File("a.000")), "\xF0\xD2");

    // Abort stops the run and leaves the item; Ignore counts the file done.
    ops.writes = 0;
    answers = {ID_ABORT};
    outcome = Run(Job("a.txt", "*.*", WIN, KOI), ops);
    EXPECT_FALSE(outcome.goOn);
    EXPECT_FALSE(outcome.done);
    ops.writes = 0;
    answers = {ID_IGNORE};
    outcome = Run(Job("a.txt", "*.*", WIN, KOI), ops);
    EXPECT_TRUE(outcome.goOn && outcome.done && outcome.failed);
    EXPECT_EQ(ReadAll(File("a.txt")), "\xCF\xF0");
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"a.txt", "a.000"}));
}

TEST_F(Recode, OpenStage) {
    // A source that is gone, no plain file, or fails while being read.
    std::filesystem::create_directory(File("folder"));
    Write(File("a.txt"), "\xF0\xD2");
    FailingOps ops;
    ops.failReadAt = 1;
    for (const char* source : {"gone.txt", "folder", "a.txt"}) {
        messages.clear();
        const RecodeOutcome outcome = Run(Job(source, "out.*", KOI, WIN), ops);
        EXPECT_EQ(outcome.last.stage, RecodeStage::Open) << source;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], W("Не удается открыть файл ") + File(source).string());
    }
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"a.txt", "folder"}));
}

TEST_F(Recode, UnusableTargetNamesAreWriteErrors) {
    Write(File("readme"), "\xF0\xD2");
    std::filesystem::create_directory(File("sub"));
    Write(File("sub.txt"), "x");
    for (const char* mask : {".*", "..", "sub/*.*", "sub"}) {
        messages.clear();
        const RecodeOutcome outcome = Run(Job("readme", mask, KOI, WIN));
        EXPECT_EQ(outcome.last.stage, RecodeStage::Write) << mask;
        EXPECT_EQ(messages.size(), 1u) << mask;
    }
    EXPECT_TRUE(std::filesystem::is_directory(File("sub")));
    EXPECT_TRUE(std::filesystem::is_empty(File("sub")));
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"readme", "sub", "sub.txt"}));
}

TEST_F(Recode, MessagesInBothLanguages) {
    const std::string path = "/tmp/папка/файл.txt";
    const std::string ansiPath = W("/tmp/папка/файл.txt");
    EXPECT_EQ(RecodeMessage(RecodeStage::Open, path, 0), W("Не удается открыть файл ") + ansiPath);
    EXPECT_EQ(RecodeMessage(RecodeStage::Rename, path, 0),
              W("Не удается переименовать старыйц файл ") + ansiPath);
    EXPECT_EQ(RecodeMessage(RecodeStage::Write, path, 0),
              W("Не удается записать файл ") + ansiPath);
    EXPECT_EQ(RecodeMessage(RecodeStage::Open, path, 1), "Can't open file " + ansiPath);
    EXPECT_EQ(RecodeMessage(RecodeStage::Rename, path, 1), "Can't rename old file " + ansiPath);
    EXPECT_EQ(RecodeMessage(RecodeStage::Write, path, 1), "Can't write file " + ansiPath);
    EXPECT_EQ(FolderMessage(path, 0), W("Не получается создать папку ") + ansiPath);
    EXPECT_EQ(FolderMessage(path, 1), "Can't create directory " + ansiPath);
}

TEST_F(Recode, RunFolderMadeWithItsParents) {
    EXPECT_EQ(RunFolder(""), std::filesystem::current_path().string());
    EXPECT_EQ(RunFolder("/x"), "/x");
    EXPECT_TRUE(MakeRunFolder(File("one/two/three").string()));
    EXPECT_TRUE(std::filesystem::is_directory(File("one/two/three")));
    Write(File("plain"), "x");
    EXPECT_FALSE(MakeRunFolder(File("plain").string()));
    EXPECT_FALSE(MakeRunFolder(File("plain/below").string()));
}

// What a listing found: the number, and the file as it was then.
FileDetection Listed(const std::filesystem::path& path, int number) {
    FileDetection found;
    found.status = FileDetection::Status::Detected;
    found.number = number;
    found.stamp = PlainFileReader(path).Stamp();
    return found;
}

TEST_F(Recode, ASourceChangedSinceItWasListedIsDetectedAgain) {
    const std::string koi = "\xF0\xD2\xC9\xD7\xC5\xD4"; // "Привет" in KOI8-R
    const std::string uni = "\xFF\xFE\x1F\x04\x40\x04\x38\x04\x32\x04\x35\x04\x42\x04";
    // A stand-in for the engine: a byte-order mark is Unicode, a UTF-8 lead byte fits nothing,
    // anything else is KOI.
    int detections = 0;
    const auto detectAgain = [&](const std::string& path) {
        ++detections;
        const std::string bytes = ReadAll(path);
        const int number = bytes.starts_with("\xFF\xFE") ? UNI
                           : bytes.starts_with("\xD0")   ? kNoneFits
                                                         : KOI;
        return Listed(path, number);
    };
    struct Case {
        const char* what;
        std::function<void()> meanwhile; // what happens between the listing and the start
        int detectionsExpected;
        std::string result;
        bool noneFitsNow;
    };
    const Case cases[] = {
        {"unchanged", [] {}, 0, uni, false},
        // Another run recoded it onto itself: it is Unicode now and is not recoded twice.
        {"recoded by another run",
         [&] {
             Write(File("other"), uni);
             std::filesystem::rename(File("other"), File("a.txt"));
         },
         1, uni, false},
        // Another program wrote into it in place: the same file, other bytes.
        {"written over in place",
         [&] { std::ofstream(File("a.txt"), std::ios::binary | std::ios::app) << "!"; }, 1,
         uni + std::string("!\0", 2), false},
        {"now UTF-8", [&] { Write(File("a.txt"), "\xD0\x9F"); }, 1, "\xD0\x9F", true},
    };
    for (const Case& c : cases) {
        Write(File("a.txt"), koi);
        const FileDetection listed = Listed(File("a.txt"), KOI);
        c.meanwhile();
        detections = 0;
        RecodeJob job = Job("a.txt", "*.*", listed.number, UNI, false);
        job.detected = listed.stamp;
        job.detectAgain = detectAgain;
        const RecodeOutcome outcome = Run(job);
        EXPECT_EQ(detections, c.detectionsExpected) << c.what;
        EXPECT_EQ(outcome.redetected.has_value(), c.detectionsExpected > 0) << c.what;
        EXPECT_EQ(outcome.noneFitsNow, c.noneFitsNow) << c.what;
        EXPECT_FALSE(outcome.failed) << c.what;
        EXPECT_EQ(ReadAll(File("a.txt")), c.result) << c.what;
        EXPECT_TRUE(messages.empty()) << c.what;
    }
}

TEST_F(Recode, ASourceThatKeepsChangingIsAnOpenError) {
    Write(File("a.txt"), "x");
    RecodeJob job = Job("a.txt", "b.txt", KOI, WIN);
    job.detected = FileStamp{}; // never the file's
    job.detectAgain = [](const std::string&) {
        FileDetection found;
        found.status = FileDetection::Status::Detected;
        found.number = KOI;
        found.stamp = FileStamp{};
        return found;
    };
    const RecodeOutcome outcome = Run(job);
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.last.stage, RecodeStage::Open);
    EXPECT_EQ(messages, std::vector<std::string>{W("Не удается открыть файл ") + job.source});
    EXPECT_FALSE(std::filesystem::exists(File("b.txt")));
}

TEST_F(Recode, AWriteProtectedFileIsNotRecodedOntoItself) {
    if (!RunningAsRoot()) GTEST_SKIP() << "needs a second user id";
    std::filesystem::permissions(dir_, std::filesystem::perms::all);
    Write(File("a.txt"), "\xF0\xD2");
    ASSERT_EQ(::chown(File("a.txt").c_str(), kOtherUser, kOtherUser), 0);
    ASSERT_EQ(::chmod(File("a.txt").c_str(), 0444), 0);
    for (const bool backups : {false, true}) {
        const auto refused = AsUser(kOtherUser, [&] {
            const RecodeOutcome outcome = Run(Job("a.txt", "*.*", KOI, WIN, backups));
            return outcome.failed && outcome.last.stage == RecodeStage::Write &&
                   messages == std::vector<std::string>{W("Не удается записать файл ") +
                                                        File("a.txt").string()};
        });
        ASSERT_TRUE(refused.has_value()) << backups;
        EXPECT_TRUE(*refused) << backups;
        EXPECT_EQ(ReadAll(File("a.txt")), "\xF0\xD2") << backups;
        EXPECT_EQ(Names(dir_), std::set<std::string>{"a.txt"}) << backups;
    }
}

TEST_F(Recode, NewTargetsLeaveTheirSyncToTheRun) {
    std::filesystem::create_directories(File("out"));
    Write(File("a.txt"), "\xF0\xD2");
    Write(File("b.txt"), "\xF0\xD2");
    GatheredSyncs syncs;
    RecodeJob onto = Job("a.txt", "*.*", KOI, WIN, false);
    onto.syncs = &syncs;
    EXPECT_FALSE(Run(onto).failed);
    EXPECT_TRUE(syncs.Empty()); // a replaced file is synced before it replaces the old one
    RecodeJob away = Job("b.txt", "*.*", KOI, WIN, false);
    away.target = MakeTargetName(File("out").string(), "b.txt", "*.*");
    away.syncs = &syncs;
    EXPECT_FALSE(Run(away).failed);
    EXPECT_FALSE(syncs.Empty());
    EXPECT_EQ(ReadAll(File("out/b.txt")), "\xCF\xF0");
    EXPECT_TRUE(syncs.SyncAll());
}

} // namespace
} // namespace mv::test
