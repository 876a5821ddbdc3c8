// Where the data files are read from and saved to.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/core/data_files.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// Points XDG_CONFIG_HOME at a fresh folder for the test and puts the old value back afterwards.
class DataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        config_ = fs::temp_directory_path() / ("mv-data-files-" + std::to_string(::getpid()));
        fs::remove_all(config_);
        fs::create_directories(config_);
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    }
    void TearDown() override {
        if (old_)
            ::setenv("XDG_CONFIG_HOME", old_->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(config_);
    }
    fs::path config_;
    std::optional<std::string> old_;
};

TEST_F(DataFiles, UserCopyIsWhereSavesGoAndIsReadFirst) {
    EXPECT_EQ(UserConfigDir(), config_ / "morvenkal");
    EXPECT_EQ(DataBaseName(), "morvenkal");
    const fs::path user = config_ / "morvenkal" / "morvenkal.ncd";
    EXPECT_EQ(DataFileForWriting(".ncd"), user);
    EXPECT_FALSE(fs::exists(config_ / "morvenkal")); // the folder is made by the save
    fs::create_directories(user.parent_path());
    std::ofstream(user) << "x";
    EXPECT_EQ(DataFileForReading(".ncd"), user);
}

TEST_F(DataFiles, WithoutAnyCopyTheUserCopyIsNamed) {
    const fs::path read = DataFileForReading(".nothing-like-this");
    EXPECT_EQ(read, config_ / "morvenkal" / "morvenkal.nothing-like-this");
}

TEST_F(DataFiles, RelativeConfigHomeIsIgnored) {
    ::setenv("XDG_CONFIG_HOME", "relative/path", 1);
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        EXPECT_EQ(UserConfigDir(), fs::path(home) / ".config" / "morvenkal");
}

TEST(ExecutableDirTest, IsTheFolderOfTheTestProgram) {
    EXPECT_TRUE(fs::exists(ExecutableDir() / "platform_tests"));
}

} // namespace
} // namespace mv
