// The serial port exports: one port for the whole library, open, write, read and close.
#include <cstdint>

#include "include/pellam.h"
#include "serial/serial_port.h"
#include "strings/export.h"

namespace {

// Constructed at load; destroyed at unload, which closes the port left open.
pellam::SerialPort& serialPort()
{
    static pellam::SerialPort port;
    return port;
}

[[maybe_unused]] const bool kConstructedAtLoad = (serialPort(), true);

}  // namespace

PELLAM_EXPORT int16_t PLCOMOPEN(const char* device, int16_t baudRate, int16_t dataBits, int16_t stopBits,
                                int16_t parity, int16_t receiveSize, int16_t transmitSize)
{
    return serialPort().open(device, baudRate, dataBits, stopBits, parity, receiveSize, transmitSize);
}

PELLAM_EXPORT void PLCOMWRITE(const char* text) { serialPort().write(text); }

PELLAM_EXPORT const char* PLCOMREAD() { return serialPort().read(); }

PELLAM_EXPORT int16_t PLCOMCLOSE()
{
    serialPort().close();
    return 1;
}
