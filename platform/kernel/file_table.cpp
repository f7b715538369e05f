// The table of open files behind the KERNEL file handles.
#include "platform/kernel/file_table.h"

#include "platform/kernel/kernel_file.h"

namespace pellam::platform {

// Keeps open files in a fixed array indexed by handle, where a negative fd marks a free slot. The
// methods take no lock themselves, so the caller holds lock() across the call and its use of the
// entry.
static_assert(FILE_HANDLE_LIMIT <= 256, "the table holds handles 0 to 255");

FileTable& FileTable::instance()
{
    static FileTable table;
    return table;
}

HFILE FileTable::add(OpenFile&& file)
{
    for (HFILE h = FIRST_FILE_HANDLE; h < FILE_HANDLE_LIMIT; ++h) {
        if (files_[h].fd < 0) {
            files_[h] = std::move(file);
            return h;
        }
    }
    return HFILE_ERROR;
}

OpenFile* FileTable::find(HFILE handle)
{
    if (handle < FIRST_FILE_HANDLE || handle >= FILE_HANDLE_LIMIT) return nullptr;
    OpenFile& file = files_[handle];
    return file.fd >= 0 ? &file : nullptr;
}

bool FileTable::remove(HFILE handle, OpenFile& removed)
{
    OpenFile* file = find(handle);
    if (!file) return false;
    // Moving leaves the old fd number behind, so the slot is then reset to count as free.
    removed = std::move(*file);
    *file = OpenFile{};
    return true;
}

}  // namespace pellam::platform
