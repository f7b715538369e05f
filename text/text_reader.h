// TextReader: reads a text file line by line in 512-byte blocks through the platform's file layer.
#pragma once

#include <cstdint>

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
    Str readLine();  // without its line end; empty at the end of the file or when closed
    const Str& path() const { return path_; }

private:
    bool fill();

    Str buffer_;
    Str pending_;
    Str path_;
    int16_t position_ = 0;
    int16_t handle_ = -1;
    int16_t atEnd_ = 1;
};

}  // namespace pellam
