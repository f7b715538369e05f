// The method table of the host method library: one row per tk method of host/pellam.lsl (its
// name, its declaration as a caller's Uses block writes it, its description), read from the
// library's source and written as a Paradox table and as tab-separated lines.
//
// The source is in the marker format; a method block's description is the comment lines "; TEXT"
// between its begin marker and the method line, joined by blanks (host/LIBRARY.md). Blocks of
// other methods and procs (names that do not start with "tk") are not rows.
#pragma once

#include <string>
#include <vector>

namespace pellam::host {

struct MethodRow {
    std::string name;         // "tkDlg_ReadLines"
    std::string syntax;       // "tkDlg_ReadLines(myTitle String, var selection String, wrap Logical) Logical"
    std::string description;  // one line
};

// The rows of the library's source text, in the order of the file. A tk method without a
// description, or whose declaration does not end, is an error: `error` names its line and the
// result is empty.
std::vector<MethodRow> readMethodTable(const std::string& source, std::string& error);

// Writes a new Paradox table at path (a .db, replacing one there, with its blob file beside it)
// keyed by "MethodName" (alpha), with the memo fields "Syntax" and "Description". Empty on
// success, else a one-line message.
std::string writeMethodTable(const std::string& path, const std::vector<MethodRow>& rows);

// The rows as tab-separated lines under a heading line of the three field names.
std::string methodTableText(const std::vector<MethodRow>& rows);

}  // namespace pellam::host
