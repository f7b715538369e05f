// Loading libpellam.so for a host and binding its exports by name. The one place that knows how
// the library is found and loaded: through the platform's LoadLibrary, as the original host did.
#pragma once

#include <memory>
#include <string>

#include "platform/win_user_types.h"

namespace pellam::host {

class Library {
public:
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // $PELLAM_LIBRARY when set and not empty (a host path), else "PELLAM.DLL", which the
    // platform's loader finds through PELLAM_LIBPATH and then beside this program. An installed
    // program (no PELLAM_LIBPATH, no libpellam.so beside it) takes the installed library folder's.
    static std::string defaultPath();

    // Loads the library (its LIBMAIN runs); on failure returns null and sets error to a one-line
    // message.
    static std::unique_ptr<Library> load(const std::string& path, std::string& error);

    // The address of an export, or null when the library has none of that name.
    void* symbol(const char* name) const;

    const std::string& path() const { return path_; }

private:
    Library(HINSTANCE module, std::string path) : module_(module), path_(std::move(path)) {}
    HINSTANCE module_;
    std::string path_;
};

}  // namespace pellam::host
