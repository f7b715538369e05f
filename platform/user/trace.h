// PELLAM_TRACE=1: one line on standard error for every message that reaches the procedure of a
// dialog or of a control (a child window).
//
// A line reads
//     trace: 0x0012 EDIT #102 WM_SETTEXT wParam=0x0000 lParam="abc"
// (handle, class, control id, message name or number, wParam, lParam). lParam is shown as text
// for the messages that carry text (WM_SETTEXT, and by class EM_REPLACESEL, the LB_ and CB_
// string messages); WM_GETTEXT shows only the buffer size. The text of a window with ES_PASSWORD
// never appears: its WM_SETTEXT and EM_REPLACESEL show only the length, and its WM_CHAR,
// WM_KEYDOWN and WM_KEYUP of character keys show "*" in place of the key.
#pragma once

#include <string>

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

namespace pellam::platform {

// Read from PELLAM_TRACE when the window system starts; tests switch it themselves.
PLATFORM_EXPORT bool traceEnabled();
PLATFORM_EXPORT void setTraceEnabled(bool enabled);

// The line traceMessage writes (without the newline); "" when the window is neither a dialog
// nor a control.
PLATFORM_EXPORT std::string traceLine(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void traceMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The system's name of a message number ("WM_COMMAND"); class-specific control messages by the
// class's own names. Null when unknown.
PLATFORM_EXPORT const char* messageName(const char* className, UINT message);

}  // namespace pellam::platform
