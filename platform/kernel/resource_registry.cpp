// The registry of compiled dialog templates that DialogBoxParam looks templates up in.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/ascii_case.h"
#include "platform/kernel/resource_registry.h"

namespace pellam::platform {

namespace {

struct Module {
    std::string name;
    const ResourceTable* table;
};

struct Binding {
    HINSTANCE instance;
    std::string moduleName;
};

struct Registry {
    std::mutex mutex;
    std::vector<Module> modules;  // in registration order
    std::vector<Binding> bindings;

    Module* module(std::string_view name)
    {
        for (Module& m : modules)
            if (equalsIgnoreCase(m.name, name)) return &m;
        return nullptr;
    }
};

// Never destroyed: libraries unregister from their own static destructors, which may run after
// this library's statics would have been destroyed at exit.
Registry& registry()
{
    static Registry* instance = new Registry;
    return *instance;
}

// The name to compare: a MAKEINTRESOURCE number, or "#0123", as "#123".
std::string lookupKey(const char* name)
{
    uintptr_t value = reinterpret_cast<uintptr_t>(name);
    if (value < 0x10000) return "#" + std::to_string(value);
    std::string_view text(name);
    if (text.size() > 1 && text.size() <= 8 && text[0] == '#') {
        uint32_t number = 0;
        for (char c : text.substr(1)) {
            if (c < '0' || c > '9') return std::string(text);
            number = number * 10 + static_cast<uint32_t>(c - '0');
        }
        return "#" + std::to_string(number);
    }
    return std::string(text);
}

const DialogTemplate* findIn(const ResourceTable* table, std::string_view key)
{
    if (!table || !table->dialogs) return nullptr;
    for (int i = 0; i < table->dialogCount; ++i) {
        const DialogTemplate& dialog = table->dialogs[i];
        if (dialog.name && equalsIgnoreCase(dialog.name, key)) return &dialog;
    }
    return nullptr;
}

}  // namespace

void registerResources(const char* moduleName, const ResourceTable* table)
{
    if (!moduleName) return;
    if (!table) return unregisterResources(moduleName);
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (Module* existing = r.module(moduleName)) {
        existing->table = table;
        return;
    }
    r.modules.push_back(Module{moduleName, table});
}

void unregisterResources(const char* moduleName)
{
    if (!moduleName) return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.modules, [&](const Module& m) { return equalsIgnoreCase(m.name, moduleName); });
}

void bindResourceInstance(const char* moduleName, HINSTANCE instance)
{
    if (instance == 0) return;  // instance 0 always means every module
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.bindings, [&](const Binding& b) { return b.instance == instance; });
    if (moduleName) r.bindings.push_back(Binding{instance, moduleName});
}

const DialogTemplate* findDialogTemplate(HINSTANCE instance, const char* name)
{
    if (!name) return nullptr;
    const std::string key = lookupKey(name);
    if (key.empty()) return nullptr;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (instance != 0) {
        for (const Binding& b : r.bindings) {
            if (b.instance != instance) continue;
            // A bound instance sees its own module only (nothing when that module has no templates).
            Module* m = r.module(b.moduleName);
            return m ? findIn(m->table, key) : nullptr;
        }
    }
    for (const Module& m : r.modules)
        if (const DialogTemplate* found = findIn(m.table, key)) return found;
    return nullptr;
}

}  // namespace pellam::platform
