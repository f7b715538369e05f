// libFuzzer target for TextReader: random file contents read back with random interleavings of
// eof, readLine, reopening and closing; the lines must follow the line rules exactly.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "text/text_reader.h"

namespace {

using pellam::Str;
using pellam::TextReader;

constexpr std::size_t MaxLine = Str::MaxLength;

// The lines the rules give: a line feed ends a line and a carriage return before it is dropped; a
// last line without a line feed counts; at most MaxLine characters, up to a zero byte.
std::vector<std::string> modelLines(const std::string& bytes)
{
    std::vector<std::string> lines;
    std::size_t p = 0;
    while (p < bytes.size()) {
        std::size_t f = bytes.find('\n', p);
        std::string line;
        if (f == std::string::npos) {
            line = bytes.substr(p);
            p = bytes.size();
        } else {
            line = bytes.substr(p, f - p);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            p = f + 1;
        }
        line.resize(std::min(line.size(), MaxLine));
        line.resize(std::min(line.size(), line.find('\0')));
        lines.push_back(line);
    }
    return lines;
}

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// Control bytes drive the interleaving; they repeat when used up.
class Schedule {
public:
    Schedule(const uint8_t* bytes, std::size_t n) : bytes_(bytes), n_(n) {}
    uint8_t next() { return n_ == 0 ? 0 : bytes_[i_++ % n_]; }

private:
    const uint8_t* bytes_;
    std::size_t n_;
    std::size_t i_ = 0;
};

const std::string& tempPath()
{
    static const std::string path = "/tmp/pellam-text-fuzz-" + std::to_string(getpid()) + ".txt";
    return path;
}

}  // namespace

// Input: one byte k, then k % 16 control bytes, one repeat byte, then the file's bytes, which are
// written (repeat byte % 64) + 1 times in a row so that block boundaries and over-long lines are
// reached from short inputs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    std::size_t controls = std::min<std::size_t>(data[0] % 16, size - 2);
    Schedule schedule(data + 1, controls);
    int repeat = data[1 + controls] % 64 + 1;
    std::string chunk(reinterpret_cast<const char*>(data) + 2 + controls, size - 2 - controls);
    std::string bytes;
    for (int i = 0; i < repeat; ++i) bytes += chunk;

    FILE* out = std::fopen(tempPath().c_str(), "wb");
    if (!out) return 0;
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);

    const std::vector<std::string> expected = modelLines(bytes);
    TextReader reader;
    check(reader.open(tempPath().c_str()), "open");
    std::size_t k = 0;
    int extra = 0;
    int reopens = 0;
    for (;;) {
        uint8_t step = schedule.next();
        if ((step & 0x30) == 0x30 && reopens < 3) {
            ++reopens;
            check(reader.open(tempPath().c_str()), "reopen");
            k = 0;
            continue;
        }
        if (step == 0xFF) {
            reader.close();
            check(reader.eof(), "eof after close");
            check(reader.readLine().isEmpty(), "line after close");
            break;
        }
        for (int e = 0; e < (step & 3); ++e) check(reader.eof() == (k == expected.size()), "eof state");
        if ((step & 3) && k == expected.size()) break;
        Str line = reader.readLine();
        check(line.length() <= Str::MaxLength, "line length");
        check(std::strlen(line.text()) == static_cast<std::size_t>(line.length()), "zero inside line");
        if (k < expected.size()) {
            check(expected[k].size() == static_cast<std::size_t>(line.length()) &&
                      std::memcmp(expected[k].data(), line.text(), expected[k].size()) == 0,
                  "line text");
            ++k;
        } else {
            check(line.isEmpty(), "line after the end");
            if (++extra > 2) break;
        }
    }
    if (reader.isOpen()) {
        check(k == expected.size(), "all lines read");
        check(reader.eof(), "eof at the end");
        check(reader.readLine().isEmpty(), "empty line at the end");
    }
    return 0;
}
