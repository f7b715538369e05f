// Table names as scripts give them: a path or ":alias:rest" (aliases as resolveScriptPath resolves
// them), whose ending says the kind: FILE.sqlite (the table named like the file's stem),
// FILE.sqlite:TABLE, NAME.db (Paradox), NAME.dbf (dBASE). The file's name is found without regard
// to case (as given, else in lower, else in upper case). Implemented in table_name.cpp.
#pragma once

#include <string>

namespace pellam::script {

enum class TableKind { Unknown, Sqlite, Paradox, DBase };

struct TableName {
    TableKind kind = TableKind::Unknown;
    std::string file;   // host path of the database or table file
    std::string table;  // the table inside an SQLite database
};

// The table a name names; a name without an alias is relative to the working directory. Kind
// Unknown, with `error` set, when the alias is unknown or the ending names no table kind.
TableName parseTableName(const std::string& name, std::string& error);

}  // namespace pellam::script
