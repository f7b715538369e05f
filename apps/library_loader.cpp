// dlopen-based loading of libpellam.so: found through PELLAM_LIBRARY or beside the program.
#include "apps/library_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace pellam::host {

namespace {

std::string programDirectory() {
    std::vector<char> buf(4096);
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0)
        return ".";
    std::string path(buf.data(), size_t(n));
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

Library::~Library() {
    if (handle_)
        dlclose(handle_);
}

std::string Library::defaultPath() {
    const char* env = std::getenv("PELLAM_LIBRARY");
    if (env && *env)
        return env;
    return programDirectory() + "/libpellam.so";
}

std::unique_ptr<Library> Library::load(const std::string& path, std::string& error) {
    // A path without a slash would make dlopen search the system's library path instead.
    std::string target = path.find('/') == std::string::npos ? "./" + path : path;
    void* handle = dlopen(target.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        error = "cannot load the library " + path + (why ? std::string(": ") + why : std::string());
        return nullptr;
    }
    return std::unique_ptr<Library>(new Library(handle, path));
}

void* Library::symbol(const char* name) const {
    dlerror();
    return dlsym(handle_, name);
}

}  // namespace pellam::host
