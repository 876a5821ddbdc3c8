#include "util/plain_file.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "util/safe_file.h"

namespace mv {

namespace {

// The descriptor, and in `st` what it was opened on.
int OpenPlain(const std::filesystem::path& path, struct stat& st) {
    // A pipe in the file's place would keep a read waiting for a writer that never comes, and a
    // device may never reach an end, so both count as unreadable. The look before the open spares
    // a device the open itself; the open does not wait for a pipe's writer, and what was opened is
    // looked at again, since the name may have changed hands in between.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

FileStamp StampFrom(const struct stat& st) {
    FileStamp stamp;
    stamp.device = static_cast<uint64_t>(st.st_dev);
    stamp.inode = static_cast<uint64_t>(st.st_ino);
    stamp.size = static_cast<uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

} // namespace

int OpenPlainFileForReading(const std::filesystem::path& path, uint64_t* size) {
    struct stat st {};
    const int fd = OpenPlain(path, st);
    if (fd >= 0 && size != nullptr) *size = static_cast<uint64_t>(st.st_size);
    return fd;
}

std::optional<FileStamp> StampOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return StampFrom(st);
}

PlainFileReader::PlainFileReader(const std::filesystem::path& path, FileOps& ops) : Ops(ops) {
    struct stat st {};
    Fd = OpenPlain(path, st);
    if (Fd < 0) return;
    Size = static_cast<uint64_t>(st.st_size);
    Opened = StampFrom(st);
}

PlainFileReader::~PlainFileReader() {
    if (Fd >= 0) ::close(Fd);
}

ssize_t PlainFileReader::ReadBlock(char* buffer, size_t size) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = Ops.Read(Fd, buffer + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

std::optional<std::string> PlainFileReader::ReadRest() {
    if (!IsOpen()) return std::nullopt;
    try {
        // One read into a buffer of the file's size (a large file must not be grown into chunk by
        // chunk); whatever the file gained meanwhile is read on to its end.
        std::string data(static_cast<size_t>(Size), '\0');
        const ssize_t n = ReadBlock(data.data(), data.size());
        if (n < 0) return std::nullopt;
        data.resize(static_cast<size_t>(n));
        if (data.size() < Size) return data;
        char more[65536];
        for (;;) {
            const ssize_t m = ReadBlock(more, sizeof more);
            if (m < 0) return std::nullopt;
            if (m == 0) return data;
            data.append(more, static_cast<size_t>(m));
        }
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    } catch (const std::length_error&) {
        return std::nullopt;
    }
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    PlainFileReader file(path);
    return file.ReadRest();
}

} // namespace mv
