// Loading libpellam.so for a host and binding its exports by name. The one place that knows how
// the library is found and loaded.
#pragma once

#include <memory>
#include <string>

namespace pellam::host {

class Library {
public:
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The path of $PELLAM_LIBRARY when set and not empty, else libpellam.so beside this program.
    static std::string defaultPath();

    // Loads the library; on failure returns null and sets error to a one-line message.
    static std::unique_ptr<Library> load(const std::string& path, std::string& error);

    // The address of an export, or null when the library has none of that name.
    void* symbol(const char* name) const;

    const std::string& path() const { return path_; }

private:
    Library(void* handle, std::string path) : handle_(handle), path_(std::move(path)) {}
    void* handle_;
    std::string path_;
};

}  // namespace pellam::host
