// Names a save must refuse, made in a test's folder: a named pipe, a link to one, and (when the
// tests run as root and can give a link to another user) a link that another user planted in a
// sticky folder that everybody may write, aiming at a file of the user's.
#pragma once

#include <QtTest>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "encodings/cp1251.h"
#include "helpers/started_window.h"

namespace mvtest {

struct RefusedTarget {
    std::string what;
    std::string path;   // what the save dialog answers
    std::string victim; // the file that must stay as it was: the pipe, or the user's file
};

inline std::vector<RefusedTarget> MakeRefusedTargets(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<RefusedTarget> targets;
    fs::create_directories(folder);
    const fs::path pipe = folder / "pipe";
    if (::mkfifo(pipe.c_str(), 0600) == 0) {
        targets.push_back({"pipe", pipe.string(), pipe.string()});
        fs::create_symlink(pipe, folder / "to-pipe");
        targets.push_back({"link to a pipe", (folder / "to-pipe").string(), pipe.string()});
    }
    if (::geteuid() == 0) {
        const fs::path shared = folder / "shared";
        const fs::path mine = folder / ".bashrc";
        fs::create_directories(shared);
        std::ofstream(mine) << "mine";
        fs::create_symlink(mine, shared / "report.txt");
        constexpr uid_t kOtherUser = 65534;
        if (::chmod(shared.c_str(), 01777) == 0 &&
            ::lchown((shared / "report.txt").c_str(), kOtherUser, kOtherUser) == 0)
            targets.push_back({"planted link", (shared / "report.txt").string(), mine.string()});
    }
    return targets;
}

// What the victim is now: "pipe" while it is one, otherwise its bytes.
inline std::string VictimState(const std::string& victim) {
    namespace fs = std::filesystem;
    if (fs::is_fifo(fs::symlink_status(victim))) return "pipe";
    std::ifstream in(victim, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers the save dialog with each refused name in turn and runs `save`: each one ends in a single
// error box that names it, leaves its victim as it was, and passes the caller's `check`.
template <typename Save, typename Check>
void SaveRefusesEachTarget(StartedWindow& w, Save save, Check check) {
    const auto targets = MakeRefusedTargets(w.FilePath("refused"));
    QVERIFY(!targets.empty());
    for (const RefusedTarget& target : targets) {
        const std::string before = VictimState(target.victim);
        const int boxes = w.Boxes().Count();
        w.Dialogs().QueueFiles({target.path});
        save();
        QVERIFY2(w.Boxes().Count() == boxes + 1, target.what.c_str());
        QCOMPARE(w.Boxes().Calls().back().flags, 0x10u);
        QCOMPARE(w.Boxes().LastText(),
                 mv::Utf8ToWin1251("Не удается сохранить файл ") + target.path + ".");
        QCOMPARE(VictimState(target.victim), before);
        check(target);
        if (QTest::currentTestFailed()) return;
    }
}

} // namespace mvtest
