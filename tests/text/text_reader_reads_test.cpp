// TextReader's use of the file layer: 512-byte requests, reading only as far as needed, read errors.
// The test program's own _lread stands in front of the platform's and forwards to it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kernel/kernel_file.h"
#include "tests/text/temp_files.h"
#include "text/text_reader.h"

namespace {

struct ReadLog {
    bool recording = false;
    std::vector<UINT> requests;
    int failAtCall = -1;  // this call (0-based, while recording) and all later ones fail
};

ReadLog readLog;

}  // namespace

extern "C" UINT _lread(HFILE file, LPVOID buffer, UINT count)
{
    using ReadFn = UINT (*)(HFILE, LPVOID, UINT);
    static ReadFn platformRead = reinterpret_cast<ReadFn>(dlsym(RTLD_NEXT, "_lread"));
    if (readLog.recording) {
        int call = static_cast<int>(readLog.requests.size());
        readLog.requests.push_back(count);
        if (readLog.failAtCall >= 0 && call >= readLog.failAtCall) return static_cast<UINT>(HFILE_ERROR);
    }
    return platformRead(file, buffer, count);
}

namespace {

using pellam::TextReader;

class TextReaderReadsTest : public TempFilesTest {
protected:
    void SetUp() override
    {
        TempFilesTest::SetUp();
        readLog = ReadLog{};
        readLog.recording = true;
    }
    void TearDown() override
    {
        readLog = ReadLog{};
        TempFilesTest::TearDown();
    }
};

std::string numberedLines(int count)
{
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += "line " + std::to_string(i) + "\n";
    return bytes;
}

}  // namespace

TEST_F(TextReaderReadsTest, ReadsWholeBlocksOnlyAsFarAsNeeded)
{
    const std::string bytes = numberedLines(2000);  // about 19 kB
    TextReader reader(writeFile("lines.txt", bytes).c_str());
    EXPECT_TRUE(readLog.requests.empty());  // opening reads nothing
    EXPECT_FALSE(reader.eof());
    EXPECT_EQ(readLog.requests.size(), 1u);
    EXPECT_STREQ(reader.readLine().text(), "line 0");
    EXPECT_EQ(readLog.requests.size(), 1u);
    while (!reader.eof()) reader.readLine();
    for (UINT count : readLog.requests) EXPECT_EQ(count, 512);
    // Every block once, and one read that finds the end.
    EXPECT_EQ(readLog.requests.size(), (bytes.size() + 511) / 512 + 1);
    // At the end no further reads happen.
    std::size_t reads = readLog.requests.size();
    reader.eof();
    reader.readLine();
    EXPECT_EQ(readLog.requests.size(), reads);
}

// A read error ends the file where it happens: the text read so far still comes out, nothing after.
TEST_F(TextReaderReadsTest, ReadErrorEndsTheFileThere)
{
    std::string bytes(500, 'a');
    bytes += "\nfirst block ends inside this line";  // 512 bytes reach into "first block ..."
    bytes += std::string(600, 'b') + "\nnever read\n";
    std::string path = writeFile("error.txt", bytes);
    const struct {
        int failAtCall;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {}},
        {1, {std::string(500, 'a'), bytes.substr(501, 11)}},
        {2, {std::string(500, 'a'), bytes.substr(501, 1024 - 501)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("read " + std::to_string(c.failAtCall) + " fails");
        readLog = ReadLog{};
        readLog.recording = true;
        readLog.failAtCall = c.failAtCall;
        TextReader reader(path.c_str());
        std::vector<std::string> lines;
        while (!reader.eof()) lines.emplace_back(reader.readLine().text());
        EXPECT_EQ(lines, c.lines);
        EXPECT_STREQ(reader.readLine().text(), "");
        // After the error the reader does not try again.
        EXPECT_EQ(readLog.requests.size(), static_cast<std::size_t>(c.failAtCall) + 1);
    }
}
