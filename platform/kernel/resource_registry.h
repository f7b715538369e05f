// Dialog templates as the resource compiler emits them, and the registry DialogBoxParam looks
// them up in (by module instance and name, without regard to case).
#pragma once

#include <cstdint>

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

namespace pellam::platform {

struct DialogItemTemplate {
    const char* text;       // window text ("" when none)
    int16_t id;
    const char* className;  // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", "SCROLLBAR", "BorBtn", ...
    DWORD style;            // complete style, WS_CHILD and the short form's defaults included
    int16_t x, y, cx, cy;   // dialog units
};

struct DialogTemplate {
    const char* name;       // as written in the resource script; a numeric name as "#123"
    DWORD style;
    int16_t x, y, cx, cy;   // dialog units
    const char* caption;    // "" when none
    const char* fontName;   // "" when the template has no FONT statement
    int16_t fontSize;       // points; 0 when none
    const DialogItemTemplate* items;
    int16_t itemCount;
    const char* sourceFile; // resource script and line, for diagnostics
    int sourceLine;
};

// A compiled resource script: its templates, registered under one module name.
struct ResourceTable {
    const DialogTemplate* dialogs;
    int dialogCount;
};

// Registers the templates of a module; a later registration under the same module replaces it, and
// a null table unregisters it. The table must stay valid while it is registered (a compiled script's
// static data does). Module names compare without regard to case.
PLATFORM_EXPORT void registerResources(const char* moduleName, const ResourceTable* table);
PLATFORM_EXPORT void unregisterResources(const char* moduleName);
// Ties a module instance handle to a module name, so that lookups with that instance search only
// that module's templates; a null name removes the instance's binding. (The module loader calls it.)
PLATFORM_EXPORT void bindResourceInstance(const char* moduleName, HINSTANCE instance);
// The template of that name (ignoring case) among those of the module of `instance`; with
// instance 0, or one that no module is bound to, among all modules in the order they were
// registered. A name below 0x10000 is a MAKEINTRESOURCE number and is looked up as "#123", the form
// in which the compiler writes numeric template names. Null when there is none.
PLATFORM_EXPORT const DialogTemplate* findDialogTemplate(HINSTANCE instance, const char* name);

}  // namespace pellam::platform
