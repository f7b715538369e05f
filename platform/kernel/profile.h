// The profile functions: WIN.INI (GetProfileString, GetProfileInt, WriteProfileString) and named
// initialization files (the GetPrivateProfile family), over one reader and writer.
//
// WIN.INI is the host file PELLAM_WININI names, by default $HOME/.pellam/win.ini (the folder is
// made when a write needs it). A private file name goes through the drive mapping (path_map.h);
// a bare name without "\", "/" or ":" is the file of that name (ignoring case) beside WIN.INI,
// the system's Windows directory.
//
// Reading. The file is read afresh by every call, so a write is seen by the next read and so is
// any change made by someone else. Sections ("[name]", blanks around the name allowed) and keys
// compare without regard to case; only the first section of a name counts, and its first line of
// a key. A key line is "key = value": blanks around the key and the value are dropped, and a
// value in matching single or double quotes loses them. Lines starting with ";" are comments;
// lines before the first section, and lines without "=", hold no key. Line ends may be CRLF or LF.
// - GetProfileString copies the value, or the default (null is "", trailing blanks dropped) when
//   the key or file is missing, cut to size - 1 characters and zero-terminated; it returns the
//   characters copied. A null key lists the section's keys, a null section the file's sections:
//   each name zero-terminated and one more zero at the end; cut, the last name is shortened and
//   two zeros end the buffer, and the result is size - 2. A null buffer or size 0 copies nothing
//   and returns 0.
// - GetProfileInt: the default when the key is missing; otherwise the number at the start of the
//   value (blanks and a "+" or "-" allowed before the digits), 0 when there is none, 0 when it is
//   negative, 65535 when it is larger, as the system documents ("102abc" gives 102).
//
// Writing keeps every other line byte for byte (comments, blank lines, order, line ends). A value
// replaces the old one in place (what stands before it on the line is kept); a new key goes after
// the last line of its section that is neither blank nor a comment; a new section goes at the end
// of the file after a blank line, with the file's own line end (LF for a new file). A null value
// deletes the key's lines in the section; a null key deletes every section of that name with its
// keys and the blank lines after them (comments that lead into the next section stay). Deleting what is not there succeeds and leaves the file untouched. The new contents go
// to a temporary file in the same folder, which then replaces the file (its permissions kept; a
// symbolic link is followed, not replaced), so the file is never half written.
// Refused with FALSE and nothing written: a null section (unless key and value are null too,
// which does nothing and succeeds), an empty section or one holding "]", a key that is empty or
// holds "=", starts with "[" or ";", any line break in section, key or value (it would forge
// lines), and a file that exists but cannot be read.
#pragma once

#include <string>

#include "platform/platform_api.h"
#include "platform/win_types.h"

PLATFORM_API int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size);
PLATFORM_API UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue);
PLATFORM_API BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

PLATFORM_API int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                         int size, LPCSTR fileName);
PLATFORM_API UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName);
PLATFORM_API BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

namespace pellam::platform {

// The host path of WIN.INI as the settings give it now ("" when neither PELLAM_WININI nor a home
// directory is known).
PLATFORM_EXPORT std::string winIniPath();

}  // namespace pellam::platform
