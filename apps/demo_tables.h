// The sample tables of the demonstration forms (demo_tables.cpp): stock, cars, customers, users
// and the method table read from the host method library's source.
#pragma once

#include <string>

namespace pellam::host {

// Writes the demonstration tables into `folder` (which must exist), one SQLite file per table,
// each holding the table named like its stem: stock.sqlite, cars.sqlite, customers.sqlite,
// users.sqlite, and pellam.sqlite with one record per method of the library source `librarySource`
// (MethodName, Syntax, Description). users.sqlite gets passwords drawn afresh each time, readable
// only by the owner. Empty on success, else a one-line message.
std::string makeDemoTables(const std::string& folder, const std::string& librarySource);

}  // namespace pellam::host
