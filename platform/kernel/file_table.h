// The table of open files behind the KERNEL file handles.
#pragma once

#include "platform/win_types.h"

#include <memory>
#include <mutex>

namespace pellam::platform {

// Bytes read from a read-only file ahead of the caller, so that callers reading in small blocks
// (512 bytes is common) do not pay one system call per block.
struct ReadAhead {
    static constexpr int Size = 16384;
    int position = 0;  // next unread byte in data
    int length = 0;    // valid bytes in data
    char data[Size];
};

struct OpenFile {
    int fd = -1;
    bool canRead = false;
    bool canWrite = false;
    std::unique_ptr<ReadAhead> ahead;  // read-only files only
};

// Every file handle of the process. Callers hold lock() while they use an entry, so that a
// handle cannot be closed or reused under them.
class FileTable {
public:
    static FileTable& instance();

    std::unique_lock<std::mutex> lock() { return std::unique_lock<std::mutex>(mutex_); }

    // Stores the open file under the lowest free handle; HFILE_ERROR when every handle is in use.
    HFILE add(OpenFile&& file);
    // The entry of an open handle, or null for any other value.
    OpenFile* find(HFILE handle);
    // Frees the handle and gives back its entry; false when the handle was not open.
    bool remove(HFILE handle, OpenFile& removed);

private:
    FileTable() = default;

    std::mutex mutex_;
    OpenFile files_[256];
};

}  // namespace pellam::platform
