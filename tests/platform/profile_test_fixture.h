// Test fixture of the profile tests: WIN.INI in a temporary folder (PELLAM_WININI and HOME
// restored afterwards), with helpers to write and read it byte for byte.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/kernel/profile.h"

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"PELLAM_WININI", "HOME"})
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
        std::string pattern = (std::filesystem::temp_directory_path() / "pellam-profile-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = std::filesystem::canonical(pattern).string();
        winIni_ = dir_ + "/win.ini";
        setenv("PELLAM_WININI", winIni_.c_str(), 1);
    }

    void TearDown() override
    {
        unsetenv("PELLAM_WININI");
        unsetenv("HOME");
        for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    static void writeFile(const std::string& path, const std::string& content)
    {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    static std::optional<std::string> readFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void writeWinIni(const std::string& content) const { writeFile(winIni_, content); }
    std::string winIni() const { return readFile(winIni_).value_or("(missing)"); }

    // GetProfileString into a large buffer, as a string.
    static std::string get(const char* section, const char* key, const char* defaultValue = "")
    {
        char buffer[512];
        const int n = GetProfileString(section, key, defaultValue, buffer, sizeof buffer);
        return std::string(buffer, static_cast<size_t>(n));
    }

    // Names in the folder other than the given one (temporary files left behind show here).
    int filesInFolder() const
    {
        int n = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) ++n;
        return n;
    }

    std::string dir_;
    std::string winIni_;

private:
    std::vector<std::pair<std::string, std::string>> saved_;
};
