#!/usr/bin/env bash
# audit - reads standard input as bytes, as audit FILE reads the file: a
# quoted field with CR LF inside and a 0x1A byte (which msvcrt's text mode
# takes for the end of the input) give the same output either way.
#   standard_input_bytes_test.sh COMMAND...   (COMMAND runs machine-id)
# Status 77 from COMMAND (cannot run here) is passed on as "skipped".
set -uo pipefail
work=$(mktemp -d /tmp/hwid-stdin-bytes.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
command=("$@")
# cfcd208495d565ef66e7dff9f98764da is the identifier of seed 0: names that
# fold to 0 and serial 0.
printf 'identifier,user,computer,note\r\ncfcd208495d565ef66e7dff9f98764da,,,"two\r\nlines"\r\ncfcd208495d565ef66e7dff9f98764da,,,"a \032 byte"\r\ncfcd208495d565ef66e7dff9f98764da,,,last\r\n' >fleet.csv
status=0
"${command[@]}" audit fleet.csv >from-file.out 2>from-file.err || status=$?
[ "$status" -eq 77 ] && { echo "SKIPPED: $(cat from-file.out)"; exit 77; }
[ "$status" -eq 1 ] || { echo "FAIL: audit fleet.csv: exit $status, $(cat from-file.err)" >&2; exit 1; }
grep -q "3 rows" from-file.err || { echo "FAIL: audit fleet.csv: $(cat from-file.err)" >&2; exit 1; }
status=0
"${command[@]}" audit - <fleet.csv >from-input.out 2>from-input.err || status=$?
cmp -s from-file.out from-input.out && [ "$status" -eq 1 ] || {
  echo "FAIL: audit - <fleet.csv (exit $status) differs from audit fleet.csv: $(od -c from-input.out | head -8) / $(cat from-input.err)" >&2
  exit 1
}
echo "PASS"
