// Names a save must refuse, made in a test's folder: a named pipe, a link to one, and (when the
// tests run as root and can give a link to another user) a link that another user planted in a
// sticky folder that everybody may write, aiming at a file of the user's.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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

} // namespace mvtest
