// The COM ports: the device mapping, OpenComm and CloseComm, the queues (ReadComm, WriteComm,
// GetCommError, FlushComm), and closing what is left open when the process ends.
#include "platform/user/comm_ports.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <type_traits>

#include "platform/kernel/ascii_case.h"

namespace pellam::platform::comm {
namespace {

// Puts the device's settings back and closes it. A device that hung up refuses the settings; it
// closes all the same.
void closeDevice(OpenPort& port)
{
    tcsetattr(port.fd, TCSANOW, &port.saved);
    close(port.fd);
}

// Every port, open or not. Its destructor is trivial, so it stays usable while the process ends
// and the library's own port object closes its port late.
std::array<std::optional<OpenPort>, kPortCount> g_ports;
static_assert(std::is_trivially_destructible_v<decltype(g_ports)>);

// Closes the ports left open when the process ends. Made when this library loads, so it runs
// after the objects of the libraries that use it have gone.
struct ClosePortsAtExit {
    ~ClosePortsAtExit()
    {
        for (std::optional<OpenPort>& port : g_ports) {
            if (port) closeDevice(*port);
            port.reset();
        }
    }
} g_closePortsAtExit;

bool wouldWait(int error) { return error == EAGAIN || error == EWOULDBLOCK || error == EINTR; }

}  // namespace

std::optional<int> portIdFromName(std::string_view name)
{
    if (name.size() != 4 || !equalsIgnoreCase(name.substr(0, 3), "COM")) return {};
    if (name[3] < '1' || name[3] > '0' + kHighestPortName) return {};
    return name[3] - '1';
}

std::string portDevicePath(int id)
{
    if (id < 0 || id >= kPortCount) return {};
    const std::string setting = "PELLAM_COM" + std::to_string(id + 1);
    if (const char* path = std::getenv(setting.c_str())) return path;
    return "/dev/ttyS" + std::to_string(id);
}

OpenPort* openPort(int id)
{
    if (id < 0 || id >= kPortCount || !g_ports[id]) return nullptr;
    return &*g_ports[id];
}

}  // namespace pellam::platform::comm

using namespace pellam::platform::comm;

PLATFORM_API int OpenComm(LPCSTR device, UINT receiveQueueSize, UINT transmitQueueSize)
{
    const std::optional<int> id = portIdFromName(device != nullptr ? device : "");
    if (!id) return IE_BADID;
    const std::string path = portDevicePath(*id);
    if (path.empty()) return IE_BADID;
    if (openPort(*id) != nullptr) return IE_OPEN;

    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? IE_BADID : IE_HARDWARE;
    OpenPort port;
    port.fd = fd;
    // Only a terminal device is a serial line: a plain file, a pipe or /dev/null is refused here.
    if (tcgetattr(fd, &port.saved) != 0) {
        close(fd);
        return IE_HARDWARE;
    }
    termios raw = port.saved;
    cfmakeraw(&raw);
    raw.c_cflag |= CLOCAL | CREAD;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        close(fd);
        return IE_HARDWARE;
    }
    port.dcb = dcbOfTermios(raw, *id);
    port.receiveQueueSize = receiveQueueSize;
    port.transmitQueueSize = transmitQueueSize;
    g_ports[*id] = port;
    return *id;
}

PLATFORM_API int CloseComm(int id)
{
    OpenPort* port = openPort(id);
    if (port == nullptr) return IE_BADID;
    closeDevice(*port);
    g_ports[id].reset();
    return 0;
}

PLATFORM_API int ReadComm(int id, void* buffer, int count)
{
    OpenPort* port = openPort(id);
    if (port == nullptr) return IE_BADID;
    if (buffer == nullptr || count <= 0) return 0;
    char* bytes = static_cast<char*>(buffer);
    const ssize_t n = read(port->fd, bytes, static_cast<size_t>(count));
    if (n < 0) {
        if (!wouldWait(errno)) port->errors |= CE_IOE;
        return 0;
    }
    if (!port->dcb.fNull) return static_cast<int>(n);
    return static_cast<int>(std::remove(bytes, bytes + n, '\0') - bytes);
}

PLATFORM_API int WriteComm(int id, const void* bytes, int count)
{
    OpenPort* port = openPort(id);
    if (port == nullptr) return IE_BADID;
    if (bytes == nullptr || count <= 0) return 0;
    const char* data = static_cast<const char*>(bytes);
    int written = 0;
    while (written < count) {
        const ssize_t n = write(port->fd, data + written, static_cast<size_t>(count - written));
        if (n > 0) {
            written += static_cast<int>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        port->errors |= (n < 0 && !wouldWait(errno)) ? CE_IOE : CE_TXFULL;
        return -written;
    }
    return written;
}

PLATFORM_API int GetCommError(int id, COMSTAT* status)
{
    if (status != nullptr) *status = COMSTAT{};
    OpenPort* port = openPort(id);
    if (port == nullptr) return CE_MODE;
    if (status != nullptr) {
        int waiting = 0;
        if (ioctl(port->fd, FIONREAD, &waiting) == 0)
            status->cbInQue = static_cast<UINT>(std::clamp(waiting, 0, 0xFFFF));
        int queued = 0;
        if (ioctl(port->fd, TIOCOUTQ, &queued) == 0)
            status->cbOutQue = static_cast<UINT>(std::clamp(queued, 0, 0xFFFF));
    }
    const int errors = port->errors;
    port->errors = 0;
    return errors;
}

PLATFORM_API int FlushComm(int id, int queue)
{
    OpenPort* port = openPort(id);
    if (port == nullptr) return IE_BADID;
    if (queue != 0 && queue != 1) return IE_DEFAULT;
    return tcflush(port->fd, queue == 0 ? TCOFLUSH : TCIFLUSH) == 0 ? 0 : IE_DEFAULT;
}
