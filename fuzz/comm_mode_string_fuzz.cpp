// libFuzzer target for BuildCommDCB: any text gets 0 or -1; a refused text leaves the control
// block alone, an accepted one fills it with values the mode syntax allows.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win_comm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);  // cut at a zero byte by the call
    DCB dcb;
    std::memset(&dcb, 0xA5, sizeof dcb);
    DCB before = dcb;
    const int result = BuildCommDCB(text.c_str(), &dcb);
    if (result == -1) {
        if (std::memcmp(&dcb, &before, sizeof dcb) != 0) std::abort();
        return 0;
    }
    if (result != 0) std::abort();
    const bool baudKnown = dcb.BaudRate == 110 || dcb.BaudRate == 150 || dcb.BaudRate == 300 || dcb.BaudRate == 600 ||
                           dcb.BaudRate == 1200 || dcb.BaudRate == 2400 || dcb.BaudRate == 4800 ||
                           dcb.BaudRate == 9600 || dcb.BaudRate == 19200;
    if (!baudKnown || dcb.Id > 8 || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > SPACEPARITY ||
        dcb.StopBits > TWOSTOPBITS)
        std::abort();
    // Fields the text does not give are left alone.
    before.Id = dcb.Id;
    before.BaudRate = dcb.BaudRate;
    before.ByteSize = dcb.ByteSize;
    before.Parity = dcb.Parity;
    before.StopBits = dcb.StopBits;
    if (std::memcmp(&dcb, &before, sizeof dcb) != 0) std::abort();
    return 0;
}
