// Appending a line and then a whole file to a text file, over the system's file functions.
#pragma once

#include <cstdint>

#include "platform/kernel/kernel_file.h"

namespace pellam {

// The file functions appendFile calls; the system's by default (tests put failing ones in).
struct FileLayer {
    HFILE (*open)(LPCSTR path, int mode) = _lopen;
    HFILE (*create)(LPCSTR path, int attribute) = _lcreat;
    LONG (*seek)(HFILE file, LONG offset, int origin) = _llseek;
    UINT (*read)(HFILE file, LPVOID buffer, UINT count) = _lread;
    UINT (*write)(HFILE file, const void* buffer, UINT count) = _lwrite;
    HFILE (*close)(HFILE file) = _lclose;
};

// Appends `line`, "\r\n" and the bytes of `source` to `target`: 1 on success, 0 on failure.
// - A target that cannot be opened is reported ("Fail to open ", the target's name as caption)
//   and then created, but only when nothing of that name exists: a file that exists and cannot
//   be opened for reading and writing is never emptied. A new file gets no line break first.
// - A target too short to seek to 2 bytes before its end is reported ("Fail to seek to 2 before
//   end ") and appended to at its end without a line break.
// - Otherwise a final Ctrl-Z is overwritten, and "\r\n" comes first when the last character
//   before it (or the last one) is not a line feed.
// - The source is opened before the target is written, so a source that cannot be opened
//   leaves the target's bytes as they were. Its size at opening is what is copied, in blocks of
//   2048 bytes, so appending a file to itself ends. A read error or a short write undoes
//   everything written (the Ctrl-Z comes back, the file is cut back to its old size) and gives 0.
int16_t appendFile(const char* target, const char* source, const char* line,
                   const FileLayer& files = FileLayer{});

}  // namespace pellam
