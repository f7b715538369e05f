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

}  // namespace pellam
