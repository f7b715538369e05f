// SerialPort: the library's one serial port, opened with line settings and queue sizes, written
// to, read without waiting, closed; and the control string it gives the system.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/win_comm.h"
#include "strings/str.h"

namespace pellam {

// The system's control string for a device: device + ":24,n," + data bits + "," + stop bits, the
// numbers in decimal ("COM2:24,n,8,1"). The 24 (2400 baud) and "n" are placeholders that the
// port replaces.
Str CommControlString(const char* device, int16_t dataBits, int16_t stopBits);

// One port for the whole library. Failures are reported to the user in a system message box
// (caption "DAzevoz Error"); nothing else is reported.
class SerialPort {
public:
    static constexpr int16_t kReadLimit = 1024;  // the most one read takes

    SerialPort();
    ~SerialPort();  // closes the port when it is open
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Closes the open port, then opens and configures the device: 1, or 0 after a message box.
    // Parity 0 is none, 1 odd, any other value even. A port whose line settings were refused
    // stays open (unconfigured) and 0 is returned.
    int16_t open(const char* device, int16_t baudRate, int16_t dataBits, int16_t stopBits, int16_t parity,
                 int16_t receiveSize, int16_t transmitSize);

    // The whole text in one write, without a terminator; nothing is sent while no port is open.
    void write(const char* text);

    // What the receive queue holds, at most 1024 bytes, without waiting; "" when nothing has
    // arrived, after a read error, or while no port is open. Valid until the next read.
    const char* read();

    // Flushes both queues and closes the port, when one is open.
    void close();

    bool isOpen() const { return open_; }
    // The control block as last given to the system.
    const DCB& controlBlock() const { return dcb_; }

private:
    DCB dcb_{};
    COMSTAT status_{};
    int16_t id_ = 0;
    bool open_ = false;
    std::unique_ptr<char[]> receiveBuffer_;  // kReadLimit characters and a terminator
    Str readResult_;
};

}  // namespace pellam
