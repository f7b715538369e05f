// The current drive and directories: getcurdir, getdisk, setdisk and _chdir.
#include "mapped_drive_fixture.h"
#include "platform/kernel/dos_curdir.h"
#include "platform/kernel/dos_find.h"
#include "platform/kernel/kernel_file.h"
#include "platform/kernel/path_map.h"

#include <unistd.h>
#include <vector>

namespace {

constexpr int DriveT = 'T' - 'A';   // for getdisk and setdisk
constexpr int NumberT = DriveT + 1;  // for getcurdir

class CurrentDirectoryTest : public MappedDriveTest {
protected:
    void SetUp() override
    {
        MappedDriveTest::SetUp();
        makeDirectory("Data/Sub");
        makeDirectory("second/x");
        writeFile("Data/file.txt", "f");
    }

    // getcurdir into a buffer of exactly MAXDIR bytes; "<error>" when it fails.
    static std::string currentDirectoryOf(int drive)
    {
        std::vector<char> buffer(MAXDIR, '#');
        if (getcurdir(drive, buffer.data()) != 0) return "<error>";
        return buffer.data();
    }
};

TEST_F(CurrentDirectoryTest, ChdirAndItsForms)
{
    struct Case {
        const char* path;
        int result;
        const char* current;  // getcurdir of the current drive afterwards
    };
    const Case cases[] = {
        {"T:\\", 0, ""},
        {"t:\\data\\sub", 0, "Data\\Sub"},
        {"..", 0, "Data"},
        {"sub\\", 0, "Data\\Sub"},
        {"\\", 0, ""},
        {"DATA", 0, "Data"},
        {"T:sub", 0, "Data\\Sub"},
        {"T:..\\..\\..\\..", 0, ""},
        {"/data/./sub/../sub", 0, "Data\\Sub"},
        {"T:", 0, "Data\\Sub"},
        {"T:\\missing", -1, "Data\\Sub"},
        {"T:\\Data\\file.txt", -1, "Data\\Sub"},
        {"Q:\\", -1, "Data\\Sub"},
        {"T:\\D*", -1, "Data\\Sub"},
        {"", -1, "Data\\Sub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(_chdir(c.path), c.result);
        EXPECT_EQ(currentDirectoryOf(0), c.current);
        EXPECT_EQ(currentDirectoryOf(NumberT), c.current);
    }
    EXPECT_EQ(_chdir(nullptr), -1);
}

TEST_F(CurrentDirectoryTest, GetcurdirForms)
{
    mapDrives("T=" + root_ + ";U=" + root_ + "/second");
    EXPECT_EQ(currentDirectoryOf(0), "");
    EXPECT_EQ(currentDirectoryOf(NumberT), "");
    EXPECT_EQ(currentDirectoryOf(NumberT + 1), "");
    ASSERT_EQ(_chdir("U:\\X"), 0);
    EXPECT_EQ(currentDirectoryOf(NumberT + 1), "x");
    EXPECT_EQ(currentDirectoryOf(0), "");
    for (int drive : {1, 3, 26, 27, -1, 1000}) {
        SCOPED_TRACE(drive);
        EXPECT_EQ(currentDirectoryOf(drive), "<error>");
    }
    EXPECT_EQ(getcurdir(0, nullptr), -1);
}

TEST_F(CurrentDirectoryTest, ChdirOnAnotherDriveKeepsTheCurrentDrive)
{
    mapDrives("T=" + root_ + ";U=" + root_ + "/second");
    ASSERT_EQ(getdisk(), DriveT);
    ASSERT_EQ(_chdir("U:x"), 0);
    EXPECT_EQ(getdisk(), DriveT);
    EXPECT_EQ(pellam::platform::mapPath("U:file.txt"), host("second/x/file.txt"));
    EXPECT_EQ(pellam::platform::mapPath("file.txt"), host("file.txt"));

    EXPECT_EQ(setdisk(DriveT + 1), 26);
    EXPECT_EQ(getdisk(), DriveT + 1);
    EXPECT_EQ(currentDirectoryOf(0), "x");
    EXPECT_EQ(pellam::platform::mapPath("file.txt"), host("second/x/file.txt"));
}

TEST_F(CurrentDirectoryTest, SetdiskIgnoresUnmappedDrives)
{
    for (int drive : {0, 2, 25, 26, -1, 1000}) {
        SCOPED_TRACE(drive);
        EXPECT_EQ(setdisk(drive), 26);
        EXPECT_EQ(getdisk(), DriveT);
    }
}

TEST_F(CurrentDirectoryTest, CurrentDirectoryAlwaysFitsMaxdir)
{
    const std::string name(100, 'd');
    makeDirectory(name + "/" + name + "/" + name);
    ASSERT_EQ(_chdir(("T:\\" + name + "\\" + name).c_str()), 0);
    EXPECT_EQ(currentDirectoryOf(0), name + "\\" + name);
    EXPECT_EQ(_chdir(name.c_str()), -1);  // 302 characters would not fit
    EXPECT_EQ(currentDirectoryOf(0), name + "\\" + name);
}

TEST_F(CurrentDirectoryTest, WorkingDirectoryInsideADriveBecomesItsCurrentDirectory)
{
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(host("Data/Sub").c_str()), 0);
    mapDrives("C=/;T=" + root_ + ";U=" + root_ + "/second");
    int drive = getdisk();
    std::string directory = currentDirectoryOf(0);
    std::string ofC = currentDirectoryOf(3);
    ASSERT_EQ(chdir(saved), 0);

    EXPECT_EQ(drive, DriveT);  // the longest root that holds the working directory
    EXPECT_EQ(directory, "Data\\Sub");
    EXPECT_EQ(ofC, "");
}

TEST_F(CurrentDirectoryTest, FirstMappedDriveIsCurrentWithoutC)
{
    mapDrives("U=" + root_ + "/second;T=" + root_);
    EXPECT_EQ(getdisk(), DriveT);
    mapDrives("C=" + root_ + "/second;T=" + root_);
    EXPECT_EQ(getdisk(), 'C' - 'A');
}

TEST_F(CurrentDirectoryTest, NoMappedDriveMakesEverythingFail)
{
    mapDrives("garbage");
    EXPECT_EQ(getdisk(), -1);
    EXPECT_EQ(currentDirectoryOf(0), "<error>");
    EXPECT_EQ(_chdir("\\"), -1);
    EXPECT_EQ(_lopen("Data\\file.txt", OF_READ), HFILE_ERROR);
    ffblk block;
    EXPECT_EQ(findfirst("*.*", &block, FA_NORMAL), -1);
}

}  // namespace
