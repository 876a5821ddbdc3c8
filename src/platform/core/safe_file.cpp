#include "platform/core/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {
namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    // Only a plain file is read. A pipe in the file's place would keep the read waiting for a
    // writer that never comes, and a device may never reach an end, so both count as unreadable.
    // The look before the open spares a device the open itself; the open does not wait for a
    // pipe's writer, and what was opened is looked at again, since the name may have changed
    // hands in between.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::FILE* f = nullptr;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (f = ::fdopen(fd, "rb")) == nullptr) {
        ::close(fd);
        return std::nullopt;
    }
    // One read into a buffer of the file's size (the dictionary is large enough for growing a
    // buffer chunk by chunk to show); whatever the file gained meanwhile is read on to its end.
    std::string data;
    if (st.st_size > 0) data.resize(static_cast<size_t>(st.st_size));
    data.resize(std::fread(data.data(), 1, data.size(), f));
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        data.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return data;
}

bool FileMayExist(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec) return ec != std::errc::no_such_file_or_directory;
    return fs::exists(status);
}

namespace {

// The file a write to `path` lands in: through every symbolic link to the file it names, which
// need not exist yet. Replacing the link itself by a plain file would cut the user's copy off from
// wherever the link keeps it. Nothing when the links go round in a circle.
std::optional<fs::path> WriteTarget(const fs::path& path) {
    fs::path target = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return std::nullopt;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return std::nullopt;
}

// True while the name still stands for the open file.
bool NameIsFile(const fs::path& name, int fd) {
    struct stat byName {};
    struct stat byFd {};
    return ::lstat(name.c_str(), &byName) == 0 && ::fstat(fd, &byFd) == 0 &&
           byName.st_dev == byFd.st_dev && byName.st_ino == byFd.st_ino;
}

// A write holds its temporary file locked (flock) from its creation to the rename, and the lock
// goes with the process, however it ends. So a temporary file nobody holds is what a write cut
// short left behind, and it is removed; one that is held belongs to a write under way (another
// instance saving the same file) and is left alone. False when it could not be removed.
bool RemoveLeftTemporary(const fs::path& tmp) {
    const int fd = ::open(tmp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT; // gone meanwhile
    bool removed = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && NameIsFile(tmp, fd))
        removed = ::unlink(tmp.c_str()) == 0 || errno == ENOENT;
    ::close(fd);
    return removed;
}

// Creates the temporary file new and takes its lock; -1 when that cannot be done.
int CreateTemporary(const fs::path& tmp, mode_t mode) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno != EEXIST || !RemoveLeftTemporary(tmp)) return -1;
            continue;
        }
        // Between the creation and the lock another write may have taken the new file for a
        // left one and removed it: then the name no longer stands for it, and we start again.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && NameIsFile(tmp, fd)) return fd;
        ::close(fd);
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    return true;
}

// Makes the rename itself last through a crash. The new file is in place whatever the answer, and
// some file systems cannot sync a folder at all, so the answer is not the write's.
void SyncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, bool createFolder) {
    const std::optional<fs::path> target = WriteTarget(path);
    if (!target) return false;
    const fs::path dir = target->has_parent_path() ? target->parent_path() : fs::path(".");
    if (createFolder) {
        std::error_code ec;
        fs::create_directories(dir, ec);
    }
    // A new file gets the permissions the umask leaves; a file that is replaced keeps its own,
    // which the temporary file takes only once it is complete (until then it is the owner's).
    struct stat old {};
    const bool replacing = ::stat(target->c_str(), &old) == 0;
    // Only a plain file is replaced: a link to a device or a pipe (/dev/null, say) means the user
    // wants the bytes to go there, and renaming over it would destroy it.
    if (replacing && !S_ISREG(old.st_mode)) return false;
    const mode_t createMode = replacing ? ((old.st_mode & 0777) | S_IRUSR | S_IWUSR) : 0666;

    std::string tmpName = ".";
    tmpName += target->filename().string();
    tmpName += ".tmp";
    const fs::path tmp = dir / tmpName;
    const int fd = CreateTemporary(tmp, createMode);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (ok && replacing) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // Renamed while still locked, so no other write can take it for a left one meanwhile.
    if (ok) ok = NameIsFile(tmp, fd) && ::rename(tmp.c_str(), target->c_str()) == 0;
    if (!ok && NameIsFile(tmp, fd)) ::unlink(tmp.c_str());
    ::close(fd);
    if (ok) SyncFolder(dir);
    return ok;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = i + 1;
        }
        ++i;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

} // namespace mv
