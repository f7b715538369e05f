// The KERNEL file functions: _lopen, _lcreat, _lread, _lwrite, _llseek, _lclose.
//
// Paths are in the system's form and go through the drive mapping (path_map.h). Only ordinary
// files open: directories, devices, pipes and sockets give HFILE_ERROR, as does a path with "*" or
// "?" in it. Handles are small numbers from FIRST_FILE_HANDLE up; 0 to 4 are never handed out (the
// system kept them for its standard devices), and the lowest free handle is used first. When all
// are in use, opening gives HFILE_ERROR until one is closed.
#pragma once

#include "platform/platform_api.h"
#include "platform/win_types.h"

inline constexpr HFILE FIRST_FILE_HANDLE = 5;
// Handles FIRST_FILE_HANDLE to FILE_HANDLE_LIMIT - 1 can be open at once: 250 files.
inline constexpr HFILE FILE_HANDLE_LIMIT = 255;

// Opens an existing ordinary file at its start. mode: OF_READ, OF_WRITE or OF_READWRITE, with any
// share mode; other bits give HFILE_ERROR.
PLATFORM_API HFILE _lopen(LPCSTR path, int mode);

// Creates a file, or empties an existing one (HFILE_ERROR when the process may not write it), and
// opens it for reading and writing. attribute: 0 normal; 1 read-only (the file keeps no write
// permission, so later opens for writing fail, while this handle still writes); 2 hidden and 4
// system, accepted and ignored; any other bits give HFILE_ERROR.
PLATFORM_API HFILE _lcreat(LPCSTR path, int attribute);

// Reads up to count bytes at the current position: the number read (0 at the end of the file), or
// (UINT)HFILE_ERROR for a bad handle, a handle not open for reading or a read error. At most 65534
// bytes are read in one call, so that a full read never looks like the error value.
PLATFORM_API UINT _lread(HFILE file, LPVOID buffer, UINT count);

// Writes count bytes at the current position: the number written (fewer when the disk is full),
// or (UINT)HFILE_ERROR. A count of 0 writes nothing and sets the file's size to the current
// position, cutting or extending it, as the system does. A count of 65535 is refused with
// HFILE_ERROR and nothing written, since its success could not be told from the error value.
PLATFORM_API UINT _lwrite(HFILE file, const void* buffer, UINT count);

// Moves the position to offset from FILE_BEGIN, FILE_CURRENT or FILE_END: the new position, or -1
// (position unchanged) for a bad handle or origin, or a result below 0 or above 2^31 - 1. Positions
// beyond the end are allowed; a write there fills the gap with zeros.
PLATFORM_API LONG _llseek(HFILE file, LONG offset, int origin);

// Closes the file: 0, or HFILE_ERROR for a handle that is not open (the handle is free afterwards
// also when the host reports an error while closing; that error gives HFILE_ERROR too).
PLATFORM_API HFILE _lclose(HFILE file);
