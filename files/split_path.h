// SplitPath: a typed path, its alias reference resolved, as drive, directory and file; and the
// existence test both use, the first-file search for ordinary files.
#pragma once

#include "strings/str.h"

namespace pellam {

struct PathParts {
    Str drive;      // the drive letter, or empty
    Str directory;  // what to change into: "C:", "sub\", "C:\DATA\", or empty
    Str file;       // a name or pattern in that directory, or empty
};

// False when ResolveAlias gives an empty path (a reference to an unknown alias); otherwise true
// with the parts.
bool SplitPath(const Str& path, PathParts& parts);

// Whether the first-file search for path (wildcards allowed) finds an ordinary file.
bool ordinaryFileMatches(const char* path);

}  // namespace pellam
