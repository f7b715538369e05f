// appendFile: the end-of-file handling of the target, then the line and the source's bytes.
#include "frame/append_file.h"

#include <algorithm>
#include <string>

#include "platform/kernel/dos_find.h"
#include "platform/user/message_box.h"

namespace pellam {
namespace {

constexpr UINT kReadError = static_cast<UINT>(HFILE_ERROR);
constexpr UINT kBlockSize = 2048;
constexpr UINT kWriteChunk = 32768;  // below the 65535 that _lwrite refuses
constexpr char kEndOfFileMark = 26;  // Ctrl-Z

bool writeAll(const FileLayer& files, HFILE file, const char* data, size_t size)
{
    while (size > 0) {
        UINT count = static_cast<UINT>(std::min<size_t>(size, kWriteChunk));
        if (files.write(file, data, count) != count) return false;
        data += count;
        size -= count;
    }
    return true;
}

// Whether any entry (file or directory, hidden or read-only) has the name.
bool nameExists(const char* path)
{
    ffblk block;
    return findfirst(path, &block, FA_RDONLY | FA_HIDDEN | FA_DIREC) == 0;
}

// Puts the target back as it was before anything was written at `writeStart`.
void undoAppend(const FileLayer& files, HFILE file, LONG writeStart, bool restoreMark)
{
    if (files.seek(file, writeStart, FILE_BEGIN) != writeStart) return;
    if (restoreMark) files.write(file, &kEndOfFileMark, 1);
    files.write(file, "", 0);  // a count of 0 cuts the file at the position
}

}  // namespace

int16_t appendFile(const char* target, const char* source, const char* line,
                   const FileLayer& files)
{
    std::string text(line ? line : "");
    bool lineBreak = false;
    bool restoreMark = false;  // a Ctrl-Z at writeStart will be overwritten
    LONG writeStart = 0;

    HFILE out = files.open(target, OF_READWRITE);
    if (out == HFILE_ERROR) {
        MessageBox(0, "Fail to open ", target, MB_OK);
        // Creating empties an existing file: only a name that is free is created.
        if (!target || nameExists(target)) return 0;
        out = files.create(target, 0);
        if (out == HFILE_ERROR) return 0;
    } else {
        LONG tailAt = files.seek(out, -2, FILE_END);
        if (tailAt == -1) {
            writeStart = files.seek(out, 0, FILE_END);
            MessageBox(0, "Fail to seek to 2 before end ", target, MB_OK);
            if (writeStart == -1) {
                files.close(out);
                return 0;
            }
        } else {
            char tail[2];
            if (files.read(out, tail, 2) != 2) {
                files.close(out);
                return 0;
            }
            char last = tail[1];
            writeStart = tailAt + 2;
            if (tail[1] == kEndOfFileMark) {
                writeStart = files.seek(out, -1, FILE_END);
                if (writeStart == -1) {
                    files.close(out);
                    return 0;
                }
                restoreMark = true;
                last = tail[0];
            }
            lineBreak = last != '\n';
        }
    }

    HFILE in = files.open(source, OF_READ);
    if (in == HFILE_ERROR) {
        files.close(out);
        return 0;
    }
    LONG remaining = files.seek(in, 0, FILE_END);
    bool ok = remaining != -1 && files.seek(in, 0, FILE_BEGIN) == 0;

    if (ok) {
        std::string head = lineBreak ? "\r\n" : "";
        head += text;
        head += "\r\n";
        ok = writeAll(files, out, head.data(), head.size());
    }
    char block[kBlockSize];
    while (ok && remaining > 0) {
        UINT want = static_cast<UINT>(std::min<LONG>(remaining, kBlockSize));
        UINT got = files.read(in, block, want);
        if (got == kReadError) {
            ok = false;
        } else if (got == 0) {
            break;  // the source got shorter meanwhile
        } else {
            ok = writeAll(files, out, block, got);
            remaining -= static_cast<LONG>(got);
        }
    }
    files.close(in);
    if (!ok) undoAppend(files, out, writeStart, restoreMark);
    if (files.close(out) == HFILE_ERROR) ok = false;
    return ok ? 1 : 0;
}

}  // namespace pellam
