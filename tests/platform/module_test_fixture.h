// Test fixture of the module loader tests: the settings they change restored afterwards, a
// temporary folder, the probe modules' log, and every module a test loaded freed again.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/module_loader.h"

class ModuleTest : public ::testing::Test {
protected:
    static constexpr const char* kSettings[] = {"PELLAM_LIBPATH", "PELLAM_PROBE_LOG", "PELLAM_PROBE_LIBMAIN",
                                                "PELLAM_PROBE_REENTER", "PELLAM_NO_CTL3D"};

    void SetUp() override
    {
        for (const char* name : kSettings)
            if (const char* value = std::getenv(name)) saved_[name] = value;
        std::string pattern = (std::filesystem::temp_directory_path() / "pellam-modules-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = std::filesystem::canonical(pattern).string();
        cwd_ = std::filesystem::current_path().string();
        setenv("PELLAM_PROBE_LOG", (root_ + "/probe.log").c_str(), 1);
        setenv("PELLAM_LIBPATH", PELLAM_TEST_MODULE_DIR, 1);
        unsetenv("PELLAM_PROBE_LIBMAIN");
        unsetenv("PELLAM_PROBE_REENTER");
        unsetenv("PELLAM_NO_CTL3D");
        pellam::platform::resetModuleCounts();
    }

    void TearDown() override
    {
        for (auto it = loaded_.rbegin(); it != loaded_.rend(); ++it)
            if (pellam::platform::moduleLoadCount(*it) > 0) FreeLibrary(*it);
        std::filesystem::current_path(cwd_);
        for (const char* name : kSettings) {
            auto it = saved_.find(name);
            if (it != saved_.end()) setenv(name, it->second.c_str(), 1);
            else unsetenv(name);
        }
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // LoadLibrary, remembering a success so that TearDown frees it.
    HINSTANCE load(const char* name)
    {
        const HINSTANCE handle = LoadLibrary(name);
        if (handle > 32) loaded_.push_back(handle);
        return handle;
    }

    // The lines the probe modules' LIBMAIN and WEP wrote.
    std::vector<std::string> probeLog() const
    {
        std::vector<std::string> lines;
        std::ifstream in(root_ + "/probe.log");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // A folder below the temporary one.
    std::string folder(const std::string& name) const
    {
        const std::string path = root_ + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }

    // A copy of the probe module that has LIBMAIN and WEP, as `file` in `dir`.
    static void copyProbe(const std::string& dir, const std::string& file)
    {
        std::filesystem::copy_file(std::string(PELLAM_TEST_MODULE_DIR) + "/libprobe_full.so", dir + "/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    static std::string fileName(HINSTANCE module)
    {
        char buffer[4096] = {};
        const int n = GetModuleFileName(module, buffer, sizeof buffer);
        return std::string(buffer, static_cast<size_t>(n > 0 ? n : 0));
    }

    std::string root_;

private:
    std::string cwd_;
    std::map<std::string, std::string> saved_;
    std::vector<HINSTANCE> loaded_;
};
