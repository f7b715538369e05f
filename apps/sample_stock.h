// The sample stock table: item number, description, price, quantity and supplier, with a
// primary key on the item and, in SQLite, secondary indexes on description and supplier (both
// ignoring case). The same rows for the same count, every time.
#pragma once

#include <cstdint>
#include <string>

namespace pellam::host {

// Writes a new SQLite database at path (replacing a file there) holding table "stock" of `rows`
// records. Empty on success, else a one-line message.
std::string makeStockDatabase(const std::string& path, int64_t rows);

// The same rows as a Paradox table (path ends in .db) keyed on the item, with its primary index;
// a Paradox table has no secondary indexes here.
std::string makeStockParadoxTable(const std::string& path, int64_t rows);

}  // namespace pellam::host
