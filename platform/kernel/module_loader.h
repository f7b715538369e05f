// The KERNEL module functions: LoadLibrary, FreeLibrary, GetProcAddress, GetModuleHandle,
// GetModuleFileName over dlopen, with the built-in modules CTL3DV2.DLL and BWCC.DLL.
//
// Names. Only the last component of a system-form name decides ("C:\WINDOWS\PELLAM.DLL" is
// "PELLAM.DLL"); ".DLL" is optional and case does not matter.
// - "PELLAM" is libpellam.so; "CTL3DV2" and "BWCC" are built-in modules (no file; their entries
//   are functions of the platform, see builtin_modules.h). PELLAM_NO_CTL3D=1 makes CTL3DV2 fail
//   with 2, as on a system without it.
// - Any other NAME is libname.so, then name.so (lower case); a name that ends in ".so" is taken as
//   that file name.
// - A name that starts with "/" is a host path and is loaded as given.
// Files are searched in the directories of PELLAM_LIBPATH (separated by ":"; empty entries are
// skipped, so the current directory is searched only when an entry names it, e.g. "."), then in
// the program's own directory. dlopen never searches by itself (every path has a "/").
//
// LoadLibrary returns a module handle above 32, or an error code of 32 or less:
//   2  no such file (also a null, empty or MAKEINTRESOURCE name)
//   5  the file is not readable, or is a directory, or the module is loading or unloading now
//      (a LoadLibrary of itself from its own LIBMAIN or WEP)
//   11 the file is no shared object (no ELF header)
//   20 the shared object does not load (a library it needs is missing or bad), or its LIBMAIN
//      answered 0 (the module is unloaded again, without WEP)
// A module is one file (by its real path): loading it again by any name gives the same handle
// and one more reference. On the first load the loader calls the module's own exported
//   int16_t LIBMAIN(uint16_t instance, uint16_t dataSegment, uint16_t heapSize, const char* commandLine)
// with instance and dataSegment the module handle (a 16-bit module's data segment is its
// instance), heapSize kLibMainHeapSize and commandLine "". Then it binds the resource registry:
// bindResourceInstance(<module name>, instance), the module name being the file's base name
// without "lib" and ".so", in upper case: libpellam.so registers its resource script under
// "PELLAM" and its templates are found by its instance. FreeLibrary drops one reference; the last
// one calls the module's `int16_t WEP(int16_t)` with WEP_FREE_DLL, removes the binding and
// dlcloses. Only symbols of the module's own file count as its exports (not those of libraries
// it depends on).
//
// Handles are not reused at once after an unload (they go round a range of 16-bit values), so a
// stale handle does not reach a new module.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

// One entry of a module's ordinal table. A shared object that exports functions by ordinal
// defines, with C linkage and default visibility,
//   extern "C" const PellamOrdinal PELLAM_ORDINALS[] = {{1, "FIRSTNAME"}, {7, "OTHER"}, {0, nullptr}};
// The table ends at the first entry whose name is null (or whose ordinal is 0); each name must be
// an exported function of the same module.
struct PellamOrdinal {
    uint16_t ordinal;
    const char* name;
};
inline constexpr const char* PELLAM_ORDINALS_SYMBOL = "PELLAM_ORDINALS";

// The exit types WEP receives.
inline constexpr int16_t WEP_SYSTEM_EXIT = 1;
inline constexpr int16_t WEP_FREE_DLL = 0;

inline constexpr uint16_t kLibMainHeapSize = 1024;

PLATFORM_API HINSTANCE LoadLibrary(LPCSTR name);
PLATFORM_API void FreeLibrary(HINSTANCE module);
// By name, or by ordinal when the name pointer's value is below 0x10000 (MAKEINTRESOURCE). Null
// when the module or the entry does not exist.
PLATFORM_API FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);
// The handle of a loaded module named like LoadLibrary's argument ("PELLAM", "pellam.dll"), or 0.
PLATFORM_API HMODULE GetModuleHandle(LPCSTR name);
// The module's host path (a built-in module: the platform library's; 0: the program's), cut to
// size - 1 characters and zero-terminated; the number of characters copied, 0 for a bad handle.
PLATFORM_API int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size);
// Segments do not move here; it does nothing.
PLATFORM_API void UnlockSegment(WORD segment);

namespace pellam::platform {

// The references a module holds now (0 when the handle is no loaded module).
PLATFORM_EXPORT int moduleLoadCount(HINSTANCE module);

// What happened to a module name ("PELLAM", "CTL3DV2"; case does not matter) since the start or
// the last resetModuleCounts: successful LoadLibrary calls, FreeLibrary calls that dropped a
// reference, actual loads (LIBMAIN time) and actual unloads.
struct ModuleCounts {
    int loadCalls = 0;
    int freeCalls = 0;
    int loads = 0;
    int unloads = 0;
};
PLATFORM_EXPORT ModuleCounts moduleCounts(const std::string& moduleName);
PLATFORM_EXPORT void resetModuleCounts();

}  // namespace pellam::platform
