// Where the data files are read from and saved to.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "platform/core/data_files.h"

namespace mv {
namespace {

namespace fs = std::filesystem;

// Points XDG_CONFIG_HOME at a fresh folder for the test and puts the old values of it and of HOME
// back afterwards.
class DataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
        if (const char* home = std::getenv("HOME")) oldHome_ = home;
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
        if (oldHome_)
            ::setenv("HOME", oldHome_->c_str(), 1);
        else
            ::unsetenv("HOME");
        fs::remove_all(config_);
    }
    fs::path config_;
    std::optional<std::string> old_;
    std::optional<std::string> oldHome_;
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
    // The home of the account entry, where the settings go when $HOME names no full path.
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    const fs::path accountConfig = fs::path(account->pw_dir) / ".config" / "morvenkal";

    ::setenv("XDG_CONFIG_HOME", "relative/path", 1);
    const std::pair<const char*, fs::path> cases[] = {
        {"/home/someone", "/home/someone/.config/morvenkal"},
        {nullptr, accountConfig},
        {"", accountConfig},
        {"relative/home", accountConfig},
    };
    for (const auto& [home, expected] : cases) {
        if (home != nullptr)
            ::setenv("HOME", home, 1);
        else
            ::unsetenv("HOME");
        EXPECT_EQ(UserConfigDir(), expected) << (home != nullptr ? home : "no HOME");
        EXPECT_TRUE(UserConfigDir().is_absolute());
    }
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(UserConfigDir(), accountConfig);
}

TEST(ExecutableDirTest, IsTheFolderOfTheTestProgram) {
    EXPECT_TRUE(fs::exists(ExecutableDir() / "platform_tests"));
}

} // namespace
} // namespace mv
