// Uses PELLAM … endUses: the prototypes of the shared library's exports, bound by name through
// the platform's LoadLibrary and GetProcAddress. Each prototype is checked against the export
// table before anything is called, so a wrong prototype is a load error, never a bad call.
//
// Prototype types: CWORD (int16), CHANDLE (uint16, a window handle), CLONG (int32), CDOUBLE
// (double), CPTR (a text); `var x CWORD` and `var x CLONG` are pointers to the caller's
// variable (int16*, int32*). No result type: the export returns nothing.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "apps/export_table.h"
#include "script/ast.h"
#include "script/value.h"

namespace pellam::host {
class Library;
}

namespace pellam::script {

struct Slot;

struct DllFunction {
    const Prototype* prototype = nullptr;
    const host::ExportEntry* entry = nullptr;
    void* address = nullptr;
};

struct DllBinding {
    std::shared_ptr<host::Library> library;  // freed (FreeLibrary) with the last module using it
    std::unordered_map<std::string, DllFunction> functions;  // by lower-case name
};

// Loads the block's library and binds every prototype; throws LoadError at the prototype (or
// the block) that cannot be bound.
DllBinding bindUsesBlock(const UsesBlock& uses);

// Calls a bound export. `args` are the argument values; `refs` the caller's slots of the var
// parameters (null elsewhere), written back as soon as the call returns. A text result is copied
// into the script's String at once. Throws ValueError for arguments that do not fit.
Value callExport(const DllFunction& function, const std::vector<Value>& args, const std::vector<Slot*>& refs);

// "PLSTRINGSEARCH(CPTR, CPTR, var CWORD) CPTR": the prototype as messages show it.
std::string prototypeText(const Prototype& p);

}  // namespace pellam::script
