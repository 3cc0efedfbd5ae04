#!/usr/bin/env bash
# machine-id.exe's licences and keys against the Linux machine-id's and
# OpenSSL's, both ways: what one makes, the others check.
#   cross_build_test.sh NATIVE_MACHINE_ID TESTDATA_DIR VENDORS_GUIDE WINDOWS_MACHINE_ID_COMMAND...
# The last is the Windows program with what runs it (wine-run.sh). openssl
# checks licences as the vendors' guide says.
set -uo pipefail
native=$1 testdata=$2 guide=$3
shift 3
windows=("$@")
[ -x "$native" ] ||
  { echo "SKIPPED: no native machine-id at '$native' (scripts/test.sh builds it first)"; exit 77; }
command -v openssl >/dev/null || { echo "SKIPPED: no openssl command"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
cp "$testdata/key.pem" openssl-key.pem
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
identifier=9d95d5278cbd6ac4957bb0540dd6a07b

# windows ARGS...: machine-id.exe in this directory, its output without the
# console's CRs (as a licence pasted into an e-mail loses them anyway).
windows() {
  local status=0
  "${windows[@]}" "$@" >windows-out 2>windows-err || status=$?
  [ "$status" -eq 77 ] && { echo "SKIPPED: $(cat windows-out)"; exit 77; }
  tr -d '\r' <windows-out
  return "$status"
}

source "$(dirname "$0")/openssl_verifies.sh"

# machine-id.exe's key and licence: the Linux tool and openssl check them.
windows licence keygen windows-key.pem >windows-public.pem || fail "keygen: $(cat windows-err)"
"${windows[@]}" licence issue --key windows-key.pem --identifier "$identifier" \
  --field product=Draw >windows.licence 2>windows-err || fail "issue: $(cat windows-err)"
grep -q $'\r$' windows.licence || fail "machine-id.exe's licence has no CR LF line ends"
"$native" licence check --public windows-public.pem --identifier "$identifier" windows.licence \
  >/dev/null || fail "the Linux machine-id refused machine-id.exe's licence"
# As the guide says, with its CRs removed first.
openssl_verifies "$guide" windows.licence windows-public.pem || fail "openssl refused machine-id.exe's licence"
openssl pkey -in windows-key.pem -pubout | cmp -s - windows-public.pem ||
  fail "openssl's public key of machine-id.exe's key differs from the one it printed"

# The Linux tool's and openssl's keys and licences: machine-id.exe checks them.
"$native" licence keygen native-key.pem >native-public.pem || fail "native keygen"
"$native" licence issue --key native-key.pem --identifier "$identifier" >native.licence
windows licence check --public native-public.pem --identifier "$identifier" native.licence \
  >/dev/null || fail "machine-id.exe refused the Linux tool's licence: $(cat windows-err)"
windows licence issue --key openssl-key.pem --identifier "$identifier" >openssl-key.licence ||
  fail "machine-id.exe could not sign with openssl's key: $(cat windows-err)"
openssl_verifies "$guide" openssl-key.licence "$testdata/public.pem" ||
  fail "openssl refused what machine-id.exe signed with openssl's key"
# And a refusal says the same in both: another machine's.
windows licence check --public native-public.pem --identifier 0123456789abcdef0123456789abcdef \
  native.licence >/dev/null && fail "machine-id.exe accepted another machine's licence"
grep -q "another machine's" windows-err || fail "machine-id.exe said [$(cat windows-err)]"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
