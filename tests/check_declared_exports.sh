#!/usr/bin/env bash
# Checks that include/pellam.h declares exactly what libpellam.so exports (so nothing of the
# internals is visible), and that the pellam command's signature table lists exactly those names.
# usage: check_declared_exports.sh HEADER LIBRARY [PELLAM_PROGRAM]
set -euo pipefail
header=$1
library=$2
program=${3:-}

# The functions declared at file scope inside the header's extern "C" block: comments and
# preprocessor lines dropped, the block split into declarations at ";", each named by the
# identifier before its first "(". A declaration that is not a function is reported.
declared=$(awk '
{ text = text $0 "\n" }
END {
    out = ""
    while ((i = index(text, "/*")) > 0) {
        rest = substr(text, i + 2)
        j = index(rest, "*/")
        if (j == 0) { print "unterminated comment" > "/dev/stderr"; exit 1 }
        out = out substr(text, 1, i - 1) " "
        text = substr(rest, j + 2)
    }
    text = out text
    n = split(text, lines, "\n")
    text = ""
    for (k = 1; k <= n; k++) {
        line = lines[k]
        sub(/\/\/.*/, "", line)
        if (line ~ /^[ \t]*#/) continue
        text = text line "\n"
    }
    start = index(text, "extern \"C\" {")
    if (start == 0) { print "no extern \"C\" block" > "/dev/stderr"; exit 1 }
    text = substr(text, start + length("extern \"C\" {"))
    depth = 1
    for (k = 1; k <= length(text); k++) {
        c = substr(text, k, 1)
        if (c == "{") depth++
        if (c == "}" && --depth == 0) break
    }
    if (depth != 0) { print "the extern \"C\" block does not end" > "/dev/stderr"; exit 1 }
    text = substr(text, 1, k - 1)
    n = split(text, statements, ";")
    for (k = 1; k <= n; k++) {
        s = statements[k]
        gsub(/[ \t\n]+/, " ", s)
        sub(/^ /, "", s); sub(/ $/, "", s)
        if (s == "" || s ~ /^typedef /) continue
        if (!match(s, /[A-Za-z_][A-Za-z0-9_]* ?\(/)) {
            print "not a function declaration: " s > "/dev/stderr"
            bad = 1
            continue
        }
        name = substr(s, RSTART, RLENGTH)
        sub(/ ?\($/, "", name)
        print name
    }
    exit bad
}' "$header" | sort)
if [ -z "$declared" ]; then
  echo "no declarations found in $header" >&2
  exit 1
fi

duplicates=$(printf '%s\n' "$declared" | uniq -d)
status=0
if [ -n "$duplicates" ]; then
  echo "declared more than once in $header:" >&2
  printf '  %s\n' $duplicates >&2
  status=1
fi

# Reports the names of one list that the other lacks, both ways.
compare() { # what-the-first-is, first-list, what-the-second-is, second-list
  local only_first only_second
  only_first=$(comm -23 <(printf '%s\n' "$2" | sort -u) <(printf '%s\n' "$4" | sort -u))
  only_second=$(comm -13 <(printf '%s\n' "$2" | sort -u) <(printf '%s\n' "$4" | sort -u))
  if [ -n "$only_first" ]; then
    echo "$1 but not $3:" >&2
    printf '  %s\n' $only_first >&2
    status=1
  fi
  if [ -n "$only_second" ]; then
    echo "$3 but not $1:" >&2
    printf '  %s\n' $only_second >&2
    status=1
  fi
}

exported=$(nm -D --defined-only "$library" | awk '{ name = $NF; sub(/@.*/, "", name); print name }')
compare "declared in $header" "$declared" "exported by $library" "$exported"

if [ -n "$program" ]; then
  listed=$("$program" exports | sed 's/(.*//')
  compare "declared in $header" "$declared" "listed by pellam exports" "$listed"
fi
exit $status
