// The seam to the table layer: what a TCursor value needs of an open table cursor. The table
// layer (tables/) installs an opener; without one, TCursor.open returns False.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "script/value.h"

namespace pellam::script {

class TableCursor {
public:
    virtual ~TableCursor() = default;
    // A method of the cursor (name in lower case: "nrecords", "home", "eot", "nextrecord",
    // "locate", ...); throws ValueError for a method it lacks or arguments that do not fit.
    // tc.close() calls "close" (to post what is pending) and then drops the cursor.
    virtual Value call(const std::string& method, const std::vector<Value>& args) = 0;
    // tc."Field Name" and tc.Field; throws ValueError when the table has no such field.
    virtual Value field(const std::string& name) = 0;
    virtual void setField(const std::string& name, const Value& value) = 0;
};

// Opens a table by name (a path or ":alias:table"); null, with `error` set, when it cannot.
using TableCursorOpener = std::function<std::shared_ptr<TableCursor>(const std::string& name, std::string& error)>;

// The opener TCursor.open uses (empty: none installed).
void setTableCursorOpener(TableCursorOpener opener);
const TableCursorOpener& tableCursorOpener();

// ignoreCaseInLocate(): whether locate and the pattern locates compare letters without regard
// to case (off at start, as on the host).
void setLocateIgnoresCase(bool ignore);
bool locateIgnoresCase();

}  // namespace pellam::script
