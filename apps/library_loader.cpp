// Loading libpellam.so through the platform's module loader: LoadLibrary, GetProcAddress and
// FreeLibrary, so that LIBMAIN and WEP run and the library's dialog templates belong to it.
#include "apps/library_loader.h"

#include <cstdlib>
#include <unistd.h>

#include "platform/kernel/module_loader.h"

namespace pellam::host {

Library::~Library()
{
    if (module_ > 32) FreeLibrary(module_);
}

namespace {

std::string programFolder()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    std::string path(buffer, static_cast<std::size_t>(n));
    return path.substr(0, path.rfind('/'));
}

bool isFile(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

std::string Library::defaultPath()
{
    const char* env = std::getenv("PELLAM_LIBRARY");
    if (env && *env) return env;
#ifdef PELLAM_LIBDIR_FROM_BINDIR
    // An installed program's library stands in the installed library folder, not beside it; the
    // loader's own search (PELLAM_LIBPATH, then the program's folder) goes first when it can work.
    const char* libPath = std::getenv("PELLAM_LIBPATH");
    const std::string folder = programFolder();
    if ((libPath == nullptr || *libPath == '\0') && !folder.empty() && !isFile(folder + "/libpellam.so")) {
        const std::string installed = folder + "/" PELLAM_LIBDIR_FROM_BINDIR "/libpellam.so";
        if (isFile(installed)) return installed;
    }
#endif
    return "PELLAM.DLL";
}

std::unique_ptr<Library> Library::load(const std::string& path, std::string& error)
{
    HINSTANCE module = LoadLibrary(path.c_str());
    if (module <= 32) {
        error = "cannot load the library " + path + " (error " + std::to_string(module) + ")";
        return nullptr;
    }
    return std::unique_ptr<Library>(new Library(module, path));
}

void* Library::symbol(const char* name) const
{
    return reinterpret_cast<void*>(GetProcAddress(module_, name));
}

}  // namespace pellam::host
