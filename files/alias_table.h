// AliasTable: the browser's sorted table of aliases, FillAliasTable, and ResolveAlias, which turns
// an alias reference such as ":work:" or "WORK:sub\a.db" into a path.
#pragma once

#include <cstdint>

#include "strings/str.h"

namespace pellam {

// Both texts ignore case in every comparison; assigning to them keeps that.
struct AliasEntry {
    AliasEntry()
    {
        name.setCaseSensitive(0);
        path.setCaseSensitive(0);
    }
    Str name;  // the alias name and ":"
    Str path;
};

struct AliasTable {
    static constexpr int16_t Capacity = 75;
    AliasEntry entries[Capacity];
    int16_t count = 0;

    // The first entry whose name equals name, ignoring case; -1 when there is none.
    int16_t findName(const char* name) const;
    // The first entry whose path equals path, ignoring case; -1 when there is none.
    int16_t findPath(const char* path) const;
};

// The module's table, alive from load to unload.
AliasTable& aliasTable();

// Empties the table, adds one entry per name and directory pair of aliasList (lines split at each
// "\n", an empty line counting, taken two at a time while both can be read; entries beyond the
// 75th are dropped), then sorts it
// by exchange on the name without its ":", "_" read as a blank, ignoring case.
void FillAliasTable(const Str& aliasList);

// The index of the entry the last ResolveAlias used, or -1.
int16_t& resolvedAliasIndex();

// The path with its alias reference replaced by the alias's path and "\" (at most 1000 characters
// of what follows the reference); the path unchanged when it holds no reference; empty when the
// reference names no alias of the table.
Str ResolveAlias(const Str& path);

}  // namespace pellam
