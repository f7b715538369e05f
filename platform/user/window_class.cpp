// The registry of window classes.
#include "platform/user/window_class.h"

#include <algorithm>

#include "platform/kernel/ascii_case.h"

namespace pellam::platform {

namespace {

// Keeps the registered window classes in one process-wide list and looks them up by name, without
// regard to case, or by atom. Adding and removing both go through the same lookup, so a name is
// held once and a class can be removed by its atom too.
bool sameName(const std::string& a, const char* b)
{
    return equalsIgnoreCase(a, b);
}

}  // namespace

ATOM WindowClassRegistry::add(const WNDCLASS& wc)
{
    // The integer test comes before the first character is read, since such a value is no readable
    // address.
    if (wc.lpfnWndProc == nullptr || wc.lpszClassName == nullptr ||
        isIntegerName(wc.lpszClassName) || wc.lpszClassName[0] == '\0')
        return 0;
    // Atoms run from 0xC000 to 0xFFFE and are not reused after a removal.
    if (find(wc.lpszClassName) != nullptr || nextAtom_ == 0xFFFF) return 0;
    auto info = std::make_unique<WindowClassInfo>();
    info->name = wc.lpszClassName;
    info->atom = nextAtom_++;
    info->style = wc.style;
    info->procedure = wc.lpfnWndProc;
    // A class asking for -4 extra bytes gets 0, one asking for 5000 gets 1024.
    info->extraBytes = std::clamp(wc.cbWndExtra, 0, 1024);
    info->instance = wc.hInstance;
    classes_.push_back(std::move(info));
    return classes_.back()->atom;
}

bool WindowClassRegistry::remove(const char* name)
{
    const WindowClassInfo* info = find(name);
    if (info == nullptr) return false;
    std::erase_if(classes_, [info](const auto& c) { return c.get() == info; });
    return true;
}

const WindowClassInfo* WindowClassRegistry::find(const char* nameOrAtom) const
{
    if (nameOrAtom == nullptr) return nullptr;
    for (const auto& c : classes_) {
        if (isIntegerName(nameOrAtom)) {
            if (c->atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(nameOrAtom))) return c.get();
        } else if (sameName(c->name, nameOrAtom)) {
            return c.get();
        }
    }
    return nullptr;
}

WindowClassRegistry& windowClasses()
{
    static auto* registry = new WindowClassRegistry;  // never destroyed, as the window table
    return *registry;
}

}  // namespace pellam::platform
