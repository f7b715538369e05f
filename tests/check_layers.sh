#!/usr/bin/env bash
# Rejects an include that runs from a lower layer to a higher one. Each folder may include its own
# headers and those of the folders listed for it; the longest listed folder that holds a file is its
# layer. Folders not listed (tests, bench, fuzz, apps and the other hosts) may include anything.
# tables/ is host side: only script/ (also host side) lists it, so no library folder may include it.
# script/ is a host folder listed only so that no library folder includes it.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

rules='
include:
strings: include
platform:
platform/kernel: platform
platform/gdi: platform platform/kernel
platform/user: platform platform/kernel platform/gdi platform/user/controls
platform/user/controls: platform platform/kernel platform/gdi platform/user
platform/commdlg: platform platform/kernel platform/gdi platform/user platform/user/controls
platform/rc: platform platform/kernel
platform/render: platform platform/kernel platform/gdi platform/user platform/user/controls
platform/headless: platform platform/kernel platform/gdi platform/user platform/user/controls platform/render
platform/x11: platform platform/kernel platform/gdi platform/user platform/user/controls platform/render
platform/tty: platform platform/kernel platform/gdi platform/user platform/user/controls platform/render
frame: include strings platform platform/kernel platform/gdi platform/user platform/user/controls
text: include strings platform platform/kernel platform/gdi platform/user platform/user/controls
dialogs: include strings frame text platform platform/kernel platform/gdi platform/user platform/user/controls platform/commdlg
files: include strings frame text platform platform/kernel platform/gdi platform/user platform/user/controls platform/commdlg
serial: include strings frame text platform platform/kernel platform/gdi platform/user platform/user/controls
assistant: include strings frame text platform platform/kernel
tables:
script: include platform platform/kernel platform/gdi platform/user platform/user/controls tables
forms: include platform platform/kernel platform/gdi platform/user platform/user/controls tables script
'

files=$(git ls-files -co --exclude-standard -- '*.h' '*.cpp' 2>/dev/null || find . -name '*.h' -o -name '*.cpp')
# shellcheck disable=SC2086
grep -nH -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $files | awk -v rules="$rules" '
function layer(path,   dir, f, best) {
    dir = path; sub(/\/[^\/]*$/, "", dir)
    if (dir == path) return ""
    best = ""
    for (f in allowed) if ((dir "/") ~ ("^" f "/") && length(f) > length(best)) best = f
    return best
}
BEGIN {
    n = split(rules, lines, "\n")
    for (i = 1; i <= n; i++) {
        if (split(lines[i], w, " ") == 0) continue
        f = w[1]; sub(/:$/, "", f)
        allowed[f] = " " f " "
        for (j = 2; j in w; j++) allowed[f] = allowed[f] w[j] " "
        delete w
    }
}
{
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    target = rest; sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
    from = layer(file); if (from == "") next
    to = layer(target); if (to == "") next
    if (index(allowed[from], " " to " ") == 0) {
        printf "%s:%s: %s may not include %s (%s is not below it)\n", file, line, from, target, to > "/dev/stderr"
        bad = 1
    }
}
END { exit bad }'
