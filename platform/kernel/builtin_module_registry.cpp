// The registry of built-in modules.
#include "platform/kernel/builtin_module_registry.h"

#include <mutex>
#include <vector>

#include "platform/kernel/ascii_case.h"

namespace pellam::platform {

namespace {

// Keeps one process-wide list of pointers to module descriptions, filled by registration and
// searched by name without regard to case, with a mutex held during each access.
struct Registry {
    std::mutex mutex;
    std::vector<const BuiltinModule*> modules;
};

Registry& registry()
{
    static auto* r = new Registry;  // never destroyed: modules may be looked up during unload
    return *r;
}

}  // namespace

void registerBuiltinModule(const BuiltinModule& module)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Search and insertion happen under the same lock, so two threads adding one name cannot both
    // append it.
    for (const BuiltinModule* m : r.modules)
        if (equalsIgnoreCase(m->name, module.name)) return;
    r.modules.push_back(&module);
}

const BuiltinModule* findBuiltinModule(std::string_view moduleName)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const BuiltinModule* m : r.modules)
        if (equalsIgnoreCase(m->name, moduleName)) return m;
    return nullptr;
}

}  // namespace pellam::platform
