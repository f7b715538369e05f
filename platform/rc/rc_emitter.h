// Writes a compiled script as C++: DialogTemplate and DialogItemTemplate arrays, a ResourceTable,
// a function that registers the table under a module name, and optionally a static object that
// registers it when the program or library loads and unregisters it when it unloads.
#pragma once

#include <string>
#include <string_view>

#include "platform/rc/rc_script.h"

namespace pellam::rc {

struct EmitOptions {
    std::string module;        // registered under this name
    std::string function;      // name of the registration function; may be qualified (a::b::f)
    bool autoRegister = false;
    std::string scriptName;    // for the header comment
};

// True for a C++ name, optionally qualified with "::".
bool isValidFunctionName(std::string_view name);

// A C++ string literal holding exactly `text`.
std::string cppStringLiteral(std::string_view text);

std::string emitSource(const Script& script, const EmitOptions& options);

// A make-style dependency line: "target: dep1 dep2 ..." with spaces escaped.
std::string dependencyLine(const std::string& target, const Script& script);

}  // namespace pellam::rc
