// Path mapping: drives, separators, "." and "..", relative paths and names without regard to case.
#include "mapped_drive_fixture.h"
#include "platform/kernel/dos_curdir.h"
#include "platform/kernel/path_map.h"

namespace {

using pellam::platform::mapPath;
using pellam::platform::resolvePath;

class PathMapTest : public MappedDriveTest {
protected:
    void SetUp() override
    {
        MappedDriveTest::SetUp();
        makeDirectory("Data/Sub Dir");
        writeFile("Data/Sub Dir/Report.TXT", "r");
    }

    // Maps each system path and compares with the host path relative to the mapped root.
    struct Case {
        const char* path;
        const char* expected;  // relative to the root; "" is the root itself
    };
    void expectMappings(std::initializer_list<Case> cases)
    {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            std::optional<std::string> mapped = mapPath(c.path);
            ASSERT_TRUE(mapped.has_value());
            EXPECT_EQ(*mapped, host(c.expected));
        }
    }
};

TEST_F(PathMapTest, NamesResolveWithoutRegardToCase)
{
    expectMappings({
        {"T:\\DATA\\SUB DIR\\REPORT.TXT", "Data/Sub Dir/Report.TXT"},
        {"t:/data/sub dir/report.txt", "Data/Sub Dir/Report.TXT"},
        {"T:\\Data\\Sub Dir\\Report.TXT", "Data/Sub Dir/Report.TXT"},
        {"T:\\data\\SUB DIR\\new.txt", "Data/Sub Dir/new.txt"},
        {"T:\\data\\Missing\\Deeper\\X.TXT", "Data/Missing/Deeper/X.TXT"},
        {"T:\\data", "Data"},
    });
}

TEST_F(PathMapTest, ExactMatchComesBeforeOtherCases)
{
    writeFile("abc", "lower");
    writeFile("ABC", "upper");
    expectMappings({
        {"T:\\abc", "abc"},
        {"T:\\ABC", "ABC"},
        {"T:\\Abc", "ABC"},  // first in byte order among the matches
    });
}

TEST_F(PathMapTest, SeparatorsOfBothKindsInAnyNumber)
{
    expectMappings({
        {"T:\\\\Data//Sub Dir\\/Report.TXT", "Data/Sub Dir/Report.TXT"},
        {"T:\\Data\\", "Data"},
        {"T:/", ""},
        {"T:\\", ""},
        {"T:", ""},
    });
}

TEST_F(PathMapTest, DotsResolveInSystemFormAndStayInsideTheDrive)
{
    expectMappings({
        {"T:\\..\\..\\etc\\passwd", "etc/passwd"},
        {"T:\\..", ""},
        {"T:..\\..", ""},
        {"\\..\\x", "x"},
        {"T:\\Data\\..\\..\\..\\b", "b"},
        {"T:\\data\\.\\sub dir\\..\\c", "Data/c"},
        {"T:\\.\\.\\Data\\.", "Data"},
        {"T:\\a\\..\\..\\Data\\Sub Dir\\..\\..\\..\\etc", "etc"},
    });
}

TEST_F(PathMapTest, DotsAreResolvedBeforeTheDiskIsAsked)
{
    // "missing\.." is the root even though "missing" does not exist, as the system resolves it.
    expectMappings({{"T:\\missing\\..\\Data", "Data"}});
}

TEST_F(PathMapTest, RelativePathsFollowTheCurrentDirectory)
{
    ASSERT_EQ(_chdir("T:\\data"), 0);
    expectMappings({
        {"sub dir\\report.txt", "Data/Sub Dir/Report.TXT"},
        {"T:sub dir", "Data/Sub Dir"},
        {".\\x", "Data/x"},
        {"..\\y", "y"},
        {"..\\..\\..\\y", "y"},
        {"\\z", "z"},
        {"T:\\z", "z"},
    });
}

TEST_F(PathMapTest, ResolvedPathKeepsDriveAndNamesAsOnDisk)
{
    std::optional<pellam::platform::MappedPath> mapped = resolvePath("t:\\data\\sub dir\\new.txt");
    ASSERT_TRUE(mapped.has_value());
    EXPECT_EQ(mapped->drive, 'T');
    EXPECT_EQ(mapped->names, (pellam::platform::PathComponents{"Data", "Sub Dir", "new.txt"}));
}

TEST_F(PathMapTest, BadPathsFail)
{
    for (const char* path : {"", "Q:\\x", "Q:", "work:x.db", ":work:x", "T:\\a*b", "T:\\?",
                             "T:\\Data\\*\\x", "T:\\a\\b:c", "1:\\x"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(mapPath(path).has_value());
    }
    EXPECT_FALSE(mapPath(std::string_view("T:\\a\0b", 6)).has_value());
}

TEST_F(PathMapTest, DefaultDriveCMapsTheHostRoot)
{
    unsetenv("PELLAM_DRIVES");
    pellam::platform::reloadDriveSettings();
    EXPECT_EQ(mapPath("C:\\"), "/");
    EXPECT_EQ(mapPath(("C:" + root_ + "/data/sub dir").c_str()), host("Data/Sub Dir"));
    EXPECT_EQ(mapPath(root_ + "/Data"), host("Data"));
    EXPECT_FALSE(mapPath("D:\\x").has_value());
}

TEST_F(PathMapTest, SeveralDrivesMapApart)
{
    makeDirectory("second");
    mapDrives("T=" + root_ + ";U=" + root_ + "/second/");
    expectMappings({
        {"U:\\file.txt", "second/file.txt"},
        {"U:\\..\\Data", "second/Data"},
        {"T:\\Data", "Data"},
    });
}

}  // namespace
