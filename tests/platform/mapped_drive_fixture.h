// Test fixture: a fresh temporary directory mapped as drive T:, with helpers for its files.
#pragma once

#include "platform/kernel/drive_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

class MappedDriveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* saved = std::getenv("PELLAM_DRIVES")) savedSetting_ = saved;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pellam-platform-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = std::filesystem::canonical(pattern).string();
        mapDrives("T=" + root_);
    }

    void TearDown() override
    {
        if (savedSetting_) setenv("PELLAM_DRIVES", savedSetting_->c_str(), 1);
        else unsetenv("PELLAM_DRIVES");
        pellam::platform::reloadDriveSettings();
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Sets PELLAM_DRIVES and has the platform read it again.
    static void mapDrives(const std::string& setting)
    {
        setenv("PELLAM_DRIVES", setting.c_str(), 1);
        pellam::platform::reloadDriveSettings();
    }

    // The host path of a path relative to the mapped directory.
    std::string host(const std::string& relative = "") const
    {
        return relative.empty() ? root_ : root_ + "/" + relative;
    }

    void makeDirectory(const std::string& relative) const
    {
        std::filesystem::create_directories(host(relative));
    }

    void writeFile(const std::string& relative, const std::string& content) const
    {
        std::ofstream out(host(relative), std::ios::binary);
        out << content;
        ASSERT_TRUE(out.good()) << relative;
    }

    std::string readFile(const std::string& relative) const
    {
        std::ifstream in(host(relative), std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    bool exists(const std::string& relative) const
    {
        std::error_code ignored;
        return std::filesystem::exists(std::filesystem::symlink_status(host(relative), ignored));
    }

    std::string root_;

private:
    std::optional<std::string> savedSetting_;
};
