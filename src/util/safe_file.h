// Whole-file reads and writes for the data files and the settings. A write goes to a temporary
// file in the same folder that is renamed over the target only once it is complete, so a failed
// save never leaves half a file and never destroys the old one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "util/plain_file.h"

namespace mv {

// The system calls a write through a temporary file makes, one place a test can make any of them
// fail. The default forwards each to the system.
class FileOps {
public:
    virtual ~FileOps() = default;
    virtual ssize_t Read(int fd, void* buffer, size_t size);
    virtual ssize_t Write(int fd, const void* bytes, size_t size);
    // A second name for a file; fails when the name is taken.
    virtual int Link(const char* existing, const char* name);
    // A rename that fails when the new name is taken.
    virtual int RenameNoReplace(const char* from, const char* to);
    // A rename over whatever has the new name.
    virtual int Rename(const char* from, const char* to);
    // The file's data and size on the disk.
    virtual int Sync(int fd);
};

// The calls as the system makes them (the object keeps no state).
FileOps& SystemFileOps();

// False only when the path surely names nothing: a file that cannot even be looked at (a folder on
// its way we may not enter) may exist, and a save must not replace what it never read.
bool FileMayExist(const std::filesystem::path& path);

// The temporary file a write of `target` goes through: hidden beside it, marked as the program's
// own and named after a hash of the target's name, so it is short whatever that name's length,
// and a later write of the same file finds what a write cut short left.
std::filesystem::path TemporaryFor(const std::filesystem::path& target);

// The folders whose new files a run left unsynced, each synced once before the run says it is
// done: a new file has no old data to lose, so its syncs can wait for the end of the run.
class GatheredSyncs {
public:
    void Add(const std::filesystem::path& folder);
    // Syncs the file system of every folder added since the last call; false when one sync
    // fails, which leaves the files of that folder in doubt.
    bool SyncAll();
    bool Empty() const { return Folders.empty(); }

private:
    std::vector<std::filesystem::path> Folders;
};

// The file a write of `path` lands in: through every symbolic link on the way to the file it
// names, which need not exist yet, each followed only where the rule below lets it be. Nothing
// when the links go round in a circle or one may not be followed.
std::optional<std::filesystem::path> WriteTarget(const std::filesystem::path& path);

// Writes the bytes through a temporary file and a rename; creates the parent folder when asked.
// A symbolic link is written through, but only where the system's rule for shared folders lets a
// link be followed: never one in a sticky folder that everybody may write (as /tmp) that belongs
// neither to the user nor to the folder's owner. What is there must be a plain file (or
// nothing), never a device, a pipe or a folder, and one the user may write: a rename needs no
// write permission on the file it replaces, so a write-protected file is refused here. A new
// file gets the permissions the umask leaves, a replaced one keeps its own. The temporary file
// is TemporaryFor(path); one left by a write that was cut short is removed first, while one that
// another write under way holds makes this write fail. Returns false (and leaves any old file as
// it was) on failure.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         bool createFolder = true);

// A file replaced by one written piece by piece: the pieces go to the locked temporary file
// beside the file (through symbolic links and with the refusals of WriteFileAtomically), and
// Commit renames it over the file only once it is complete and synced. Until then, and whenever
// anything fails, the old file is exactly as it was; the temporary file is removed on every
// failure and whenever the object goes without a commit.
class FileReplacement {
public:
    explicit FileReplacement(FileOps& ops = SystemFileOps()) : Ops(ops) {}
    ~FileReplacement() { Discard(); }
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the temporary file; false when what has the name is no plain file the user may write,
    // a link may not be followed, or the temporary file cannot be made. Given `gathered`, a new
    // file (none had the name) is not synced at the commit: its folder goes to `gathered`, whose
    // owner syncs it later. A file that replaces another is always synced before the rename.
    bool Begin(const std::filesystem::path& path, bool createFolder = true,
               GatheredSyncs* gathered = nullptr);
    bool Write(std::string_view bytes);

    enum class CommitResult { Done, BackupFailed, WriteFailed };
    // The k-th name (from 0) to keep the old file under, or nothing when no name is left.
    using BackupName = std::function<std::optional<std::filesystem::path>(int k)>;
    // Puts the new file in place. Given backup names and an old file, the old file takes the first
    // name that is free: a second name while the file keeps its own, or (where the file system
    // refuses links) a copy under that name, so the old file is never absent and no other file is
    // ever overwritten. When no name is free the old file stays as it was (BackupFailed); when the
    // new file cannot be put in place the backup is undone.
    CommitResult Commit(const BackupName& backupName = {});
    // Removes the temporary file; the old file stays as it was.
    void Discard();

    // The file written (symbolic links followed), known after Begin.
    const std::filesystem::path& Target() const { return TargetPath; }
    // True when Begin found a file there to replace.
    bool Replacing() const { return ReplacesFile; }
    // The name the old file was kept under by the last commit, empty when none.
    const std::filesystem::path& Backup() const { return BackupPath; }
    // The written file as the last commit left it.
    const FileStamp& Written() const { return WrittenStamp; }

private:
    bool KeepOldUnder(const std::filesystem::path& name);
    FileOps& Ops;
    int Fd = -1;
    std::filesystem::path TargetPath;
    std::filesystem::path Folder;
    std::filesystem::path Temporary;
    std::filesystem::path BackupPath;
    GatheredSyncs* Gathered = nullptr;
    FileStamp WrittenStamp;
    unsigned OldMode = 0;
    bool ReplacesFile = false;
    bool Failed = false;
};

// The lines of a text as a string list reads them: CR LF, CR or LF end a line; a last line
// without an end counts, an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

} // namespace mv
