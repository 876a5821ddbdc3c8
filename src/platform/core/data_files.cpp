#include "platform/core/data_files.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

#ifndef MORVENKAL_SHARE_DIR
#define MORVENKAL_SHARE_DIR "/usr/local/share/morvenkal"
#endif

namespace mv {
namespace fs = std::filesystem;

fs::path UserConfigDir() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/')
        return fs::path(xdg) / "morvenkal";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return fs::path(home) / ".config" / "morvenkal";
    return fs::path(".config") / "morvenkal";
}

fs::path ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return exe.parent_path();
}

std::string DataBaseName() { return "morvenkal"; }

fs::path DataFileForWriting(const std::string& extension) {
    return UserConfigDir() / (DataBaseName() + extension);
}

fs::path DataFileForReading(const std::string& extension) {
    const std::string name = DataBaseName() + extension;
    std::error_code ec;
    const fs::path user = UserConfigDir() / name;
    if (fs::is_regular_file(user, ec))
        return user;
    const fs::path dir = ExecutableDir();
    if (!dir.empty() && fs::is_regular_file(dir / name, ec))
        return dir / name;
    const fs::path shared = fs::path(MORVENKAL_SHARE_DIR) / name;
    if (fs::is_regular_file(shared, ec))
        return shared;
    return user;
}

} // namespace mv
