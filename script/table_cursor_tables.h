// TCursor over the table layer (tables/): the opener that resolves a table name to a table of an
// SQLite database or a Paradox file and the cursor that walks it (table_cursor_tables.cpp,
// table_name.cpp).
#pragma once

#include <memory>
#include <string>

#include "script/table_cursor.h"

namespace pellam::script {

// Opens the table that `name` names (see table_name.h): null, with `error` set, when the file or
// the table is missing or unreadable (a malformed Paradox file too); a ValueError for a dBASE
// table, which this host cannot open.
std::shared_ptr<TableCursor> openTablesCursor(const std::string& name, std::string& error);

// Installs openTablesCursor as the opener TCursor.open uses.
void installTablesCursorOpener();

}  // namespace pellam::script
