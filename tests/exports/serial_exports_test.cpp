// The serial port exports on a freshly loaded libpellam.so over pseudo-terminals: open, write,
// read and close; a failure answered by a user script; calls before any open; the port closed
// at unload and when the host exits.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fresh_library.h"
#include "platform/headless/script_api.h"
#include "platform/win_comm.h"
#include "tests/support/pty_pair.h"

namespace {

class SerialExportsTest : public FreshLibraryTest {
protected:
    void bindExports() override
    {
        bind(comOpen, "PLCOMOPEN");
        bind(comWrite, "PLCOMWRITE");
        bind(comRead, "PLCOMREAD");
        bind(comClose, "PLCOMCLOSE");
    }

    decltype(&::PLCOMOPEN) comOpen = nullptr;
    decltype(&::PLCOMWRITE) comWrite = nullptr;
    decltype(&::PLCOMREAD) comRead = nullptr;
    decltype(&::PLCOMCLOSE) comClose = nullptr;
};

TEST_F(SerialExportsTest, OpenWriteReadClose)
{
    MappedPort com2(2);
    ASSERT_EQ(comOpen("COM2", 9600, 8, 1, 0, 1024, 1024), 1);
    comWrite("ATDT555\r");
    EXPECT_EQ(com2.pty().receive(8), "ATDT555\r");
    EXPECT_STREQ(comRead(), "");
    com2.pty().send("CONNECT");
    const char* first = comRead();
    EXPECT_STREQ(first, "CONNECT");
    EXPECT_STREQ(comRead(), "");  // the same buffer, now empty
    EXPECT_EQ(first, comRead());
    EXPECT_EQ(comClose(), 1);
    EXPECT_EQ(comClose(), 1);  // always 1
    comWrite("after close");
    EXPECT_EQ(com2.pty().receiveAvailable(), "");
}

TEST_F(SerialExportsTest, FailureAnsweredByAUserScript)
{
    ScopedSetting unmapped("PELLAM_COM3", "");
    int16_t result = -1;
    const auto run = pellam::platform::runScript(
        "expect dialog \"DAzevoz Error-1\"\nexpect text 101 \"Error Opening CommPort\"\nkey Enter\n",
        [&] { result = comOpen("COM3", 9600, 8, 1, 0, 1024, 1024); });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    EXPECT_EQ(result, 0);
    EXPECT_STREQ(comRead(), "");
}

TEST_F(SerialExportsTest, ReadAndWriteBeforeAnyOpenTouchNoDevice)
{
    MappedPort com1(1);  // the identifier 0 of a port never opened
    ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
    com1.pty().send("keep");
    comWrite("stray");
    EXPECT_STREQ(comRead(), "");
    EXPECT_EQ(comClose(), 1);
    EXPECT_EQ(com1.pty().receiveAvailable(), "");
    EXPECT_EQ(com1.pty().queued(), 4);
    EXPECT_EQ(CloseComm(0), 0);  // still open: PLCOMCLOSE left it alone
}

TEST_F(SerialExportsTest, PortClosedAtUnload)
{
    MappedPort com2(2);
    const termios fresh = com2.pty().deviceSettings();
    ASSERT_EQ(comOpen("COM2", 2400, 7, 1, 2, 1024, 1024), 1);
    EXPECT_EQ(OpenComm("COM2", 16, 16), IE_OPEN);
    reload();
    EXPECT_EQ(com2.pty().deviceSettings().c_lflag, fresh.c_lflag);
    ASSERT_EQ(OpenComm("COM2", 16, 16), 1);
    CloseComm(1);
    EXPECT_STREQ(comRead(), "");  // a fresh library has no port open
}

TEST_F(SerialExportsTest, PortLeftOpenWhenTheHostExits)
{
    MappedPort com2(2);
    const termios fresh = com2.pty().deviceSettings();
    const pid_t child = fork();
    if (child == 0) {
        // The host ends without unloading the library: its port goes with the process.
        const int16_t opened = comOpen("COM2", 9600, 8, 1, 0, 1024, 1024);
        std::exit(opened == 1 ? 0 : 1);
    }
    int status = -1;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(com2.pty().deviceSettings().c_lflag, fresh.c_lflag);
}

}  // namespace
