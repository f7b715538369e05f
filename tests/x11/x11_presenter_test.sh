#!/usr/bin/env bash
# The X11 presenter under a virtual X server (Xvfb) that this script starts and ends itself,
# driven with xdotool: a real mouse click picks a list item and another presses OK; typed keys
# fill an input dialog; losing the display ends a waiting call with a message. Every wait has a
# time limit.
#     x11_presenter_test.sh PELLAM
set -euo pipefail
. "$(dirname "$0")/../support/shell_test_helpers.sh"
pellam=$1
work=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {
  rm -f "$work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3> "$work/display" 2> "$work/xvfb.log" &
  xvfb=$!
  wait_for "[ -s $work/display ]" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
}

# Runs a call in the background with the X11 presenter; its output lands in $work.
call() {
  rm -f "$work/rc"
  (
    status=0
    env -u PELLAM_SCRIPT PELLAM_PRESENTER=x11 timeout 30 "$pellam" call "$@" > "$work/out" 2> "$work/err" || status=$?
    echo "$status" > "$work/rc"
  ) &
}

window_of() { timeout 10 xdotool search --sync --name "^$1\$" | head -1; }
finished() { wait_for "[ -s $work/rc ]" || fail "the call did not end: $(cat $work/out $work/err)"; }

# A click on "Akron" (the first row of the list, which starts 16 pixels into the dialog, 4 + 19
# pixels of frame and caption above), then a click on OK.
pick_with_clicks() {
  call GETTWOCOLUMNLIST 0 Cities "$(printf 'Toledo\nAkron\nDayton')" da ""
  window=$(window_of Cities) || fail "the list dialog never showed: $(cat "$work/err")"
  xdotool mousemove --window "$window" 60 47 click 1
  xdotool mousemove --window "$window" 170 294 click 1
  finished
  [ "$(cat "$work/rc")" = 0 ] || fail "exit status $(cat "$work/rc"): $(cat "$work/err")"
  [ "$(cat "$work/out")" = Akron ] || fail "printed '$(cat "$work/out")', not Akron"
}

# 1. A list dialog, picked with the mouse: once on a server without MIT-SHM (plain XPutImage),
# then on one with it.
start_server -extension MIT-SHM
pick_with_clicks
kill "$xvfb"
start_server
pick_with_clicks

# A double click on "Dayton" (the second row) picks it and closes the dialog.
call GETTWOCOLUMNLIST 0 Cities "$(printf 'Toledo\nAkron\nDayton')" "" ""
window=$(window_of Cities) || fail "the list dialog never showed: $(cat "$work/err")"
xdotool mousemove --window "$window" 60 63 click --repeat 2 --delay 80 1
finished
[ "$(cat "$work/out")" = Dayton ] || fail "a double click printed '$(cat "$work/out")', not Dayton"

# 2. An input dialog: keys typed through the keyboard layout, Shift included, then Enter.
call GETSTRING 0 Name Ann 0
window=$(window_of Name) || fail "the input dialog never showed: $(cat "$work/err")"
# Without a window manager the keyboard follows the pointer.
xdotool mousemove --window "$window" 20 8
xdotool key End space shift+s m i t h Return
finished
[ "$(head -1 "$work/out")" = "Ann Smith" ] || fail "printed '$(cat "$work/out")', not 'Ann Smith'"

# 3. The close box at the left of the caption bar cancels the dialog; so does another client
# destroying its window.
call GETSTRING 0 Closing Ann 0
window=$(window_of Closing) || fail "the dialog never showed"
xdotool mousemove --window "$window" 12 12 click 1
finished
[ "$(tail -1 "$work/out")" = 1 ] || fail "the close box did not cancel: '$(cat "$work/out")' $(cat "$work/err")"
call GETSTRING 0 Destroyed Ann 0
window=$(window_of Destroyed) || fail "the dialog never showed"
xdotool windowclose "$window"
finished
[ "$(tail -1 "$work/out")" = 1 ] || fail "destroying the window did not cancel: '$(cat "$work/out")' $(cat "$work/err")"

# 4. The display goes away while a dialog waits: the call ends, non-zero, saying why.
call GETSTRING 0 Lost Ann 0
window_of Lost > /dev/null || fail "the dialog never showed"
kill "$xvfb"
xvfb=""
finished
[ "$(cat "$work/rc")" != 0 ] || fail "exit status 0 after the display was lost"
grep -q "display connection was lost" "$work/err" || fail "nothing said why: $(cat "$work/err")"
echo "4 passed, 0 failed"
