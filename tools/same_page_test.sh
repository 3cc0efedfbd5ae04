#!/usr/bin/env bash
# Passes when COMMAND exits 1 (the fixture has findings) and prints EXPECTED
# byte for byte, but for the CR of Windows' CR LF line ends (the page
# itself holds no CR: a CR in a field is shown escaped).
#   same_page_test.sh EXPECTED COMMAND...
# Status 77 from COMMAND (it cannot run here) is passed on.
set -uo pipefail
expected=$1
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" > "$output"
status=$?
[ "$status" -eq 77 ] && exit 77
if [ "$status" -ne 1 ]; then
  echo "FAIL: exit status $status, expected 1" >&2
  exit 1
fi
if ! tr -d '\r' < "$output" | cmp - "$expected"; then
  echo "FAIL: the page differs from $expected" >&2
  exit 1
fi
echo "the page is $(wc -c < "$expected") bytes, as expected"
