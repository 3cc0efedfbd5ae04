#!/bin/sh
# Exits 0 when Wine can run Windows programs of ARCH (i686 or x86_64) on
# this machine. Otherwise prints why, in one line starting "SKIPPED:", and
# exits 77, which the tests treat as "skipped".
#   wine-probe.sh ARCH
# Some kernels cannot execute 32-bit x86 code at all (no IA-32 emulation);
# there Wine's i386 loader fails with "Exec format error" however it is
# installed, while wine64 runs x86-64 programs on every x86-64 machine.
arch=$1
case "$arch" in
  i686)
    loader=/usr/lib/wine/wine
    [ -x "$loader" ] || exit 0  # not Debian's layout: let wine itself decide
    status=0
    output=$("$loader" --version 2>&1) || status=$?
    if [ "$status" -eq 126 ] && printf '%s' "$output" | grep -q 'Exec format error'; then
      echo "SKIPPED: this machine cannot execute 32-bit x86 programs ($loader: Exec format error), so Wine cannot run the i686 build here"
      exit 77
    fi
    ;;
  x86_64)
    if [ "$(uname -m)" != x86_64 ]; then
      echo "SKIPPED: this machine is $(uname -m), not x86-64, so wine64 cannot run the x86_64 build here"
      exit 77
    fi
    ;;
  *)
    echo "wine-probe.sh: unknown architecture '$arch' (i686 or x86_64)" >&2
    exit 2
    ;;
esac
exit 0
