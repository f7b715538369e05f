// The built-in procedures and methods (looked up in builtins.cpp, defined by family in
// builtins_conversion.cpp, builtins_string.cpp, builtins_array.cpp, builtins_host.cpp,
// builtins_directories.cpp, builtins_documents.cpp, builtins_files.cpp): conversions, strings,
// arrays and dynamic arrays, the message boxes, message(), sleep(), beep(), fail(), the error
// procedures, the session's directories, the Assistant's documents and files. A method form
// x.f(a) calls f(x, a).
#pragma once

#include <string>
#include <vector>

#include "script/value.h"

namespace pellam::script {

class Interpreter;

using BuiltinFunction = Value (*)(Interpreter& interp, std::vector<Value>& args);

struct Builtin {
    const char* name;  // as scripts write it; looked up without regard to case
    int minArgs;
    int maxArgs;
    BuiltinFunction function;
};

// The built-in of that lower-case name, or null.
const Builtin* findBuiltin(const std::string& key);

// Adds a family defined outside script/ (the forms' built-ins); names already known keep their
// first definition. Called before the files that use them load.
void registerBuiltins(const Builtin* table);

// The tables of the built-in families (builtins_*.cpp), ended by an entry with a null name.
extern const Builtin kConversionBuiltins[];
extern const Builtin kStringBuiltins[];
extern const Builtin kArrayBuiltins[];
extern const Builtin kHostBuiltins[];
extern const Builtin kDirectoryBuiltins[];
extern const Builtin kDocumentBuiltins[];
extern const Builtin kFileBuiltins[];

// The system's path of a host file or directory (a drive letter and backslashes, through the drives
// of PELLAM_DRIVES; the deepest drive when several hold it), or "" when no drive holds it
// (builtins_directories.cpp).
std::string systemPathOf(const std::string& hostPath);

// The most items an Array may have.
inline constexpr std::size_t kMaxArrayItems = std::size_t{1} << 24;

}  // namespace pellam::script
