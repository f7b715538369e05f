// SetCommState and GetCommState: each line setting as the device's termios shows it, the
// settings termios cannot take refused with the device unchanged, and the block read back.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win_comm.h"
#include "tests/support/pty_pair.h"

namespace {

// Puts COM2 on a pseudo-terminal for each test, writes control blocks with SetCommState and looks
// at the outcome from two sides: the termios of the device and the block GetCommState hands back.
// Each test starts from plainBlock and changes only the fields it is about, so a refusal or a
// changed flag can be traced to them. MappedPort is a member of the fixture, so the mapping exists
// before SetUp opens the port and lasts until TearDown has closed it.
constexpr int kCom2 = 1;

class CommLineSettings : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(OpenComm("COM2", 1024, 1024), kCom2); }
    void TearDown() override { CloseComm(kCom2); }

    // The control block of the open port with 2400 baud, 8 data bits, 1 stop bit, no parity.
    DCB plainBlock()
    {
        // Zeroed first because BuildCommDCB writes only the port id and the mode fields; the flow
        // control flags, characters and limits would otherwise be indeterminate. The id it takes
        // from "COM2:" is 1, which is how SetCommState finds the open port.
        DCB dcb{};
        EXPECT_EQ(BuildCommDCB("COM2:24,n,8,1", &dcb), 0);
        return dcb;
    }

    termios device() { return com2_.pty().deviceSettings(); }

    // Takes the number in the port's name, one more than the id: COM2 is 2 here and kCom2 is 1.
    MappedPort com2_{2};
};

TEST_F(CommLineSettings, BaudRatesBecomeSpeeds)
{
    struct Case {
        UINT baud;
        speed_t speed;
    };
    // Rates come as plain numbers and as CBR_ constants, and both forms of one rate must reach the
    // same speed_t.
    const Case cases[] = {
        {110, B110},       {300, B300},         {600, B600},         {1200, B1200},
        {2400, B2400},     {4800, B4800},       {9600, B9600},       {19200, B19200},
        {38400, B38400},   {57600, B57600},     {CBR_110, B110},     {CBR_9600, B9600},
        {CBR_19200, B19200}, {CBR_38400, B38400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baud);
        DCB dcb = plainBlock();
        dcb.BaudRate = c.baud;
        ASSERT_EQ(SetCommState(&dcb), 0);
        const termios t = device();
        // termios is asked for each direction separately, so setting only one speed would show
        // here.
        EXPECT_EQ(cfgetospeed(&t), c.speed);
        EXPECT_EQ(cfgetispeed(&t), c.speed);
    }
}

// A pseudo-terminal keeps PARODD, CMSPAR and CSTOPB; it forces CS8 and clears PARENB whatever is
// asked, so data bits and the parity bit are seen in the block the port keeps.
TEST_F(CommLineSettings, FramingAndParityBits)
{
    struct Case {
        const char* name;
        BYTE byteSize;
        BYTE parity;
        BYTE stopBits;
        tcflag_t cflag;  // under PARODD | CMSPAR | CSTOPB
    };
    // PARODD alone means odd, CMSPAR alone space, and both together mark. Even parity sets
    // neither, so 7E1 gives 0 just as 8N1 does and only the kept block tells them apart.
    const Case cases[] = {
        {"8N1", 8, NOPARITY, ONESTOPBIT, 0},
        {"7E1", 7, EVENPARITY, ONESTOPBIT, 0},
        {"7O2", 7, ODDPARITY, TWOSTOPBITS, PARODD | CSTOPB},
        {"6M1", 6, MARKPARITY, ONESTOPBIT, PARODD | CMSPAR},
        {"5S2", 5, SPACEPARITY, TWOSTOPBITS, CMSPAR | CSTOPB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DCB dcb = plainBlock();
        dcb.ByteSize = c.byteSize;
        dcb.Parity = c.parity;
        dcb.StopBits = c.stopBits;
        ASSERT_EQ(SetCommState(&dcb), 0);
        EXPECT_EQ(device().c_cflag & (PARODD | CMSPAR | CSTOPB), c.cflag);
        DCB kept{};
        ASSERT_EQ(GetCommState(kCom2, &kept), 0);
        EXPECT_EQ(kept.ByteSize, c.byteSize);
        EXPECT_EQ(kept.Parity, c.parity);
        EXPECT_EQ(kept.StopBits, c.stopBits);
    }
}

TEST_F(CommLineSettings, FlowControlAndParityChecking)
{
    DCB dcb = plainBlock();
    dcb.fOutX = 1;
    dcb.fInX = 1;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    // Both limits must fit the 1024-byte receive queue that SetUp asked for; 1025 is refused in
    // the test below.
    dcb.XonLim = 512;
    dcb.XoffLim = 512;
    dcb.fParity = 1;
    ASSERT_EQ(SetCommState(&dcb), 0);
    termios t = device();
    EXPECT_NE(t.c_iflag & IXON, 0u);
    EXPECT_NE(t.c_iflag & IXOFF, 0u);
    EXPECT_NE(t.c_iflag & INPCK, 0u);
    EXPECT_EQ(t.c_cc[VSTART], 0x11);
    EXPECT_EQ(t.c_cc[VSTOP], 0x13);

    // IXON follows fOutX and IXOFF follows fInX, each on its own. Clearing fInX and fParity must
    // therefore take bits off the device that the first call set, and leave IXON alone.
    dcb.fOutX = 1;
    dcb.fInX = 0;
    dcb.fParity = 0;
    dcb.XonChar = 'q';
    dcb.XoffChar = 's';
    ASSERT_EQ(SetCommState(&dcb), 0);
    t = device();
    EXPECT_NE(t.c_iflag & IXON, 0u);
    EXPECT_EQ(t.c_iflag & (IXOFF | INPCK), 0u);
    EXPECT_EQ(t.c_cc[VSTART], 'q');
    EXPECT_EQ(t.c_cc[VSTOP], 's');

    dcb.fOutX = 0;
    ASSERT_EQ(SetCommState(&dcb), 0);
    EXPECT_EQ(device().c_iflag & (IXON | IXOFF), 0u);
}

TEST_F(CommLineSettings, RefusedSettingsChangeNothing)
{
    // An accepted block goes in first, and each case edits a fresh copy of it. Only the case's own
    // change can then cause the refusal, and there is a known state to compare with afterwards.
    DCB good = plainBlock();
    good.BaudRate = 9600;
    ASSERT_EQ(SetCommState(&good), 0);
    const termios before = device();

    struct Case {
        const char* name;
        void (*change)(DCB&);
        int result;
    };
    // XON equal to XOFF is refused only with flow control on, so that case sets fInX as well. Id 0
    // is COM1, a real port name that nobody opened, while 9 names no port; both give IE_BADID.
    const Case cases[] = {
        {"14400 baud", [](DCB& d) { d.BaudRate = 14400; }, IE_BAUDRATE},
        {"CBR_14400", [](DCB& d) { d.BaudRate = CBR_14400; }, IE_BAUDRATE},
        {"CBR_56000", [](DCB& d) { d.BaudRate = CBR_56000; }, IE_BAUDRATE},
        {"0 baud", [](DCB& d) { d.BaudRate = 0; }, IE_BAUDRATE},
        {"an unknown index", [](DCB& d) { d.BaudRate = 0xFF99; }, IE_BAUDRATE},
        {"4 data bits", [](DCB& d) { d.ByteSize = 4; }, IE_BYTESIZE},
        {"9 data bits", [](DCB& d) { d.ByteSize = 9; }, IE_BYTESIZE},
        {"1.5 stop bits", [](DCB& d) { d.StopBits = ONE5STOPBITS; }, IE_DEFAULT},
        {"stop-bit code 3", [](DCB& d) { d.StopBits = 3; }, IE_DEFAULT},
        {"parity code 5", [](DCB& d) { d.Parity = 5; }, IE_DEFAULT},
        {"XON equal to XOFF", [](DCB& d) { d.fInX = 1, d.XonChar = d.XoffChar = 0x11; }, IE_DEFAULT},
        {"XOFF limit beyond the queue", [](DCB& d) { d.XoffLim = 1025; }, IE_DEFAULT},
        {"XON limit beyond the queue", [](DCB& d) { d.XonLim = 0xFFFF; }, IE_DEFAULT},
        {"a port that is not open", [](DCB& d) { d.Id = 0; }, IE_BADID},
        {"no such port", [](DCB& d) { d.Id = 9; }, IE_BADID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DCB dcb = good;
        c.change(dcb);
        EXPECT_EQ(SetCommState(&dcb), c.result);
        const termios after = device();
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
        DCB kept{};
        ASSERT_EQ(GetCommState(kCom2, &kept), 0);
        // Compares the whole block, so a partly stored setting shows even in a field no case
        // names.
        EXPECT_EQ(std::memcmp(&kept, &good, sizeof kept), 0);
    }
    EXPECT_EQ(SetCommState(nullptr), IE_BADID);
    EXPECT_EQ(GetCommState(kCom2, nullptr), IE_BADID);
    // Equal characters are fine without flow control.
    DCB noFlow = good;
    noFlow.XonChar = noFlow.XoffChar = 0;
    EXPECT_EQ(SetCommState(&noFlow), 0);
}

}  // namespace
