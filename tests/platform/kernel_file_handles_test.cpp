// File handles: values that are no open file, closing twice, and a full handle table.
#include "mapped_drive_fixture.h"
#include "platform/kernel/kernel_file.h"

#include <set>
#include <vector>

namespace {

using HandleTest = MappedDriveTest;

constexpr UINT Error = static_cast<UINT>(HFILE_ERROR);

void expectNoOpenFile(HFILE h)
{
    char buffer[4] = {};
    EXPECT_EQ(_lread(h, buffer, 4), Error);
    EXPECT_EQ(_lwrite(h, "abcd", 4), Error);
    EXPECT_EQ(_lwrite(h, "", 0), Error);
    EXPECT_EQ(_llseek(h, 0, FILE_BEGIN), -1);
    EXPECT_EQ(_lclose(h), HFILE_ERROR);
}

TEST_F(HandleTest, ValuesThatAreNoOpenFileGiveTheErrorValue)
{
    for (HFILE h : {HFILE(0), HFILE(1), HFILE(2), HFILE(3), HFILE(4), HFILE(-1), HFILE(-32768),
                    HFILE(FIRST_FILE_HANDLE), HFILE(FILE_HANDLE_LIMIT), HFILE(12345),
                    HFILE(32767)}) {
        SCOPED_TRACE(h);
        expectNoOpenFile(h);
    }
}

TEST_F(HandleTest, ClosedHandleIsDeadAndClosingAgainFails)
{
    writeFile("a.txt", "abc");
    HFILE h = _lopen("T:\\a.txt", OF_READWRITE);
    ASSERT_NE(h, HFILE_ERROR);
    EXPECT_EQ(_lclose(h), 0);
    expectNoOpenFile(h);
    EXPECT_EQ(readFile("a.txt"), "abc");
}

TEST_F(HandleTest, LowestFreeHandleComesFirst)
{
    writeFile("a.txt", "abc");
    HFILE first = _lopen("T:\\a.txt", OF_READ);
    HFILE second = _lopen("T:\\a.txt", OF_READ);
    ASSERT_NE(first, HFILE_ERROR);
    ASSERT_NE(second, HFILE_ERROR);
    EXPECT_EQ(first, FIRST_FILE_HANDLE);
    EXPECT_EQ(second, FIRST_FILE_HANDLE + 1);
    EXPECT_EQ(_lclose(first), 0);
    HFILE again = _lcreat("T:\\b.txt", 0);
    EXPECT_EQ(again, first);
    EXPECT_EQ(_lclose(again), 0);
    EXPECT_EQ(_lclose(second), 0);
}

TEST_F(HandleTest, FullTableRefusesUntilAHandleIsClosed)
{
    writeFile("a.txt", "abc");
    std::vector<HFILE> open;
    for (int i = 0; i < 1000; ++i) {
        HFILE h = _lopen("T:\\a.txt", OF_READ);
        if (h == HFILE_ERROR) break;
        open.push_back(h);
    }
    const std::size_t capacity = FILE_HANDLE_LIMIT - FIRST_FILE_HANDLE;
    ASSERT_EQ(open.size(), capacity);
    std::set<HFILE> distinct(open.begin(), open.end());
    EXPECT_EQ(distinct.size(), capacity);
    EXPECT_EQ(*distinct.begin(), FIRST_FILE_HANDLE);
    EXPECT_EQ(*distinct.rbegin(), FILE_HANDLE_LIMIT - 1);

    EXPECT_EQ(_lopen("T:\\a.txt", OF_READ), HFILE_ERROR);
    EXPECT_EQ(_lcreat("T:\\full.txt", 0), HFILE_ERROR);

    // Every open handle still works while the table is full.
    char byte = 0;
    EXPECT_EQ(_lread(open.back(), &byte, 1), 1u);
    EXPECT_EQ(byte, 'a');

    HFILE freed = open[10];
    EXPECT_EQ(_lclose(freed), 0);
    HFILE reused = _lopen("T:\\a.txt", OF_READ);
    EXPECT_EQ(reused, freed);
    open[10] = reused;
    EXPECT_EQ(_lopen("T:\\a.txt", OF_READ), HFILE_ERROR);

    for (HFILE h : open) EXPECT_EQ(_lclose(h), 0);
    HFILE after = _lopen("T:\\a.txt", OF_READ);
    EXPECT_EQ(after, FIRST_FILE_HANDLE);
    EXPECT_EQ(_lclose(after), 0);
}

TEST_F(HandleTest, FailedOpensTakeNoHandle)
{
    for (int i = 0; i < 2 * FILE_HANDLE_LIMIT; ++i)
        ASSERT_EQ(_lopen("T:\\missing.txt", OF_READ), HFILE_ERROR);
    writeFile("a.txt", "abc");
    HFILE h = _lopen("T:\\a.txt", OF_READ);
    EXPECT_EQ(h, FIRST_FILE_HANDLE);
    EXPECT_EQ(_lclose(h), 0);
}

}  // namespace
