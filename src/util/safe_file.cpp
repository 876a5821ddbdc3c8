#include "util/safe_file.h"

#include <algorithm>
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

fs::path TemporaryFor(const fs::path& target) {
    // FNV-1a over the name's bytes: the same name always gives the same temporary file.
    uint64_t hash = 14695981039346656037ull;
    for (const char c : target.filename().string()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = ".morvenkal-";
    for (int shift = 60; shift >= 0; shift -= 4)
        name.push_back(kDigits[(hash >> shift) & 0xF]);
    name += ".tmp";
    return target.parent_path() / name;
}

namespace {

// The system's rule for links in shared folders: a link in a sticky folder that everybody may
// write is followed only when it is the user's own or the folder owner's, since anybody can plant
// one there. Applied whether or not the system itself enforces it.
bool MayFollowLink(const struct stat& link, const fs::path& folder) {
    struct stat dir {};
    if (::stat(folder.c_str(), &dir) != 0) return false;
    if ((dir.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

} // namespace

// Replacing a link itself by a plain file would cut the user's copy off from wherever the link
// keeps it. Each link is read here, component by component, so each is judged by the rule for
// shared folders.
std::optional<fs::path> WriteTarget(const fs::path& path) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(path, ec);
    if (ec) return std::nullopt;
    std::vector<fs::path> rest(absolute.begin(), absolute.end()); // taken from the back
    std::reverse(rest.begin(), rest.end());
    fs::path done = absolute.root_path();
    if (!rest.empty() && rest.back() == done) rest.pop_back();
    bool missing = false; // a component did not exist: the rest is taken as it stands
    int hops = 0;
    while (!rest.empty()) {
        const fs::path part = rest.back();
        rest.pop_back();
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // Above a component that is not there the system would fail, and so does this.
            if (missing) return std::nullopt;
            done = done.parent_path();
            continue;
        }
        const fs::path next = done / part;
        struct stat st {};
        bool isLink = false;
        if (!missing) {
            if (::lstat(next.c_str(), &st) == 0)
                isLink = S_ISLNK(st.st_mode);
            else if (errno == ENOENT || errno == ENOTDIR)
                missing = true;
        }
        if (!isLink) {
            done = next;
            continue;
        }
        if (++hops > 40 || !MayFollowLink(st, done)) return std::nullopt;
        const fs::path link = fs::read_symlink(next, ec);
        if (ec) return std::nullopt;
        std::vector<fs::path> parts(link.begin(), link.end());
        auto first = parts.begin();
        if (link.is_absolute()) {
            done = link.root_path();
            ++first;
        }
        for (auto it = parts.end(); it != first;)
            rest.push_back(*--it);
    }
    return done;
}

namespace {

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

int FileOps::Sync(int fd) {
    return ::fsync(fd);
}

FileOps& SystemFileOps() {
    static FileOps ops;
    return ops;
}

bool FileReplacement::Begin(const fs::path& path, bool createFolder, GatheredSyncs* gathered) {
    Discard();
    Failed = true;
    BackupPath.clear();
    WrittenStamp = {};
    const std::optional<fs::path> target = WriteTarget(path);
    if (!target) return false;
    TargetPath = *target;
    Folder = TargetPath.parent_path();
    if (createFolder) {
        std::error_code ec;
        fs::create_directories(Folder, ec);
    }
    // A new file gets the permissions the umask leaves; a file that is replaced keeps its own,
    // which the temporary file takes only once it is complete (until then it is the owner's).
    struct stat old {};
    ReplacesFile = ::lstat(TargetPath.c_str(), &old) == 0;
    // Only a plain file is replaced: a link to a device or a pipe (/dev/null, say) means the user
    // wants the bytes to go there, and renaming over it would destroy it. A link left standing
    // here is one that may not be followed.
    if (ReplacesFile && !S_ISREG(old.st_mode)) return false;
    // The rename would replace a file the user may not write as readily as any other.
    if (ReplacesFile && ::faccessat(AT_FDCWD, TargetPath.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    OldMode = old.st_mode & 07777;
    const mode_t createMode = ReplacesFile ? ((old.st_mode & 0777) | S_IRUSR | S_IWUSR) : 0666;
    Gathered = ReplacesFile ? nullptr : gathered;

    Temporary = TemporaryFor(TargetPath);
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

// Where the file system refuses a second name, the old file is copied under the backup name, so
// that its own name never stands empty. False (errno EEXIST) when the name is taken.
bool FileReplacement::KeepOldUnder(const fs::path& name) {
    if (Ops.Link(TargetPath.c_str(), name.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    const int from = ::open(TargetPath.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (from < 0) return false;
    const int to = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          static_cast<mode_t>(OldMode & 0777) | S_IRUSR | S_IWUSR);
    if (to < 0) {
        const int error = errno;
        ::close(from);
        errno = error;
        return false;
    }
    bool copied = true;
    std::vector<char> block(1 << 16);
    for (;;) {
        const ssize_t n = Ops.Read(from, block.data(), block.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            copied = n == 0;
            break;
        }
        if (!WriteAll(Ops, to, std::string_view(block.data(), static_cast<size_t>(n)))) {
            copied = false;
            break;
        }
    }
    copied = copied && ::fchmod(to, static_cast<mode_t>(OldMode)) == 0 && Ops.Sync(to) == 0;
    ::close(from);
    ::close(to);
    if (!copied) {
        ::unlink(name.c_str());
        errno = EIO; // not a taken name: no other name is tried
    }
    return copied;
}

FileReplacement::CommitResult FileReplacement::Commit(const BackupName& backupName) {
    BackupPath.clear();
    // A file that replaces another is synced before the rename, so a crash leaves the old file
    // or the whole new one; a new file's sync may wait for the caller's.
    const bool syncNow = Gathered == nullptr;
    if (Fd < 0 || Failed || (syncNow && Ops.Sync(Fd) != 0) ||
        (ReplacesFile && ::fchmod(Fd, static_cast<mode_t>(OldMode)) != 0)) {
        Discard();
        return CommitResult::WriteFailed;
    }
    // The old file takes its backup name before the new one takes its place.
    if (ReplacesFile && backupName) {
        for (int k = 0; BackupPath.empty(); ++k) {
            const std::optional<fs::path> name = backupName(k);
            if (!name) break;
            if (KeepOldUnder(*name)) {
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
    // Renamed while still locked, so no other write can take it for a left one meanwhile. A new
    // file of a gathered run never replaces one that came meanwhile: nobody looked at that one.
    bool placed = NameIsFile(Temporary, Fd);
    if (placed && !syncNow) {
        placed = Ops.RenameNoReplace(Temporary.c_str(), TargetPath.c_str()) == 0;
        // A file system that cannot rename that way gets the plain rename, of a synced file.
        if (!placed && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP))
            placed = Ops.Sync(Fd) == 0 && Ops.Rename(Temporary.c_str(), TargetPath.c_str()) == 0;
    } else if (placed) {
        placed = Ops.Rename(Temporary.c_str(), TargetPath.c_str()) == 0;
    }
    if (!placed) {
        if (!BackupPath.empty()) {
            ::unlink(BackupPath.c_str());
            BackupPath.clear();
        }
        Discard();
        return CommitResult::WriteFailed;
    }
    if (const std::optional<FileStamp> stamp = StampOf(Fd)) WrittenStamp = *stamp;
    ::close(Fd);
    Fd = -1;
    if (syncNow)
        SyncFolder(Folder);
    else
        Gathered->Add(Folder);
    return CommitResult::Done;
}

void FileReplacement::Discard() {
    if (Fd < 0) return;
    if (NameIsFile(Temporary, Fd)) ::unlink(Temporary.c_str());
    ::close(Fd);
    Fd = -1;
    Failed = true;
}

void GatheredSyncs::Add(const fs::path& folder) {
    if (std::find(Folders.begin(), Folders.end(), folder) == Folders.end())
        Folders.push_back(folder);
}

bool GatheredSyncs::SyncAll() {
    bool synced = true;
    for (const fs::path& folder : Folders) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The folder's whole file system at once: the data of every new file and the names
        // that lead to them.
        if (fd < 0 || ::syncfs(fd) != 0) synced = false;
        if (fd >= 0) ::close(fd);
    }
    Folders.clear();
    return synced;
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
