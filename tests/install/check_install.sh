#!/usr/bin/env bash
# Installs a build into a temporary prefix and uses it as a user would: the files in their places,
# a C program built with `pkg-config --cflags --libs pellam` that calls two exports, and the
# installed pellam command finding its libraries by itself.
# usage: check_install.sh BUILD_DIR C_COMPILER [C_FLAG...]
set -euo pipefail
build=$1
cc=$2
shift 2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/pellam-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
unset PELLAM_LIBRARY PELLAM_LIBPATH PELLAM_SCRIPT

cmake --install "$build" --prefix "$prefix" >/dev/null
pc=$(find "$prefix" -name pellam.pc)
for f in "$prefix/bin/pellam" "$prefix/include/pellam.h" "$pc"; do
  [ -f "$f" ] || { echo "not installed: $f" >&2; exit 1; }
done
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$pc")
libdir=$(pkg-config --variable=libdir pellam)
for lib in libpellam.so libpellam-platform.so; do
  [ -f "$libdir/$lib" ] || { echo "not installed: $libdir/$lib" >&2; exit 1; }
done

cat > "$prefix/use_pellam.c" <<'C'
#include <stdio.h>
#include <string.h>
#include <pellam.h>

int main(void)
{
    int16_t count = PLSTRINGCOUNT("banana", "an");
    const char* replaced = PLSTRINGREPLACEALL("banana", "an", "AN");
    printf("%d %s\n", count, replaced);
    return count == 2 && strcmp(replaced, "bANANa") == 0 ? 0 : 1;
}
C
# shellcheck disable=SC2046
"$cc" "$@" -std=c99 -Wall -Werror -o "$prefix/use_pellam" "$prefix/use_pellam.c" $(pkg-config --cflags --libs pellam) \
  -Wl,-rpath,"$libdir"
out=$("$prefix/use_pellam")
[ "$out" = "2 bANANa" ] || { echo "use_pellam printed '$out'" >&2; exit 1; }

# The installed command: its RUNPATH finds libpellam-platform.so, and it loads the installed
# libpellam.so without any setting.
out=$(cd / && "$prefix/bin/pellam" call PLSTRINGCOUNT banana an)
[ "$out" = "2" ] || { echo "installed pellam printed '$out'" >&2; exit 1; }
if readelf -d "$prefix/bin/pellam" "$libdir/libpellam.so" | grep -E 'R(UN)?PATH' | grep -q "$build"; then
  echo "an installed file still points into the build folder" >&2
  exit 1
fi
echo "installed and used from $prefix"
