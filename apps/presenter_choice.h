// The PELLAM_PRESENTER setting: which presenter shows the dialogs of a run (presenter_choice.cpp).
//
// headless: the user script (PELLAM_SCRIPT) answers, nothing is shown; the default whenever
// PELLAM_SCRIPT is set, and when neither of the others applies. Without a script no input comes,
// but PELLAM_SNAPSHOTS still pictures the dialogs. x11: the X11 presenter, the
// default when DISPLAY is set and no script is. tty: the terminal presenter, the default when
// there is no display and no script and the process has a controlling terminal.
#pragma once

#include <ostream>

// Installs the chosen presenter. Returns 0, or the exit status 2 after a message on `errors`
// when the setting names no presenter or the one named cannot start; nothing has run then.
int choosePresenter(std::ostream& errors);
