// SerialPort over pseudo-terminals mapped as COM ports: the control string, bytes both ways, reads
// of at most 1024 bytes, the line settings on the device, parity codes, XON/XOFF limits, a new
// open closing the old port, the three failure messages answered by user scripts, calls while no
// port is open, and a line hung up mid-read.
#include "serial/serial_port.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/script_api.h"
#include "platform/win_comm.h"
#include "tests/support/pty_pair.h"
#include "tests/support/scoped_setting.h"

namespace {

using pellam::SerialPort;

// The script that answers one failure message box with OK.
std::string failureBox(const std::string& caption, const std::string& text)
{
    return "expect dialog \"" + caption + "\"\nexpect text 101 \"" + text + "\"\nexpect text 100 \"exclamation\"\nclick 1\n";
}

// Opens the port while a script answers whatever message box comes; the script must succeed.
int16_t openAnswered(SerialPort& port, const std::string& script, const char* device, int16_t baud,
                     int16_t dataBits, int16_t stopBits, int16_t parity, int16_t receiveSize = 1024)
{
    int16_t result = -1;
    const auto run = pellam::platform::runScript(
        script, [&] { result = port.open(device, baud, dataBits, stopBits, parity, receiveSize, 1024); });
    EXPECT_FALSE(run.failed) << (run.messages.empty() ? "" : run.messages.front());
    return result;
}

int16_t openQuietly(SerialPort& port, const char* device, int16_t baud = 9600, int16_t dataBits = 8,
                    int16_t stopBits = 1, int16_t parity = 0, int16_t receiveSize = 1024)
{
    return openAnswered(port, "", device, baud, dataBits, stopBits, parity, receiveSize);
}

TEST(SerialControlString, DeviceAndPlaceholders)
{
    EXPECT_STREQ(pellam::CommControlString("COM2", 8, 1).text(), "COM2:24,n,8,1");
    EXPECT_STREQ(pellam::CommControlString("com1", 7, 2).text(), "com1:24,n,7,2");
    EXPECT_STREQ(pellam::CommControlString(nullptr, 8, 1).text(), ":24,n,8,1");
    EXPECT_STREQ(pellam::CommControlString("COM3", -1, 0).text(), "COM3:24,n,-1,0");
}

TEST(SerialPortTest, WriteAndReadBackThroughTheLine)
{
    MappedPort com2(2);
    SerialPort port;
    ASSERT_EQ(openQuietly(port, "COM2"), 1);
    EXPECT_TRUE(port.isOpen());
    port.write("ATZ");
    EXPECT_EQ(com2.pty().receive(3), "ATZ");  // one write, no terminator
    port.write("");
    port.write(nullptr);
    EXPECT_EQ(com2.pty().receiveAvailable(), "");

    EXPECT_STREQ(port.read(), "");  // nothing has arrived
    com2.pty().send("OK\r\n");
    EXPECT_STREQ(port.read(), "OK\r\n");
    EXPECT_STREQ(port.read(), "");
    com2.pty().send(std::string("a\0b\0", 4));
    EXPECT_STREQ(port.read(), "ab");  // received NULs are dropped
    port.close();
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPortTest, ReadsTakeAtMost1024Bytes)
{
    MappedPort com2(2);
    SerialPort port;
    ASSERT_EQ(openQuietly(port, "COM2"), 1);
    std::string sent;
    for (int i = 0; i < 3000; ++i) sent += static_cast<char>('!' + i % 90);
    com2.pty().send(sent);
    std::string received;
    for (size_t expected : {1024u, 1024u, 952u, 0u}) {
        const std::string part = port.read();
        EXPECT_EQ(part.size(), expected);
        received += part;
    }
    EXPECT_EQ(received, sent);
}

TEST(SerialPortTest, LineSettingsOnTheDevice)
{
    struct Case {
        const char* name;
        int16_t baud, dataBits, stopBits, parity;
        speed_t speed;
        BYTE byteSize, parityCode, stopCode;
        tcflag_t cflag;  // under PARODD | CMSPAR | CSTOPB (a pty keeps these)
    };
    const Case cases[] = {
        {"9600 8N1", 9600, 8, 1, 0, B9600, 8, NOPARITY, ONESTOPBIT, 0},
        {"2400 7O2", 2400, 7, 2, 1, B2400, 7, ODDPARITY, TWOSTOPBITS, PARODD | CSTOPB},
        {"19200 8E1", 19200, 8, 1, 2, B19200, 8, EVENPARITY, ONESTOPBIT, 0},
        {"110 7E2", 110, 7, 2, 2, B110, 7, EVENPARITY, TWOSTOPBITS, CSTOPB},
        {"300 5N1", 300, 5, 1, 0, B300, 5, NOPARITY, ONESTOPBIT, 0},
        {"parity 3 is even", 1200, 8, 1, 3, B1200, 8, EVENPARITY, ONESTOPBIT, 0},
        {"parity -1 is even", 4800, 8, 1, -1, B4800, 8, EVENPARITY, ONESTOPBIT, 0},
        {"38400 as a 16-bit value", static_cast<int16_t>(38400), 8, 1, 0, B38400, 8, NOPARITY, ONESTOPBIT, 0},
    };
    MappedPort com2(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialPort port;
        ASSERT_EQ(openQuietly(port, "COM2", c.baud, c.dataBits, c.stopBits, c.parity), 1);
        const termios t = com2.pty().deviceSettings();
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
        EXPECT_EQ(t.c_cflag & (PARODD | CMSPAR | CSTOPB), c.cflag);
        // XON/XOFF both ways with the system's characters.
        EXPECT_NE(t.c_iflag & IXON, 0u);
        EXPECT_NE(t.c_iflag & IXOFF, 0u);
        EXPECT_EQ(t.c_cc[VSTART], 0x11);
        EXPECT_EQ(t.c_cc[VSTOP], 0x13);
        // What a pty does not keep, the block that was applied says.
        DCB applied{};
        ASSERT_EQ(GetCommState(1, &applied), 0);
        EXPECT_EQ(applied.ByteSize, c.byteSize);
        EXPECT_EQ(applied.Parity, c.parityCode);
        EXPECT_EQ(applied.StopBits, c.stopCode);
        EXPECT_EQ(applied.BaudRate, static_cast<UINT>(c.baud));
    }
}

TEST(SerialPortTest, ControlBlockAdjustments)
{
    struct Case {
        int16_t receiveSize;
        UINT limit;
    };
    // Half the receive queue, 16-bit signed, toward zero.
    const Case cases[] = {{1024, 512}, {1025, 512}, {1, 0}, {0, 0}};
    MappedPort com2(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.receiveSize);
        SerialPort port;
        ASSERT_EQ(openQuietly(port, "COM2", 9600, 8, 1, 0, c.receiveSize), 1);
        const DCB& dcb = port.controlBlock();
        EXPECT_EQ(dcb.XonLim, c.limit);
        EXPECT_EQ(dcb.XoffLim, c.limit);
        EXPECT_EQ(dcb.fOutX, 1u);
        EXPECT_EQ(dcb.fInX, 1u);
        EXPECT_EQ(dcb.fNull, 1u);
        EXPECT_EQ(dcb.fBinary, 0u);
        EXPECT_EQ(dcb.Id, 1);
        EXPECT_EQ(dcb.XonChar, 0x11);
        EXPECT_EQ(dcb.XoffChar, 0x13);
    }
}

TEST(SerialPortTest, OpeningAnotherPortClosesTheOpenOneFirst)
{
    MappedPort com1(1);
    MappedPort com2(2);
    const termios fresh = com2.pty().deviceSettings();
    SerialPort port;
    ASSERT_EQ(openQuietly(port, "COM2"), 1);
    com2.pty().send("unread");
    ASSERT_EQ(openQuietly(port, "COM1"), 1);
    EXPECT_EQ(com2.pty().queued(), 0);  // COM2's queue was discarded
    EXPECT_EQ(com2.pty().deviceSettings().c_lflag, fresh.c_lflag);  // and the device closed
    EXPECT_EQ(OpenComm("COM2", 16, 16), 1);  // free for others again
    CloseComm(1);
    port.write("to COM1");
    EXPECT_EQ(com1.pty().receive(7), "to COM1");
    EXPECT_EQ(com2.pty().receiveAvailable(), "");
}

TEST(SerialPortTest, FailuresAreReportedInMessageBoxes)
{
    MappedPort com2(2);
    ScopedSetting noCom3("PELLAM_COM3", "");
    ScopedSetting plainFile("PELLAM_COM4", "/dev/null");
    struct Case {
        const char* name;
        const char* device;
        int16_t baud, dataBits, stopBits;
        std::string script;
        bool openAfterwards;
    };
    const Case cases[] = {
        {"9 data bits", "COM2", 9600, 9, 1, failureBox("DAzevoz Error", "Error building DCB"), false},
        {"0 stop bits", "COM2", 9600, 8, 0, failureBox("DAzevoz Error", "Error building DCB"), false},
        {"not a port", "AUX", 9600, 8, 1, failureBox("DAzevoz Error", "Error building DCB"), false},
        {"no name", nullptr, 9600, 8, 1, failureBox("DAzevoz Error", "Error building DCB"), false},
        {"garbage", "\x01\xfe,,::", 9600, 8, 1, failureBox("DAzevoz Error", "Error building DCB"), false},
        {"no device", "COM3", 9600, 8, 1, failureBox("DAzevoz Error-1", "Error Opening CommPort"), false},
        {"no such port", "COM7", 9600, 8, 1, failureBox("DAzevoz Error-1", "Error Opening CommPort"), false},
        {"not a terminal", "COM4", 9600, 8, 1, failureBox("DAzevoz Error-10", "Error Opening CommPort"), false},
        {"14400 baud", "COM2", 14400, 8, 1, failureBox("DAzevoz Error", "Error setting CommState"), true},
        {"stop bits 15", "COM2", 9600, 8, 15, failureBox("DAzevoz Error", "Error building DCB"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SerialPort port;
        EXPECT_EQ(openAnswered(port, c.script, c.device, c.baud, c.dataBits, c.stopBits, 0), 0);
        EXPECT_EQ(port.isOpen(), c.openAfterwards);
        EXPECT_STREQ(port.read(), "");
    }
}

TEST(SerialPortTest, PortOpenedElsewhereGivesTheSystemsErrorNumber)
{
    MappedPort com2(2);
    ASSERT_EQ(OpenComm("COM2", 1024, 1024), 1);
    SerialPort port;
    EXPECT_EQ(openAnswered(port, failureBox("DAzevoz Error-2", "Error Opening CommPort"), "COM2", 9600, 8, 1, 0), 0);
    EXPECT_FALSE(port.isOpen());
    CloseComm(1);
}

TEST(SerialPortTest, RefusedSettingsLeaveThePortOpenUntilClosed)
{
    MappedPort com2(2);
    const termios fresh = com2.pty().deviceSettings();
    SerialPort port;
    ASSERT_EQ(openAnswered(port, failureBox("DAzevoz Error", "Error setting CommState"), "COM2", 14400, 8, 1, 0), 0);
    EXPECT_TRUE(port.isOpen());
    port.write("still");
    EXPECT_EQ(com2.pty().receive(5), "still");
    port.close();
    EXPECT_EQ(com2.pty().deviceSettings().c_lflag, fresh.c_lflag);
}

TEST(SerialPortTest, NoPortOpenTouchesNoDevice)
{
    // COM1 has the identifier 0 that a never-opened port's control block holds; another party has
    // it open.
    MappedPort com1(1);
    ASSERT_EQ(OpenComm("COM1", 1024, 1024), 0);
    com1.pty().send("theirs");
    {
        SerialPort port;
        port.write("stray");
        EXPECT_STREQ(port.read(), "");
        port.close();
        EXPECT_FALSE(port.isOpen());
    }
    EXPECT_EQ(com1.pty().receiveAvailable(), "");
    char buffer[16];
    EXPECT_EQ(ReadComm(0, buffer, sizeof buffer), 6);  // still there, still open
    EXPECT_EQ(CloseComm(0), 0);

    // After a close, the same holds.
    MappedPort com2(2);
    SerialPort port;
    ASSERT_EQ(openQuietly(port, "COM2"), 1);
    port.close();
    ASSERT_EQ(OpenComm("COM2", 1024, 1024), 1);
    com2.pty().send("x");
    port.write("stray");
    EXPECT_STREQ(port.read(), "");
    EXPECT_EQ(com2.pty().receiveAvailable(), "");
    EXPECT_EQ(com2.pty().queued(), 1);
    CloseComm(1);
}

TEST(SerialPortTest, LineHungUpMidReadGivesEmptyReads)
{
    MappedPort com2(2);
    SerialPort port;
    ASSERT_EQ(openQuietly(port, "COM2"), 1);
    com2.pty().send(std::string(3000, 'z'));
    EXPECT_EQ(std::string(port.read()).size(), 1024u);
    com2.pty().closeLine();
    const std::string rest = port.read();
    EXPECT_LE(rest.size(), 1024u);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(port.read(), "");
    port.write("into nothing");
    port.close();
    EXPECT_FALSE(port.isOpen());
}

TEST(SerialPortTest, DestroyedPortIsClosed)
{
    MappedPort com2(2);
    const termios fresh = com2.pty().deviceSettings();
    {
        SerialPort port;
        ASSERT_EQ(openQuietly(port, "COM2"), 1);
    }
    EXPECT_EQ(com2.pty().deviceSettings().c_lflag, fresh.c_lflag);
    EXPECT_EQ(OpenComm("COM2", 16, 16), 1);
    CloseComm(1);
}

}  // namespace
