// The KERNEL file functions over POSIX descriptors, with handles from the platform's file table.
#include "platform/kernel/kernel_file.h"

#include "platform/kernel/file_table.h"
#include "platform/kernel/path_map.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pellam::platform;

namespace {

// Serves each call by finding the handle's entry in the file table; reads, writes and seeks keep
// the table's lock until their work on the descriptor is done. Opening maps the path, refuses
// anything but regular files and registers the descriptor. Read-only files also get a read-ahead
// buffer, which lets the descriptor run ahead of the caller's position: _lread drains the buffer
// first, and _llseek corrects for it and then empties it.
constexpr UINT ReadWriteError = static_cast<UINT>(HFILE_ERROR);
constexpr int AccessMask = 0x03;
constexpr int ShareMask = 0x70;

bool isRegularFile(int fd)
{
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Opens an ordinary file without waiting on a pipe or device that the path may name instead,
// and puts it into the table.
HFILE openFile(const char* path, int flags, mode_t permissions, bool canRead, bool canWrite)
{
    if (!path) return HFILE_ERROR;
    std::optional<std::string> host = mapPath(path);
    if (!host) return HFILE_ERROR;
    struct stat info;
    // Checked before open, since merely opening a device can have effects. A path that does not
    // exist passes, so that _lcreat can create the file.
    if (stat(host->c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return HFILE_ERROR;

    int fd = open(host->c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, permissions);
    if (fd < 0) return HFILE_ERROR;
    // The path may have come to name something else since stat, so the descriptor itself is
    // checked. O_NONBLOCK was needed for the open alone and is cleared again.
    if (!isRegularFile(fd) || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        return HFILE_ERROR;
    }
    FileTable& table = FileTable::instance();
    auto guard = table.lock();
    OpenFile file{fd, canRead, canWrite, nullptr};
    if (canRead && !canWrite) file.ahead = std::make_unique<ReadAhead>();
    HFILE handle = table.add(std::move(file));
    // An OpenFile does not close its descriptor when destroyed, so without this a full table would
    // leak it.
    if (handle == HFILE_ERROR) close(fd);
    return handle;
}

}  // namespace

HFILE _lopen(LPCSTR path, int mode)
{
    if (mode & ~(AccessMask | ShareMask)) return HFILE_ERROR;
    switch (mode & AccessMask) {
    case OF_READ: return openFile(path, O_RDONLY, 0, true, false);
    case OF_WRITE: return openFile(path, O_WRONLY, 0, false, true);
    case OF_READWRITE: return openFile(path, O_RDWR, 0, true, true);
    default: return HFILE_ERROR;
    }
}

HFILE _lcreat(LPCSTR path, int attribute)
{
    if (attribute < 0 || attribute > 7) return HFILE_ERROR;
    HFILE handle = openFile(path, O_RDWR | O_CREAT | O_TRUNC, 0666, true, true);
    if (handle != HFILE_ERROR && (attribute & 1)) {
        // Read-only: later opens for writing fail, while this handle goes on writing.
        FileTable& table = FileTable::instance();
        auto guard = table.lock();
        // openFile has let go of the lock, so the entry is looked up afresh and may be gone by
        // now.
        OpenFile* file = table.find(handle);
        struct stat info;
        if (file && fstat(file->fd, &info) == 0) fchmod(file->fd, info.st_mode & 07555);
    }
    return handle;
}

UINT _lread(HFILE handle, LPVOID buffer, UINT count)
{
    FileTable& table = FileTable::instance();
    auto guard = table.lock();
    OpenFile* file = table.find(handle);
    if (!file || !file->canRead || (!buffer && count > 0)) return ReadWriteError;
    if (count == ReadWriteError) --count;
    char* out = static_cast<char*>(buffer);
    UINT total = 0;
    ReadAhead* ahead = file->ahead.get();
    // A turn either copies from the buffer or calls read once. A 512-byte request on an empty
    // buffer first refills it with up to 16384 bytes without advancing total; the next turn copies
    // 512 and leaves 15872 for later calls.
    while (total < count) {
        if (ahead && ahead->position < ahead->length) {
            int take = std::min<int>(count - total, ahead->length - ahead->position);
            std::memcpy(out + total, ahead->data + ahead->position, static_cast<size_t>(take));
            ahead->position += take;
            total = static_cast<UINT>(total + take);
            continue;
        }
        // Small requests refill the read-ahead; large ones go straight to the caller's buffer.
        bool refill = ahead && count - total < ReadAhead::Size;
        char* target = refill ? ahead->data : out + total;
        size_t want = refill ? ReadAhead::Size : count - total;
        ssize_t got = read(file->fd, target, want);
        if (got < 0 && errno == EINTR) continue;
        // Bytes already delivered count as success, because the position has moved past them.
        if (got < 0) return total > 0 ? total : ReadWriteError;
        if (got == 0) break;
        if (refill) {
            ahead->position = 0;
            ahead->length = static_cast<int>(got);
        } else {
            total = static_cast<UINT>(total + got);
        }
    }
    return total;
}

UINT _lwrite(HFILE handle, const void* buffer, UINT count)
{
    FileTable& table = FileTable::instance();
    auto guard = table.lock();
    OpenFile* file = table.find(handle);
    if (!file || !file->canWrite || count == ReadWriteError || (!buffer && count > 0))
        return ReadWriteError;
    if (count == 0) {
        // Writable files have no read-ahead, so the descriptor's position is the caller's
        // position.
        off_t position = lseek(file->fd, 0, SEEK_CUR);
        if (position < 0 || ftruncate(file->fd, position) != 0) return ReadWriteError;
        return 0;
    }
    UINT total = 0;
    while (total < count) {
        ssize_t put = write(file->fd, static_cast<const char*>(buffer) + total, count - total);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;
        total = static_cast<UINT>(total + put);
    }
    // As on the system, a write cut short (a full disk) reports what it wrote; nothing at all
    // written is an error.
    return total > 0 ? total : ReadWriteError;
}

LONG _llseek(HFILE handle, LONG offset, int origin)
{
    FileTable& table = FileTable::instance();
    auto guard = table.lock();
    OpenFile* file = table.find(handle);
    if (!file) return -1;
    // Bytes read ahead but not yet handed out lie before the descriptor's position.
    int64_t unread = file->ahead ? file->ahead->length - file->ahead->position : 0;
    int64_t base = 0;
    if (origin == FILE_CURRENT) {
        // After a first 512-byte read of a large file the descriptor stands at 16384 with 15872
        // bytes unread, which gives the caller's position, 512.
        base = lseek(file->fd, 0, SEEK_CUR);
        if (base >= 0) base -= unread;
    } else if (origin == FILE_END) {
        struct stat info;
        base = fstat(file->fd, &info) == 0 ? info.st_size : -1;
    } else if (origin != FILE_BEGIN) {
        return -1;
    }
    if (base < 0) return -1;
    // Added in 64 bits, so that a large offset cannot wrap round before the range check.
    int64_t target = base + offset;
    if (target < 0 || target > INT32_MAX) return -1;
    if (lseek(file->fd, static_cast<off_t>(target), SEEK_SET) < 0) return -1;
    // Dropped only once the seek has succeeded, so a failed one leaves position and buffer
    // matching. Bytes kept here would be handed out by the next _lread as if they came from the
    // new position.
    if (file->ahead) file->ahead->position = file->ahead->length = 0;
    return static_cast<LONG>(target);
}

HFILE _lclose(HFILE handle)
{
    FileTable& table = FileTable::instance();
    OpenFile removed;
    {
        auto guard = table.lock();
        if (!table.remove(handle, removed)) return HFILE_ERROR;
    }
    // Closed outside the lock, so a slow close does not hold up other files. The descriptor number
    // stays taken until then, even if the handle is already in use again.
    return close(removed.fd) == 0 ? 0 : HFILE_ERROR;
}
