#!/usr/bin/env bash
# The examples this machine cannot run against hwid.dll, checked as far as
# it can: the C# one compiled by Mono's compiler, the Python one compiled by
# Python, and both read for what keeps a failure's reason. (The C and C++
# ones run, under Wine and natively.)
#   examples_test.sh EXAMPLES_DIR
set -euo pipefail
examples=$1
work=$(mktemp -d /tmp/hwid-examples.XXXXXX)
trap 'rm -rf "$work"' EXIT
command -v mcs >/dev/null || { echo "SKIPPED: no mcs (apt-get install mono-mcs)"; exit 77; }
mcs -warnaserror -out:"$work/PrintIdentifier.exe" "$examples/PrintIdentifier.cs" ||
  { echo "FAIL: PrintIdentifier.cs does not compile" >&2; exit 1; }
python3 -c 'import py_compile, sys; py_compile.compile(sys.argv[1], cfile=sys.argv[2], doraise=True)' \
  "$examples/print_identifier.py" "$work/print_identifier.pyc" ||
  { echo "FAIL: print_identifier.py does not compile" >&2; exit 1; }
# A failed query's reason reaches both languages only when they keep
# GetLastError: C#'s DllImport of each query with SetLastError, Python's
# WinDLL with use_last_error.
for function in hwid_machine_identifier hwid_check_licence; do
  grep -B1 "static extern int $function(" "$examples/PrintIdentifier.cs" | grep -q 'SetLastError = true' ||
    { echo "FAIL: PrintIdentifier.cs imports $function without SetLastError = true" >&2; exit 1; }
done
grep -A1 'ctypes.WinDLL(' "$examples/print_identifier.py" | grep -q 'use_last_error=True' ||
  { echo "FAIL: print_identifier.py loads hwid.dll without use_last_error=True" >&2; exit 1; }
echo "PASS"
