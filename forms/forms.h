// The forms of the script host, for its hosts (forms.cpp): installForms gives the interpreter Form
// variables and the forms' built-ins; runFormFile is `pellam run FORM.fsl`.
#pragma once

#include <ostream>
#include <string>

namespace pellam::forms {

// Once per process, before any file loads.
void installForms();

// Opens the form, waits until it closes and closes it: 0, 1 after a run-time error that nothing
// caught (the message and the call chain on `err`), 2 after a load error.
int runFormFile(const std::string& path, std::ostream& out, std::ostream& err);

// Whether a file name names a form (".fsl" or ".fdl").
bool isFormFileName(const std::string& path);

}  // namespace pellam::forms
