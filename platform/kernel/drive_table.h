// The drives of the process: their host directories, the current drive and each drive's current
// directory, as the system keeps them.
//
// The table is filled from PELLAM_DRIVES (drive_settings.h) when it is first needed, and again by
// reloadDriveSettings. Filling it sets every drive's current directory to its root, except that
// when the process's own working directory lies inside a mapped root, that drive (the one with
// the longest such root; among equal roots the first letter) becomes current with the working
// directory as its current directory, so that relative paths mean what they mean to the shell
// that started the process. Otherwise the current drive is C: when it is mapped, else the first
// mapped letter. Drive letters are 'A' to 'Z' in either case.
#pragma once

#include "platform/platform_api.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pellam::platform {

// Names of a directory below a drive's root, outermost first; empty for the root.
using PathComponents = std::vector<std::string>;

// Longest current directory, in the system form that getcurdir gives (names joined by "\",
// without drive and leading "\"), so that it always fits a MAXDIR buffer.
inline constexpr std::size_t MaxCurrentDirectory = 259;

// Reads PELLAM_DRIVES again and starts the drives afresh, as described above.
PLATFORM_EXPORT void reloadDriveSettings();

// The host directory of a mapped drive; nothing for an unmapped drive or a byte that is no letter.
PLATFORM_EXPORT std::optional<std::string> driveRoot(char letter);

// The current drive as an upper-case letter, or 0 when no drive is mapped.
PLATFORM_EXPORT char currentDrive();

// Makes a mapped drive current; false (nothing changed) for any other letter.
PLATFORM_EXPORT bool setCurrentDrive(char letter);

// The current directory of a mapped drive.
PLATFORM_EXPORT std::optional<PathComponents> currentDirectory(char letter);

// Sets the current directory of a mapped drive; false (nothing changed) for an unmapped drive or
// a directory longer than MaxCurrentDirectory in system form. Whether it exists is the caller's
// concern.
PLATFORM_EXPORT bool setCurrentDirectory(char letter, const PathComponents& directory);

// The system form of a directory: names joined by "\", without leading "\".
PLATFORM_EXPORT std::string joinSystemPath(const PathComponents& directory);

}  // namespace pellam::platform
