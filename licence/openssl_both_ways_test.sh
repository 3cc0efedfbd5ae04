#!/usr/bin/env bash
# machine-id's licences and OpenSSL's, both ways: a licence made with the
# openssl command line alone, following the README, checks with machine-id;
# one that machine-id issues verifies with openssl dgst over the bytes
# before its signature line; a key that machine-id makes is OpenSSL's to
# read and sign with.
#   openssl_both_ways_test.sh MACHINE_ID README TESTDATA_DIR
set -uo pipefail
machine_id=$1 readme=$2 testdata=$3
command -v openssl >/dev/null || { echo "SKIPPED: no openssl command (apt-get install openssl)"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
identifier=9d95d5278cbd6ac4957bb0540dd6a07b

source "$(dirname "$0")/openssl_verifies.sh"

# The README's recipe, checked by machine-id.
bash "$(dirname "$0")/readme_recipe.sh" "$readme" "$testdata/key.pem" "$identifier" 2099-12-31 \
  "Acme Draw" >"$work/recipe.licence" || fail "the README's recipe did not run"
out=$("$machine_id" licence check --public "$testdata/public.pem" --identifier "$identifier" \
  "$work/recipe.licence" 2>&1) || fail "machine-id refused the README's licence: $out"
[ "$out" = "product: Acme Draw
identifier: $identifier
expires: 2099-12-31" ] || fail "machine-id check printed [$out]"

# machine-id's licence, with openssl's key, verified by openssl.
"$machine_id" licence issue --key "$testdata/key.pem" --identifier "$identifier" \
  --field licensee="Zoë Müller" >"$work/issued.licence" || fail "issue failed"
openssl_verifies "$work/issued.licence" "$testdata/public.pem" "$work" ||
  fail "openssl does not verify machine-id's licence: $(cat "$work/issued.licence")"
# A changed byte fails openssl's check too: the signature covers it.
sed 's/Zoë/Zoe/' "$work/issued.licence" >"$work/changed.licence"
! openssl_verifies "$work/changed.licence" "$testdata/public.pem" "$work" 2>/dev/null ||
  fail "openssl verifies a changed licence"

# machine-id's key: OpenSSL reads it, derives the public key keygen
# printed, and signs licences machine-id checks.
"$machine_id" licence keygen "$work/new-key.pem" >"$work/new-public.pem" || fail "keygen failed"
[ "$(stat -c %a "$work/new-key.pem")" = 600 ] || fail "keygen's key has mode $(stat -c %a "$work/new-key.pem")"
openssl pkey -in "$work/new-key.pem" -pubout | cmp -s - "$work/new-public.pem" ||
  fail "openssl's public key of keygen's key differs from the one keygen printed"
bash "$(dirname "$0")/readme_recipe.sh" "$readme" "$work/new-key.pem" "$identifier" 2099-12-31 \
  Draw >"$work/new.licence" || fail "openssl could not sign with keygen's key"
"$machine_id" licence check --public "$work/new-public.pem" "$work/new.licence" >/dev/null ||
  fail "machine-id refused openssl's licence signed with keygen's key"
# keygen never overwrites.
cp "$work/new-key.pem" "$work/kept.pem"
"$machine_id" licence keygen "$work/new-key.pem" >/dev/null 2>&1 && fail "keygen wrote over a key"
cmp -s "$work/new-key.pem" "$work/kept.pem" || fail "keygen changed an existing key"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
