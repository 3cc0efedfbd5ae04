#!/usr/bin/env bash
# machine-id licence public --as LANGUAGE: each constant, compiled or run by
# its own language, holds exactly the PEM text that `public` prints (C's
# length with it, its NUL not counted). A language whose tools are not
# here is named as skipped; the test passes only if C's ran.
#   key_literal_test.sh MACHINE_ID KEYFILE
set -uo pipefail
machine_id=$1 key=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
"$machine_id" licence public "$key" >"$work/expected.pem" || { echo "FAIL: public failed" >&2; exit 1; }

# literal LANGUAGE FILE: the constant for LANGUAGE, written into FILE.
literal() {
  "$machine_id" licence public --as "$1" "$key" >"$2" || fail "public --as $1 failed"
}

literal c "$work/key.h"
cat >"$work/print.c" <<'C'
#include <stdio.h>
#include "key.h"
int main(void) { return fwrite(kPublicKey, 1, kPublicKeyLength, stdout) == kPublicKeyLength ? 0 : 1; }
C
cc -std=c99 -Wall -Werror -include stddef.h "$work/print.c" -o "$work/print" 2>"$work/c.log" ||
  fail "the C constant did not compile: $(cat "$work/c.log")"
"$work/print" | cmp -s - "$work/expected.pem" || fail "the C constant is not the key"

literal python "$work/key.py"
if command -v python3 >/dev/null; then
  (cd "$work" && python3 -c 'import sys, key; sys.stdout.write(key.PUBLIC_KEY)') |
    cmp -s - "$work/expected.pem" || fail "the Python constant is not the key"
else
  echo "skipped: python (no python3)"
fi

literal javascript "$work/key.js"
if command -v node >/dev/null; then
  node -e "$(cat "$work/key.js"); process.stdout.write(PUBLIC_KEY)" |
    cmp -s - "$work/expected.pem" || fail "the JavaScript constant is not the key"
else
  echo "skipped: javascript (no node)"
fi

literal csharp "$work/key.cs"
if command -v mcs >/dev/null && command -v mono >/dev/null; then
  { echo "class Program {"; sed 's/^/  /' "$work/key.cs"
    echo "  static void Main() { System.Console.Out.Write(PublicKey); } }"; } >"$work/Program.cs"
  mcs -out:"$work/program.exe" "$work/Program.cs" >"$work/cs.log" 2>&1 ||
    fail "the C# constant did not compile: $(cat "$work/cs.log")"
  mono "$work/program.exe" | cmp -s - "$work/expected.pem" || fail "the C# constant is not the key"
else
  echo "skipped: csharp (no mcs and mono)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
