#!/usr/bin/env bash
# Debian's own checker finds nothing wrong with the .deb that the build
# tree packages: no error, no warning, and no informational tag either.
#   lintian_test.sh BUILD_DIR
set -euo pipefail
build_dir=$(realpath "$1")
work=$(mktemp -d /tmp/hwid-lintian.XXXXXX)
trap 'rm -rf "$work"' EXIT

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; exit 1; }
debs=("$work"/*.deb)
[ -f "${debs[0]}" ] || { echo "FAIL: no .deb made" >&2; exit 1; }
# Lintian warns on stderr when run as root; its findings go to stdout.
status=0
findings=$(lintian --info --pedantic "${debs[0]}" 2>/dev/null) || status=$?
printf '%s\n' "$findings"
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  echo "FAIL: lintian (status $status) reports the findings above" >&2
  exit 1
fi
echo "PASS: lintian reports nothing for $(basename "${debs[0]}")"
