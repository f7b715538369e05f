// The conventions every dialog command follows: its exit codes and how its answer is written.
// Implemented in dialog_conventions.cpp.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pellam::host {

// Exit codes of the dialog commands, one set for all of them.
constexpr int DialogOk = 0;            // confirmed: the answer is on standard output
constexpr int DialogCancelled = 1;     // Cancel, Escape or the close box: nothing on standard output
constexpr int DialogUsage = 2;         // a bad command line or input: a message on standard error
constexpr int DialogNotShown = 3;      // nothing could show the dialog (no presenter, no library)
constexpr int DialogScriptFailed = 4;  // the user script of PELLAM_SCRIPT failed
constexpr int DialogTimedOut = 5;      // --timeout ended the dialog with Cancel

// A dialog's outcome as the command reads it from the export.
struct DialogAnswer {
    bool confirmed = false;
    std::vector<std::string> items;  // what goes to standard output, one item each
};

// The items each on a line of its own, or joined by the separator with one line end after the
// last; no items write nothing. Bytes go out as they are.
void writeAnswer(std::ostream& out, const std::vector<std::string>& items, const std::string* separator);

}  // namespace pellam::host
