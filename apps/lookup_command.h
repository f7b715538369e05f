// pellam lookup: the table lookup over a table of an SQLite database, printing the chosen record.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pellam::host {

// lookup DATABASE TABLE --field "name|width|index|case|title|format" ... [--sort FIELD]
// [--title TEXT] [--no-detail] [--always-search] [--button N=CAPTION]. Exit 0 with the chosen
// record on out, 1 after Cancel (or when the library cannot be loaded), 2 for bad arguments or a
// database, table, field or index that does not exist (one line on err; no dialog is shown).
int runLookup(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// A value for one "name\tvalue" output line: backslash, tab, line feed and carriage return
// written as \\, \t, \n and \r, so that every value stays on its line.
std::string escapedValue(const std::string& value);

}  // namespace pellam::host
