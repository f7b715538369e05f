// Posts a person's input as the real key and mouse messages, following the rules of
// presenter.h: keys and characters to window 0 (the queue routes them to the focus), mouse
// messages to the control in its client pixels, modifiers held by their own key messages.
#pragma once

#include <string_view>

#include "platform/headless/script_parser.h"

namespace pellam::platform::script {

class InputPoster {
public:
    // WM_KEYDOWN, WM_KEYUP (WM_SYS... with Alt), the modifiers pressed before and released
    // after; TranslateMessage makes the character of a character key.
    static void key(const KeyStroke& stroke);
    // One WM_CHAR per byte, for the focus.
    static void text(std::string_view text);
    // A click (down, up) or a double click (down, up, double click, up) at (x, y) of `window`,
    // with Shift or Ctrl held around it.
    static void click(HWND window, int x, int y, Hold hold, bool twice);
    // A click of the right button (down, up), with Shift or Ctrl held around it.
    static void rightClick(HWND window, int x, int y, Hold hold);
    // A scroll bar's request to show `top` first, as dragging the list's thumb sends it.
    static void scrollTo(HWND list, int top);
};

}  // namespace pellam::platform::script
