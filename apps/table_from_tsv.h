// Paradox tables from tab-separated text, for build steps: the first line names the fields with
// their types ("Item:A8*", "Price:N"), each later line is one record. Implemented in
// table_from_tsv.cpp.
//
// Type codes (Paradox's own letters): A<n> alpha of n characters (1 to 255), N number, $ currency,
// S short integer, I long integer, + autoincrement, #<n> BCD with n decimals (0 to 32),
// L logical (True/False), D date (2024-05-31 or 5/31/2024), T time (13:05:00),
// @ timestamp (2024-05-31 13:05:00), M<n> memo of any length whose first n bytes (1 to 240) the
// record keeps, the rest going to the table's blob file (OUT.mb). A "*" after the code puts the field in the key; key fields
// come first. Values: an empty column is an empty field; \t, \n, \r and \\ stand for a tab, a
// line feed, a carriage return and a backslash.
#pragma once

#include <istream>
#include <string>

namespace pellam::host {

// Writes the Paradox table `out` (a .db path) from the text. Empty on success, else a one-line
// message that names the line.
std::string writeParadoxFromTsv(const std::string& out, std::istream& text);

}  // namespace pellam::host
