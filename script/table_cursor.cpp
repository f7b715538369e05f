// The installed table cursor opener.
#include "script/table_cursor.h"

namespace pellam::script {

namespace {
TableCursorOpener& installed()
{
    static TableCursorOpener opener;
    return opener;
}
}  // namespace

void setTableCursorOpener(TableCursorOpener opener) { installed() = std::move(opener); }
const TableCursorOpener& tableCursorOpener() { return installed(); }

}  // namespace pellam::script
