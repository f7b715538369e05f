// BuildCommDCB: the mode strings the system reads, their defaults, and the strings it refuses,
// garbage among them, which leave the control block alone.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "platform/win_comm.h"

namespace {

// A control block filled with a marker, to see which fields a call changed.
DCB markedBlock()
{
    DCB dcb;
    std::memset(&dcb, 0x5A, sizeof dcb);
    return dcb;
}

TEST(CommModeString, FieldsTheSystemReads)
{
    struct Case {
        const char* text;
        BYTE id;
        UINT baud;
        BYTE parity;
        BYTE byteSize;
        BYTE stopBits;
    };
    const Case cases[] = {
        {"COM2:24,n,8,1", 1, 2400, NOPARITY, 8, ONESTOPBIT},
        {"com1:9600,E,7,2", 0, 9600, EVENPARITY, 7, TWOSTOPBITS},   // the whole rate, any case
        {"COM3:96,o,5,1.5", 2, 9600, ODDPARITY, 5, ONE5STOPBITS},
        {"COM4:19,m,6,1", 3, 19200, MARKPARITY, 6, ONESTOPBIT},
        {"COM4:19200,s,8,2", 3, 19200, SPACEPARITY, 8, TWOSTOPBITS},
        {"COM1:12", 0, 1200, EVENPARITY, 7, ONESTOPBIT},             // defaults: e, 7, 1
        {"COM1:11", 0, 110, EVENPARITY, 7, TWOSTOPBITS},             // 110 baud: 2 stop bits
        {"COM1:110,n,8,1", 0, 110, NOPARITY, 8, ONESTOPBIT},
        {"COM2:30,,8", 1, 300, EVENPARITY, 8, ONESTOPBIT},           // an empty field keeps its default
        {"COM2: 60 , N , 7 , 2 ", 1, 600, NOPARITY, 7, TWOSTOPBITS}, // blanks around fields
        {"COM2:48,n", 1, 4800, NOPARITY, 7, ONESTOPBIT},
        {"COM2:15,n,8,1", 1, 150, NOPARITY, 8, ONESTOPBIT},
        {"COM2:2499,n,8,1", 1, 2400, NOPARITY, 8, ONESTOPBIT},       // only the first two digits count
        {"COM9:24,n,8,1", 8, 2400, NOPARITY, 8, ONESTOPBIT},         // a port name without a device
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        DCB dcb = markedBlock();
        ASSERT_EQ(BuildCommDCB(c.text, &dcb), 0);
        EXPECT_EQ(dcb.Id, c.id);
        EXPECT_EQ(dcb.BaudRate, c.baud);
        EXPECT_EQ(dcb.Parity, c.parity);
        EXPECT_EQ(dcb.ByteSize, c.byteSize);
        EXPECT_EQ(dcb.StopBits, c.stopBits);
        // Nothing else changes.
        const DCB marked = markedBlock();
        EXPECT_EQ(dcb.XonLim, marked.XonLim);
        EXPECT_EQ(dcb.XonChar, marked.XonChar);
        EXPECT_EQ(dcb.TxDelay, marked.TxDelay);
    }
}

TEST(CommModeString, RefusedStringsLeaveTheBlockAlone)
{
    const char* const refused[] = {
        "",
        "COM2",             // no settings
        "COM2:",            // no baud rate
        "COM2:2,n,8,1",     // one digit
        "COM2:25,n,8,1",    // no rate begins with 25
        "COM2:14400,n,8,1", // read as 14: none
        "COM2:38400,n,8,1",
        "COM2:24a,n,8,1",
        "COM2:-24,n,8,1",
        "COM2:,n,8,1",
        "COM2:24,x,8,1",
        "COM2:24,nn,8,1",
        "COM2:24,n,4,1",
        "COM2:24,n,9,1",
        "COM2:24,n,88,1",
        "COM2:24,n,8,0",
        "COM2:24,n,8,3",
        "COM2:24,n,8,1.25",
        "COM2:24,n,8,1,p",  // a fifth field
        "COM0:24,n,8,1",
        "COM10:24,n,8,1",
        "LPT1:24,n,8,1",
        "COMX:24,n,8,1",
        ":24,n,8,1",
        " COM2:24,n,8,1",
        "COM2 24,n,8,1",
        "\xff\xfe\x01:24",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        DCB dcb = markedBlock();
        EXPECT_EQ(BuildCommDCB(text, &dcb), -1);
        const DCB marked = markedBlock();
        EXPECT_EQ(std::memcmp(&dcb, &marked, sizeof dcb), 0);
    }
    DCB dcb = markedBlock();
    EXPECT_EQ(BuildCommDCB(nullptr, &dcb), -1);
    EXPECT_EQ(BuildCommDCB("COM2:24,n,8,1", nullptr), -1);
}

TEST(CommModeString, GarbageGivesAnAnswerEveryTime)
{
    std::mt19937 random(1994);
    const std::string alphabet = "COMcom0123456789:,.nNoOeEmMsS \t\x01\xff";
    int accepted = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string text = i % 2 == 0 ? "COM2:" : "";
        const int length = static_cast<int>(random() % 24);
        for (int j = 0; j < length; ++j) text += alphabet[random() % alphabet.size()];
        DCB dcb{};
        const int result = BuildCommDCB(text.c_str(), &dcb);
        ASSERT_TRUE(result == 0 || result == -1) << text;
        if (result == 0) {
            ++accepted;
            EXPECT_LE(dcb.Id, 8) << text;
            EXPECT_GE(dcb.ByteSize, 5) << text;
            EXPECT_LE(dcb.ByteSize, 8) << text;
        }
    }
    EXPECT_GT(accepted, 0);  // the generator reaches valid strings too
    // A very long rate field is read by its first two digits; a long list of fields is refused.
    DCB dcb{};
    EXPECT_EQ(BuildCommDCB(("COM2:96" + std::string(100000, '0')).c_str(), &dcb), 0);
    EXPECT_EQ(dcb.BaudRate, 9600);
    EXPECT_EQ(BuildCommDCB(("COM2:24" + std::string(100000, ',')).c_str(), &dcb), -1);
}

}  // namespace
