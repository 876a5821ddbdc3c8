// Whole-file reads, atomic writes and line splitting of the data files.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/safe_file.h"
#include "platform/temp_folder.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

class SafeFile : public test::TempFolder {
protected:
    static std::size_t EntriesIn(const fs::path& folder) {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
    }
};

TEST_F(SafeFile, WriteReplacesTheOldFileAndReadGivesEveryByte) {
    const fs::path file = dir_ / "a.ncd";
    const std::string bytes("one\r\n\0\xFF two", 11);
    EXPECT_TRUE(WriteFileAtomically(file, "old"));
    EXPECT_TRUE(WriteFileAtomically(file, bytes));
    EXPECT_EQ(ReadWholeFile(file), bytes);
    EXPECT_EQ(EntriesIn(dir_), 1u); // no temporary file is left behind
    EXPECT_TRUE(WriteFileAtomically(file, ""));
    EXPECT_EQ(ReadWholeFile(file), "");
}

TEST_F(SafeFile, WriteCreatesTheFolderOnlyWhenAsked) {
    EXPECT_FALSE(WriteFileAtomically(dir_ / "new" / "a.ncd", "x", false));
    EXPECT_FALSE(fs::exists(dir_ / "new"));
    EXPECT_TRUE(WriteFileAtomically(dir_ / "new" / "deeper" / "a.ncd", "x"));
    EXPECT_EQ(ReadWholeFile(dir_ / "new" / "deeper" / "a.ncd"), "x");
}

TEST_F(SafeFile, FailedWriteLeavesWhatWasThere) {
    // A folder stands where the file should go: the rename fails and nothing is lost.
    fs::create_directories(dir_ / "a.ncd" / "inside");
    EXPECT_FALSE(WriteFileAtomically(dir_ / "a.ncd", "new"));
    EXPECT_TRUE(fs::is_directory(dir_ / "a.ncd" / "inside"));
    EXPECT_EQ(EntriesIn(dir_), 1u);
    // A file stands where the folder should be.
    std::ofstream(dir_ / "plain") << "keep";
    EXPECT_FALSE(WriteFileAtomically(dir_ / "plain" / "a.ncd", "new"));
    EXPECT_EQ(ReadWholeFile(dir_ / "plain"), "keep");
}

TEST_F(SafeFile, ReadOfWhatIsNoReadableFile) {
    EXPECT_FALSE(ReadWholeFile(dir_ / "missing").has_value());
    EXPECT_FALSE(ReadWholeFile(dir_).has_value());
}

TEST(SplitLinesTest, EveryLineEnd) {
    using Lines = std::vector<std::string>;
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r\n\r\n", {"", ""}},
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(SplitLines(text), lines) << text;
}

} // namespace
} // namespace mv
