// Scroll ranges and positions: of a SCROLLBAR control (SB_CTL) and of the scroll bars a window's
// WS_VSCROLL and WS_HSCROLL styles give it (SB_VERT, SB_HORZ).
#pragma once

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

// The position is kept within the range (whichever of min and max is smaller is its start).
// SB_CTL on a window that is no SCROLLBAR control, and any other bar value, does nothing and
// reads as 0.
PLATFORM_API void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw);
PLATFORM_API void GetScrollRange(HWND window, int bar, int* minimum, int* maximum);
// Returns the previous position.
PLATFORM_API int SetScrollPos(HWND window, int bar, int position, BOOL redraw);
PLATFORM_API int GetScrollPos(HWND window, int bar);

namespace pellam::platform {

// What a renderer draws of one scroll bar.
struct ScrollBarState {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    bool tracking = false;   // the thumb is being dragged
    int trackPosition = 0;   // where the dragged thumb is shown
};

PLATFORM_EXPORT ScrollBarState scrollBarState(HWND window, int bar);

// Forgets the SB_VERT and SB_HORZ state of a window; the window system calls it when the
// window is destroyed, so a handle used again starts without one.
PLATFORM_EXPORT void forgetScrollBars(HWND window);

}  // namespace pellam::platform
