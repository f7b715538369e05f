// The table of open COM ports behind the communications functions (comm_ports.cpp), shared with
// the line settings (comm_line_settings.cpp): port names, their device paths, the open devices.
#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform_api.h"
#include "platform/win_comm.h"

namespace pellam::platform::comm {

// The ports that can have a device: COM1 .. COM4.
inline constexpr int kPortCount = 4;
// The mode syntax names ports up to COM9.
inline constexpr int kHighestPortName = 9;

// An open port.
struct OpenPort {
    int fd = -1;
    termios saved{};        // the device's settings before open, put back at close
    DCB dcb{};              // the control block last applied
    UINT receiveQueueSize = 0;
    UINT transmitQueueSize = 0;
    UINT errors = 0;        // CE_ bits since the last GetCommError
};

// The identifier that "COMn" (any case, n from 1 to 9) names, n - 1; none for any other text.
std::optional<int> portIdFromName(std::string_view name);

// The device path of the port with the identifier: the setting PELLAM_COMn, else /dev/ttyS<id>;
// empty when the setting is empty or the identifier names no port that can have a device.
std::string portDevicePath(int id);

// The open port with the identifier, or null.
OpenPort* openPort(int id);

// The control block that describes a device's termios settings (comm_line_settings.cpp).
DCB dcbOfTermios(const termios& t, int id);

}  // namespace pellam::platform::comm
