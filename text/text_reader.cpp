// TextReader: block reads into the pending text, line splitting, and the cut of over-long lines.
#include "text/text_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/kernel/kernel_file.h"

namespace pellam {
namespace {

constexpr std::size_t Block = TextReader::BlockSize;
constexpr std::size_t InitialStorage = 8 * Block;
constexpr std::size_t MaxLine = Str::MaxLength;
// Unread text without a line feed that is certainly too long for one line: the limit, plus a
// carriage return and a line feed that could still follow it.
constexpr std::size_t CutThreshold = MaxLine + 2;

}  // namespace

TextReader::TextReader() = default;

TextReader::TextReader(const char* path) { open(path); }

TextReader::~TextReader() { close(); }

Str TextReader::makeLine(const char* begin, std::size_t length)
{
    length = std::min(length, MaxLine);
    if (length == 0 || *begin == '\0') return Str();
    // The previous line's storage is written again when the caller has let go of that line and it
    // is not much larger than this one: most lines then cost no allocation.
    const std::size_t roomy = std::max<std::size_t>(256, 2 * length);
    if (line_.refCount() > 1 || static_cast<std::size_t>(line_.capacity()) > roomy) line_ = Str();
    line_.assign(begin, static_cast<int>(length));  // stops at a zero byte
    return line_;
}

bool TextReader::open(const char* path)
{
    close();
    if (!path) path = "";
    position_ = end_ = scanned_ = 0;
    atEnd_ = false;
    exhausted_ = false;
    // Opened before path_ changes, since path may point into it.
    HFILE handle = _lopen(path, OF_READ);
    path_ = path;
    if (handle < 0) {  // HFILE_ERROR
        handle_ = -1;
        atEnd_ = true;
        return false;
    }
    handle_ = handle;
    return true;
}

void TextReader::close()
{
    if (handle_ != -1) _lclose(handle_);
    handle_ = -1;
    atEnd_ = true;
    position_ = end_ = scanned_ = 0;
    releaseStorage();
}

void TextReader::releaseStorage()
{
    pending_.reset();
    capacity_ = 0;
    line_ = Str();
}

void TextReader::makeRoom()
{
    if (capacity_ - end_ >= Block) return;
    const std::size_t unread = end_ - position_;
    if (pending_ && (unread + Block) * 2 <= capacity_) {
        // At most half the storage moves, and at least half is free afterwards: each byte is
        // moved a bounded number of times however long its line is.
        std::memmove(pending_.get(), pending_.get() + position_, unread);
    } else {
        std::size_t capacity = std::max({InitialStorage, capacity_ * 2, (unread + Block) * 2});
        std::unique_ptr<char[]> storage(new char[capacity]);
        if (unread > 0) std::memcpy(storage.get(), pending_.get() + position_, unread);
        pending_ = std::move(storage);
        capacity_ = capacity;
    }
    position_ = 0;
    end_ = unread;
}

bool TextReader::fill()
{
    if (handle_ == -1 || exhausted_) {
        if (position_ == end_) atEnd_ = true;
        return false;
    }
    makeRoom();
    UINT count = _lread(handle_, pending_.get() + end_, static_cast<UINT>(Block));
    // The error value arrives as (UINT)HFILE_ERROR, beyond the block: it ends the file like 0 does.
    if (count == 0 || count > Block) {
        exhausted_ = true;
        if (position_ == end_) atEnd_ = true;
        return false;
    }
    end_ += count;
    return true;
}

void TextReader::skipRestOfLine()
{
    for (;;) {
        if (position_ == end_ && !fill()) return;
        const char* begin = pending_.get() + position_;
        const void* lineFeed = std::memchr(begin, '\n', end_ - position_);
        if (lineFeed) {
            position_ += static_cast<const char*>(lineFeed) - begin + 1;
            return;
        }
        position_ = end_;
    }
}

Str TextReader::readLine()
{
    if (handle_ == -1) return Str();
    if (position_ == end_ && !fill()) return Str();
    for (;;) {
        const char* begin = pending_.get() + position_;
        const std::size_t unread = end_ - position_;
        const void* lineFeed = std::memchr(begin + scanned_, '\n', unread - scanned_);
        if (lineFeed) {
            std::size_t length = static_cast<const char*>(lineFeed) - begin;
            position_ += length + 1;
            scanned_ = 0;
            if (length > 0 && begin[length - 1] == '\r') --length;
            return makeLine(begin, length);
        }
        scanned_ = unread;
        if (unread >= CutThreshold) {
            Str line = makeLine(begin, MaxLine);
            position_ = end_;
            scanned_ = 0;
            skipRestOfLine();
            return line;
        }
        if (!fill()) break;
    }
    // The file ended without a line feed: the rest is the last line, carriage return included.
    scanned_ = 0;
    if (position_ < end_) {
        Str line = makeLine(pending_.get() + position_, end_ - position_);
        position_ = end_;
        return line;
    }
    atEnd_ = true;
    return Str();
}

bool TextReader::eof()
{
    if (atEnd_) return true;
    if (position_ < end_) return false;
    if (fill()) return false;
    atEnd_ = true;
    return true;
}

}  // namespace pellam
