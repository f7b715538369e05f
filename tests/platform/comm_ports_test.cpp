// The COM ports over pseudo-terminals: the mapping and the open errors, bytes both ways, queue
// counts and flushing, NUL dropping, a full transmit queue, a hung-up line, the device settings put
// back at close and at process end, and no controlling terminal taken.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/win_comm.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scoped_setting.h"

namespace {

namespace fs = std::filesystem;

// Drives the COM port calls against pseudo-terminals: MappedPort ties a port name to a pty, the
// test opens the port by name, and pty() plays the far end that sends, receives or hangs up. Open
// ports are state of the whole process, and a second open gives IE_OPEN, so a test that opens COM2
// in this process also closes it. What happens at process end, or in a new session, is tried in a
// forked child that reports through its exit status.
constexpr int kCom2 = 1;

// A scratch folder with a plain file, a directory and a named pipe in it.
class OddDevices {
public:
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    OddDevices() : root_(fs::temp_directory_path() / ("comm_ports_" + std::to_string(getpid())))
    {
        fs::create_directories(root_ / "folder");
        FILE* f = std::fopen((root_ / "plain.txt").c_str(), "w");
        std::fputs("not a line", f);
        std::fclose(f);
        // Nobody holds the other end of this pipe, so a blocking one-way open would wait for a
        // peer; OpenComm has to come back with an error instead.
        mkfifo((root_ / "pipe").c_str(), 0600);
    }
    ~OddDevices() { fs::remove_all(root_); }
    std::string path(const char* name) const { return (root_ / name).string(); }

private:
    fs::path root_;
};

TEST(CommPorts, OpenErrors)
{
    // Must live as long as the cases: they hold only path strings, and its destructor removes the
    // files behind them.
    OddDevices odd;
    struct Case {
        const char* name;
        const char* device;
        std::optional<std::string> setting;  // PELLAM_COM2 for the case; none: unset
        int result;
    };
    // IE_BADID means the name leads to no device; IE_HARDWARE means something is at the path but
    // it is no serial line. /dev/null is a character device and is still refused, so the file type
    // alone cannot decide. The colon that BuildCommDCB requires after the port name is an error
    // here.
    const Case cases[] = {
        {"mapped to nothing", "COM2", "", IE_BADID},
        {"no device at the path", "COM2", odd.path("missing"), IE_BADID},
        {"a path through a plain file", "COM2", odd.path("plain.txt") + "/x", IE_BADID},
        {"a plain file", "COM2", odd.path("plain.txt"), IE_HARDWARE},
        {"a directory", "COM2", odd.path("folder"), IE_HARDWARE},
        {"a named pipe", "COM2", odd.path("pipe"), IE_HARDWARE},
        {"/dev/null", "COM2", "/dev/null", IE_HARDWARE},
        {"a port without a setting", "COM5", std::nullopt, IE_BADID},
        {"another device kind", "LPT1", std::nullopt, IE_BADID},
        {"a name with a colon", "COM2:", std::nullopt, IE_BADID},
        {"an empty name", "", std::nullopt, IE_BADID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty setting and an absent one are separate cases: "" is passed on as an empty
        // value, nullopt as a null pointer.
        ScopedSetting setting("PELLAM_COM2", c.setting ? c.setting->c_str() : nullptr);
        EXPECT_EQ(OpenComm(c.device, 1024, 1024), c.result);
    }
    EXPECT_EQ(OpenComm(nullptr, 1024, 1024), IE_BADID);
}

TEST(CommPorts, OpenTwiceAndReopen)
{
    MappedPort com2(2);
    ASSERT_EQ(OpenComm("com2", 1024, 1024), kCom2);  // any case
    EXPECT_EQ(OpenComm("COM2", 1024, 1024), IE_OPEN);
    EXPECT_EQ(CloseComm(kCom2), 0);
    EXPECT_EQ(CloseComm(kCom2), IE_BADID);
    ASSERT_EQ(OpenComm("COM2", 1024, 1024), kCom2);
    EXPECT_EQ(CloseComm(kCom2), 0);
}

TEST(CommPorts, CallsOnAPortThatIsNotOpen)
{
    // Mixes ids outside the range on both sides with ids of real ports that are closed, so the
    // calls need a range check as well as an open check. kCom2 is among them, which relies on
    // earlier tests having closed it.
    for (int id : {-1, 0, kCom2, 3, 4, 200}) {
        SCOPED_TRACE(id);
        char buffer[8] = {};
        EXPECT_EQ(ReadComm(id, buffer, 8), IE_BADID);
        EXPECT_EQ(WriteComm(id, "abc", 3), IE_BADID);
        EXPECT_EQ(FlushComm(id, 0), IE_BADID);
        EXPECT_EQ(CloseComm(id), IE_BADID);
        DCB dcb{};
        EXPECT_EQ(GetCommState(id, &dcb), IE_BADID);
        // Starts from nonzero counts, so the zeros below show that the call fills in the status
        // even when it reports an error.
        COMSTAT status{1, 2, 3};
        EXPECT_EQ(GetCommError(id, &status), static_cast<int>(CE_MODE));
        EXPECT_EQ(status.cbInQue, 0);
        EXPECT_EQ(status.cbOutQue, 0);
    }
}

TEST(CommPorts, BytesBothWaysWithoutWaiting)
{
    MappedPort com2(2);
    ASSERT_EQ(OpenComm("COM2", 1024, 1024), kCom2);
    char buffer[64] = {};
    EXPECT_EQ(ReadComm(kCom2, buffer, sizeof buffer), 0);  // nothing has arrived: no wait

    EXPECT_EQ(WriteComm(kCom2, "AT\r\n", 4), 4);
    EXPECT_EQ(com2.pty().receive(4), "AT\r\n");  // raw: no output processing

    com2.pty().send("OK\r\nmore");
    COMSTAT status{};
    EXPECT_EQ(GetCommError(kCom2, &status), 0);
    // "OK", CR, LF and "more" are 2 + 1 + 1 + 4 = 8 bytes. The first read takes 4, and the second
    // gets the remaining 4 although it offers room for 64.
    EXPECT_EQ(status.cbInQue, 8);
    EXPECT_EQ(ReadComm(kCom2, buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "OK\r\n");  // no input processing either
    EXPECT_EQ(ReadComm(kCom2, buffer, sizeof buffer), 4);
    EXPECT_EQ(std::string(buffer, 4), "more");
    EXPECT_EQ(ReadComm(kCom2, buffer, 0), 0);
    EXPECT_EQ(ReadComm(kCom2, nullptr, 4), 0);
    EXPECT_EQ(WriteComm(kCom2, "", 0), 0);
    EXPECT_EQ(com2.pty().receiveAvailable(), "");
    EXPECT_EQ(CloseComm(kCom2), 0);
}

TEST(CommPorts, FlushDiscardsTheReceiveQueue)
{
    MappedPort com2(2);
    ASSERT_EQ(OpenComm("COM2", 1024, 1024), kCom2);
    com2.pty().send("stale bytes");
    // Queue 1 is the receive queue and 0 the transmit queue; other numbers give IE_DEFAULT.
    EXPECT_EQ(FlushComm(kCom2, 1), 0);
    COMSTAT status{};
    GetCommError(kCom2, &status);
    EXPECT_EQ(status.cbInQue, 0);
    char buffer[16];
    EXPECT_EQ(ReadComm(kCom2, buffer, sizeof buffer), 0);
    EXPECT_EQ(FlushComm(kCom2, 0), 0);
    EXPECT_EQ(FlushComm(kCom2, 2), IE_DEFAULT);
    EXPECT_EQ(FlushComm(kCom2, -1), IE_DEFAULT);
    EXPECT_EQ(CloseComm(kCom2), 0);
}

TEST(CommPorts, NulBytesDroppedWhenTheBlockSaysSo)
{
    MappedPort com2(2);
    ASSERT_EQ(OpenComm("COM2", 1024, 1024), kCom2);
    // Reads the block in force first, so that setting it again below changes fNull and nothing
    // else.
    DCB dcb{};
    ASSERT_EQ(GetCommState(kCom2, &dcb), 0);
    char buffer[16] = {};
    // The length is given because a string built from the literal alone would end at the first
    // NUL.
    com2.pty().send(std::string("a\0b", 3));
    EXPECT_EQ(ReadComm(kCom2, buffer, sizeof buffer), 3);  // kept without fNull
    EXPECT_EQ(std::string(buffer, 3), std::string("a\0b", 3));
    dcb.fNull = 1;
    ASSERT_EQ(SetCommState(&dcb), 0);
    // Six bytes, four of them NUL: only x and y are left, and the count returned is 2, not the 6
    // that arrived.
    com2.pty().send(std::string("\0x\0\0y\0", 6));
    EXPECT_EQ(ReadComm(kCom2, buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "xy");
    com2.pty().send(std::string("\0\0", 2));
    EXPECT_EQ(ReadComm(kCom2, buffer, sizeof buffer), 0);  // only NULs: nothing usable
    EXPECT_EQ(CloseComm(kCom2), 0);
}

TEST(CommPorts, FullTransmitQueueTakesWhatFits)
{
    MappedPort com2(2);
    ASSERT_EQ(OpenComm("COM2", 1024, 1024), kCom2);
    const std::string block(1 << 20, 'x');  // far more than the line holds, never read
    // A write that could not take everything returns the number of bytes it did take, negated.
    // Negating it again gives the exact amount the far end must be able to read below.
    const int written = WriteComm(kCom2, block.data(), static_cast<int>(block.size()));
    EXPECT_LT(written, 0);
    EXPECT_GT(-written, 0);
    // Error bits stay set until GetCommError returns them, and a null status is allowed when only
    // the bits are wanted.
    EXPECT_EQ(GetCommError(kCom2, nullptr), static_cast<int>(CE_TXFULL));
    EXPECT_EQ(GetCommError(kCom2, nullptr), 0);  // the bits were cleared
    EXPECT_EQ(com2.pty().receive(static_cast<size_t>(-written)).size(), static_cast<size_t>(-written));
    EXPECT_EQ(CloseComm(kCom2), 0);
}

TEST(CommPorts, HungUpLineGivesNothingAndNeverWaits)
{
    MappedPort com2(2);
    ASSERT_EQ(OpenComm("COM2", 1024, 1024), kCom2);
    com2.pty().send("half a mess");
    char buffer[4];
    EXPECT_EQ(ReadComm(kCom2, buffer, 4), 4);
    com2.pty().closeLine();  // hung up in the middle of reading
    char rest[64];
    const int n = ReadComm(kCom2, rest, sizeof rest);
    EXPECT_GE(n, 0);
    // "half a mess" is 11 bytes and 4 were read, so at most 7 can remain. The hang-up may discard
    // some or all of them, hence a range and not a fixed count.
    EXPECT_LE(n, 7);
    EXPECT_EQ(ReadComm(kCom2, rest, sizeof rest), 0);
    EXPECT_LE(WriteComm(kCom2, "abc", 3), 0);
    EXPECT_NE(GetCommError(kCom2, nullptr) & CE_IOE, 0);
    COMSTAT status{};
    GetCommError(kCom2, &status);
    EXPECT_EQ(status.cbInQue, 0);
    // The result is left open; what matters is that flushing a dead line returns and that the port
    // can still be closed.
    FlushComm(kCom2, 1);
    EXPECT_EQ(CloseComm(kCom2), 0);
}

TEST(CommPorts, DeviceSettingsPutBackAtClose)
{
    MappedPort com2(2);
    const termios before = com2.pty().deviceSettings();
    ASSERT_NE(before.c_lflag & ICANON, 0u);  // a fresh pty is in line mode
    ASSERT_EQ(OpenComm("COM2", 1024, 1024), kCom2);
    const termios open = com2.pty().deviceSettings();
    // With ISIG off a control character arrives as data instead of raising a signal, and with
    // OPOST off a line feed goes out without an added carriage return.
    EXPECT_EQ(open.c_lflag & (ICANON | ECHO | ISIG), 0u);  // raw bytes while open
    EXPECT_EQ(open.c_oflag & OPOST, 0u);
    EXPECT_EQ(open.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    DCB dcb{};
    ASSERT_EQ(GetCommState(kCom2, &dcb), 0);
    EXPECT_EQ(dcb.Id, kCom2);
    EXPECT_EQ(dcb.ByteSize, 8);
    EXPECT_EQ(dcb.Parity, NOPARITY);
    EXPECT_EQ(CloseComm(kCom2), 0);
    const termios after = com2.pty().deviceSettings();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
}

// Runs `child` in a forked process and gives its exit status.
template <typename F>
int inChild(F child)
{
    const pid_t pid = fork();
    // `child` must end the process itself. If it returned, the forked copy would carry on as a
    // second test runner.
    if (pid == 0) child();
    int status = 0;
    waitpid(pid, &status, 0);
    // 100 stands for a child that did not exit normally, apart from the codes 0 to 3 the children
    // use.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(CommPorts, PortLeftOpenIsClosedWhenTheProcessEnds)
{
    MappedPort com2(2);
    const termios before = com2.pty().deviceSettings();
    const int status = inChild([] {
        const int id = OpenComm("COM2", 1024, 1024);
        // std::exit runs static destructors and atexit handlers, where a port left open can still
        // be closed; _exit would skip them.
        std::exit(id == kCom2 ? 0 : 1);  // exits with the port open
    });
    ASSERT_EQ(status, 0);
    EXPECT_EQ(com2.pty().deviceSettings().c_lflag, before.c_lflag);
}

TEST(CommPorts, DeviceNeverBecomesTheControllingTerminal)
{
    MappedPort com2(2);
    const int status = inChild([] {
        if (setsid() < 0) _exit(2);  // a session leader without a terminal would take the first it opens
        if (OpenComm("COM2", 1024, 1024) != kCom2) _exit(3);
        // /dev/tty stands for the controlling terminal of the calling process, and opening it
        // fails with ENXIO when there is none. Codes 2 and 3 above tell a failed preparation from
        // a wrong answer here.
        const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
        _exit(tty < 0 && errno == ENXIO ? 0 : 1);
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
