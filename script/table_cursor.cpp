// The installed table cursor opener and the locate case setting.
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

void setLocateIgnoresCase(bool ignore) { ignoreCaseFlag() = ignore; }
bool locateIgnoresCase() { return ignoreCaseFlag(); }

}  // namespace pellam::script
