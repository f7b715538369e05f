// appendFile on real files in a temporary folder: every branch of the end-of-file handling, the
// message boxes (answered by user scripts), missing and unreadable files, and failures of the
// file layer in the middle of the copy, which must leave the target as it was.
#include "frame/append_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/file_bytes.h"

#include "platform/headless/script_api.h"
#include "platform/kernel/kernel_file.h"

namespace fs = std::filesystem;
using pellam::appendFile;
using pellam::FileLayer;

namespace {

constexpr const char* kOpenMessage = "Fail to open ";
constexpr const char* kSeekMessage = "Fail to seek to 2 before end ";
const std::string kSource = "first source line\r\nsecond\n";

class AppendFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "pellam-append-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = fs::canonical(pattern).string();
        firstFreeHandle_ = lowestFreeHandle();
    }

    void TearDown() override
    {
        // Every handle appendFile opened is closed again.
        EXPECT_EQ(lowestFreeHandle(), firstFreeHandle_) << "a file handle was left open";
        std::error_code ignored;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }

    std::string path(const std::string& name) const { return root_ + "/" + name; }


    // The handle the file layer gives out next (it hands out the lowest free one).
    HFILE lowestFreeHandle()
    {
        std::string probe = path("handle-probe");
        writeBytes(probe, "");
        HFILE handle = _lopen(probe.c_str(), OF_READ);
        _lclose(handle);
        return handle;
    }

    // A script that answers one message box with this text, captioned with the target's name;
    // empty when no box may appear (one that does then finds no input and fails the run).
    static std::string answer(const char* message, const std::string& target)
    {
        if (!message) return "";
        return "expect dialog \"" + target + "\"\nexpect text 101 \"" + message + "\"\nkey Enter\n";
    }

    // appendFile under a script that expects `message` (or no box); the result.
    int16_t appendAnswered(const char* message, const std::string& target, const std::string& source,
                           const char* line, const FileLayer& files = FileLayer{})
    {
        int16_t result = -1;
        auto run = pellam::platform::runScript(answer(message, target), [&] {
            result = appendFile(target.c_str(), source.c_str(), line, files);
        });
        EXPECT_FALSE(run.failed) << (run.messages.empty() ? std::string() : run.messages.front());
        EXPECT_EQ(run.stepsLeft, 0) << "the expected message box did not appear";
        return result;
    }

    std::string root_;
    HFILE firstFreeHandle_ = 0;
};

// The end of the target decides whether a line break comes first and whether a Ctrl-Z goes.
TEST_F(AppendFileTest, EndOfFileHandlingOfExistingTargets)
{
    struct Case {
        const char* name;
        std::string before;
        const char* message;  // the message box shown, or null
        std::string after;    // before the line and the source
    };
    const Case cases[] = {
        {"ends with a line feed", "a\r\nb\r\n", nullptr, "a\r\nb\r\n"},
        {"ends with a bare line feed", "a\nb\n", nullptr, "a\nb\n"},
        {"ends without a line feed", "a\r\nb", nullptr, "a\r\nb\r\n"},
        {"ends with a carriage return only", "a\r", nullptr, "a\r\r\n"},
        {"Ctrl-Z after a line feed", "a\r\n\x1a", nullptr, "a\r\n"},
        {"Ctrl-Z after other text", "ab\x1a", nullptr, "ab\r\n"},
        {"two bytes: line feed and Ctrl-Z", "\n\x1a", nullptr, "\n"},
        {"two bytes: text and Ctrl-Z", "x\x1a", nullptr, "x\r\n"},
        {"two bytes ending in a line feed", "\r\n", nullptr, "\r\n"},
        {"two Ctrl-Z: only the last goes", "a\x1a\x1a", nullptr, "a\x1a\r\n"},
        {"Ctrl-Z before the last byte stays", "a\x1a" "b", nullptr, "a\x1a" "b\r\n"},
        {"one byte: the seek fails", "x", kSeekMessage, "x"},
        {"one line feed: the seek fails", "\n", kSeekMessage, "\n"},
        {"one Ctrl-Z: the seek fails and it stays", "\x1a", kSeekMessage, "\x1a"},
        {"empty: the seek fails", "", kSeekMessage, ""},
    };
    const std::string source = path("source.txt");
    writeBytes(source, kSource);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path("target.txt");
        writeBytes(target, c.before);
        EXPECT_EQ(appendAnswered(c.message, target, source, "the line"), 1);
        EXPECT_EQ(readBytes(target), c.after + "the line\r\n" + kSource);
        EXPECT_EQ(readBytes(source), kSource);
    }
}

// Lines and sources of every size arrive whole, byte for byte.
TEST_F(AppendFileTest, LinesAndSourcesArriveWhole)
{
    std::string binary;
    for (int i = 0; i < 5000; ++i) binary += static_cast<char>(i * 7 % 256);
    struct Case {
        const char* name;
        std::string line;
        std::string source;
    };
    const Case cases[] = {
        {"empty line", "", kSource},
        {"empty source", "only the line", ""},
        {"both empty", "", ""},
        {"source of one block", "l", std::string(2048, 'b')},
        {"source of one block and a byte", "l", std::string(2049, 'b')},
        {"binary source with zeros and Ctrl-Z", "l", binary},
        {"source without a final line feed", "l", "no break at the end"},
        {"line longer than a write", std::string(70000, 'x'), "s"},
        {"source of 100000 bytes", "l", std::string(100000, 'q')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path("target.txt");
        const std::string source = path("source.bin");
        writeBytes(target, "old\n");
        writeBytes(source, c.source);
        EXPECT_EQ(appendAnswered(nullptr, target, source, c.line.c_str()), 1);
        EXPECT_EQ(readBytes(target), "old\n" + c.line + "\r\n" + c.source);
    }
}

// A target that does not exist is reported, created and written without a line break first.
TEST_F(AppendFileTest, MissingTargetIsReportedAndCreated)
{
    const std::string source = path("source.txt");
    writeBytes(source, kSource);
    const std::string target = path("new.txt");
    EXPECT_EQ(appendAnswered(kOpenMessage, target, source, "first"), 1);
    EXPECT_EQ(readBytes(target), "first\r\n" + kSource);
}

// What cannot be read or created gives 0, and the target keeps its bytes.
TEST_F(AppendFileTest, FailuresLeaveTheTargetAsItWas)
{
    struct Case {
        const char* name;
        std::optional<std::string> target;  // the target's bytes; none: no file
        bool targetIsDirectory;
        std::optional<std::string> source;  // none: no file
        bool sourceIsDirectory;
        const char* message;
        std::optional<std::string> after;  // none: no file afterwards
    };
    const Case cases[] = {
        {"missing source, target without a line feed", "a\r\nb", false, std::nullopt, false, nullptr, "a\r\nb"},
        {"missing source, target with a line feed", "a\n", false, std::nullopt, false, nullptr, "a\n"},
        {"missing source, Ctrl-Z after text", "ab\x1a", false, std::nullopt, false, nullptr, "ab\x1a"},
        {"missing source, Ctrl-Z after a line feed", "a\n\x1a", false, std::nullopt, false, nullptr, "a\n\x1a"},
        {"missing source, one-byte target", "x", false, std::nullopt, false, kSeekMessage, "x"},
        {"missing source, empty target", "", false, std::nullopt, false, kSeekMessage, ""},
        {"missing source and target: the target is created empty", std::nullopt, false, std::nullopt, false,
         kOpenMessage, ""},
        {"directory as source", "keep\n", false, std::nullopt, true, nullptr, "keep\n"},
        {"directory as target", std::nullopt, true, kSource, false, kOpenMessage, std::nullopt},
        {"directory as target and source", std::nullopt, true, std::nullopt, true, kOpenMessage, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path("target");
        const std::string source = path("source");
        std::error_code ignored;
        fs::remove_all(target, ignored);
        fs::remove_all(source, ignored);
        if (c.target) writeBytes(target, *c.target);
        if (c.targetIsDirectory) fs::create_directory(target);
        if (c.source) writeBytes(source, *c.source);
        if (c.sourceIsDirectory) fs::create_directory(source);

        EXPECT_EQ(appendAnswered(c.message, target, source, "line"), 0);
        EXPECT_EQ(readBytes(target), c.after);
        if (c.targetIsDirectory) {
            EXPECT_TRUE(fs::is_directory(target));
        }
    }
}

// A file that exists but cannot be opened for reading and writing is never emptied by the
// creation that follows the message.
TEST_F(AppendFileTest, ExistingFileThatCannotBeOpenedIsNotEmptied)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    const std::string source = path("source.txt");
    writeBytes(source, kSource);
    struct Case {
        const char* name;
        fs::perms permissions;
    };
    const Case cases[] = {
        {"write-only file", fs::perms::owner_write},
        {"read-only file", fs::perms::owner_read},
        {"no permissions", fs::perms::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path("locked.txt");
        std::error_code ignored;
        fs::permissions(target, fs::perms::owner_all, ignored);
        writeBytes(target, "precious\n");
        fs::permissions(target, c.permissions);
        EXPECT_EQ(appendAnswered(kOpenMessage, target, source, "line"), 0);
        fs::permissions(target, fs::perms::owner_all);
        EXPECT_EQ(readBytes(target), "precious\n");
    }
}

// With every file handle in use the target does not open; creating it then would empty it
// (the system's create cuts the file before it finds no handle free), so it is left alone.
TEST_F(AppendFileTest, ExistingTargetIsNotEmptiedWhenNoHandleIsFree)
{
    const std::string source = path("source.txt");
    const std::string target = path("target.txt");
    writeBytes(source, kSource);
    writeBytes(target, "precious\n");
    std::vector<HFILE> taken;
    for (HFILE handle; (handle = _lopen(source.c_str(), OF_READ)) != HFILE_ERROR;) taken.push_back(handle);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(appendAnswered(kOpenMessage, target, source, "line"), 0);
    for (HFILE handle : taken) _lclose(handle);
    EXPECT_EQ(readBytes(target), "precious\n");
}

// Appending a file to itself copies what it held when it was opened, and ends.
TEST_F(AppendFileTest, FileAppendedToItselfEnds)
{
    const std::string file = path("self.txt");
    writeBytes(file, "a\nb\n");
    EXPECT_EQ(appendAnswered(nullptr, file, file, "line"), 1);
    EXPECT_EQ(readBytes(file), "a\nb\nline\r\na\nb\n");
}

// A name with a wildcard is no file of the system: reported, not created.
TEST_F(AppendFileTest, WildcardTargetIsNotCreated)
{
    const std::string source = path("source.txt");
    writeBytes(source, kSource);
    const std::string target = path("t*.txt");
    EXPECT_EQ(appendAnswered(kOpenMessage, target, source, "line"), 0);
    EXPECT_FALSE(fs::exists(target));
}

// Failures of the file layer, injected: a failed seek over the Ctrl-Z, a read error in the
// source and a short write (disk full) give 0 and undo everything written.
namespace injected {
int readsLeft = -1;   // source reads that succeed before one fails; -1: none fails
int writesLeft = -1;  // writes that succeed before one falls short
bool failSeekBack = false;
HFILE sourceHandle = HFILE_ERROR;

HFILE open(LPCSTR path, int mode)
{
    HFILE handle = _lopen(path, mode);
    if (mode == OF_READ) sourceHandle = handle;
    return handle;
}
UINT read(HFILE file, LPVOID buffer, UINT count)
{
    if (file == sourceHandle && readsLeft >= 0 && readsLeft-- == 0) return static_cast<UINT>(HFILE_ERROR);
    return _lread(file, buffer, count);
}
UINT write(HFILE file, const void* buffer, UINT count)
{
    if (count > 0 && writesLeft >= 0 && writesLeft-- == 0) return _lwrite(file, buffer, count / 2);
    return _lwrite(file, buffer, count);
}
LONG seek(HFILE file, LONG offset, int origin)
{
    if (failSeekBack && offset == -1 && origin == FILE_END) return -1;
    return _llseek(file, offset, origin);
}
}  // namespace injected

TEST_F(AppendFileTest, FailuresInTheMiddleUndoTheAppend)
{
    struct Case {
        const char* name;
        std::string before;
        int readsLeft;
        int writesLeft;
        bool failSeekBack;
    };
    const Case cases[] = {
        {"first source read fails", "a\n", 0, -1, false},
        {"third source read fails", "a\n", 2, -1, false},
        {"third source read fails, Ctrl-Z comes back", "a\x1a", 2, -1, false},
        {"line break and line written short", "ab", -1, 0, false},
        {"a block written short", "a\r\n\x1a", -1, 2, false},
        {"seek back over the Ctrl-Z fails", "ab\x1a", -1, -1, true},
    };
    const std::string source = path("source.bin");
    writeBytes(source, std::string(3 * 2048 + 100, 's'));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = path("target.txt");
        writeBytes(target, c.before);
        injected::readsLeft = c.readsLeft;
        injected::writesLeft = c.writesLeft;
        injected::failSeekBack = c.failSeekBack;
        injected::sourceHandle = HFILE_ERROR;
        FileLayer files;
        files.open = injected::open;
        files.read = injected::read;
        files.write = injected::write;
        files.seek = injected::seek;
        EXPECT_EQ(appendAnswered(nullptr, target, source, "line", files), 0);
        EXPECT_EQ(readBytes(target), c.before);
    }
    injected::readsLeft = injected::writesLeft = -1;
    injected::failSeekBack = false;
}

// The system's own path form reaches the same file (drive C: is the host's root here).
TEST_F(AppendFileTest, SystemPathsWork)
{
    const std::string target = path("target.txt");
    const std::string source = path("source.txt");
    writeBytes(target, "x\n");
    writeBytes(source, "s");
    std::string systemTarget = "C:" + target;
    for (char& ch : systemTarget)
        if (ch == '/') ch = '\\';
    EXPECT_EQ(appendAnswered(nullptr, systemTarget, source, "line"), 1);
    EXPECT_EQ(readBytes(target), "x\nline\r\ns");
}

}  // namespace
