// The registry of window classes: RegisterClass's records, found by name without regard to case.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/win_user_types.h"

namespace pellam::platform {

struct WindowClassInfo {
    std::string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC procedure = nullptr;
    int extraBytes = 0;
    HINSTANCE instance = 0;
};

class WindowClassRegistry {
public:
    // The new class's atom; 0 when the name is taken, empty, or the procedure is null.
    ATOM add(const WNDCLASS& wc);
    // Fails while windows of the class exist (the caller checks) or when there is no such class.
    bool remove(const char* name);
    // By name (ignoring case) or, for a MAKEINTATOM value, by atom. Records stay where they are
    // for as long as the class exists.
    const WindowClassInfo* find(const char* nameOrAtom) const;

private:
    std::vector<std::unique_ptr<WindowClassInfo>> classes_;
    ATOM nextAtom_ = 0xC000;
};

WindowClassRegistry& windowClasses();

// A class name that is really a 16-bit integer (MAKEINTRESOURCE / MAKEINTATOM).
inline bool isIntegerName(const char* name)
{
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

}  // namespace pellam::platform
