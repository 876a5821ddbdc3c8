// A listed file opened for reading: only a plain file, and a pipe or a device is never waited for.
#pragma once

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <unistd.h>

#include "util/safe_file.h"

namespace mv::batch_detail {

class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::filesystem::path& path, FileOps& ops = SystemFileOps())
        : Ops(ops), Fd(OpenPlainFileForReading(path, &Size)) {}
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
    uint64_t Size = 0;
    int Fd = -1;
};

} // namespace mv::batch_detail
