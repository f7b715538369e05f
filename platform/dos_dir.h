// The run-time library's directory functions: first-file search, the current drive and the
// current directory of each drive, over the drive mapping of path_map.h.
//
// Departures from the 16-bit run-time library, for long host names and for safety:
// - ff_name holds up to 259 characters (13 on the real system); MAXDIR is 260 (66 there).
// - The search state lives in the platform; ff_reserved only identifies it. At most 256 searches
//   can be in progress; one more findfirst ends the search least recently used (its findnext then
//   gives -1). A findfirst on the same ffblk as an unfinished search replaces that search.
// - The chdir of the library is named _chdir here, so that the host C library's chdir is not
//   replaced for the whole process.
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

inline constexpr int MAXDIR = 260;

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

// The current directory of a drive (0 the current drive, 1 A:, 2 B:, ...) into directory, a buffer
// of at least MAXDIR bytes: names joined by "\", without drive and leading "\", empty for the
// root. Returns 0, or -1 for an unmapped drive.
PLATFORM_API int getcurdir(int drive, char* directory);

// The current drive: 0 for A:, 1 for B:, ...; -1 when no drive is mapped.
PLATFORM_API int getdisk(void);

// Makes drive (0 for A:, ...) current when it is mapped, else changes nothing. Returns the number
// of drive letters, 26, either way, as the system returned its number of drives; getdisk tells
// whether the change took place.
PLATFORM_API int setdisk(int drive);

// Changes the current directory of the drive that path names (of the current drive when it names
// none) to path, an existing directory; the current drive stays. Returns 0, or -1 when path is not
// a directory, is bad, or would make a current directory longer than MAXDIR - 1 characters.
PLATFORM_API int _chdir(const char* path);
