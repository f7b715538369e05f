// _lread, _lwrite and _llseek on open files: positions, the end of the file, truncation.
#include "mapped_drive_fixture.h"
#include "platform/kernel/kernel_file.h"

#include <climits>
#include <vector>

namespace {

// HFILE_ERROR is a handle value, while _lread and _lwrite return UINT; the cast gives both sides
// of those comparisons the same type.
constexpr UINT Error = static_cast<UINT>(HFILE_ERROR);

// Gives each test a fresh ten-byte file in which the byte at position n is the digit n. One byte
// read back therefore tells where the handle stood, and a changed size or content shows at once in
// readFile.
class FileIoTest : public MappedDriveTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because writeFile is one of its helpers.
        MappedDriveTest::SetUp();
        writeFile("digits.txt", "0123456789");
    }

    // Opens digits.txt, for reading and writing unless told otherwise. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value; after a failed open the
    // test goes on with HFILE_ERROR and its later checks fail too.
    HFILE open(int mode = OF_READWRITE)
    {
        HFILE h = _lopen("T:\\digits.txt", mode);
        EXPECT_NE(h, HFILE_ERROR);
        return h;
    }
};

TEST_F(FileIoTest, SeekFromEachOrigin)
{
    struct Case {
        const char* name;
        LONG start;     // position before the seek
        LONG offset;
        int origin;
        LONG expected;  // result of the seek; -1 leaves the position at start
    };
    // The file is 10 bytes long, so FILE_END with -2 gives 8 and with -11 would give -1, which is
    // refused. Positions past the end are allowed, such as 25. INT32_MAX is accepted from the
    // beginning, but from the end it would be 10 more than the largest position and fails.
    const Case cases[] = {
        {"begin 0", 5, 0, FILE_BEGIN, 0},
        {"begin 4", 0, 4, FILE_BEGIN, 4},
        {"begin at end", 0, 10, FILE_BEGIN, 10},
        {"begin beyond end", 0, 25, FILE_BEGIN, 25},
        {"begin negative", 3, -1, FILE_BEGIN, -1},
        {"current forward", 4, 3, FILE_CURRENT, 7},
        {"current back to 0", 4, -4, FILE_CURRENT, 0},
        {"current 0 tells", 6, 0, FILE_CURRENT, 6},
        {"current before start", 4, -5, FILE_CURRENT, -1},
        {"end 0", 0, 0, FILE_END, 10},
        {"end -2", 0, -2, FILE_END, 8},
        {"end -10", 3, -10, FILE_END, 0},
        {"end before start", 3, -11, FILE_END, -1},
        {"end beyond", 0, 5, FILE_END, 15},
        {"beyond 2^31 - 1", 0, LONG(INT32_MAX), FILE_END, -1},
        {"largest position", 0, LONG(INT32_MAX), FILE_BEGIN, LONG(INT32_MAX)},
        {"bad origin 3", 2, 0, 3, -1},
        {"bad origin -1", 2, 0, -1, -1},
    };
    HFILE h = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves the handle at some other position, so each case first seeks
        // absolutely. ASSERT stops the test here because the checks below rely on this start.
        ASSERT_EQ(_llseek(h, c.start, FILE_BEGIN), c.start);
        EXPECT_EQ(_llseek(h, c.offset, c.origin), c.expected);
        // A refused seek must not move the handle. In "current before start" 4 - 5 is negative, so
        // the position stays 4 and the next byte read is '4'.
        LONG now = c.expected == -1 ? c.start : c.expected;
        EXPECT_EQ(_llseek(h, 0, FILE_CURRENT), now);
        char byte = 0;
        if (now < 10) {
            EXPECT_EQ(_lread(h, &byte, 1), 1u);
            EXPECT_EQ(byte, '0' + now);
        } else {
            // At 10 or beyond, a read gives 0 bytes, which is not the error value.
            EXPECT_EQ(_lread(h, &byte, 1), 0u);
        }
    }
    EXPECT_EQ(_lclose(h), 0);
    // The handle could write, so this shows that seeking to 25 or INT32_MAX and reading there did
    // not extend the file.
    EXPECT_EQ(readFile("digits.txt"), "0123456789");
}

TEST_F(FileIoTest, ReadsInPiecesThenZeroAtTheEnd)
{
    HFILE h = open(OF_READ);
    char buffer[16] = {};
    EXPECT_EQ(_lread(h, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // Four bytes are gone, so a request for 16 returns the remaining 6. The short count is a
    // success, and only the reads after it return 0.
    EXPECT_EQ(_lread(h, buffer, 16), 6u);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(_lread(h, buffer, 16), 0u);
    EXPECT_EQ(_lread(h, buffer, 16), 0u);
    EXPECT_EQ(_lread(h, buffer, 0), 0u);
    EXPECT_EQ(_lclose(h), 0);
}

TEST_F(FileIoTest, WriteBeyondTheEndFillsTheGapWithZeros)
{
    HFILE h = open(OF_WRITE);
    EXPECT_EQ(_llseek(h, 15, FILE_BEGIN), 15);
    EXPECT_EQ(_lwrite(h, "X", 1), 1u);
    EXPECT_EQ(_lclose(h), 0);
    // The explicit length keeps the zero bytes, at which a plain C string would end: 10 digits, 5
    // zeros for positions 10 to 14, and the X at 15 make 16 bytes.
    EXPECT_EQ(readFile("digits.txt"), std::string("0123456789\0\0\0\0\0X", 16));
}

TEST_F(FileIoTest, WriteOfZeroBytesSetsTheSizeToThePosition)
{
    struct Case {
        const char* name;
        LONG position;
        std::string expected;
    };
    // The size becomes the position, whether that shortens the file (4 keeps "0123"), leaves it
    // alone (10) or adds zeros (12 adds two).
    const Case cases[] = {
        {"cut", 4, "0123"},
        {"cut to empty", 0, ""},
        {"at the end", 10, "0123456789"},
        {"extend", 12, std::string("0123456789\0\0", 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes the size of the file, so the ten digits are written again before the
        // next one.
        writeFile("digits.txt", "0123456789");
        HFILE h = open(OF_WRITE);
        ASSERT_EQ(_llseek(h, c.position, FILE_BEGIN), c.position);
        // The buffer holds text to show that none of it is written when the count is 0. The result
        // 0 means success here, as a failure would return Error.
        EXPECT_EQ(_lwrite(h, "ignored", 0), 0u);
        EXPECT_EQ(_llseek(h, 0, FILE_CURRENT), c.position);
        EXPECT_EQ(_lclose(h), 0);
        EXPECT_EQ(readFile("digits.txt"), c.expected);
    }
}

TEST_F(FileIoTest, WriteOfZeroBytesThroughAReadOnlyHandleFailsAndKeepsTheFile)
{
    HFILE h = open(OF_READ);
    // Position 3 makes a wrongly performed cut visible: the file would then hold "012".
    ASSERT_EQ(_llseek(h, 3, FILE_BEGIN), 3);
    EXPECT_EQ(_lwrite(h, "", 0), Error);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(readFile("digits.txt"), "0123456789");
}

TEST_F(FileIoTest, CountsThatWouldLookLikeTheErrorValue)
{
    // A read of 65535 bytes stops one short, so that its result is no error value; a write of
    // 65535 bytes is refused whole.
    writeFile("big.bin", std::string(70000, 'b'));
    HFILE h = _lopen("T:\\big.bin", OF_READWRITE);
    ASSERT_NE(h, HFILE_ERROR);
    std::vector<char> buffer(65535);
    // The file has 70000 bytes, so the end of the file cannot explain the one missing byte.
    EXPECT_EQ(_lread(h, buffer.data(), 65535), 65534u);
    EXPECT_EQ(_lwrite(h, buffer.data(), 65535), Error);
    // The refused write has not moved the handle, which still stands where the read left it.
    EXPECT_EQ(_llseek(h, 0, FILE_CURRENT), 65534);
    EXPECT_EQ(_lwrite(h, buffer.data(), 65534), 65534u);
    // Writing 65534 bytes at position 65534 ends at 131068, past the old size of 70000, so the end
    // of the file is now twice 65534.
    EXPECT_EQ(_llseek(h, 0, FILE_END), 65534 * 2);
    EXPECT_EQ(_lclose(h), 0);
}

TEST_F(FileIoTest, NullBufferIsAnError)
{
    HFILE h = open();
    // A null buffer is an error when bytes are asked for, but a read of 0 bytes has no use for the
    // buffer and returns 0. The position and content checked below show that the failed calls had
    // no effect.
    EXPECT_EQ(_lread(h, nullptr, 4), Error);
    EXPECT_EQ(_lwrite(h, nullptr, 4), Error);
    EXPECT_EQ(_lread(h, nullptr, 0), 0u);
    EXPECT_EQ(_llseek(h, 0, FILE_CURRENT), 0);
    EXPECT_EQ(_lclose(h), 0);
    EXPECT_EQ(readFile("digits.txt"), "0123456789");
}

}  // namespace

// A read-only handle reads ahead of its caller; positions and bytes must be exactly those of an
// unbuffered file, whatever the mix of reads and seeks.
TEST_F(MappedDriveTest, ReadOnlyHandleReadsAheadInvisibly)
{
    std::string content;
    // Since 7 and 26 have no common factor, 26 neighbouring bytes are all different letters. Bytes
    // taken from a wrong offset therefore differ from the expected ones unless the shift is a
    // multiple of 26.
    for (int i = 0; i < 50000; ++i) content += static_cast<char>('a' + (i * 7) % 26);
    writeFile("big.txt", content);
    HFILE h = _lopen("T:\\big.txt", OF_READ);
    ASSERT_NE(h, HFILE_ERROR);

    struct Step {
        const char* name;
        int seekOrigin;  // -1: no seek, read only
        LONG seekOffset;
        UINT readCount;
    };
    // The steps share one handle, so their order matters. The position runs 512, 512, 612, then
    // back to 562 and on to 862, 16862 and 36862; after the seek to the start it is 10, and the
    // last two steps end at 50000.
    const Step steps[] = {
        {"first small read", -1, 0, 512},
        {"tell", FILE_CURRENT, 0, 0},
        {"small read", -1, 0, 100},
        {"back 50", FILE_CURRENT, -50, 300},
        {"across a refill", -1, 0, 16000},
        {"large direct read", -1, 0, 20000},
        {"seek to start", FILE_BEGIN, 0, 10},
        {"seek from end", FILE_END, -5, 100},
        {"read at end", -1, 0, 10},
    };
    LONG expected = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.seekOrigin >= 0) {
            LONG base = s.seekOrigin == FILE_BEGIN ? 0
                        : s.seekOrigin == FILE_CURRENT ? expected
                                                       : static_cast<LONG>(content.size());
            expected = base + s.seekOffset;
            ASSERT_EQ(_llseek(h, s.seekOffset, s.seekOrigin), expected);
        }
        // The extra element keeps the buffer from being empty in the step that reads 0 bytes.
        std::vector<char> buffer(s.readCount + 1);
        UINT got = _lread(h, buffer.data(), s.readCount);
        // The count is cut to what is left: at 49995 a request for 100 bytes yields 5, and at
        // 50000 a request for 10 yields 0.
        UINT want = static_cast<UINT>(
            std::min<size_t>(s.readCount, content.size() - static_cast<size_t>(expected)));
        ASSERT_EQ(got, want);
        EXPECT_EQ(std::string(buffer.data(), got), content.substr(static_cast<size_t>(expected), got));
        expected += got;
        // The position reported must be the end of what the caller has received, not the point up
        // to which the file was read ahead.
        EXPECT_EQ(_llseek(h, 0, FILE_CURRENT), expected);
    }
    EXPECT_EQ(_lclose(h), 0);
}
