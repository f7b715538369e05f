// A pseudo-terminal pair that stands in for a serial line: the port opens the device end by its
// path (mapped as a COM port through PELLAM_COMn), the test talks through the other end.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/scoped_setting.h"

class PtyPair {
public:
    PtyPair()
    {
        char name[128] = {};
        if (openpty(&line_, &device_, name, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "openpty failed";
            return;
        }
        path_ = name;
        fcntl(line_, F_SETFL, fcntl(line_, F_GETFL) | O_NONBLOCK);
        fcntl(line_, F_SETFD, FD_CLOEXEC);
        fcntl(device_, F_SETFD, FD_CLOEXEC);
    }
    ~PtyPair()
    {
        closeLine();
        if (device_ >= 0) close(device_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The device end's path, as PELLAM_COMn names it.
    const std::string& devicePath() const { return path_; }

    // The device's termios settings as they are now.
    termios deviceSettings() const
    {
        termios t{};
        EXPECT_EQ(tcgetattr(device_, &t), 0);
        return t;
    }

    // Sends bytes down the line to the device and waits (at most two seconds) until the device's
    // receive queue holds `expectQueued` bytes (default: what was sent); a write that the line does
    // not take in full fails the test.
    void send(std::string_view bytes, int expectQueued = -1)
    {
        size_t done = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (done < bytes.size() && std::chrono::steady_clock::now() < deadline) {
            const ssize_t n = write(line_, bytes.data() + done, bytes.size() - done);
            if (n > 0) done += static_cast<size_t>(n);
            else pollFor(POLLOUT);
        }
        ASSERT_EQ(done, bytes.size()) << "the line did not take what was sent";
        waitForQueued(expectQueued < 0 ? static_cast<int>(bytes.size()) : expectQueued);
    }

    // Waits (at most two seconds) until the device's receive queue holds at least `count` bytes.
    void waitForQueued(int count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (queued() < count && std::chrono::steady_clock::now() < deadline) usleep(200);
        EXPECT_GE(queued(), count) << "the bytes did not arrive";
    }

    // Bytes waiting in the device's receive queue.
    int queued() const
    {
        int n = 0;
        ioctl(device_, FIONREAD, &n);
        return n;
    }

    // Reads what the device sent, waiting (at most two seconds) until `count` bytes have come.
    std::string receive(size_t count)
    {
        std::string out;
        char buffer[4096];
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (out.size() < count && std::chrono::steady_clock::now() < deadline) {
            const ssize_t n = read(line_, buffer, sizeof buffer);
            if (n > 0) out.append(buffer, static_cast<size_t>(n));
            else pollFor(POLLIN);
        }
        return out;
    }

    // Reads whatever the device has sent so far, without waiting.
    std::string receiveAvailable()
    {
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = read(line_, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
        return out;
    }

    // Hangs the line up: the line end closes.
    void closeLine()
    {
        if (line_ >= 0) close(line_);
        line_ = -1;
    }

    int lineFd() const { return line_; }

private:
    void pollFor(short events)
    {
        pollfd p{line_, events, 0};
        poll(&p, 1, 10);
    }

    int line_ = -1;    // the test's end
    int device_ = -1;  // held open, so that settings stay readable while the port is closed
    std::string path_;
};

// A pty pair mapped as the port COMn for the scope.
class MappedPort {
public:
    explicit MappedPort(int portNumber)
        : mapping_(("PELLAM_COM" + std::to_string(portNumber)).c_str(), pty_.devicePath().c_str())
    {
    }
    PtyPair& pty() { return pty_; }

private:
    PtyPair pty_;  // made before the mapping names its path
    ScopedSetting mapping_;
};
