// The one way a whole file, or a file block by block, is read: only a plain file (or a link to
// one), and a pipe or a device is never waited for.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include <sys/types.h>

namespace mv {

class FileOps;
FileOps& SystemFileOps();

// What tells one state of a file from another: the same device and inode, size and modification
// time.
struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
// The stamp of an open file; nothing when it cannot be looked at.
std::optional<FileStamp> StampOf(int fd);

// A descriptor open for reading on the file, or -1 when it cannot be opened or is no plain file
// (a pipe, a device, a folder), which is never waited for; `size` gets its size in bytes.
int OpenPlainFileForReading(const std::filesystem::path& path, uint64_t* size = nullptr);

// A plain file open for reading from its start, closed with the object.
class PlainFileReader {
public:
    explicit PlainFileReader(const std::filesystem::path& path, FileOps& ops = SystemFileOps());
    ~PlainFileReader();
    PlainFileReader(const PlainFileReader&) = delete;
    PlainFileReader& operator=(const PlainFileReader&) = delete;

    bool IsOpen() const { return Fd >= 0; }
    // The size the file had when it was opened.
    uint64_t FileSize() const { return Size; }
    // The file as it was opened; nothing when it is not open.
    const std::optional<FileStamp>& Stamp() const { return Opened; }
    // Up to `size` bytes, fewer only at the end; -1 on an error.
    ssize_t ReadBlock(char* buffer, size_t size);
    // The rest of the file to its end, read into a buffer of the size the file had when it was
    // opened: a file that shrank since gives what it still holds, one that grew gives its new
    // bytes too. Nothing when a read fails or the memory for the bytes cannot be had.
    std::optional<std::string> ReadRest();

private:
    FileOps& Ops;
    uint64_t Size = 0;
    std::optional<FileStamp> Opened;
    int Fd = -1;
};

// The file's bytes, or nothing when it cannot be read or is no plain file (a pipe, a device, a
// folder), which is never waited for.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

} // namespace mv
