#!/usr/bin/env bash
# In a Windows console, a message that quotes a name reads as typed: the
# program writes UTF-16 to a console, not bytes that the console would show
# in its own code page (Ł as "┼ü" under code page 437). Under Wine, a
# terminal is a console; script(1) gives the program one.
#   console_test.sh COMMAND...
set -uo pipefail
command -v script >/dev/null || { echo "SKIPPED: script(1) is not installed"; exit 77; }
command=$(printf '%q ' "$@")
output=$(timeout 300 script -qec "$command --user Łukasz --computer PC-1 --serial 1A2B-3C4D" /dev/null)
status=$?
[ "$status" -eq 77 ] && { echo "$output"; exit 77; }
printf '%s\n' "$output"
if [ "$status" -ne 2 ]; then
  echo "FAIL: exit status $status, expected 2" >&2
  exit 1
fi
if ! grep -q "in the name 'Łukasz'" <<<"$output" || grep -q "┼ü" <<<"$output"; then
  echo "FAIL: the name does not read as typed in the console" >&2
  exit 1
fi
