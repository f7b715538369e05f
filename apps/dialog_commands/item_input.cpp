// Items from operands or standard input, bounded file reads, line-end conversion, positions.
#include "apps/dialog_commands/item_input.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <istream>
#include <sys/stat.h>
#include <unistd.h>

namespace pellam::host {

// Turns operands, streams and files into the texts a dialog takes, and what comes back into plain
// line ends or positions. A stream of items is read to its end and cut by splitLines, while
// joinListText goes the other way with the same separator. Bounded reads stop as soon as the bound
// is passed, so a huge input is not held in memory.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\n\nb\n" gives "a", "" and "b": the last line feed moves start to the end of the text, so
    // no extra empty line follows.
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> itemsFromOperandsOrInput(const std::vector<std::string>& operands, std::istream& in)
{
    if (!operands.empty()) return operands;
    // Read in blocks: a character at a time costs a stdio call each on a synchronised std::cin.
    std::string text;
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<std::size_t>(in.gcount()));
    return splitLines(text);
}

std::string joinListText(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += '\n';
        text += items[i];
    }
    return text;
}

std::optional<std::string> readBoundedFile(const std::string& path, std::istream& in, std::size_t maxBytes,
                                           std::string& error)
{
    std::string text;
    const auto tooLong = [&] {
        error = (path == "-" ? std::string("standard input") : path) + " has more than " + std::to_string(maxBytes) +
                " bytes; the dialog takes at most " + std::to_string(maxBytes);
        return std::nullopt;
    };
    if (path == "-") {
        char buffer[65536];
        // The last block is usually short, which makes read() fail although gcount() still reports
        // its bytes; without the second test they would be lost.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(in.gcount()));
            if (text.size() > maxBytes) return tooLong();
        }
        return text;
    }
    // O_NONBLOCK keeps open() from waiting for a writer when the path is a FIFO, so the file type
    // check below is reached.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on every return below; the error texts are built from errno before
    // that close can change it.
    struct Closer {
        int fd;
        ~Closer() { close(fd); }
    } closer{fd};
    struct stat info{};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read " + path + ": it is not a regular file";
        return std::nullopt;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = "cannot read " + path + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.size() > maxBytes) return tooLong();
    }
    return text;
}

std::string toEditLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "a\nb\r\n" becomes "a\r\nb\r\n": a pair already complete is left alone, so the result
        // can be longer than the input.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

std::string fromEditLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    // Drops a "\r" only when "\n" follows; a lone one, even at the very end, is kept.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
}

std::size_t PositionFinder::take(const std::string& text)
{
    // With items a, b, a, taking "a" three times gives 1, 3 and then 0.
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (!taken_[i] && items_[i] == text) {
            taken_[i] = true;
            return i + 1;
        }
    return 0;
}

}  // namespace pellam::host
