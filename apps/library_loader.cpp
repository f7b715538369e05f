// Loading libpellam.so through the platform's module loader: LoadLibrary, GetProcAddress and
// FreeLibrary, so that LIBMAIN and WEP run and the library's dialog templates belong to it.
#include "apps/library_loader.h"

#include <cstdlib>

#include "platform/kernel/module_loader.h"

namespace pellam::host {

Library::~Library()
{
    if (module_ > 32) FreeLibrary(module_);
}

std::string Library::defaultPath()
{
    const char* env = std::getenv("PELLAM_LIBRARY");
    if (env && *env) return env;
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
