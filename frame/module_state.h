// ModuleState: the library-wide record of instance, 3D look, one-shot options and number
// separators, shared by every caller of the library.
#pragma once

#include <cstdint>

#include "platform/win_user_types.h"

namespace pellam {

struct NumberSeparators {
    char thousands[2] = {',', 0};  // at most one character; may be empty
    char decimal[2] = {'.', 0};
};

struct ModuleState {
    HINSTANCE instance = 0;
    int16_t threeDRegistered = 0;
    HMODULE ctl3dModule = 0;
    int16_t sortType = 1;  // one-shot: 0 none, 1 alphabetical, 2 numeric
    int16_t wideList = 0;  // one-shot
    int16_t viewOnly = 0;  // one-shot
    int16_t pendingX = -1;  // one-shot position of the next dialog; negative: none
    int16_t pendingY = -1;
    NumberSeparators separators;  // read once at load from [intl] of WIN.INI
};

// The module's record (constructed at load, with the separators read then).
ModuleState& moduleState();

// Puts SortType, WideList and ViewOnly back to their initial values (what the list dialogs do
// when they return).
void resetListOptions();

// The separators as [intl] "sThousand" and "sDecimal" of WIN.INI give them now, each cut to one
// character ("," and "." when a key is missing). The module's record holds what this gave at load.
NumberSeparators readNumberSeparators();

// The load entry's work: unlocks the data segment when there is a local heap and records the
// instance the first time. Returns 1.
int16_t startLibrary(HINSTANCE instance, uint16_t dataSegment, uint16_t heapSize, const char* commandLine);

// The unload entry's work: when the 3D look was registered, Ctl3dUnregister for the instance and
// FreeLibrary of CTL3DV2 (the record then no longer holds either); then the added unload steps.
// Returns 1.
int16_t stopLibrary();

// A step of a higher subsystem that the unload entry takes after its own (the file browser's
// folder-view flag); steps run in the order they were added.
void addUnloadStep(void (*step)());

// PLSET3D: loads CTL3DV2 and registers the instance with it, once; a failed load leaves the look
// unregistered, so that a later call tries again.
void registerThreeDLook();

// SETDIALOGPOS: the offset of the next dialog from its parent's top-left corner.
void setPendingPosition(int16_t x, int16_t y);

// The entry of CTL3DV2 of that name, or of that ordinal (MAKEINTRESOURCE), in the module that
// PLSET3D loaded; null when it is not loaded or has no such entry.
FARPROC ctl3dEntry(LPCSTR nameOrOrdinal);

}  // namespace pellam
