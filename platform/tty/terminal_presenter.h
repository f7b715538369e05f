// The terminal presenter (PELLAM_PRESENTER=tty): dialogs drawn with ncurses on /dev/tty, never
// on standard output, so a shell can capture a call's result while the dialog shows; keyboard and
// mouse of the terminal become the platform's input messages (terminal_presenter.cpp).
//
// Keys: arrows, Tab, Shift+Tab, Enter, Escape, Backspace, Delete, Insert, Home, End, PageUp,
// PageDown, F1 to F12, Ctrl+letter, Alt+letter (Escape then the letter), Ctrl+Home / Ctrl+End
// where the terminal sends xterm's sequences; printable characters as typed. A click on a control
// is a click at the middle of the cell's pixels; on the close box "[-]" it closes the dialog.
// The terminal is restored whenever the process leaves: normal end, error, SIGINT, SIGTERM,
// SIGHUP (the signal then ends the process as it would have). A terminal that goes away while
// a dialog waits ends the waiting dialogs with IDCANCEL (input has run out) after saying so.
#pragma once

#include "platform/platform_api.h"

namespace pellam::platform::tty {

// Opens /dev/tty and makes the terminal presenter current; false (with a message on standard
// error) when there is no terminal to open.
PLATFORM_EXPORT bool installTerminalPresenter();

// Whether the process has a controlling terminal that can be opened.
PLATFORM_EXPORT bool hasControllingTerminal();

}  // namespace pellam::platform::tty
