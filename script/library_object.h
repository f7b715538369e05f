// The value behind a Library variable: the library module it has open, if any.
#pragma once

#include <memory>
#include <string>

namespace pellam::script {

struct Module;

class LibraryObject {
public:
    bool isOpen() const { return module_ != nullptr; }
    const std::shared_ptr<Module>& module() const { return module_; }
    void setModule(std::shared_ptr<Module> module) { module_ = std::move(module); }
    void close() { module_.reset(); }

private:
    std::shared_ptr<Module> module_;
};

}  // namespace pellam::script
