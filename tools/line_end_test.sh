#!/usr/bin/env bash
# Checks how a program ends its output lines: CR LF for a Windows console
# program, LF alone for the native one. Passes only when COMMAND exits 0,
# prints at least one line, and every line of its stdout ends as expected.
#   line_end_test.sh crlf|lf COMMAND...
# Status 77 from COMMAND (cannot run here) is passed on as "skipped".
set -uo pipefail
expected=$1
shift
work=$(mktemp -d /tmp/hwid-line-end.XXXXXX)
trap 'rm -rf "$work"' EXIT

"$@" >"$work/stdout"
status=$?
[ "$status" -eq 77 ] && { cat "$work/stdout"; exit 77; }
[ "$status" -eq 0 ] || { echo "FAIL: exit status $status" >&2; exit 1; }
od -c "$work/stdout"
lines=$(grep -c '' "$work/stdout")
crlf=$(grep -c $'\r$' "$work/stdout")
[ "$lines" -gt 0 ] || { echo "FAIL: no output" >&2; exit 1; }
[ -z "$(tail -c1 "$work/stdout")" ] || { echo "FAIL: the last line has no line end" >&2; exit 1; }
case "$expected" in
  crlf) [ "$crlf" -eq "$lines" ] || { echo "FAIL: $((lines - crlf)) of $lines lines end in LF alone" >&2; exit 1; } ;;
  lf) [ "$crlf" -eq 0 ] || { echo "FAIL: $crlf of $lines lines end in CR LF" >&2; exit 1; } ;;
  *) echo "line_end_test.sh: crlf or lf, not '$expected'" >&2; exit 2 ;;
esac
echo "PASS: $lines lines, each ending in $expected"
