#!/usr/bin/env bash
# Checks a shipped machine-id.exe as a file: it does not call msvcrt's
# tmpfile(), which on Windows keeps its file in the root of the drive, where
# a user who is not elevated may not write. (Wine's tmpfile() keeps it in
# the temporary directory, so a run under Wine cannot show this.)
#   spool_import_test.sh OBJDUMP MACHINE_ID_EXE
set -euo pipefail
headers=$("$1" -p "$2")
grep -q 'DLL Name: msvcrt.dll' <<<"$headers" || {
  echo "FAIL: no msvcrt.dll imports found in $2" >&2
  exit 1
}
if grep -qwE 'tmpfile|tmpnam' <<<"$headers"; then
  echo "FAIL: $2 imports $(grep -owE 'tmpfile|tmpnam' <<<"$headers" | sort -u | tr '\n' ' ')" >&2
  exit 1
fi
