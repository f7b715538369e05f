#!/usr/bin/env bash
# The interactive presenters, measured from outside: how long `pellam call` takes until a dialog
# with a 10000-item list is on the screen (process start and library load included), and the CPU
# the process uses while the dialog waits for 3 seconds (an idle dialog must use none). Starts its
# own Xvfb and tmux.
#     bench/presenters_bench.sh [build/pellam]
set -euo pipefail
pellam=${1:-build/pellam}
work=$(mktemp -d)
xvfb=""
socket="pellam-bench-$$"
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# One argument holds at most 128 KiB: short items.
items=$(seq 1 10000 | sed 's/^/Item /')
ticks=$(getconf CLK_TCK)
now() { date +%s.%N; }
ms() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%d", (b - a) * 1000 }'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
idle_cpu() { # pid: CPU seconds used over 3 seconds of waiting
  local before after
  before=$(cpu_ticks "$1"); sleep 3; after=$(cpu_ticks "$1")
  awk -v a="$after" -v b="$before" -v t="$ticks" 'BEGIN { printf "%.3f", (a - b) / t }'
}

# X11 under Xvfb.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
start=$(now)
env -u PELLAM_SCRIPT PELLAM_PRESENTER=x11 "$pellam" call GETTWOCOLUMNLIST 0 Big "$items" "" "" > /dev/null 2>&1 &
pid=$!
for _ in $(seq 1 2000); do xdotool search --onlyvisible --name '^Big$' > /dev/null 2>&1 && break; sleep 0.01; done
shown=$(now)
echo "x11: dialog on the screen after $(ms "$start" "$shown") ms;" \
     "CPU while waiting 3 s: $(idle_cpu "$pid") s"
kill "$pid"

# The terminal presenter under tmux.
printf '%s\n' "$items" > "$work/items"
cat > "$work/tty.sh" <<SH
echo \$\$ > "$work/pid"
exec env -u DISPLAY -u PELLAM_SCRIPT PELLAM_PRESENTER=tty TERM=screen "$pellam" call GETTWOCOLUMNLIST 0 Big "\$(cat "$work/items")" "" "" > /dev/null 2>&1
SH
start=$(now)
tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 40 "sh $work/tty.sh; sleep 30"
for _ in $(seq 1 1000); do tmux -L "$socket" capture-pane -p | grep -q Cancel && break; sleep 0.01; done
shown=$(now)
echo "tty: dialog on the terminal after $(ms "$start" "$shown") ms;" \
     "CPU while waiting 3 s: $(idle_cpu "$(cat "$work/pid")") s"
