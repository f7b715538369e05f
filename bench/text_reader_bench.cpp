// TextReader against std::getline on std::ifstream: short and 30000-character lines, 10 and 50 MB,
// time and the peak resident memory of a separate reading process.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "platform/kernel/kernel_file.h"
#include "text/text_reader.h"

namespace {

enum Shape { ShortLines = 0, LongLines = 1 };
constexpr std::size_t LongLineLength = 30000;

// Generates the file once per shape and size (kept in /tmp for later runs).
std::string benchFile(Shape shape, int megabytes)
{
    std::string path = std::string("/tmp/pellam-bench-") + (shape == ShortLines ? "short-" : "long-") +
                       std::to_string(megabytes) + "mb.txt";
    const std::size_t size = static_cast<std::size_t>(megabytes) << 20;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0 && static_cast<std::size_t>(st.st_size) >= size) return path;
    std::ofstream out(path, std::ios::binary);
    std::mt19937 random(42);
    std::string line;
    for (std::size_t written = 0; written < size; written += line.size()) {
        std::size_t length = shape == ShortLines ? random() % 80 : LongLineLength;
        line.assign(length, 'a');
        for (auto& c : line) c = static_cast<char>('a' + random() % 26);
        line += (random() % 4 == 0) ? "\r\n" : "\n";
        out << line;
    }
    return path;
}

std::size_t readWithTextReader(const std::string& path)
{
    pellam::TextReader reader(path.c_str());
    std::size_t total = 0;
    while (!reader.eof()) total += static_cast<std::size_t>(reader.readLine().length());
    return total;
}

std::size_t readWithGetline(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    std::size_t total = 0;
    while (std::getline(in, line)) total += line.size();
    return total;
}

// The file read in 512-byte _lread calls and nothing else: the floor the block size sets.
std::size_t readBlocksOnly(const std::string& path)
{
    char block[pellam::TextReader::BlockSize];
    HFILE file = _lopen(path.c_str(), OF_READ);
    std::size_t total = 0;
    for (UINT n; (n = _lread(file, block, sizeof block)) > 0 && n <= sizeof block;) total += n;
    _lclose(file);
    return total;
}

// The peak resident set (VmHWM) of this process, in kB.
long peakKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            break;
        }
        status.ignore(1 << 12, '\n');
    }
    return value;
}

// Peak resident set of a fresh process that reads the file one way ("none": only starts). The
// child reports its own VmHWM, which a fresh program image starts anew.
long peakChildKilobytes(const char* mode, const std::string& path)
{
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return -1;
    self[n] = '\0';
    std::string command = std::string("'") + self + "' --peak-child " + mode + " '" + path + "'";
    FILE* child = popen(command.c_str(), "r");
    if (!child) return -1;
    long kilobytes = -1;
    if (std::fscanf(child, "%ld", &kilobytes) != 1) kilobytes = -1;
    return pclose(child) == 0 ? kilobytes : -1;
}

template <std::size_t (*Read)(const std::string&)>
void readBenchmark(benchmark::State& state, const char* mode)
{
    const std::string path = benchFile(static_cast<Shape>(state.range(0)), static_cast<int>(state.range(1)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = Read(path);
        benchmark::DoNotOptimize(bytes);
    }
    struct stat st {};
    stat(path.c_str(), &st);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * st.st_size);
    state.counters["chars"] = static_cast<double>(bytes);
    const long peak = peakChildKilobytes(mode, path);
    const long base = peakChildKilobytes("none", path);
    state.counters["peak_rss_kB"] = static_cast<double>(peak);
    state.counters["rss_over_base_kB"] = static_cast<double>(peak - base);
}

void BM_TextReader(benchmark::State& state) { readBenchmark<readWithTextReader>(state, "reader"); }
void BM_Getline(benchmark::State& state) { readBenchmark<readWithGetline>(state, "getline"); }
void BM_BlockReadsOnly(benchmark::State& state) { readBenchmark<readBlocksOnly>(state, "blocks"); }

// Arguments: shape (0 short lines, 1 lines of 30000 characters), size in MB.
void sizes(benchmark::internal::Benchmark* b)
{
    for (int shape : {ShortLines, LongLines})
        for (int megabytes : {10, 50}) b->Args({shape, megabytes});
    b->Unit(benchmark::kMillisecond)->ArgNames({"long", "MB"});
}
BENCHMARK(BM_TextReader)->Apply(sizes);
BENCHMARK(BM_Getline)->Apply(sizes);
BENCHMARK(BM_BlockReadsOnly)->Apply(sizes);

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--peak-child") == 0) {
        std::size_t chars = 0;
        if (std::strcmp(argv[2], "reader") == 0) chars = readWithTextReader(argv[3]);
        if (std::strcmp(argv[2], "getline") == 0) chars = readWithGetline(argv[3]);
        if (std::strcmp(argv[2], "blocks") == 0) chars = readBlocksOnly(argv[3]);
        volatile std::size_t sink = chars;  // keeps the reading loop
        (void)sink;
        std::printf("%ld\n", peakKilobytes());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
