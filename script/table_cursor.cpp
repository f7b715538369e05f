// The installed table cursor opener, the locate case setting, and the scan steps of a cursor
// that has no better ones.
#include "script/table_cursor.h"

namespace pellam::script {

namespace {
TableCursorOpener& installed()
{
    static TableCursorOpener opener;
    return opener;
}
bool& ignoreCaseFlag()
{
    static bool ignore = false;
    return ignore;
}
}  // namespace

void setTableCursorOpener(TableCursorOpener opener) { installed() = std::move(opener); }
const TableCursorOpener& tableCursorOpener() { return installed(); }

bool TableCursor::scanFirst()
{
    call("home", {});
    return !call("eot", {}).logical();
}

bool TableCursor::scanNext()
{
    call("nextrecord", {});
    return !call("eot", {}).logical();
}

void setLocateIgnoresCase(bool ignore) { ignoreCaseFlag() = ignore; }
bool locateIgnoresCase() { return ignoreCaseFlag(); }

}  // namespace pellam::script
