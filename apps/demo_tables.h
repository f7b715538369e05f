// The sample tables of the demonstration forms (demo_tables.cpp): stock (SQLite, with its
// secondary indexes), cars, customers, the clip objects' record and users (Paradox).
#pragma once

#include <string>

namespace pellam::host {

// Writes the demonstration tables into `folder` (which must exist): stock.sqlite (the sample stock
// rows), cars.db, customers.db, clip.db (the record of the clip objects), and users.db whose
// passwords are drawn afresh each time and which only its owner can read. Empty on success, else a one-line message.
std::string makeDemoTables(const std::string& folder);

}  // namespace pellam::host
