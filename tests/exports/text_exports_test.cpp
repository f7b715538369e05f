// The line reader exports, bound by name from a freshly loaded libpellam.so, on files in a temp dir.
#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fresh_library.h"

namespace {

class TextExportsTest : public FreshLibraryTest {
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it chose over the X characters, so this must be an array that
        // can be changed.
        char pattern[] = "/tmp/pellam-text-exports-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        FreshLibraryTest::SetUp();
    }

    void TearDown() override
    {
        // The library goes first: unloading closes the files it still holds open, and only then is
        // their folder removed.
        FreshLibraryTest::TearDown();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    void bindExports() override
    {
        bind(open, "PLTEXTOPEN");
        bind(readLine, "PLTEXTREADLINE");
        bind(eof, "PLTEXTEOF");
        bind(close, "PLTEXTCLOSE");
    }

    std::string writeFile(const std::string& name, const std::string& bytes)
    {
        std::string path = dir_ + "/" + name;
        // The stream is a temporary and closes at the end of this statement, so the bytes are in
        // the file before its path is returned. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string missingPath() const { return dir_ + "/missing.txt"; }

    static int openDescriptors()
    {
        int n = 0;
        if (DIR* d = opendir("/proc/self/fd")) {
            while (readdir(d)) ++n;
            closedir(d);
        }
        return n;
    }

    decltype(&::PLTEXTOPEN) open = nullptr;
    decltype(&::PLTEXTREADLINE) readLine = nullptr;
    decltype(&::PLTEXTEOF) eof = nullptr;
    decltype(&::PLTEXTCLOSE) close = nullptr;

private:
    std::string dir_;
};

}  // namespace

TEST_F(TextExportsTest, ReadsLinesUntilTheEnd)
{
    // Both kinds of line end are cut off, the empty line counts as a line, and the last one needs
    // no line feed. The end is reported only after "c" has been read.
    int16_t h = open(writeFile("abc.txt", "a\r\nb\n\nc").c_str());
    ASSERT_EQ(h, 0);
    const char* expected[] = {"a", "b", "", "c"};
    for (const char* line : expected) {
        SCOPED_TRACE(line);
        EXPECT_EQ(eof(h), 0);
        EXPECT_STREQ(readLine(h), line);
    }
    EXPECT_EQ(eof(h), 1);
    EXPECT_STREQ(readLine(h), "");
    EXPECT_EQ(eof(h), 1);
    close(h);
}

TEST_F(TextExportsTest, CarriageReturnOfALastLineStays)
{
    // A carriage return is dropped only as part of a line end; with no line feed after it, it
    // belongs to the text.
    int16_t h = open(writeFile("x.txt", "x\r").c_str());
    EXPECT_STREQ(readLine(h), "x\r");
    EXPECT_EQ(eof(h), 1);
}

TEST_F(TextExportsTest, EmptyFileIsAtItsEndRightAfterOpening)
{
    int16_t h = open(writeFile("empty.txt", "").c_str());
    ASSERT_EQ(h, 0);
    EXPECT_EQ(eof(h), 1);
    EXPECT_STREQ(readLine(h), "");
}

TEST_F(TextExportsTest, AFailedOpenKeepsItsSlotFree)
{
    int16_t first = open(writeFile("one.txt", "1\n").c_str());
    ASSERT_EQ(first, 0);
    // A failed open still returns the slot it would have used, 1, and not -1. The caller sees the
    // failure by eof giving 1 at once, and the next open gets the same slot.
    int16_t failed = open(missingPath().c_str());
    ASSERT_EQ(failed, 1);
    EXPECT_EQ(eof(failed), 1);
    EXPECT_STREQ(readLine(failed), "");
    EXPECT_EQ(open(nullptr), 1);
    EXPECT_EQ(open(missingPath().c_str()), 1);
    int16_t next = open(writeFile("two.txt", "2\n").c_str());
    EXPECT_EQ(next, 1);
    EXPECT_STREQ(readLine(next), "2");
    EXPECT_STREQ(readLine(first), "1");
}

TEST_F(TextExportsTest, TenSlotsAtMost)
{
    std::string path = writeFile("slot.txt", "line\n");
    for (int16_t i = 0; i < 10; ++i) EXPECT_EQ(open(path.c_str()), i);
    EXPECT_EQ(open(path.c_str()), -1);
    // With all ten slots taken the answer is -1 even for a missing file, where a free slot would
    // have given its number.
    EXPECT_EQ(open(missingPath().c_str()), -1);
    close(3);
    close(7);
    // The lowest free slot is taken first, so 3 comes back before 7.
    EXPECT_EQ(open(path.c_str()), 3);
    EXPECT_EQ(open(path.c_str()), 7);
    EXPECT_EQ(open(path.c_str()), -1);
    for (int16_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(readLine(i), "line");
        EXPECT_EQ(eof(i), 1);
        close(i);
    }
    EXPECT_EQ(open(path.c_str()), 0);
}

TEST_F(TextExportsTest, HandlesOutsideTheTableAreHarmless)
{
    std::string path = writeFile("keep.txt", "kept\n");
    ASSERT_EQ(open(path.c_str()), 0);
    // Valid handles are 0 to 9. The list takes the nearest value on each side and the limits of 16
    // bits.
    const int16_t outside[] = {-1, 10, 11, 255, 32767, -32768};
    for (int16_t h : outside) {
        SCOPED_TRACE(h);
        EXPECT_STREQ(readLine(h), "");
        EXPECT_EQ(eof(h), 1);
        close(h);
    }
    EXPECT_STREQ(readLine(0), "kept");
}

TEST_F(TextExportsTest, ClosedSlotReadsAsEmpty)
{
    int16_t h = open(writeFile("closed.txt", "a\nb\n").c_str());
    EXPECT_STREQ(readLine(h), "a");
    close(h);
    EXPECT_EQ(eof(h), 1);
    EXPECT_STREQ(readLine(h), "");
    close(h);
    EXPECT_EQ(eof(5), 1);  // never opened
    EXPECT_STREQ(readLine(5), "");
}

// The result text is shared by all slots: it holds the last line read until the next read.
TEST_F(TextExportsTest, SlotsReadIndependentlyIntoOneResult)
{
    int16_t a = open(writeFile("a.txt", "a1\na2\n").c_str());
    int16_t b = open(writeFile("b.txt", std::string(3000, 'b') + "\nb2").c_str());
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    const char* line = readLine(a);
    EXPECT_STREQ(line, "a1");
    // Copied into a string at once, because the next read from either slot overwrites the shared
    // text.
    EXPECT_EQ(std::string(readLine(b)), std::string(3000, 'b'));
    EXPECT_STREQ(readLine(a), "a2");
    EXPECT_STREQ(readLine(b), "b2");
    EXPECT_EQ(eof(a), 1);
    EXPECT_EQ(eof(b), 1);
}

TEST_F(TextExportsTest, LongLinesAcrossBlocks)
{
    std::string line2000(2000, 'w');
    std::string cutAt(32767, 'c');
    // The first line's carriage return is byte 512 and its line feed byte 513, so the pair is
    // split at a multiple of 512. The third line is cut at 32767 characters; "overflow" is
    // skipped, and the next read starts at "after".
    int16_t h = open(writeFile("long.txt", std::string(511, 'x') + "\r\n" + line2000 + "\n" + cutAt +
                                               "overflow\nafter")
                         .c_str());
    EXPECT_EQ(std::string(readLine(h)), std::string(511, 'x'));
    EXPECT_EQ(std::string(readLine(h)), line2000);
    EXPECT_EQ(std::string(readLine(h)), cutAt);
    EXPECT_STREQ(readLine(h), "after");
    EXPECT_EQ(eof(h), 1);
}

TEST_F(TextExportsTest, UnloadingClosesOpenFiles)
{
    std::string path = writeFile("fd.txt", "line\n");
    // The count includes the directory entries and the descriptor used for counting, so only
    // differences between two counts mean anything.
    const int before = openDescriptors();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(open(path.c_str()), i);
    EXPECT_EQ(openDescriptors(), before + 4);
    unload();
    EXPECT_EQ(openDescriptors(), before);
    load();
    EXPECT_EQ(open(path.c_str()), 0);  // a fresh load starts with ten free slots
}

TEST_F(TextExportsTest, SystemFormPath)
{
    std::string path = writeFile("Form.txt", "system form\n");
    // Gives a path such as C:\tmp\...\Form.txt, which must open the same file as the form with
    // slashes.
    std::string systemPath = "C:" + path;
    std::replace(systemPath.begin(), systemPath.end(), '/', '\\');
    int16_t h = open(systemPath.c_str());
    EXPECT_STREQ(readLine(h), "system form");
}
