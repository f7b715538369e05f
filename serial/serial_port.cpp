// SerialPort: open with its control string, adjustments and three failure messages; one write;
// reads of what has arrived; close.
#include "serial/serial_port.h"

#include <algorithm>
#include <string>

#include "platform/user/message_box.h"
#include "platform/win_user.h"

namespace pellam {
namespace {

constexpr const char* kErrorCaption = "DAzevoz Error";
constexpr char kXon = 0x11;
constexpr char kXoff = 0x13;
constexpr int kTransmitQueue = 0;
constexpr int kReceiveQueue = 1;

void reportFailure(const char* text, const char* caption)
{
    MessageBox(GetFocus(), text, caption, MB_ICONEXCLAMATION);
}

BYTE parityCode(int16_t parity)
{
    if (parity == 0) return NOPARITY;
    if (parity == 1) return ODDPARITY;
    return EVENPARITY;
}

}  // namespace

Str CommControlString(const char* device, int16_t dataBits, int16_t stopBits)
{
    Str control(device != nullptr ? device : "");
    control += ":24,n,";
    control += std::to_string(dataBits).c_str();
    control += ",";
    control += std::to_string(stopBits).c_str();
    return control;
}

SerialPort::SerialPort() : receiveBuffer_(new char[kReadLimit + 1]()) {}

SerialPort::~SerialPort() { close(); }

int16_t SerialPort::open(const char* device, int16_t baudRate, int16_t dataBits, int16_t stopBits, int16_t parity,
                         int16_t receiveSize, int16_t transmitSize)
{
    close();
    const Str name(device != nullptr ? device : "");
    const Str control = CommControlString(name.text(), dataBits, stopBits);
    if (BuildCommDCB(control.text(), &dcb_) != 0) {
        reportFailure("Error building DCB", kErrorCaption);
        return 0;
    }
    dcb_.BaudRate = static_cast<UINT>(baudRate);
    dcb_.Parity = parityCode(parity);

    const int id = OpenComm(name.text(), static_cast<UINT>(receiveSize), static_cast<UINT>(transmitSize));
    if (id < 0) {
        const std::string caption = kErrorCaption + std::to_string(id);
        reportFailure("Error Opening CommPort", caption.c_str());
        return 0;
    }
    id_ = static_cast<int16_t>(id);
    open_ = true;
    FlushComm(id_, kTransmitQueue);
    FlushComm(id_, kReceiveQueue);

    dcb_.fOutX = 1;
    dcb_.fInX = 1;
    dcb_.XonChar = kXon;
    dcb_.XoffChar = kXoff;
    dcb_.fNull = 1;
    const int16_t limit = static_cast<int16_t>(receiveSize / 2);
    dcb_.XonLim = static_cast<UINT>(limit);
    dcb_.XoffLim = static_cast<UINT>(limit);
    dcb_.fBinary = 0;
    dcb_.Id = static_cast<BYTE>(id_);
    if (SetCommState(&dcb_) != 0) {
        reportFailure("Error setting CommState", kErrorCaption);
        return 0;
    }
    return 1;
}

void SerialPort::write(const char* text)
{
    if (!open_) return;
    const Str bytes(text != nullptr ? text : "");
    if (bytes.isEmpty()) return;
    WriteComm(id_, bytes.text(), bytes.length());
}

const char* SerialPort::read()
{
    readResult_ = "";
    if (!open_) return readResult_.text();
    GetCommError(id_, &status_);
    const int wanted = std::min<int>(kReadLimit, status_.cbInQue);
    const int n = ReadComm(id_, receiveBuffer_.get(), wanted);
    if (n >= 1) readResult_.assign(receiveBuffer_.get(), n);
    return readResult_.text();
}

void SerialPort::close()
{
    if (!open_) return;
    FlushComm(id_, kTransmitQueue);
    FlushComm(id_, kReceiveQueue);
    CloseComm(id_);
    open_ = false;
}

}  // namespace pellam
