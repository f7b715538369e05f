// Modules built into the platform (CTL3DV2.DLL and BWCC.DLL, registered by USER), which
// LoadLibrary finds by name before it looks on disk.
#pragma once

#include <string_view>

#include "platform/win_user_types.h"

namespace pellam::platform {

struct BuiltinExport {
    const char* name;
    WORD ordinal;  // 0: by name only
    FARPROC entry;
};
struct BuiltinModule {
    const char* name;  // upper-case module name
    const BuiltinExport* exports;
    int exportCount;
    bool (*available)();  // false: LoadLibrary fails with 2
    void (*unloaded)();   // after its last FreeLibrary
};

// Adds a module; it must stay alive while the platform is loaded. A second module of the same
// name is ignored.
void registerBuiltinModule(const BuiltinModule& module);
// The built-in module of that module name (case ignored), or null.
const BuiltinModule* findBuiltinModule(std::string_view moduleName);

}  // namespace pellam::platform
