#!/usr/bin/env bash
# Checks that libpellam.so exports its upper-case entry points and nothing of its internals.
set -euo pipefail
lib=$1
symbols=$(nm -D --defined-only "$lib" | awk '{print $3}')
bad=$(printf '%s\n' "$symbols" | grep -v -E '^[A-Z][A-Z0-9_]*$' || true)
if [ -n "$bad" ]; then
  echo "internal symbols visible in $lib:" >&2
  printf '%s\n' "$bad" >&2
  exit 1
fi
for expected in PLSTRINGSEARCH PLSTRINGSEARCHR PLSTRINGCOUNT PLSTRINGSETREGX PLSETSTRINGVAR PLGETLONGVAR \
    PLTEXTOPEN PLTEXTREADLINE SCANFORMETHODS GETTYPEMETHOD SHOWMSGINFO SHOWABOUTDIALOG \
    LIBMAIN WEP PLAPPEND GETTWOCOLUMNLIST GETTWOCOLUMNLISTDLG GETMULTSELECTIONLIST GETMULTSELLIST \
    PLGETCHECKBOXES GETPROPDIALOG GETSTRING GETINT GETNUMBER GETSTRINGDIALOG GETSTRINGFROMLIST \
    GETSTRINGFROMLISTDIALOG PLLOGIN LOGINDIALOG PLSEARCHFOR GETSEARCHINFO \
    PLCOMOPEN PLCOMWRITE PLCOMREAD PLCOMCLOSE GETCOMMUNICATIONINFO SHOWCOMMUNCATIONINFO; do
  printf '%s\n' "$symbols" | grep -qx "$expected" || { echo "missing export $expected" >&2; exit 1; }
done
