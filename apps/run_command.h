// pellam run FILE [METHOD] [ARG...]: runs a script's run method, or a named method of a script
// or library with text arguments. A library (".lsl"; ".ldl" reads the ".lsl" beside it) runs its
// open and close event methods around the named method, as when a script opens and closes it.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace pellam::host {

// Exit 0 when the method ends (its result, if any, printed as one line), 1 for a run-time error
// that no onFail caught (file:line:column: message, then the call chain, on `err`), 2 for a
// usage, syntax or load error.
int runScriptFile(const std::vector<std::string>& fileMethodAndArgs, std::ostream& out, std::ostream& err);

}  // namespace pellam::host
