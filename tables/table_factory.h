// Opening a table by where it is, whatever holds it: a table of an SQLite database or a Paradox
// table file; dBASE files are recognised and refused. An OpenTable also notices when another
// connection or program changed the table and reads it again.
#pragma once

#include <memory>
#include <string>

#include "tables/table.h"

namespace pellam::tables {

enum class TableFormat { Sqlite, Paradox, DBase };

// The format a file's name ends with (ignoring case): .db Paradox, .dbf dBASE, else SQLite.
TableFormat formatOfFile(const std::string& file);

class OpenTable {
public:
    virtual ~OpenTable() = default;
    virtual Table& table() = 0;
    // "SQLite" or "Paradox".
    virtual const char* typeName() const = 0;
    // Reads the table again, in the order it had, when it was changed elsewhere since it was
    // opened or last refreshed; `changed` says whether it was. False, with `error`, when the table
    // can no longer be read.
    virtual bool refresh(bool& changed, std::string& error) = 0;
    // Whether record ids stay the same when the table is read again (SQLite rowids do; a Paradox
    // table numbers its records afresh).
    virtual bool keepsRecordIds() const = 0;
};

// The table `table` of the SQLite database `file`, or the Paradox table in `file` (`table` is
// not used). Null, with a one-line error, when it cannot be opened; dBASE files are refused.
std::unique_ptr<OpenTable> openTable(TableFormat format, const std::string& file, const std::string& table,
                                     std::string& error);

}  // namespace pellam::tables
