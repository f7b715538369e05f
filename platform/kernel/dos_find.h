// The run-time library's first-file search, findfirst and findnext (dos_find.cpp), over the drive
// mapping of path_map.h.
//
// Departures from the 16-bit run-time library, for long host names and for safety:
// - ff_name holds up to 259 characters (13 on the real system).
// - The search state lives in the platform; ff_reserved only identifies it. At most 256 searches
//   can be in progress; one more findfirst ends the search least recently used (its findnext then
//   gives -1). A findfirst on the same ffblk as an unfinished search replaces that search.
#pragma once

#include "platform/platform_api.h"

#include <cstdint>

// File attributes, in ff_attrib and in the attrib argument of findfirst.
inline constexpr int FA_NORMAL = 0x00;
inline constexpr int FA_RDONLY = 0x01;  // a file without write permission for anyone
inline constexpr int FA_HIDDEN = 0x02;  // a name starting with "." (other than "." and "..")
inline constexpr int FA_SYSTEM = 0x04;  // never reported: devices, pipes and sockets are not found
inline constexpr int FA_LABEL = 0x08;   // never found: drives have no volume label
inline constexpr int FA_DIREC = 0x10;
inline constexpr int FA_ARCH = 0x20;    // never reported

struct ffblk {
    char ff_reserved[21];   // identifies the search of the platform
    char ff_attrib;         // FA_ bits of the found entry
    uint16_t ff_ftime;      // modification time: hours << 11 | minutes << 5 | seconds / 2
    uint16_t ff_fdate;      // modification date: (year - 1980) << 9 | month << 5 | day
    int32_t ff_fsize;       // size in bytes (2^31 - 1 for larger files)
    char ff_name[260];      // the found name, as the directory holds it
};

// Starts a search for the entries that match the last name of path, a system-form path whose last
// name may hold "*" and "?" (the directory names before it may not). Matching ignores case; "*"
// matches any run of characters, "?" any one character but ".", or none at the end of the name or
// before its "."; a pattern ending in ".*" also matches names without "." (so "*.*" matches every
// name), and one ending in "." matches only names without "." ("*."). Ordinary files are always
// found, read-only ones too; directories only with FA_DIREC in attrib ("." and ".." as well, except
// in a drive's root), hidden entries only with FA_HIDDEN; host names that no system path can reach
// (holding "\", ":", "*" or "?") never. Entries come in name order, ignoring case. Returns 0 with
// the first entry in block, or -1 when nothing matches or the path is bad.
PLATFORM_API int findfirst(const char* path, struct ffblk* block, int attrib);

// The next entry of the search that block holds: 0, or -1 when there is none (also for a block
// that findfirst did not fill, or whose search has ended).
PLATFORM_API int findnext(struct ffblk* block);
