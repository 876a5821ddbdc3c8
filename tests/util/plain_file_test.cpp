// The plain-file reader: a whole file to its end whatever happened to it since it was opened, the
// reads the system cuts short, and the failures that give nothing.
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/temp_folder.h"
#include "util/plain_file.h"
#include "util/safe_file.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

class PlainFile : public test::TempFolder {};

// Reads at most `step` bytes at a time, and fails every read once `failAfter` reads are made.
class ShortReads : public FileOps {
public:
    ShortReads(size_t step, int failAfter) : Step(step), FailAfter(failAfter) {}
    ssize_t Read(int fd, void* buffer, size_t size) override {
        if (Reads++ == FailAfter) {
            errno = EIO;
            return -1;
        }
        return FileOps::Read(fd, buffer, std::min(size, Step));
    }
    int Reads = 0;

private:
    size_t Step;
    int FailAfter;
};

void Append(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << bytes;
}

TEST_F(PlainFile, ReadRestGivesTheFileAsItIsWhenRead) {
    const fs::path file = dir_ / "text.txt";
    const std::string bytes("one\r\n\0\xFF two", 11);
    struct Case {
        const char* name;
        void (*change)(const fs::path&);
        std::string expected;
    };
    const Case cases[] = {
        {"unchanged", [](const fs::path&) {}, bytes},
        {"grown since it was opened", [](const fs::path& f) { Append(f, "+more"); },
         bytes + "+more"},
        {"cut since it was opened", [](const fs::path& f) { fs::resize_file(f, 3); }, "one"},
        {"emptied since it was opened", [](const fs::path& f) { fs::resize_file(f, 0); }, ""},
    };
    for (const Case& c : cases) {
        Write(file, bytes);
        PlainFileReader reader(file);
        ASSERT_TRUE(reader.IsOpen()) << c.name;
        EXPECT_EQ(reader.FileSize(), bytes.size()) << c.name;
        c.change(file);
        EXPECT_EQ(reader.ReadRest(), c.expected) << c.name;
    }
}

TEST_F(PlainFile, ReadsCutShortByTheSystemGoOnAndAFailedReadGivesNothing) {
    const fs::path file = dir_ / "text.txt";
    const std::string bytes(100000, 'x');
    Write(file, bytes);
    ShortReads piecemeal(7000, -1);
    PlainFileReader whole(file, piecemeal);
    EXPECT_EQ(whole.ReadRest(), bytes);
    EXPECT_GT(piecemeal.Reads, 10);

    for (const int failAfter : {0, 3}) {
        ShortReads failing(7000, failAfter);
        PlainFileReader reader(file, failing);
        EXPECT_EQ(reader.ReadRest(), std::nullopt) << failAfter;
    }
}

TEST_F(PlainFile, WhatIsNoPlainFileIsNotOpened) {
    PlainFileReader missing(dir_ / "missing");
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.ReadRest(), std::nullopt);
    PlainFileReader folder(dir_);
    EXPECT_FALSE(folder.IsOpen());
    EXPECT_EQ(folder.ReadRest(), std::nullopt);
}

} // namespace
} // namespace mv
