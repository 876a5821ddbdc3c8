// Shared pieces of the batch tests: the shipped encodings (A=WIN, B=KOI, C=DOS, D=ISO, E=MAC), a
// temporary folder, and file operations that fail on demand.
#pragma once

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "platform/temp_folder.h"
#include "util/safe_file.h"

namespace mv::test {

inline std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::set<std::string> Names(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// The system's calls, but the n-th write (from 1), every link or the n-th rename fail while
// the counters say so.
class FailingOps : public FileOps {
public:
    int failWriteAt = 0; // 0: none
    int writes = 0;
    bool refuseLinks = false;
    int failRenameAt = 0; // 0: none
    int renames = 0;
    int failReadAt = 0;
    int reads = 0;

    ssize_t Read(int fd, void* buffer, size_t size) override {
        if (++reads == failReadAt) return Fail(EIO);
        return FileOps::Read(fd, buffer, size);
    }
    ssize_t Write(int fd, const void* bytes, size_t size) override {
        if (++writes == failWriteAt) return Fail(ENOSPC);
        return FileOps::Write(fd, bytes, size);
    }
    int Link(const char* existing, const char* name) override {
        if (refuseLinks) return static_cast<int>(Fail(EPERM));
        return FileOps::Link(existing, name);
    }
    int Rename(const char* from, const char* to) override {
        if (++renames == failRenameAt) return static_cast<int>(Fail(EIO));
        return FileOps::Rename(from, to);
    }

private:
    static ssize_t Fail(int error) {
        errno = error;
        return -1;
    }
};

} // namespace mv::test
