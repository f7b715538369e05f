#!/usr/bin/env bash
# The terminal presenter under tmux: a list dialog drawn in cells (compared with its golden text
# picture) and answered with keys, then with mouse clicks, the result captured by the shell while
# the dialog showed on the terminal; the terminal's modes restored after SIGTERM; a terminal too
# small for the dialog; the process ending when its terminal goes away; a form (the demonstrations'
# main menu) driven by keys. Every wait has a limit.
#     terminal_presenter_test.sh PELLAM GOLDEN_DIR [--update]
# --update writes the golden text picture instead of comparing.
set -euo pipefail
. "$(dirname "$0")/../support/shell_test_helpers.sh"
pellam=$1
golden=$2
update=${3:-}
work=$(mktemp -d)
socket="pellam-tty-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT


# Starts a shell command in a fresh tmux session (90x32 cells unless COLUMNS_ROWS says) with no
# display and no script.
# Each session gets a server of its own: one just killed may still hold its socket.
sessions=0
start() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  sessions=$((sessions + 1))
  socket="pellam-tty-$$-$sessions"
  tmux -L "$socket" -f /dev/null new-session -d -x "${2:-90}" -y "${3:-32}" \
    "env -u DISPLAY -u PELLAM_SCRIPT -u PELLAM_PRESENTER TERM=screen LANG=C sh -c '$1'; sleep 60"
}

screen() { tmux -L "$socket" capture-pane -p; }

# 1. The list dialog: its picture, then Down and Enter pick the next item.
cat > "$work/list.sh" <<SH
"$pellam" call GETTWOCOLUMNLIST 0 Cities "\$(printf 'Toledo\nAkron\nDayton')" da "" > "$work/out" 2> "$work/err"
echo \$? > "$work/rc"
SH
start "sh $work/list.sh"
# The screen is read once the whole dialog has arrived (its last line drawn).
wait_for "screen | grep -q Cancel" || fail "the list dialog never showed: $(cat "$work/err" 2>/dev/null)"
if [ "$update" = "--update" ]; then
  sleep 1
  screen > "$golden/list.txt"
else
  wait_for "screen | cmp -s - $golden/list.txt" ||
    { screen | diff -u "$golden/list.txt" - ; fail "the list dialog's picture differs from $golden/list.txt"; }
fi
tmux -L "$socket" send-keys Down Enter
wait_for "[ -s $work/rc ]" || fail "the list dialog did not end"
[ "$(cat "$work/rc")" = 0 ] || fail "exit status $(cat "$work/rc"): $(cat "$work/err")"
[ "$(cat "$work/out")" = Toledo ] || fail "printed '$(cat "$work/out")', not Toledo"
screen | grep -q Cities && fail "the dialog is still on the terminal after it closed"

# A mouse click (as the terminal reports it, X10 encoding) on "Akron", then one on OK.
mouse_click() { # column row, from 0
  local x y
  x=$(printf "\\$(printf %03o $((33 + $1)))")
  y=$(printf "\\$(printf %03o $((33 + $2)))")
  tmux -L "$socket" send-keys -l $'\033[M '"$x$y"  # press
  tmux -L "$socket" send-keys -l $'\033[M#'"$x$y"  # release
}
# Where a text is on the screen: "column row" of its first character.
cell_of() { screen | awk -v t="$1" '{ i = index($0, t); if (i) { print i - 1, NR - 1; exit } }'; }
rm -f "$work/rc"
start "sh $work/list.sh"
wait_for "screen | grep -q Cancel" || fail "the list dialog never showed"
# shellcheck disable=SC2046
mouse_click $(cell_of Akron)
sleep 0.4  # apart by more than the terminal's double-click time
# shellcheck disable=SC2046
mouse_click $(cell_of " OK ")
wait_for "[ -s $work/rc ]" || fail "the mouse clicks did not end the dialog"
[ "$(cat "$work/out")" = Akron ] || fail "mouse clicks printed '$(cat "$work/out")', not Akron"

# 2. SIGTERM while the dialog waits: the process ends by the signal, the terminal is sane.
cat > "$work/term.sh" <<SH
stty -g > "$work/modes.before"
"$pellam" call GETSTRING 0 Name Ann 0 > "$work/out" 2> "$work/err" &
echo \$! > "$work/pid"
wait \$!
echo \$? > "$work/rc"
stty -g > "$work/modes.after"
SH
rm -f "$work/rc"
start "sh $work/term.sh"
wait_for "screen | grep -q Name" || fail "the input dialog never showed"
kill -TERM "$(cat "$work/pid")"
wait_for "[ -s $work/modes.after ]" || fail "the process did not end after SIGTERM"
[ "$(cat "$work/rc")" = 143 ] || fail "exit status $(cat "$work/rc") after SIGTERM, not 143"
cmp -s "$work/modes.before" "$work/modes.after" || fail "the terminal's modes were not restored after SIGTERM"
grep -q terminated "$work/err" || fail "nothing said why the process ended: $(cat "$work/err")"

# 3. A terminal smaller than the dialog shows what fits and says so on its bottom line.
rm -f "$work/rc"
start "sh $work/list.sh" 40 12
wait_for "screen | tail -1 | grep -q 'terminal too small for the dialog 44x21'" || fail "no word of the small terminal: $(screen)"
screen | grep -q Cities || fail "the part that fits is not shown"
tmux -L "$socket" send-keys Escape
wait_for "[ -s $work/rc ]" || fail "the dialog did not end on Escape"

# 4. The terminal goes away: the process ends (hung up), never waits on.
cat > "$work/lost.sh" <<SH
"$pellam" call GETSTRING 0 Lost Ann 0 > "$work/out" 2> "$work/err" &
echo \$! > "$work/pid"
wait
SH
start "sh $work/lost.sh"
wait_for "screen | grep -q Lost" || fail "the dialog never showed"
pid=$(cat "$work/pid")
tmux -L "$socket" kill-server
wait_for "! kill -0 $pid 2>/dev/null" || { kill -KILL "$pid"; fail "the process went on without its terminal"; }
# 5. A form on the terminal: the demonstrations' main menu, its Dialogs form, a list dialog over
# the cars table answered with keys, the choice shown in the form, then the menu again.
root=$(cd "$(dirname "$0")/../.." && pwd)
demos=$(dirname "$pellam")/demos
mkdir -p "$work/demo-work"
cat > "$work/menu.sh" <<SH
PELLAM_ALIASES="demo=$demos;work=$work/demo-work;priv=$work/demo-work" "$pellam" run "$root/host/demos/demomenu.fsl" \
  > "$work/out" 2> "$work/err"
echo \$? > "$work/rc"
SH
rm -f "$work/rc"
start "sh $work/menu.sh"
wait_for "screen | grep -q 'Main Menu'" || fail "the main menu never showed: $(cat "$work/err" 2>/dev/null)"
tmux -L "$socket" send-keys Enter
wait_for "screen | grep -q 'List Dialogs'" || fail "the Dialogs button did not open the list form: $(screen)"
screen | grep -q 'Main Menu' && fail "the main menu did not hide itself while the form runs"
tmux -L "$socket" send-keys Enter
wait_for "screen | grep -q 'Choose a Car'" || fail "the List button opened no list: $(screen)"
tmux -L "$socket" send-keys Down Down Enter
wait_for "screen | grep -q 'BMW 320i'" || fail "the chosen car is not shown in the form: $(screen)"
tmux -L "$socket" send-keys Escape
wait_for "screen | grep -q 'Main Menu'" || fail "the main menu did not show itself again: $(screen)"
tmux -L "$socket" send-keys Escape
wait_for "[ -s $work/rc ]" || fail "the main menu did not close on Escape"
[ "$(cat "$work/rc")" = 0 ] || fail "the menu's exit status $(cat "$work/rc"): $(cat "$work/err")"

echo "6 passed, 0 failed"
