// Fixture of the file browser's exports: a fresh library, a temporary tree mapped as drive T:
// with WIN.INI inside it, and the exports of the browser bound.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fresh_library.h"
#include "platform/headless/script_api.h"
#include "platform/kernel/drive_table.h"
#include "tests/support/scoped_setting.h"

// Gives each test its own directory tree, drive map and WIN.INI, and a library loaded while these
// are in place. SetUp makes the directory, points the settings at it and only then loads the
// library; TearDown goes the other way. Tests put files in place with makeDirectory() and
// writeFile(), whose paths are relative to the root, and call the bound exports through
// answered(), which runs a script against the dialog.
class FileBrowserTest : public FreshLibraryTest {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "pellam-browser-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Resolves symbolic links, in case the temporary directory is reached through one.
        root_ = std::filesystem::canonical(pattern).string();
        drives_ = std::make_unique<ScopedSetting>("PELLAM_DRIVES", ("T=" + root_).c_str());
        winIni_ = std::make_unique<ScopedSetting>("PELLAM_WININI", host("win.ini").c_str());
        // Makes the new drive map take effect before the library is loaded.
        pellam::platform::reloadDriveSettings();
        // Loads the library and calls bindExports(), so the function pointers are usable from here
        // on.
        FreshLibraryTest::SetUp();
    }
    void TearDown() override
    {
        // The library goes first, while its drive and WIN.INI still exist.
        FreshLibraryTest::TearDown();
        winIni_.reset();
        drives_.reset();
        // Read again after the settings are restored, so that the next test does not see a drive
        // on a deleted directory.
        pellam::platform::reloadDriveSettings();
        std::error_code ignored;
        // With the error code argument a failed removal is ignored instead of throwing.
        std::filesystem::remove_all(root_, ignored);
    }

    void bindExports() override
    {
        // load() calls this again after a reload(), which replaces the old addresses.
        bind(getOpenFileName, "PLGETOPENFILENAME");
        bind(getOpenFileNames, "PLGETOPENFILENAMES");
        bind(getOpenFileNameW, "PLGETOPENFILENAMEW");
        bind(getOpenFileNamesW, "PLGETOPENFILENAMESW");
        bind(setTitle, "PLGETOPENFILENAME_SETTITLE");
        bind(setFilter, "PLGETOPENFILENAME_SETFILTER");
        bind(getFilter, "PLGETOPENFILENAME_GETFILTER");
        bind(getFilterName, "PLGETOPENFILENAME_GETFILTERNAME");
        bind(getAlias, "PLGETOPENFILENAME_GETALIAS");
        bind(getPath, "PLGETOPENFILENAME_GETPATH");
        bind(setHelpFile, "PLSETHELPFILE");
        bind(useFolders, "PLUSEFOLDERS");
        bind(setDirectories, "PLSETDIRECTORIES");
        bind(wep, "WEP");
    }

    std::string host(const std::string& relative = "") const
    {
        return relative.empty() ? root_ : root_ + "/" + relative;
    }
    void makeDirectory(const std::string& relative) const { std::filesystem::create_directories(host(relative)); }
    void writeFile(const std::string& relative, const std::string& content = "") const
    {
        std::ofstream out(host(relative), std::ios::binary);
        out << content;
    }
    std::string readFile(const std::string& relative) const
    {
        std::ifstream in(host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs call under the script; the script must pass.
    template <typename Call>
    std::string answered(const std::string& script, Call&& call)
    {
        // Stays in place if the script ends before the call is made, and so differs from the empty
        // string of a cancelled dialog.
        std::string result = "<not called>";
        // The lambda refers to the local result, which works because the script has finished when
        // runScript returns.
        auto run = pellam::platform::runScript(script, [&] { result = call(); });
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
        return result;
    }

    decltype(&::PLGETOPENFILENAME) getOpenFileName = nullptr;
    decltype(&::PLGETOPENFILENAMES) getOpenFileNames = nullptr;
    decltype(&::PLGETOPENFILENAMEW) getOpenFileNameW = nullptr;
    decltype(&::PLGETOPENFILENAMESW) getOpenFileNamesW = nullptr;
    decltype(&::PLGETOPENFILENAME_SETTITLE) setTitle = nullptr;
    decltype(&::PLGETOPENFILENAME_SETFILTER) setFilter = nullptr;
    decltype(&::PLGETOPENFILENAME_GETFILTER) getFilter = nullptr;
    decltype(&::PLGETOPENFILENAME_GETFILTERNAME) getFilterName = nullptr;
    decltype(&::PLGETOPENFILENAME_GETALIAS) getAlias = nullptr;
    decltype(&::PLGETOPENFILENAME_GETPATH) getPath = nullptr;
    decltype(&::PLSETHELPFILE) setHelpFile = nullptr;
    decltype(&::PLUSEFOLDERS) useFolders = nullptr;
    decltype(&::PLSETDIRECTORIES) setDirectories = nullptr;
    decltype(&::WEP) wep = nullptr;

private:
    std::string root_;
    // Held by pointer because the values depend on root_, known only in SetUp, and because
    // TearDown must end them before it reads the drive map again.
    std::unique_ptr<ScopedSetting> drives_;
    std::unique_ptr<ScopedSetting> winIni_;
};
