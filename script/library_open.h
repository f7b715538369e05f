// Library.open: a library name (":alias:name.ldl", a path) to its source file (".ldl" names the
// source ".lsl"), loaded as a module of its own whose Var block lives while it is open.
//
// Aliases: ":NAME:rest" resolves through PELLAM_ALIASES ("NAME=DIR;NAME=DIR", names without
// regard to case); ":pellam:" defaults to the project's host/ folder, and for a file that only
// the build made (the method table, pellam.db) to the build's host/ folder. A name without an
// alias is relative to the directory of the file that opens it.
#pragma once

#include <string>

namespace pellam::script {

class Interpreter;
class LibraryObject;
struct Module;

// The host path of a library or table name, or "" with `error` set.
std::string resolveScriptPath(const std::string& name, const std::string& baseDirectory, std::string& error);

// The file a name means without regard to the case of its last part, as the system's file names
// are: the path as given when that is a file, else the name in lower case, else in upper case;
// the path as given when none of them is a file.
std::string fileIgnoringCase(const std::string& path);

// Opens the library into `lib` (closing what it had open): false when the file does not exist
// or the alias is unknown. A library that exists but does not load is a ValueError with the load
// error's text.
// After it loads, the library's method open(var eventInfo Event), if it has one, runs.
bool openLibrary(Interpreter& interp, LibraryObject& lib, const std::string& name, const std::string& baseDirectory);

// Runs the library's event method ("open", "close") when it has one of the form
// method NAME(var eventInfo Event); a run-time error in it propagates.
void runLibraryEvent(Interpreter& interp, Module& module, const char* event);

}  // namespace pellam::script
