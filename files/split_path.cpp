// SplitPath: where a resolved path splits into directory and file depends on what exists.
#include "files/split_path.h"

#include "files/alias_table.h"
#include "platform/kernel/dos_find.h"

namespace pellam {

namespace {

// Splits a path, once its alias is resolved, after its last backslash or, without one, after its
// drive colon. Where the text alone can't tell a directory from a file, SplitPath asks
// ordinaryFileMatches, so the same text can split differently as files come and go.
constexpr int kFileLimit = 1000;

bool hasWildcard(const Str& text) { return text.find("*") >= 0 || text.find("?") >= 0; }

}  // namespace

bool ordinaryFileMatches(const char* path)
{
    ffblk block{};
    return findfirst(path, &block, FA_NORMAL) == 0;
}

bool SplitPath(const Str& path, PathParts& parts)
{
    const Str resolved = ResolveAlias(path);
    if (resolved.isEmpty()) return false;
    parts = PathParts{};
    if (resolved.find(":") >= 0) parts.drive.assign(resolved.text(), 1);

    const int16_t lastBackslash = resolved.rfind("\\");
    if (lastBackslash < 0) {
        if (!parts.drive.isEmpty()) {
            parts.directory << parts.drive << ":";
            if (resolved.length() > 2) parts.file.assign(resolved.text(2), kFileLimit);
        } else if (!ordinaryFileMatches(resolved.text()) && !hasWildcard(resolved)) {
            parts.directory << resolved << "\\";  // a bare name: a subdirectory
        } else {
            parts.file = resolved;
        }
        return true;
    }
    if (!ordinaryFileMatches(resolved.text())) {
        parts.directory = resolved;
    } else {
        parts.directory.assign(resolved.text(), lastBackslash + 1);
        parts.file = resolved.text(lastBackslash + 1);
    }
    return true;
}

}  // namespace pellam
