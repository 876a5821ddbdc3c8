#include "platform/core/data_files.h"

#include <cstdlib>
#include <pwd.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#ifndef MORVENKAL_SHARE_DIR
#define MORVENKAL_SHARE_DIR "/usr/local/share/morvenkal"
#endif

namespace mv {
namespace fs = std::filesystem;

namespace {

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// $HOME when it names a folder by its full path, else the home folder of the user's account entry.
// A relative one would make the settings follow whatever folder the program was started in.
fs::path HomeDir() {
    const char* home = std::getenv("HOME");
    if (IsAbsolute(home)) return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && IsAbsolute(found->pw_dir))
        return found->pw_dir;
    // An account without a home: the root folder, where an ordinary user's saves simply fail
    // rather than land beside the current folder.
    return "/";
}

} // namespace

fs::path UserConfigDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (IsAbsolute(xdg)) return fs::path(xdg) / "morvenkal";
    return HomeDir() / ".config" / "morvenkal";
}

fs::path UserDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (IsAbsolute(xdg)) return fs::path(xdg);
    return HomeDir() / ".local" / "share";
}

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

std::string DataBaseName() {
    return "morvenkal";
}

fs::path DataFileForWriting(const std::string& extension) {
    return UserConfigDir() / (DataBaseName() + extension);
}

fs::path DataFileForReading(const std::string& extension) {
    const std::string name = DataBaseName() + extension;
    std::error_code ec;
    const fs::path user = UserConfigDir() / name;
    if (fs::is_regular_file(user, ec)) return user;
    const fs::path dir = ExecutableDir();
    if (!dir.empty() && fs::is_regular_file(dir / name, ec)) return dir / name;
    const fs::path shared = fs::path(MORVENKAL_SHARE_DIR) / name;
    if (fs::is_regular_file(shared, ec)) return shared;
    return user;
}

} // namespace mv
