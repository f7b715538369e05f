// The run-time library's current drive and current directory of each drive: getcurdir, getdisk,
// setdisk and _chdir (dos_curdir.cpp), over the drive mapping of path_map.h.
//
// Departures from the 16-bit run-time library:
// - MAXDIR is 260 (66 on the real system), for long host names.
// - The chdir of the library is named _chdir here, so that the host C library's chdir is not
//   replaced for the whole process.
#pragma once

#include "platform/platform_api.h"

inline constexpr int MAXDIR = 260;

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
