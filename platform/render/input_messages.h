// A person's input as the real messages, for the interactive presenters (input_messages.cpp),
// following the rules of presenter.h: keys and characters posted to window 0, mouse messages to
// the control in its client pixels, modifiers held by their own key messages. And where a point
// of a top-level window's picture lands: which window, at which of its client pixels.
#pragma once

#include "platform/platform_api.h"
#include "platform/win_user_types.h"

namespace pellam::platform::render {

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

// WM_KEYDOWN and WM_KEYUP of a virtual key (the WM_SYS... pair with Alt), with the modifiers
// pressed before and released after it.
PLATFORM_EXPORT void postKey(WPARAM virtualKey, Modifiers modifiers);
// A character no key press makes (text, punctuation): WM_CHAR alone.
PLATFORM_EXPORT void postCharacter(unsigned char character);
// A key press for a typed character: letters, digits and Space as their keys (TranslateMessage
// makes the character; Shift for capitals), anything else as WM_CHAR alone.
PLATFORM_EXPORT void postTypedCharacter(unsigned char character, bool alt);
// Mouse button messages at (x, y) of the window's client area; `twice` adds the double click.
PLATFORM_EXPORT void postClick(HWND window, int x, int y, Modifiers modifiers, bool twice);
// A click of the right button (down, up) at (x, y) of `window`, modifiers held around it.
PLATFORM_EXPORT void postRightClick(HWND window, int x, int y, Modifiers modifiers);
PLATFORM_EXPORT void postButton(HWND window, UINT message, int x, int y, Modifiers modifiers);

// The window under picture point (x, y) of `topLevel`'s picture: an open dropped list first,
// then the last visible control created that holds the point, then the window itself. (x, y)
// are changed into the found window's client pixels. 0 when the point is outside the client.
PLATFORM_EXPORT HWND windowAtPicturePoint(HWND topLevel, int* x, int* y);

}  // namespace pellam::platform::render
