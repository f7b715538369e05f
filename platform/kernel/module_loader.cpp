// The module table of LoadLibrary and FreeLibrary: name mapping, the search path, dlopen,
// reference counts, LIBMAIN and WEP, exports by name and ordinal.
#include "platform/kernel/module_loader.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/ascii_case.h"
#include "platform/kernel/builtin_module_registry.h"
#include "platform/kernel/resource_registry.h"

namespace pellam::platform {

namespace {

// Turns a library name into a Request, settles on a built-in module or a file, and keeps one
// reference-counted entry per loaded module in a table keyed by handle. The first load of a file
// goes through dlopen and LIBMAIN, the last FreeLibrary through WEP and dlclose; loads in between
// only count. The table sits in one Loader behind a recursive mutex, and each entry's state fends
// off nested calls on a module that is half loaded or half gone. LoadLibrary reports failure as 0
// or a small code, both below the first handle value.
constexpr HINSTANCE kFileNotFound = 2;
constexpr HINSTANCE kPathNotFound = 3;
constexpr HINSTANCE kAccessDenied = 5;
constexpr HINSTANCE kNotExecutable = 11;
constexpr HINSTANCE kBadLibrary = 20;

// Module handles: kFirstHandle, kFirstHandle + kHandleStep, ... up to kLastHandle, then round.
constexpr unsigned kFirstHandle = 0x1000;
constexpr unsigned kHandleStep = 0x10;
constexpr unsigned kLastHandle = 0xFFF0;
// An ordinal table longer than this is taken as not terminated.
constexpr int kMaxOrdinals = 0x10000;

using LibMainProc = int16_t (*)(uint16_t, uint16_t, uint16_t, const char*);
using WepProc = int16_t (*)(int16_t);

// Loading and Unloading cover the time in which LIBMAIN or WEP runs and may call back in. Only a
// Ready module takes further references or can be freed; GetProcAddress also accepts one that is
// Loading.
enum class ModuleState { Loading, Ready, Unloading };

// An entry has either builtin set, or library and path.
struct Module {
    std::string name;  // upper case
    std::string path;  // real host path; empty for a built-in module
    void* library = nullptr;
    const BuiltinModule* builtin = nullptr;
    int references = 0;
    ModuleState state = ModuleState::Loading;
};

struct Loader {
    // Recursive: LIBMAIN, WEP and static constructors may load and free other modules.
    std::recursive_mutex mutex;
    std::map<HINSTANCE, Module> modules;
    // Keyed by module name rather than handle, so the figures outlive the module's entry.
    std::map<std::string, ModuleCounts> counts;
    unsigned nextHandle = kFirstHandle;

    HINSTANCE freeHandle()
    {
        // (0xFFF0 - 0x1000) / 0x10 + 1 = 3840 values; after that many tries each has been seen in
        // use.
        const unsigned slots = (kLastHandle - kFirstHandle) / kHandleStep + 1;
        for (unsigned i = 0; i < slots; ++i) {
            const unsigned candidate = nextHandle;
            // Moves on even when the candidate is taken, and from 0xFFF0 back to 0x1000, so a
            // freed handle is not given out again at once.
            nextHandle = candidate >= kLastHandle ? kFirstHandle : candidate + kHandleStep;
            if (!modules.count(static_cast<HINSTANCE>(candidate))) return static_cast<HINSTANCE>(candidate);
        }
        return 0;
    }
    Module* find(HINSTANCE handle)
    {
        auto it = modules.find(handle);
        return it == modules.end() ? nullptr : &it->second;
    }
};

// Never destroyed: libraries may free modules from their own static destructors at exit.
Loader& loader()
{
    static Loader* instance = new Loader;
    return *instance;
}

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out) c = foldCase(c);
    return out;
}

bool endsWithIgnoreCase(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && equalsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

// "libpellam.so", "libpellam.so.1", "pellam.so" → "PELLAM".
std::string moduleNameOfFile(std::string_view file)
{
    // The suffix counts only at the end or before a further dot: "libfoo.so.1" gives FOO, but
    // "libfoo.sound" gives FOO.SOUND.
    const size_t so = file.find(".so");
    if (so != std::string_view::npos && (so + 3 == file.size() || file[so + 3] == '.')) file = file.substr(0, so);
    if (file.size() > 3 && file.substr(0, 3) == "lib") file.remove_prefix(3);
    return upper(file);
}

// What a LoadLibrary argument asks for.
struct Request {
    std::string moduleName;
    std::string hostPath;                 // a host path given as it is
    std::vector<std::string> candidates;  // else file names to look for in the search path
    const BuiltinModule* builtin = nullptr;
};

std::optional<Request> parseName(LPCSTR name)
{
    // Such small values are null or a number passed in place of a pointer, and reading them as
    // text would crash.
    if (reinterpret_cast<uintptr_t>(name) < 0x10000) return std::nullopt;
    const std::string_view text(name);
    if (text.empty()) return std::nullopt;
    Request request;
    if (text[0] == '/') {
        const std::string_view file = text.substr(text.rfind('/') + 1);
        if (file.empty()) return std::nullopt;
        request.hostPath = std::string(text);
        request.moduleName = moduleNameOfFile(file);
        return request;
    }
    // Drive and directories of a system path are dropped and only the last name is searched for:
    // "C:\APPS\Draw.dll" gives module DRAW with the candidates libdraw.so and draw.so.
    const size_t cut = text.find_last_of("\\/:");
    std::string_view last = cut == std::string_view::npos ? text : text.substr(cut + 1);
    if (last.empty() || last == "." || last == "..") return std::nullopt;
    // A name that already ends in ".so" keeps its case, which matters to the host, and is not
    // looked up among the built-in modules.
    if (endsWithIgnoreCase(last, ".so")) {
        request.moduleName = moduleNameOfFile(last);
        request.candidates.push_back(std::string(last));
        return request;
    }
    if (endsWithIgnoreCase(last, ".dll")) last.remove_suffix(4);
    // Tested again because removing the suffix can leave nothing (".dll") or dots ("..dll").
    if (last.empty() || last == "." || last == "..") return std::nullopt;
    request.moduleName = upper(last);
    request.builtin = findBuiltinModule(request.moduleName);
    const std::string stem = lower(last);
    request.candidates.push_back("lib" + stem + ".so");
    if (request.moduleName != "PELLAM") request.candidates.push_back(stem + ".so");
    return request;
}

std::string programDirectory()
{
    char buffer[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    // readlink writes no terminating zero, so the length it returns bounds the string.
    std::string path(buffer, static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    // A program directly in the root gives "/" rather than an empty string, which would be taken
    // as unknown.
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

// The directories of PELLAM_LIBPATH (empty entries left out), then the program's directory.
std::vector<std::string> searchDirectories()
{
    std::vector<std::string> dirs;
    if (const char* setting = std::getenv("PELLAM_LIBPATH")) {
        std::string_view rest(setting);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            if (!entry.empty()) dirs.emplace_back(entry);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    const std::string own = programDirectory();
    if (!own.empty()) dirs.push_back(own);
    return dirs;
}

bool isRegularFile(const std::string& path)
{
    struct stat st{};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The first regular file of the candidates in the search path, or nothing.
std::optional<std::string> searchFile(const Request& request)
{
    for (const std::string& dir : searchDirectories()) {
        // back() needs a non-empty string, which searchDirectories guarantees by leaving empty
        // entries out.
        const std::string prefix = dir.back() == '/' ? dir : dir + "/";
        // Both spellings are tried in one directory before the next, so directory order outweighs
        // the order of candidates.
        for (const std::string& candidate : request.candidates)
            if (isRegularFile(prefix + candidate)) return prefix + candidate;
    }
    return std::nullopt;
}

// Why a host path cannot be loaded (0 when it can be tried).
HINSTANCE checkFile(const std::string& path)
{
    struct stat st{};
    if (stat(path.c_str(), &st) != 0) {
        if (errno == EACCES) return kAccessDenied;
        // The path has a "/" in either way of getting here, so dir is never empty. It tells a
        // missing file in an existing directory from a missing directory.
        const std::string dir = path.substr(0, path.rfind('/') + 1);
        struct stat dirStat{};
        return (stat(dir.c_str(), &dirStat) == 0 && S_ISDIR(dirStat.st_mode)) ? kFileNotFound : kPathNotFound;
    }
    if (!S_ISREG(st.st_mode)) return kAccessDenied;  // never open a pipe or device
    // O_NONBLOCK keeps the open from waiting should the path have become a pipe since stat.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return kAccessDenied;
    unsigned char magic[4] = {};
    const ssize_t n = read(fd, magic, sizeof magic);
    close(fd);
    // A file shorter than four bytes and a failed read end up here too. Testing the magic first
    // keeps "not a library at all" apart from a library that dlopen rejects.
    if (n != 4 || std::memcmp(magic, "\x7f" "ELF", 4) != 0) return kNotExecutable;
    return 0;
}

// A symbol of the module's own file; null when it is absent or belongs to another library.
void* ownSymbol(void* library, const char* name)
{
    dlerror();
    void* symbol = dlsym(library, name);
    if (!symbol) return nullptr;
    link_map* own = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &own) != 0 || !own) return nullptr;
    Dl_info info{};
    link_map* where = nullptr;
    // dlsym also searches the libraries this one depends on. Without comparing link maps, a
    // dependency's LIBMAIN or WEP would be called as if it were this module's.
    if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&where), RTLD_DL_LINKMAP) || where != own) return nullptr;
    return symbol;
}

void* ordinalSymbol(void* library, unsigned ordinal)
{
    const auto* table = static_cast<const PellamOrdinal*>(ownSymbol(library, PELLAM_ORDINALS_SYMBOL));
    if (!table) return nullptr;
    // The table ends at an entry with a null name or ordinal 0. A match yields only a name, which
    // must then be found as a symbol of the module itself.
    for (int i = 0; i < kMaxOrdinals && table[i].name && table[i].ordinal != 0; ++i)
        if (table[i].ordinal == ordinal) return ownSymbol(library, table[i].name);
    return nullptr;
}

HINSTANCE addReference(Loader& l, HINSTANCE handle, Module& m)
{
    // Reached when a module's own LIBMAIN or WEP loads it again: the call fails and leaves the
    // counts alone.
    if (m.state != ModuleState::Ready) return kAccessDenied;
    ++m.references;
    ++l.counts[m.name].loadCalls;
    return handle;
}

HINSTANCE loadBuiltin(Loader& l, const Request& request)
{
    if (!request.builtin->available()) return kFileNotFound;
    for (auto& [handle, m] : l.modules)
        if (m.builtin == request.builtin) return addReference(l, handle, m);
    const HINSTANCE handle = l.freeHandle();
    if (handle == 0) return 0;
    Module& m = l.modules[handle];
    // moduleCounts and GetModuleHandle look names up in upper case, so a built-in module must be
    // registered that way to be found.
    m.name = request.builtin->name;
    m.builtin = request.builtin;
    m.references = 1;
    m.state = ModuleState::Ready;
    ModuleCounts& counts = l.counts[m.name];
    ++counts.loads;
    ++counts.loadCalls;
    return handle;
}

HINSTANCE loadFile(Loader& l, const std::string& moduleName, const std::string& path)
{
    if (const HINSTANCE error = checkFile(path)) return error;
    char real[PATH_MAX];
    // Symbolic links are resolved, so that two links to one library share an entry and LIBMAIN
    // runs once.
    if (!realpath(path.c_str(), real)) return kFileNotFound;
    const std::string realPath(real);
    for (auto& [handle, m] : l.modules)
        if (!m.builtin && m.path == realPath) return addReference(l, handle, m);

    // RTLD_NOW makes a missing function fail here instead of at its first call; RTLD_LOCAL keeps
    // the library's symbols from resolving references in libraries loaded later.
    void* library = dlopen(realPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        std::fprintf(stderr, "LoadLibrary: %s\n", why ? why : realPath.c_str());
        return kBadLibrary;
    }
    for (auto& [handle, m] : l.modules) {
        if (m.library == library) {  // the same object under another path (a hard link)
            // dlopen has counted this object a second time, while the entry gives back only one
            // reference when it is unloaded.
            dlclose(library);
            return addReference(l, handle, m);
        }
    }
    // Chosen after dlopen, because static constructors may have loaded modules and taken handles
    // meanwhile.
    const HINSTANCE handle = l.freeHandle();
    if (handle == 0) {
        dlclose(library);
        return 0;
    }
    {
        // Entered before LIBMAIN runs, so that nested loads cannot be given this handle and
        // LIBMAIN can already use it with GetProcAddress.
        Module& m = l.modules[handle];
        m.name = moduleName;
        m.path = realPath;
        m.library = library;
        m.references = 1;
    }
    // The map keeps its elements in place, and a loading module is not erased by nested calls.
    Module& m = l.modules[handle];
    if (auto libMain = reinterpret_cast<LibMainProc>(ownSymbol(library, "LIBMAIN"))) {
        // A library without LIBMAIN counts as started. When LIBMAIN returns 0 the entry goes
        // before dlclose, so static destructors that call back in no longer find it; WEP is not
        // called.
        if (libMain(handle, handle, kLibMainHeapSize, "") == 0) {
            l.modules.erase(handle);
            dlclose(library);
            return kBadLibrary;
        }
    }
    m.state = ModuleState::Ready;
    // Bound only after LIBMAIN has succeeded, so the failure path has nothing to undo.
    bindResourceInstance(m.name.c_str(), handle);
    ModuleCounts& counts = l.counts[m.name];
    ++counts.loads;
    ++counts.loadCalls;
    return handle;
}

void copyText(const std::string& text, LPSTR buffer, int size, int& copied)
{
    copied = 0;
    if (!buffer || size <= 0) return;
    // One byte is kept for the terminating zero: with size 5, "/a/b.so" becomes "/a/b" and copied
    // is 4.
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    copied = static_cast<int>(n);
}

std::string platformLibraryPath()
{
    Dl_info info{};
    // Finds the file that contains LoadLibrary itself, which stands in as the file name of
    // built-in modules.
    if (dladdr(reinterpret_cast<void*>(&LoadLibrary), &info) && info.dli_fname) {
        char real[PATH_MAX];
        if (realpath(info.dli_fname, real)) return real;
        return info.dli_fname;
    }
    return {};
}

}  // namespace

int moduleLoadCount(HINSTANCE module)
{
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    const Module* m = l.find(module);
    return m ? m->references : 0;
}

ModuleCounts moduleCounts(const std::string& moduleName)
{
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    auto it = l.counts.find(upper(moduleName));
    return it == l.counts.end() ? ModuleCounts{} : it->second;
}

void resetModuleCounts()
{
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    l.counts.clear();
}

}  // namespace pellam::platform

using namespace pellam::platform;

HINSTANCE LoadLibrary(LPCSTR name)
{
    const std::optional<Request> request = parseName(name);
    if (!request) return kFileNotFound;
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    // A built-in module wins over a file of the same name in the search path; an absolute path or
    // a name ending in ".so" still reaches the file.
    if (request->builtin) return loadBuiltin(l, *request);
    if (!request->hostPath.empty()) return loadFile(l, request->moduleName, request->hostPath);
    const std::optional<std::string> found = searchFile(*request);
    if (!found) return kFileNotFound;
    return loadFile(l, request->moduleName, *found);
}

void FreeLibrary(HINSTANCE module)
{
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    Module* m = l.find(module);
    // A module that frees itself from its own LIBMAIN or WEP is ignored here, so it is not
    // unloaded beneath its running code.
    if (!m || m->state != ModuleState::Ready || m->references <= 0) return;
    ++l.counts[m->name].freeCalls;
    if (--m->references > 0) return;
    // Copied because erasing the entry destroys the name, which the last count still needs.
    const std::string name = m->name;
    if (m->builtin) {
        const BuiltinModule* builtin = m->builtin;
        l.modules.erase(module);
        builtin->unloaded();
    } else {
        // Set before WEP runs, so that a nested LoadLibrary or FreeLibrary cannot revive the
        // module or unload it twice.
        m->state = ModuleState::Unloading;
        if (auto wep = reinterpret_cast<WepProc>(ownSymbol(m->library, "WEP"))) wep(WEP_FREE_DLL);
        bindResourceInstance(nullptr, module);
        void* library = m->library;
        // Erased before dlclose, since static destructors run inside it and may look at the table.
        l.modules.erase(module);
        dlclose(library);
    }
    ++l.counts[name].unloads;
}

FARPROC GetProcAddress(HINSTANCE module, LPCSTR name)
{
    if (!name) return nullptr;
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    const Module* m = l.find(module);
    if (!m || m->state == ModuleState::Unloading) return nullptr;
    const uintptr_t value = reinterpret_cast<uintptr_t>(name);
    const bool byOrdinal = value < 0x10000;
    if (m->builtin) {
        for (int i = 0; i < m->builtin->exportCount; ++i) {
            const BuiltinExport& e = m->builtin->exports[i];
            // Names of built-in exports match in any case, while those of a library file must be
            // spelled exactly. An export with ordinal 0 can be reached by name only.
            if (byOrdinal ? (e.ordinal != 0 && e.ordinal == value) : equalsIgnoreCase(e.name, name)) return e.entry;
        }
        return nullptr;
    }
    if (byOrdinal) return value == 0 ? nullptr : reinterpret_cast<FARPROC>(ordinalSymbol(m->library, static_cast<unsigned>(value)));
    if (*name == '\0') return nullptr;
    return reinterpret_cast<FARPROC>(ownSymbol(m->library, name));
}

HMODULE GetModuleHandle(LPCSTR name)
{
    const std::optional<Request> request = parseName(name);
    if (!request) return 0;
    std::string realPath;
    if (!request->hostPath.empty()) {
        char real[PATH_MAX];
        // Resolved in the same way as when loading, so a symbolic link finds the module too.
        if (!realpath(request->hostPath.c_str(), real)) return 0;
        realPath = real;
    }
    Loader& l = loader();
    std::lock_guard lock(l.mutex);
    for (const auto& [handle, m] : l.modules) {
        if (m.state != ModuleState::Ready) continue;
        // No reference is added. Built-in modules have an empty path and so never match a host
        // path; among modules of equal name the lowest handle is returned.
        if (realPath.empty() ? m.name == request->moduleName : m.path == realPath) return handle;
    }
    return 0;
}

int GetModuleFileName(HINSTANCE module, LPSTR buffer, int size)
{
    std::string path;
    // Handle 0 stands for the running program, which has no entry in the table.
    if (module == 0) {
        char real[PATH_MAX];
        const ssize_t n = readlink("/proc/self/exe", real, sizeof real - 1);
        if (n > 0) path.assign(real, static_cast<size_t>(n));
    } else {
        Loader& l = loader();
        std::lock_guard lock(l.mutex);
        const Module* m = l.find(module);
        if (!m) return 0;
        path = m->builtin ? platformLibraryPath() : m->path;
    }
    int copied = 0;
    copyText(path, buffer, size, copied);
    return copied;
}

// Has no effect, whatever the argument.
void UnlockSegment(WORD)
{
}
