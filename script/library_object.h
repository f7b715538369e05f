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
    // The name the script opened it by, for messages.
    const std::string& name() const { return name_; }
    void setModule(std::shared_ptr<Module> module, std::string name)
    {
        module_ = std::move(module);
        name_ = std::move(name);
    }
    void close() { module_.reset(); }

private:
    std::shared_ptr<Module> module_;
    std::string name_;
};

}  // namespace pellam::script
