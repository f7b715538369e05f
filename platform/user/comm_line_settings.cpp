// SetCommState and GetCommState: a control block's line settings onto the device's termios.
#include <termios.h>

#include <cerrno>

#include <optional>

#include "platform/user/comm_ports.h"

namespace pellam::platform::comm {
namespace {

// The termios speed of a DCB baud rate (bits per second, or a CBR_ index); none when termios has
// no such speed.
std::optional<speed_t> speedOfBaud(UINT baud)
{
    switch (baud) {
    case 110: case CBR_110: return B110;
    case 150: return B150;
    case 300: case CBR_300: return B300;
    case 600: case CBR_600: return B600;
    case 1200: case CBR_1200: return B1200;
    case 2400: case CBR_2400: return B2400;
    case 4800: case CBR_4800: return B4800;
    case 9600: case CBR_9600: return B9600;
    case 19200: case CBR_19200: return B19200;
    case 38400: case CBR_38400: return B38400;
    case 57600: return B57600;
    default: return {};
    }
}

std::optional<tcflag_t> sizeBits(BYTE byteSize)
{
    switch (byteSize) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return {};
    }
}

std::optional<tcflag_t> parityBits(BYTE parity)
{
    switch (parity) {
    case NOPARITY: return 0;
    case ODDPARITY: return PARENB | PARODD;
    case EVENPARITY: return PARENB;
    case MARKPARITY: return PARENB | CMSPAR | PARODD;
    case SPACEPARITY: return PARENB | CMSPAR;
    default: return {};
    }
}

// termios has no 1.5 stop bits.
std::optional<tcflag_t> stopBits(BYTE stop)
{
    if (stop == ONESTOPBIT) return 0;
    if (stop == TWOSTOPBITS) return CSTOPB;
    return {};
}

constexpr tcflag_t kLineBits = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
constexpr tcflag_t kInputBits = IXON | IXOFF | IXANY | INPCK;
// A pseudo-terminal carries whole bytes, not bits on a wire: Linux forces CS8 and clears PARENB on
// it whatever is asked, so the data bits and the parity bit are not among what a device must keep.
constexpr tcflag_t kKeptLineBits = kLineBits & ~(CSIZE | PARENB);

// Whether the device holds the settings asked for.
bool sameLine(const termios& a, const termios& b)
{
    return (a.c_cflag & kKeptLineBits) == (b.c_cflag & kKeptLineBits) &&
           (a.c_iflag & kInputBits) == (b.c_iflag & kInputBits) &&
           cfgetospeed(&a) == cfgetospeed(&b) && cfgetispeed(&a) == cfgetispeed(&b) &&
           a.c_cc[VSTART] == b.c_cc[VSTART] && a.c_cc[VSTOP] == b.c_cc[VSTOP];
}

}  // namespace
}  // namespace pellam::platform::comm

using namespace pellam::platform::comm;

PLATFORM_API int SetCommState(const DCB* dcb)
{
    if (dcb == nullptr) return IE_BADID;
    OpenPort* port = openPort(dcb->Id);
    if (port == nullptr) return IE_BADID;
    const std::optional<speed_t> speed = speedOfBaud(dcb->BaudRate);
    if (!speed) return IE_BAUDRATE;
    const std::optional<tcflag_t> size = sizeBits(dcb->ByteSize);
    if (!size) return IE_BYTESIZE;
    const std::optional<tcflag_t> parity = parityBits(dcb->Parity);
    const std::optional<tcflag_t> stop = stopBits(dcb->StopBits);
    if (!parity || !stop) return IE_DEFAULT;
    const bool flowControl = dcb->fOutX || dcb->fInX;
    if (flowControl && dcb->XonChar == dcb->XoffChar) return IE_DEFAULT;
    // The limits count bytes of the receive queue; the kernel keeps its own thresholds, so they are
    // checked and kept, not handed on.
    if (dcb->XonLim > port->receiveQueueSize || dcb->XoffLim > port->receiveQueueSize) return IE_DEFAULT;

    termios before{};
    if (tcgetattr(port->fd, &before) != 0) return IE_DEFAULT;
    termios wanted = before;
    wanted.c_cflag = (wanted.c_cflag & ~kLineBits) | *size | *parity | *stop;
    wanted.c_iflag &= ~kInputBits;
    if (dcb->fOutX) wanted.c_iflag |= IXON;
    if (dcb->fInX) wanted.c_iflag |= IXOFF;
    if (dcb->fParity) wanted.c_iflag |= INPCK;
    wanted.c_cc[VSTART] = static_cast<cc_t>(dcb->XonChar);
    wanted.c_cc[VSTOP] = static_cast<cc_t>(dcb->XoffChar);
    cfsetispeed(&wanted, *speed);
    cfsetospeed(&wanted, *speed);

    // What the device holds afterwards decides. tcsetattr answers EINVAL when the device dropped the
    // data bits or the parity bit after applying the rest, as a pseudo-terminal does.
    const bool sent = tcsetattr(port->fd, TCSANOW, &wanted) == 0 || errno == EINVAL;
    termios applied{};
    if (!sent || tcgetattr(port->fd, &applied) != 0 || !sameLine(applied, wanted)) {
        tcsetattr(port->fd, TCSANOW, &before);
        return IE_DEFAULT;
    }
    port->dcb = *dcb;
    return 0;
}

PLATFORM_API int GetCommState(int id, DCB* dcb)
{
    const OpenPort* port = openPort(id);
    if (port == nullptr || dcb == nullptr) return IE_BADID;
    *dcb = port->dcb;
    return 0;
}
