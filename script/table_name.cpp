// Resolving table names: the alias through the one resolver libraries use, then the ending.
#include "script/table_name.h"

#include <cctype>

#include "script/ascii_lower.h"
#include "script/library_open.h"

namespace pellam::script {

namespace {

// Sorts a table name by its ending into an SQLite table, a Paradox file or a dBASE file. The name
// first goes through resolveScriptPath; then the ".sqlite" forms are tried, since a table name may
// follow them, and the plain endings come last. The endings are tested on lowered text, so they
// match in either case.
bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

TableName parseTableName(const std::string& name, std::string& error)
{
    TableName result;
    const std::string path = resolveScriptPath(name, ".", error);
    if (path.empty()) return result;
    const std::string lower = asciiLower(path);
    const size_t slash = path.rfind('/');
    const size_t fileStart = slash == std::string::npos ? 0 : slash + 1;

    // ".sqlite" at the end or before ":TABLE", in the last part of the path.
    const std::string suffix = ".sqlite";
    // Offsets found in lower also cut path, so both must have the same length. In
    // "data/Stock.sqlite:Items" the match is at 10 and after is 17, which gives the table "Items".
    // In "a.sqlite.db" a '.' follows, so the search moves on.
    for (size_t at = lower.find(suffix, fileStart); at != std::string::npos; at = lower.find(suffix, at + 1)) {
        const size_t after = at + suffix.size();
        if (after == lower.size()) {
            result.kind = TableKind::Sqlite;
            result.file = fileIgnoringCase(path);
            result.table = path.substr(fileStart, at - fileStart);
            return result;
        }
        if (lower[after] == ':') {
            result.kind = TableKind::Sqlite;
            result.file = fileIgnoringCase(path.substr(0, after));
            result.table = path.substr(after + 1);
            if (result.table.empty()) break;
            return result;
        }
    }
    // A name like "a.sqlite:" leaves the loop with kind and file already filled, so they are
    // cleared here.
    result = TableName{};
    if (endsWith(lower, ".db"))
        result.kind = TableKind::Paradox;
    else if (endsWith(lower, ".dbf"))
        result.kind = TableKind::DBase;
    else {
        error =
            "expected a table name ending in .sqlite, .sqlite:TABLE, .db or "
            ".dbf, found " +
            name;
        return result;
    }
    result.file = fileIgnoringCase(path);
    return result;
}

}  // namespace pellam::script
