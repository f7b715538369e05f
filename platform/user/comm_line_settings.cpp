// SetCommState and GetCommState: a control block's line settings onto the device's termios, and
// the block that describes a device's settings.
#include <termios.h>

#include <cerrno>

#include <optional>

#include "platform/user/comm_ports.h"

namespace pellam::platform::comm {
namespace {

struct BaudSpeed {
    UINT baud;       // bits per second
    UINT index;      // its CBR_ index, 0 for none
    speed_t speed;
};

// The rates a 16-bit baud-rate field can name and termios has a speed for.
constexpr BaudSpeed kSpeeds[] = {
    {110, CBR_110, B110},     {150, 0, B150},           {300, CBR_300, B300},     {600, CBR_600, B600},
    {1200, CBR_1200, B1200},  {2400, CBR_2400, B2400},  {4800, CBR_4800, B4800},  {9600, CBR_9600, B9600},
    {19200, CBR_19200, B19200}, {38400, CBR_38400, B38400}, {57600, 0, B57600},
};

// The termios speed of a DCB baud rate (bits per second, or a CBR_ index); none when termios has
// no such speed.
std::optional<speed_t> speedOfBaud(UINT baud)
{
    for (const BaudSpeed& s : kSpeeds)
        if (baud == s.baud || (s.index != 0 && baud == s.index)) return s.speed;
    return {};
}

// The baud rate a termios speed stands for; 0 for one without a 16-bit value.
UINT baudOfSpeed(speed_t speed)
{
    for (const BaudSpeed& s : kSpeeds)
        if (speed == s.speed) return s.baud;
    return 0;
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

DCB dcbOfTermios(const termios& t, int id)
{
    DCB dcb{};
    dcb.Id = static_cast<BYTE>(id);
    dcb.BaudRate = baudOfSpeed(cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5: dcb.ByteSize = 5; break;
    case CS6: dcb.ByteSize = 6; break;
    case CS7: dcb.ByteSize = 7; break;
    default: dcb.ByteSize = 8; break;
    }
    if (!(t.c_cflag & PARENB)) dcb.Parity = NOPARITY;
    else if (t.c_cflag & CMSPAR) dcb.Parity = (t.c_cflag & PARODD) ? MARKPARITY : SPACEPARITY;
    else dcb.Parity = (t.c_cflag & PARODD) ? ODDPARITY : EVENPARITY;
    dcb.StopBits = (t.c_cflag & CSTOPB) ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fBinary = 1;
    dcb.fParity = (t.c_iflag & INPCK) ? 1 : 0;
    dcb.fOutX = (t.c_iflag & IXON) ? 1 : 0;
    dcb.fInX = (t.c_iflag & IXOFF) ? 1 : 0;
    dcb.XonChar = static_cast<char>(t.c_cc[VSTART]);
    dcb.XoffChar = static_cast<char>(t.c_cc[VSTOP]);
    return dcb;
}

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
