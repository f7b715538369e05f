// The serial port exports over a pseudo-terminal mapped as COM2: 1 MB written with PLCOMWRITE,
// echoed back by the far end and read with PLCOMREAD, in pieces of 64 and 1024 bytes. Reports the
// throughput, the time per PLCOMWRITE and per PLCOMREAD call, and the longest single call (no
// call waits for the line).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" {
int16_t PLCOMOPEN(const char* device, int16_t baudRate, int16_t dataBits, int16_t stopBits, int16_t parity,
                  int16_t receiveSize, int16_t transmitSize);
void PLCOMWRITE(const char* text);
const char* PLCOMREAD();
int16_t PLCOMCLOSE();
}

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kTotal = 1 << 20;

// The far end of the line: reads what the port sent and sends it back.
class EchoLine {
public:
    EchoLine()
    {
        char name[128] = {};
        if (openpty(&line_, &device_, name, nullptr, nullptr) != 0) std::abort();
        fcntl(line_, F_SETFL, fcntl(line_, F_GETFL) | O_NONBLOCK);
        setenv("PELLAM_COM2", name, 1);
    }
    ~EchoLine()
    {
        close(line_);
        close(device_);
    }

    // Sends bytes to the port and waits until its receive queue holds them all.
    void send(const std::string& bytes)
    {
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = write(line_, bytes.data() + sent, bytes.size() - sent);
            if (n > 0) sent += static_cast<std::size_t>(n);
            else waitFor(POLLOUT);
        }
        for (int queued = 0; queued < static_cast<int>(bytes.size());) ioctl(device_, FIONREAD, &queued);
    }

    // Reads `count` bytes that the port sent.
    void drain(std::size_t count)
    {
        buffer_.resize(count);
        for (std::size_t got = 0; got < count;) {
            const ssize_t n = read(line_, buffer_.data() + got, count - got);
            if (n > 0) got += static_cast<std::size_t>(n);
            else waitFor(POLLIN);
        }
    }

    // Takes `count` bytes from the line and sends them back.
    void echo(std::size_t count)
    {
        buffer_.resize(count);
        std::size_t got = 0;
        while (got < count) {
            const ssize_t n = read(line_, buffer_.data() + got, count - got);
            if (n > 0) got += static_cast<std::size_t>(n);
            else waitFor(POLLIN);
        }
        for (std::size_t sent = 0; sent < count;) {
            const ssize_t n = write(line_, buffer_.data() + sent, count - sent);
            if (n > 0) sent += static_cast<std::size_t>(n);
            else waitFor(POLLOUT);
        }
    }

private:
    void waitFor(short events)
    {
        pollfd p{line_, events, 0};
        poll(&p, 1, 100);
    }

    int line_ = -1;
    int device_ = -1;
    std::string buffer_;
};

// Durations of the calls of one kind.
struct CallTimes {
    std::vector<double> seconds;

    template <typename F>
    auto time(F call)
    {
        const auto start = Clock::now();
        auto result = call();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        return result;
    }

    double meanMicroseconds() const
    {
        double total = 0;
        for (double s : seconds) total += s;
        return seconds.empty() ? 0 : 1e6 * total / static_cast<double>(seconds.size());
    }

    // The duration below which the fraction of calls lies, in microseconds.
    double percentileMicroseconds(double fraction)
    {
        if (seconds.empty()) return 0;
        const std::size_t at = std::min(seconds.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(seconds.size())));
        std::nth_element(seconds.begin(), seconds.begin() + static_cast<std::ptrdiff_t>(at), seconds.end());
        return 1e6 * seconds[at];
    }
};

void BM_WriteEchoRead1MB(benchmark::State& state)
{
    const std::size_t piece = static_cast<std::size_t>(state.range(0));
    EchoLine line;
    if (PLCOMOPEN("COM2", 19200, 8, 1, 0, 4096, 4096) != 1) {
        state.SkipWithError("PLCOMOPEN failed");
        return;
    }
    std::string text(piece, 'x');
    for (std::size_t i = 0; i < piece; ++i) text[i] = static_cast<char>('a' + i % 26);
    CallTimes writes;
    CallTimes reads;      // every PLCOMREAD
    CallTimes dataReads;  // those that returned bytes
    std::int64_t emptyReads = 0;
    for (auto _ : state) {
        std::size_t received = 0;
        for (std::size_t sent = 0; sent < kTotal; sent += piece) {
            writes.time([&] {
                PLCOMWRITE(text.c_str());
                return 0;
            });
            line.echo(piece);
            for (std::size_t got = 0; got < piece;) {
                const auto start = Clock::now();
                const std::size_t n = reads.time([] { return std::string(PLCOMREAD()).size(); });
                if (n == 0) ++emptyReads;
                else dataReads.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
                got += n;
            }
            received += piece;
        }
        benchmark::DoNotOptimize(received);
    }
    PLCOMCLOSE();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTotal));
    state.counters["write_us"] = writes.meanMicroseconds();
    state.counters["write_p99_us"] = writes.percentileMicroseconds(0.99);
    state.counters["read_us"] = reads.meanMicroseconds();
    state.counters["data_read_us"] = dataReads.meanMicroseconds();
    state.counters["read_p99_us"] = reads.percentileMicroseconds(0.99);
    state.counters["longest_call_us"] =
        std::max(writes.percentileMicroseconds(1.0), reads.percentileMicroseconds(1.0));
    state.counters["empty_reads"] = static_cast<double>(emptyReads);
}
BENCHMARK(BM_WriteEchoRead1MB)->Arg(64)->Arg(1024)->Unit(benchmark::kMillisecond);

// One PLCOMREAD of a full 1024 bytes waiting in the queue, and one PLCOMWRITE of 1024 bytes.
void BM_ReadFull1024(benchmark::State& state)
{
    EchoLine line;
    if (PLCOMOPEN("COM2", 19200, 8, 1, 0, 4096, 4096) != 1) {
        state.SkipWithError("PLCOMOPEN failed");
        return;
    }
    const std::string bytes(1024, 'r');
    for (auto _ : state) {
        state.PauseTiming();
        line.send(bytes);
        state.ResumeTiming();
        benchmark::DoNotOptimize(PLCOMREAD());
    }
    PLCOMCLOSE();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadFull1024);

void BM_Write1024(benchmark::State& state)
{
    EchoLine line;
    if (PLCOMOPEN("COM2", 19200, 8, 1, 0, 4096, 4096) != 1) {
        state.SkipWithError("PLCOMOPEN failed");
        return;
    }
    const std::string bytes(1024, 'w');
    for (auto _ : state) {
        PLCOMWRITE(bytes.c_str());
        state.PauseTiming();
        line.drain(bytes.size());
        state.ResumeTiming();
    }
    PLCOMCLOSE();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_Write1024);

// A read of an empty queue: what a host's polling costs.
void BM_ReadNothing(benchmark::State& state)
{
    EchoLine line;
    if (PLCOMOPEN("COM2", 19200, 8, 1, 0, 4096, 4096) != 1) {
        state.SkipWithError("PLCOMOPEN failed");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(PLCOMREAD());
    PLCOMCLOSE();
}
BENCHMARK(BM_ReadNothing);

}  // namespace

BENCHMARK_MAIN();
