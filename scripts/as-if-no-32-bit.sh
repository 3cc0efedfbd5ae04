#!/usr/bin/env bash
# Runs COMMAND as on a machine whose kernel cannot execute 32-bit x86
# programs, to check on a machine that can how the tests and the main job
# behave on one that cannot. In a private mount namespace, Wine's i386
# executables are covered by copies whose ELF header names no machine
# (EM_NONE), so executing them fails with "Exec format error" (ENOEXEC),
# as on such a kernel. Needs root.
#   bash scripts/as-if-no-32-bit.sh COMMAND...
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "as-if-no-32-bit.sh needs root (a mount namespace)" >&2; exit 1; }
[ $# -gt 0 ] || { echo "usage: as-if-no-32-bit.sh COMMAND..." >&2; exit 2; }
exec unshare -m --propagation private bash -euo pipefail -c '
  work=$(mktemp -d /tmp/hwid-no-32-bit.XXXXXX)
  for program in /usr/lib/wine/wine /usr/lib/wine/wineserver32; do
    [ -f "$program" ] || continue
    cp "$program" "$work/${program##*/}"
    # e_machine, the two bytes at offset 18: 3 (EM_386) becomes 0.
    printf "\0\0" | dd of="$work/${program##*/}" bs=1 seek=18 conv=notrunc status=none
    mount --bind "$work/${program##*/}" "$program"
  done
  status=0
  "$@" || status=$?
  for program in /usr/lib/wine/wine /usr/lib/wine/wineserver32; do
    mountpoint -q "$program" && umount "$program"
  done
  rm -rf "$work"
  exit $status
' as-if-no-32-bit "$@"
