#!/bin/sh
# Runs a Windows program of ARCH (i686 or x86_64) under Wine, quietly, in
# the Wine prefix PREFIX, which is made on first use: a 32-bit Windows for
# i686, a 64-bit one (which runs both) for x86_64.
#   wine-run.sh ARCH PREFIX PROGRAM [ARGS...]
#   wine-run.sh ARCH PREFIX --end     waits for the prefix's programs to end,
#                                     then removes its server directory
#   wine-run.sh ARCH --loader         prints the Wine loader for ARCH
# Exits 77 (skipped), saying why, where this machine cannot run ARCH.
# Wine keeps its server socket in a directory under TMPDIR, and socket
# paths are short; so it is a short one of the prefix's own under /tmp
# (HWID_WINE_SERVER_DIR overrides), removed by --end.
set -e
arch=$1
"$(dirname "$0")/wine-probe.sh" "$arch" || exit
if [ "$arch" = x86_64 ]; then
  loader=/usr/lib/wine/wine64 fallback=wine64 WINEARCH=win64
else
  loader=/usr/lib/wine/wine fallback=wine WINEARCH=win32
fi
[ -x "$loader" ] || loader=$(command -v "$fallback")  # not Debian's layout
if [ "$2" = --loader ]; then
  echo "$loader"
  exit 0
fi

WINEPREFIX=$(realpath -m "$2")
shift 2
TMPDIR=${HWID_WINE_SERVER_DIR:-/tmp/hwid-wine-$(id -u).$(printf '%s' "$WINEPREFIX" | cksum | cut -d' ' -f1)}
# Wine reads the Unix arguments in the locale's character set: UTF-8, so
# that every name arrives as typed.
LC_ALL=C.UTF-8
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEARCH TMPDIR WINEDEBUG WINEDLLOVERRIDES LC_ALL
mkdir -p -m 700 "$TMPDIR"

if [ "$1" = --end ]; then
  wineserver -w
  rm -rf "$TMPDIR"
  exit 0
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  # Tests start in parallel; only one of them makes the prefix.
  mkdir -p "$(dirname "$WINEPREFIX")"
  flock "$WINEPREFIX.lock" sh -c \
    '[ -f "$WINEPREFIX/system.reg" ] || { "$1" wineboot -i && wineserver -w; } >/dev/null 2>&1' \
    sh "$loader"
fi
exec "$loader" "$@"
