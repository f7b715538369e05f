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
    const char* name;       // as written in the resource script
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

// Registers the templates of a module; a later registration under the same module replaces it.
PLATFORM_EXPORT void registerResources(const char* moduleName, const ResourceTable* table);
PLATFORM_EXPORT void unregisterResources(const char* moduleName);
// The template of that name (ignoring case) among those of the module of `instance`; with
// instance 0, among all modules. Null when there is none.
PLATFORM_EXPORT const DialogTemplate* findDialogTemplate(HINSTANCE instance, const char* name);

}  // namespace pellam::platform
