#include "util/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mv {
namespace fs = std::filesystem;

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

bool WriteAll(FileOps& ops, int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t w = ops.Write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) return false; // a full disk that does not say so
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

ssize_t FileOps::Read(int fd, void* buffer, size_t size) {
    return ::read(fd, buffer, size);
}

ssize_t FileOps::Write(int fd, const void* bytes, size_t size) {
    return ::write(fd, bytes, size);
}

int FileOps::Link(const char* existing, const char* name) {
    return ::link(existing, name);
}

int FileOps::RenameNoReplace(const char* from, const char* to) {
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int FileOps::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

FileOps& SystemFileOps() {
    static FileOps ops;
    return ops;
}

bool FileReplacement::Begin(const fs::path& path, bool createFolder) {
    Discard();
    Failed = true;
    BackupPath.clear();
    const std::optional<fs::path> target = WriteTarget(path);
    if (!target) return false;
    TargetPath = *target;
    Folder = TargetPath.has_parent_path() ? TargetPath.parent_path() : fs::path(".");
    if (createFolder) {
        std::error_code ec;
        fs::create_directories(Folder, ec);
    }
    // A new file gets the permissions the umask leaves; a file that is replaced keeps its own,
    // which the temporary file takes only once it is complete (until then it is the owner's).
    struct stat old {};
    ReplacesFile = ::stat(TargetPath.c_str(), &old) == 0;
    // Only a plain file is replaced: a link to a device or a pipe (/dev/null, say) means the user
    // wants the bytes to go there, and renaming over it would destroy it.
    if (ReplacesFile && !S_ISREG(old.st_mode)) return false;
    OldMode = old.st_mode & 07777;
    const mode_t createMode = ReplacesFile ? ((old.st_mode & 0777) | S_IRUSR | S_IWUSR) : 0666;

    std::string tmpName = ".";
    tmpName += TargetPath.filename().string();
    tmpName += ".tmp";
    Temporary = Folder / tmpName;
    Fd = CreateTemporary(Temporary, createMode);
    if (Fd < 0) return false;
    Failed = false;
    return true;
}

bool FileReplacement::Write(std::string_view bytes) {
    if (Fd < 0 || Failed) return false;
    if (!WriteAll(Ops, Fd, bytes)) Failed = true;
    return !Failed;
}

FileReplacement::CommitResult FileReplacement::Commit(const BackupName& backupName) {
    BackupPath.clear();
    if (Fd < 0 || Failed || ::fsync(Fd) != 0 ||
        (ReplacesFile && ::fchmod(Fd, static_cast<mode_t>(OldMode)) != 0)) {
        Discard();
        return CommitResult::WriteFailed;
    }
    // The old file takes its backup name before the new one takes its place.
    bool linked = false;
    if (ReplacesFile && backupName) {
        for (int k = 0; BackupPath.empty(); ++k) {
            const std::optional<fs::path> name = backupName(k);
            if (!name) break;
            if (Ops.Link(TargetPath.c_str(), name->c_str()) == 0) {
                linked = true;
                BackupPath = *name;
                break;
            }
            if (errno == EEXIST) continue;
            // A file system without links: the old file moves to the free name instead.
            if (Ops.RenameNoReplace(TargetPath.c_str(), name->c_str()) == 0) {
                BackupPath = *name;
                break;
            }
            if (errno != EEXIST) break;
        }
        if (BackupPath.empty()) {
            Discard();
            return CommitResult::BackupFailed;
        }
    }
    // Renamed while still locked, so no other write can take it for a left one meanwhile.
    const bool placed =
        NameIsFile(Temporary, Fd) && Ops.Rename(Temporary.c_str(), TargetPath.c_str()) == 0;
    if (!placed) {
        if (!BackupPath.empty()) {
            if (linked)
                ::unlink(BackupPath.c_str());
            else
                ::renameat2(AT_FDCWD, BackupPath.c_str(), AT_FDCWD, TargetPath.c_str(),
                            RENAME_NOREPLACE);
            BackupPath.clear();
        }
        Discard();
        return CommitResult::WriteFailed;
    }
    ::close(Fd);
    Fd = -1;
    SyncFolder(Folder);
    return CommitResult::Done;
}

void FileReplacement::Discard() {
    if (Fd < 0) return;
    if (NameIsFile(Temporary, Fd)) ::unlink(Temporary.c_str());
    ::close(Fd);
    Fd = -1;
    Failed = true;
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes, bool createFolder) {
    FileReplacement file;
    return file.Begin(path, createFolder) && file.Write(bytes) &&
           file.Commit() == FileReplacement::CommitResult::Done;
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
