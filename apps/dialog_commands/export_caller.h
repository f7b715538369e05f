// Calling the library's exports by name, through the signature table as `pellam call` does.
// Implemented in export_caller.cpp.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "apps/library_loader.h"
#include "apps/value.h"

namespace pellam::host {

// An export that the table or the library lacks, or arguments that do not fit it.
struct ExportCallError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ExportCaller {
public:
    explicit ExportCaller(const Library& library) : library_(library) {}

    // Calls the export; pointer parameters' final values are left in args.
    Value call(const char* name, std::vector<Value>& args) const;
    Value call(const char* name, std::vector<Value>&& args) const { return call(name, args); }

private:
    const Library& library_;
};

// The dialog commands' dialogs have no parent window.
inline Value noParent() { return Value(uint16_t{0}); }
// A text result ("" for none), a 16-bit or a 32-bit value.
std::string textOf(const Value& v);
int32_t integerOf(const Value& v);

}  // namespace pellam::host
