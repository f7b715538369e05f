// A small shared object for the module loader tests. Built several times: PROBE_TAG names the
// build; PROBE_ENTRIES=1 adds LIBMAIN, WEP and an ordinal table. LIBMAIN and WEP append a line
// to the file PELLAM_PROBE_LOG names; PELLAM_PROBE_LIBMAIN=0 makes LIBMAIN fail;
// PELLAM_PROBE_REENTER=1 makes LIBMAIN and WEP call the loader on their own module (the loader
// is found in the program, which is linked with the platform).
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kernel/module_loader.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

#if PROBE_ENTRIES
namespace {

void logLine(const char* text)
{
    const char* path = std::getenv("PELLAM_PROBE_LOG");
    if (!path || !*path) return;
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fputs(text, f);
        std::fputc('\n', f);
        std::fclose(f);
    }
}

uint16_t ownInstance = 0;

// Calls the platform's LoadLibrary, GetProcAddress and FreeLibrary on this module and logs what
// they answered.
void reenter(const char* where)
{
    const char* setting = std::getenv("PELLAM_PROBE_REENTER");
    if (!setting || std::strcmp(setting, "1") != 0) return;
    auto load = reinterpret_cast<uint16_t (*)(const char*)>(dlsym(RTLD_DEFAULT, "LoadLibrary"));
    auto find = reinterpret_cast<void* (*)(uint16_t, const char*)>(dlsym(RTLD_DEFAULT, "GetProcAddress"));
    auto release = reinterpret_cast<void (*)(uint16_t)>(dlsym(RTLD_DEFAULT, "FreeLibrary"));
    if (!load || !find || !release) return;
    release(ownInstance);
    char line[120];
    std::snprintf(line, sizeof line, "%s load=%u export=%s", where, load("PROBE_FULL.DLL"),
                  find(ownInstance, "probeAdd") ? "yes" : "no");
    logLine(line);
}

}  // namespace
#endif

PROBE_EXPORT int probeAdd(int a, int b) { return a + b; }
PROBE_EXPORT const char* probeTag() { return PROBE_TAG; }

#if PROBE_ENTRIES
PROBE_EXPORT int probeOnlyInFull() { return 42; }

PROBE_EXPORT int16_t LIBMAIN(uint16_t instance, uint16_t dataSegment, uint16_t heapSize, const char* commandLine)
{
    char line[200];
    std::snprintf(line, sizeof line, "LIBMAIN %s instance=%u ds=%u heap=%u cmd=\"%s\"", PROBE_TAG, instance,
                  dataSegment, heapSize, commandLine ? commandLine : "(null)");
    logLine(line);
    ownInstance = instance;
    reenter("LIBMAIN");
    const char* result = std::getenv("PELLAM_PROBE_LIBMAIN");
    return (result && std::strcmp(result, "0") == 0) ? 0 : 1;
}

PROBE_EXPORT int16_t WEP(int16_t exitType)
{
    char line[100];
    std::snprintf(line, sizeof line, "WEP %s %d", PROBE_TAG, exitType);
    logLine(line);
    reenter("WEP");
    return 1;
}

PROBE_EXPORT const PellamOrdinal PELLAM_ORDINALS[] = {
    {1, "probeAdd"}, {7, "probeTag"}, {9, "probeNotThere"}, {0, nullptr}};
#else
// Calls into the full build, so that it is a library this one needs: its LIBMAIN, WEP and
// ordinal table must not count as this module's.
extern "C" int probeOnlyInFull();
PROBE_EXPORT int probeCallsFull() { return probeOnlyInFull(); }
#endif
