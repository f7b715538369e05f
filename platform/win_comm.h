// USER's communications functions over termios, with the 16-bit system's structures and constants:
// the mode string in platform/user/comm_mode_string.cpp, the ports in platform/user/comm_ports.cpp,
// the line settings in platform/user/comm_line_settings.cpp.
//
// COM1 to COM4 are the ports; each maps onto a device path through the setting PELLAM_COM1 ..
// PELLAM_COM4 (defaults /dev/ttyS0 .. /dev/ttyS3; an empty setting means the port has no device).
// A port's identifier is its number less one (COM1 is 0). Nothing here ever waits: the device is
// opened without blocking, reads take what has arrived, writes put what fits into the transmit
// queue. Ports left open are closed when the process ends.
#pragma once

#include "platform/platform_api.h"
#include "platform/win_types.h"

// The device control block: the line settings of a port.
struct DCB {
    BYTE Id;             // the port's identifier (OpenComm's result)
    UINT BaudRate;       // bits per second, or a CBR_ index (values from 0xFF00 on)
    BYTE ByteSize;       // data bits, 4 to 8
    BYTE Parity;         // NOPARITY .. SPACEPARITY
    BYTE StopBits;       // ONESTOPBIT, ONE5STOPBITS, TWOSTOPBITS
    UINT RlsTimeout;     // milliseconds to wait for the carrier signal; kept, not acted on
    UINT CtsTimeout;     // milliseconds to wait for clear-to-send; kept, not acted on
    UINT DsrTimeout;     // milliseconds to wait for data-set-ready; kept, not acted on
    UINT fBinary : 1;    // binary mode: EofChar is data (kept; the end-of-data mark is not acted on)
    UINT fRtsDisable : 1;
    UINT fParity : 1;    // parity errors are checked (INPCK)
    UINT fOutxCtsFlow : 1;
    UINT fOutxDsrFlow : 1;
    UINT fDummy : 2;
    UINT fDtrDisable : 1;
    UINT fOutX : 1;      // XON/XOFF flow control of what is sent (IXON)
    UINT fInX : 1;       // XON/XOFF flow control of what is received (IXOFF)
    UINT fPeChar : 1;    // bytes with parity errors become PeChar (kept, not acted on)
    UINT fNull : 1;      // received NUL bytes are discarded
    UINT fChEvt : 1;
    UINT fDtrflow : 1;
    UINT fRtsflow : 1;
    UINT fDummy2 : 1;
    char XonChar;        // VSTART
    char XoffChar;       // VSTOP
    UINT XonLim;         // XON is sent when the receive queue holds fewer bytes than this
    UINT XoffLim;        // XOFF is sent when fewer than this many bytes are free in it
    char PeChar;
    char EofChar;
    char EvtChar;
    UINT TxDelay;
};

// The state of a port's queues (GetCommError).
struct COMSTAT {
    BYTE status;    // CSTF_ bits
    UINT cbInQue;   // bytes in the receive queue
    UINT cbOutQue;  // bytes in the transmit queue
};

// Parity.
inline constexpr BYTE NOPARITY = 0;
inline constexpr BYTE ODDPARITY = 1;
inline constexpr BYTE EVENPARITY = 2;
inline constexpr BYTE MARKPARITY = 3;
inline constexpr BYTE SPACEPARITY = 4;

// Stop bits.
inline constexpr BYTE ONESTOPBIT = 0;
inline constexpr BYTE ONE5STOPBITS = 1;
inline constexpr BYTE TWOSTOPBITS = 2;

// Baud-rate indices for DCB.BaudRate.
inline constexpr UINT CBR_110 = 0xFF10;
inline constexpr UINT CBR_300 = 0xFF11;
inline constexpr UINT CBR_600 = 0xFF12;
inline constexpr UINT CBR_1200 = 0xFF13;
inline constexpr UINT CBR_2400 = 0xFF14;
inline constexpr UINT CBR_4800 = 0xFF15;
inline constexpr UINT CBR_9600 = 0xFF16;
inline constexpr UINT CBR_14400 = 0xFF17;
inline constexpr UINT CBR_19200 = 0xFF18;
inline constexpr UINT CBR_38400 = 0xFF1B;
inline constexpr UINT CBR_56000 = 0xFF1F;
inline constexpr UINT CBR_128000 = 0xFF23;
inline constexpr UINT CBR_256000 = 0xFF27;

// Errors of OpenComm and the other functions (negative results).
inline constexpr int IE_BADID = -1;      // no such port, or no device for it
inline constexpr int IE_OPEN = -2;       // the port is open already
inline constexpr int IE_NOPEN = -3;      // the port is not open
inline constexpr int IE_MEMORY = -4;
inline constexpr int IE_DEFAULT = -5;    // settings the device cannot take
inline constexpr int IE_HARDWARE = -10;  // the device cannot be opened or is no serial line
inline constexpr int IE_BYTESIZE = -11;
inline constexpr int IE_BAUDRATE = -12;

// Communication error bits (GetCommError's result).
inline constexpr UINT CE_RXOVER = 0x0001;
inline constexpr UINT CE_OVERRUN = 0x0002;
inline constexpr UINT CE_RXPARITY = 0x0004;
inline constexpr UINT CE_FRAME = 0x0008;
inline constexpr UINT CE_BREAK = 0x0010;
inline constexpr UINT CE_CTSTO = 0x0020;
inline constexpr UINT CE_DSRTO = 0x0040;
inline constexpr UINT CE_RLSDTO = 0x0080;
inline constexpr UINT CE_TXFULL = 0x0100;  // the transmit queue took less than was written
inline constexpr UINT CE_PTO = 0x0200;
inline constexpr UINT CE_IOE = 0x0400;     // the device failed a read or write (here: also a hang-up)
inline constexpr UINT CE_DNS = 0x0800;
inline constexpr UINT CE_OOP = 0x1000;
inline constexpr UINT CE_MODE = 0x8000;    // the identifier names no open port

// COMSTAT.status bits.
inline constexpr BYTE CSTF_CTSHOLD = 0x01;
inline constexpr BYTE CSTF_DSRHOLD = 0x02;
inline constexpr BYTE CSTF_RLSDHOLD = 0x04;
inline constexpr BYTE CSTF_XOFFHOLD = 0x08;
inline constexpr BYTE CSTF_XOFFSENT = 0x10;
inline constexpr BYTE CSTF_EOF = 0x20;
inline constexpr BYTE CSTF_TXIM = 0x40;

// Fills the control block from a mode string "COMn:baud[,parity[,data[,stop]]]" (n from 1 to 9):
// 0, or -1 for a string the system rejects (the block is then left alone). The baud rate is read
// from the first two digits of its field, as the system's mode syntax reads it: 11 = 110,
// 15 = 150, 30 = 300, 60 = 600, 12 = 1200, 24 = 2400, 48 = 4800, 96 = 9600, 19 = 19200 (so "24"
// and "2400" both mean 2400; the rest of the field must be digits). Parity is one of n, o, e, m, s
// in either case; data bits 5 to 8; stop bits 1, 1.5 or 2; blanks around a field are ignored. A
// field left out or empty takes the mode syntax's default: even parity, 7 data bits, 1 stop bit
// (2 at 110 baud). A fifth field (the mode command's retry setting) is refused: it means nothing
// to a port (unverified on the system). Only Id (the port's identifier), BaudRate, Parity,
// ByteSize and StopBits change.
PLATFORM_API int BuildCommDCB(LPCSTR definition, DCB* dcb);

// Opens "COM1" .. "COM4" (any case): its identifier, or IE_BADID (no such port, or no device at
// the mapped path), IE_OPEN (open already), IE_HARDWARE (the device cannot be opened, or is no
// terminal). The device is opened read-write, without blocking and without becoming the
// controlling terminal, and set to raw bytes. The kernel keeps the queues; the receive-queue size
// bounds the XON/XOFF limits and is not otherwise used.
PLATFORM_API int OpenComm(LPCSTR device, UINT receiveQueueSize, UINT transmitQueueSize);

// Applies baud rate, data bits, stop bits, parity, parity checking and XON/XOFF flow control to the
// port dcb->Id names. 0; IE_BADID for a port that is not open; IE_BAUDRATE for a rate termios has no
// speed for (14400 among them); IE_BYTESIZE for data bits other than 5 to 8; IE_DEFAULT for 1.5
// stop bits, an unknown parity or stop-bit code, XON equal to XOFF with flow control on, limits
// beyond the receive queue (unverified on the system), or a device that refuses the settings.
// Nothing changes on failure. termios has no XON/XOFF limits (the kernel sends XON and XOFF at its
// own thresholds): they are checked and kept in the block, not handed on.
// A pseudo-terminal has no bits on a wire: it keeps 8 data bits and no parity bit whatever is
// asked (the odd/mark/space choice and the stop bits it keeps); the block keeps what was asked.
PLATFORM_API int SetCommState(const DCB* dcb);

// The control block last applied (at open: the device's settings then): 0, or IE_BADID.
PLATFORM_API int GetCommState(int id, DCB* dcb);

// Reads at most `count` bytes that have arrived, without waiting: how many (0 when none); with
// fNull set, NUL bytes are dropped from them. A failed read gives the negative of what was read
// (here always 0) and records CE_IOE. IE_BADID for a port that is not open (unverified).
PLATFORM_API int ReadComm(int id, void* buffer, int count);

// Puts the bytes into the transmit queue without waiting: how many. When the queue takes fewer,
// the negative of what it took, and CE_TXFULL (or CE_IOE when the device failed) is recorded.
// IE_BADID for a port that is not open (unverified).
PLATFORM_API int WriteComm(int id, const void* bytes, int count);

// The CE_ bits recorded since the last call, which it clears; fills the status (may be null) with
// the queue counts (FIONREAD, TIOCOUTQ; 0 when the device cannot tell). CE_MODE for a port that
// is not open.
PLATFORM_API int GetCommError(int id, COMSTAT* status);

// Discards the transmit queue (0) or the receive queue (1): 0, IE_BADID for a port that is not
// open, IE_DEFAULT for another queue number (unverified) or a device that refuses.
PLATFORM_API int FlushComm(int id, int queue);

// Closes the port, putting the device's settings back as they were at open: 0, or IE_BADID. What
// the transmit queue still holds is left to the device to send.
PLATFORM_API int CloseComm(int id);
