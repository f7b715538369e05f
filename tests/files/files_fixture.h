// Test fixture of the files subsystem: a temporary tree mapped as drive T:, WIN.INI inside it,
// and the module's directory texts, alias table and folder state put back after each test.
#pragma once

#include <string>

#include "files/alias_table.h"
#include "files/project_folder.h"
#include "frame/utility_state.h"
#include "tests/platform/mapped_drive_fixture.h"
#include "tests/support/scoped_setting.h"

class FilesTest : public MappedDriveTest {
protected:
    void SetUp() override
    {
        MappedDriveTest::SetUp();
        winIni_ = std::make_unique<ScopedSetting>("PELLAM_WININI", host("win.ini").c_str());
        savedUtility_ = pellam::utilityState();
        savedFolders_ = pellam::folderState();
        pellam::FillAliasTable(pellam::Str(""));
        pellam::resolvedAliasIndex() = -1;
    }
    void TearDown() override
    {
        pellam::utilityState() = savedUtility_;
        pellam::folderState() = savedFolders_;
        pellam::FillAliasTable(pellam::Str(""));
        winIni_.reset();
        MappedDriveTest::TearDown();
    }

    // PLSETDIRECTORIES with the private and working directories and the configuration file.
    static void setDirectories(const char* privateDir, const char* workingDir, const char* configFile)
    {
        pellam::setDirectories(privateDir, workingDir, "", "", configFile);
    }

private:
    std::unique_ptr<ScopedSetting> winIni_;
    pellam::UtilityState savedUtility_;
    pellam::FolderState savedFolders_;
};
