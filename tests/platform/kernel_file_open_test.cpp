// _lopen and _lcreat: access modes, creation and truncation, and the paths they refuse.
#include "mapped_drive_fixture.h"
#include "platform/kernel/kernel_file.h"

#include <sys/stat.h>

namespace {

using OpenTest = MappedDriveTest;

constexpr UINT Error = static_cast<UINT>(HFILE_ERROR);

TEST_F(OpenTest, AccessModeDecidesWhatTheHandleMayDo)
{
    struct Case {
        const char* name;
        int mode;
        bool canRead;
        bool canWrite;
    };
    // The sharing flags are combined with the access value but do not change what the handle may
    // do: OF_READ with OF_SHARE_DENY_READ still reads.
    const Case cases[] = {
        {"read", OF_READ, true, false},
        {"write", OF_WRITE, false, true},
        {"read-write", OF_READWRITE, true, true},
        {"read, deny write", OF_READ | OF_SHARE_DENY_WRITE, true, false},
        {"read-write, exclusive", OF_READWRITE | OF_SHARE_EXCLUSIVE, true, true},
        {"write, deny none", OF_WRITE | OF_SHARE_DENY_NONE, false, true},
        {"read, deny read", OF_READ | OF_SHARE_DENY_READ, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The writable cases change the file, so each case starts from "hello" again.
        writeFile("data.txt", "hello");
        // The case of the name differs from the file on disk, so the open also depends on a lookup
        // that ignores case.
        HFILE h = _lopen("T:\\DATA.TXT", c.mode);
        ASSERT_NE(h, HFILE_ERROR);
        EXPECT_GE(h, FIRST_FILE_HANDLE);

        char buffer[8] = {};
        UINT got = _lread(h, buffer, 5);
        if (c.canRead) {
            EXPECT_EQ(got, 5u);
            EXPECT_STREQ(buffer, "hello");
            // After a successful read the handle stands at 5. Going back to 0 lets the write below
            // land at the start, as it does in the write-only cases, where the read failed and
            // moved nothing.
            EXPECT_EQ(_llseek(h, 0, FILE_BEGIN), 0);
        } else {
            EXPECT_EQ(got, Error);
        }
        EXPECT_EQ(_lwrite(h, "XY", 2), c.canWrite ? 2u : Error);
        EXPECT_EQ(_lclose(h), 0);
        // Two bytes replace "he" and the rest stays, giving "XYllo"; a write in the middle of a
        // file does not cut it.
        EXPECT_EQ(readFile("data.txt"), c.canWrite ? "XYllo" : "hello");
    }
}

TEST_F(OpenTest, OpeningNeverCreatesOrTruncates)
{
    for (int mode : {OF_READ, OF_WRITE, OF_READWRITE}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(_lopen("T:\\new.txt", mode), HFILE_ERROR);
        EXPECT_FALSE(exists("new.txt"));
    }
    writeFile("kept.txt", "content");
    // Opening for writing and closing at once must leave the content, since only _lcreat empties a
    // file.
    HFILE h = _lopen("T:\\kept.txt", OF_WRITE);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(readFile("kept.txt"), "content");
}

TEST_F(OpenTest, BadModesAreRefused)
{
    writeFile("data.txt", "hello");
    // The file exists and opens with ordinary modes, so a failure here comes from the mode alone.
    // 3 is the first value after OF_READWRITE.
    for (int mode : {3, 0x80, 0x1000, OF_READ | 0x100, -1}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(_lopen("T:\\data.txt", mode), HFILE_ERROR);
    }
}

TEST_F(OpenTest, OnlyOrdinaryFilesOpen)
{
    makeDirectory("folder");
    // A plain blocking open of a pipe for reading waits for a writer. There is none here, so
    // _lopen has to refuse the pipe without waiting, or the test would hang.
    ASSERT_EQ(mkfifo(host("pipe").c_str(), 0600), 0);
    // T stays at the test's own directory, while D points to /dev so that D:\null names a
    // character device.
    mapDrives("T=" + root_ + ";D=/dev");
    struct Case {
        const char* path;
    };
    // Directories and bare drives, a pipe, a device, a missing parent directory, an unmapped
    // drive, a prefix longer than one letter, wildcards and the empty path. Opening and creating
    // must refuse them alike.
    const Case cases[] = {
        {"T:\\folder"}, {"T:\\folder\\"}, {"T:\\"}, {"T:"}, {"T:\\pipe"}, {"D:\\null"},
        {"T:\\missing\\a.txt"}, {"Q:\\a.txt"}, {"work:a.txt"},
        {"T:\\*.txt"}, {"T:\\a?.txt"}, {""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        for (int mode : {OF_READ, OF_WRITE, OF_READWRITE})
            EXPECT_EQ(_lopen(c.path, mode), HFILE_ERROR) << mode;
        EXPECT_EQ(_lcreat(c.path, 0), HFILE_ERROR);
    }
    EXPECT_EQ(_lopen(nullptr, OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat(nullptr, 0), HFILE_ERROR);
    // The host allows * and ? in file names, so a create that passed them on would have left files
    // with these names.
    EXPECT_FALSE(exists("*.txt"));
    EXPECT_FALSE(exists("a?.txt"));
}

TEST_F(OpenTest, CreateMakesAnEmptyReadWriteFile)
{
    HFILE h = _lcreat("T:\\created.txt", 0);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_TRUE(exists("created.txt"));
    EXPECT_EQ(readFile("created.txt"), "");
    EXPECT_EQ(_lwrite(h, "abc", 3), 3u);
    // The write left the handle at 3; without going back to 0 the read would find the end of the
    // file.
    EXPECT_EQ(_llseek(h, 0, FILE_BEGIN), 0);
    char buffer[4] = {};
    EXPECT_EQ(_lread(h, buffer, 3), 3u);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(readFile("created.txt"), "abc");
}

TEST_F(OpenTest, CreateTruncatesAnExistingFileFoundWithoutRegardToCase)
{
    writeFile("Report.TXT", "old content");
    HFILE h = _lcreat("T:\\report.txt", 0);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lwrite(h, "new", 3), 3u);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(readFile("Report.TXT"), "new");
    // On a host that distinguishes case, a create that missed the existing file would put a second
    // one beside it.
    EXPECT_FALSE(exists("report.txt"));
}

TEST_F(OpenTest, CreateInAnExistingDirectoryKeepsTheNewNameAsGiven)
{
    makeDirectory("Sub");
    // SUB has to match the existing Sub, but New.Txt has nothing to match and is stored as the
    // caller spelled it.
    HFILE h = _lcreat("T:\\SUB\\New.Txt", 0);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_TRUE(exists("Sub/New.Txt"));
}

TEST_F(OpenTest, ReadOnlyAttributeLetsThisHandleWriteButNoLaterWriter)
{
    // Attribute 1 marks the file read-only, yet the handle that created it can still write to it.
    HFILE h = _lcreat("T:\\locked.txt", 1);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lwrite(h, "data", 4), 4u);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(readFile("locked.txt"), "data");
    struct stat info;
    ASSERT_EQ(stat(host("locked.txt").c_str(), &info), 0);
    // 0222 covers the write permission of owner, group and others. Looking at the bits gives the
    // same answer under root, whom permissions would not stop from opening the file.
    EXPECT_EQ(info.st_mode & 0222, 0u);
}

TEST_F(OpenTest, BadCreateAttributesAreRefused)
{
    for (int attribute : {8, -1, 0x20, 0x100}) {
        SCOPED_TRACE(attribute);
        EXPECT_EQ(_lcreat("T:\\new.txt", attribute), HFILE_ERROR);
        // The attribute has to be checked before anything is created, since a refused call may not
        // leave a file behind.
        EXPECT_FALSE(exists("new.txt"));
    }
    // The first of these creates the file and the other two open it again through _lcreat, so none
    // of these attributes may block a later create.
    for (int attribute : {2, 4, 6}) {
        SCOPED_TRACE(attribute);
        HFILE h = _lcreat("T:\\new.txt", attribute);
        ASSERT_NE(h, HFILE_ERROR);
        EXPECT_EQ(_lclose(h), 0);
    }
}

}  // namespace
