// Mapping of the system's paths ("C:\DATA\A.DB", "data\a.db", "\x\y", "D:rel") onto host paths.
//
// - A drive letter and ":" at the start name the drive; without one the current drive is meant.
//   An unmapped drive makes the path fail. The drives and their host directories are those of
//   drive_table.h.
// - "\" and "/" both separate names; separators in a row count as one, and a trailing one is
//   dropped.
// - A path that starts with a separator starts at its drive's root; any other path starts at its
//   drive's current directory (so "D:rel" is relative to D:'s current directory).
// - "." and ".." are resolved on the names, before the host sees them; ".." at a drive's root
//   stays at that root, so no path leaves the directory its drive is mapped onto.
// - Each name is then looked up in its directory: an exact match is taken as it is; otherwise
//   the directory's entry that equals it without regard to case (letters A to Z only) is taken,
//   the first in byte order when several do; when none does, the name stays as given, so that
//   files can be created under it.
// - A path fails when it is empty, holds "*" or "?" (wildcards belong to findfirst only), or holds
//   a ":" anywhere but after a leading drive letter (an alias reference such as "work:x" is no
//   path of the system).
#pragma once

#include "platform/kernel/drive_table.h"
#include "platform/platform_api.h"

#include <optional>
#include <string>
#include <string_view>

namespace pellam::platform {

struct MappedPath {
    char drive = 0;         // upper-case drive letter
    PathComponents names;   // the names below the drive's root, as found on disk
    std::string host;       // the host path: the drive's host directory followed by the names
};

PLATFORM_EXPORT std::optional<MappedPath> resolvePath(std::string_view systemPath);

// The host path of resolvePath, or nothing when it fails.
PLATFORM_EXPORT std::optional<std::string> mapPath(std::string_view systemPath);

// Whether a host name can be reached through a system path: it holds none of "\", ":", "*"
// and "?". Other host names are left out of searches and current directories.
PLATFORM_EXPORT bool isReachableName(std::string_view name);

// The host path of names below a host directory.
PLATFORM_EXPORT std::string joinHostPath(const std::string& root, const PathComponents& names);

}  // namespace pellam::platform
