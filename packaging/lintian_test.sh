#!/usr/bin/env bash
# Debian's own checker finds nothing wrong with the .debs that the build
# tree packages (the library, its -dev package and machine-id, split as
# Debian's library policy asks): no error, no warning, and no
# informational tag either.
#   lintian_test.sh BUILD_DIR
set -euo pipefail
build_dir=$(realpath "$1")
work=$(mktemp -d /tmp/hwid-lintian.XXXXXX)
trap 'rm -rf "$work"' EXIT

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
made=$(cd "$work" && ls -- *.deb 2>/dev/null | sed 's/_.*//' | sort | tr '\n' ' ')
[ "$made" = "libhwid-dev libhwid1 machine-id " ] || { echo "FAIL: made the .debs [$made]" >&2; exit 1; }
# Lintian warns on stderr when run as root; its findings go to stdout.
status=0
findings=$(lintian --info --pedantic "$work"/*.deb 2>/dev/null) || status=$?
printf '%s\n' "$findings"
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  echo "FAIL: lintian (status $status) reports the findings above" >&2
  exit 1
fi
echo "PASS: lintian reports nothing for $made"
