// Test fixture: a temporary directory for the source files a scan reads, and the scanner itself.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "assistant/declaration_scanner.h"

class ScanSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellam-scan-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes the bytes to a file in the directory and returns its absolute path.
    std::string writeSource(const std::string& content, const char* name = "pl$uses.txt")
    {
        std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Scans content with the given method list; returns the Uses text.
    std::string scan(const std::string& content, const char* methodList, const char* objectName = "",
                     bool includeAll = false)
    {
        std::string path = writeSource(content);
        return scanner_.scan(path.c_str(), methodList, objectName, includeAll).text();
    }
    std::string typeText() const { return scanner_.typeText().text(); }
    std::string missingPath() const { return (dir_ / "missing.txt").string(); }

    pellam::DeclarationScanner scanner_;
    std::filesystem::path dir_;
};
