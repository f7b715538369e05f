// TextReader: reads a text file line by line in 512-byte blocks through the platform's file layer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "strings/str.h"

namespace pellam {

class TextReader {
public:
    static constexpr int BlockSize = 512;

    TextReader();                          // closed
    explicit TextReader(const char* path);  // opened on path
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    bool open(const char* path);  // closes any open file first; false when the file cannot be opened
    void close();
    bool isOpen() const { return handle_ != -1; }
    bool eof();      // may read the next block to find out
    // The next line without its line feed, and without a carriage return directly before it
    // (a last line without a line feed keeps its own). Empty at the end of the file or when
    // closed. The line's text stops at a zero byte; a line longer than Str::MaxLength is cut
    // there and the rest of it is skipped, so the next call returns the line after it.
    Str readLine();
    const Str& path() const { return path_; }

private:
    // Reads the next block behind the unread text; false at the end of the file or on a read error.
    bool fill();
    // Makes room for one block behind the unread text, compacting or growing the pending storage.
    void makeRoom();
    // Discards the rest of a line that was cut at the length limit, up to and with its line feed.
    void skipRestOfLine();
    void releaseStorage();
    // The line's text: at most Str::MaxLength characters, up to the first zero byte.
    Str makeLine(const char* begin, std::size_t length);

    // Pending text: bytes read from the file and not yet handed out are [position_, end_) of
    // pending_; scanned_ bytes from position_ on are known to hold no line feed, so a long line
    // is searched only once.
    std::unique_ptr<char[]> pending_;
    std::size_t capacity_ = 0;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    std::size_t scanned_ = 0;
    Str line_;  // storage of the last line handed out, reused once the caller has dropped it
    Str path_;
    int16_t handle_ = -1;
    bool atEnd_ = true;
    bool exhausted_ = false;  // a read found the end of the file or failed: no further reads
};

}  // namespace pellam
