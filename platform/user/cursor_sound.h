// Cursors and the beeper: LoadCursor's system cursors, SetCursor, and MessageBeep recorded.
//
// LoadCursor(0, IDC_...) gives each system cursor its own handle (the same one every time);
// an unknown name or a cursor of a module (no cursor resources exist here) gives 0. The cursor
// starts as IDC_ARROW; SetCursor returns the one before (SetCursor(0) hides it).
#pragma once

#include <vector>

#include "platform/platform_api.h"
#include "platform/win_user.h"

namespace pellam::platform {

PLATFORM_EXPORT HCURSOR currentCursor();
// The IDC_ number of a cursor handle (32514 for IDC_WAIT), or 0.
PLATFORM_EXPORT int cursorResourceId(HCURSOR cursor);

// Every MessageBeep so far, oldest first: the types passed.
PLATFORM_EXPORT std::vector<UINT> beeps();
PLATFORM_EXPORT void clearBeeps();

}  // namespace pellam::platform
