// A listed file opened for reading: only a plain file, and a pipe or a device is never waited for.
#pragma once

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "util/safe_file.h"

namespace mv::batch_detail {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path, FileOps& ops = SystemFileOps())
        : Ops(ops) {
        // Looked at before the open, so a device is not even opened; the open does not wait for
        // a pipe's writer, and what was opened is looked at again, since the name may have
        // changed hands in between.
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
        Fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (Fd >= 0 && (::fstat(Fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(Fd);
            Fd = -1;
        }
        Size = static_cast<uint64_t>(st.st_size);
    }
    ~ReadOnlyFile() {
        if (Fd >= 0) ::close(Fd);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool IsOpen() const { return Fd >= 0; }
    uint64_t FileSize() const { return Size; }
    // Up to `size` bytes, fewer only at the end; -1 on an error.
    ssize_t ReadBlock(char* buffer, size_t size) {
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

private:
    FileOps& Ops;
    int Fd = -1;
    uint64_t Size = 0;
};

} // namespace mv::batch_detail
