#!/usr/bin/env bash
# machine-id's licences and OpenSSL's, both ways, following the vendors'
# guide: a licence made by its openssl recipe, as it stands, checks with
# machine-id, and the recipe refuses an order whose values would add lines
# to the signed text; one that machine-id issues verifies by the guide's
# openssl check, in a Notepad copy too; a key that machine-id makes is
# OpenSSL's to read and sign with.
#   openssl_both_ways_test.sh MACHINE_ID VENDORS_GUIDE TESTDATA_DIR
set -uo pipefail
machine_id=$1 guide=$2 testdata=$3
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

# recipe KEY [NAME=VALUE...]: the guide's recipe with the order's values.
recipe() {
  local key=$1
  shift
  env "$@" bash "$(dirname "$0")/openssl_recipe.sh" "$guide" recipe customer.licence \
    vendor-key.pem="$key"
}

# As it stands, with the example values it sets itself.
recipe "$testdata/key.pem" >"$work/recipe.licence" 2>"$work/recipe.err" ||
  fail "the guide's recipe did not run: $(cat "$work/recipe.err")"
out=$("$machine_id" licence check --public "$testdata/public.pem" --identifier "$identifier" \
  "$work/recipe.licence" 2>&1) || fail "machine-id refused the guide's licence: $out"
[ "$out" = "product: Acme Draw
identifier: $identifier
expires: 2027-12-31" ] || fail "machine-id check printed [$out]"

# Values that would add lines to the signed text, or are no values, are
# refused before anything is signed.
newline=$'\n'
for order in "identifier=$identifier${newline}identifier: 0123456789abcdef0123456789abcdef" \
  "identifier=$identifier${newline}edition: pro" "identifier=9D95D5278CBD6AC4957BB0540DD6A07B" \
  "identifier=9d95d527" "product=Draw${newline}edition: pro" "product=" \
  "expires=2027-12-31${newline}edition: pro" "expires=31.12.2027"; do
  if recipe "$testdata/key.pem" "$order" >"$work/refused.licence" 2>"$work/refused.err"; then
    fail "the recipe signed the order [$order]"
  fi
  grep -q '^refused: ' "$work/refused.err" || fail "the recipe said [$(cat "$work/refused.err")] for [$order]"
done

# machine-id's licence, with openssl's key, verified by openssl, in a
# Notepad copy (a byte-order mark, CR LF) too.
"$machine_id" licence issue --key "$testdata/key.pem" --identifier "$identifier" \
  --field licensee="Zoë Müller" >"$work/issued.licence" || fail "issue failed"
openssl_verifies "$guide" "$work/issued.licence" "$testdata/public.pem" ||
  fail "openssl does not verify machine-id's licence: $(cat "$work/issued.licence")"
{ printf '\357\273\277'; sed 's/$/\r/' "$work/issued.licence"; } >"$work/notepad.licence"
openssl_verifies "$guide" "$work/notepad.licence" "$testdata/public.pem" ||
  fail "openssl does not verify the Notepad copy, as the guide says to"
# A changed byte fails openssl's check too: the signature covers it.
sed 's/Zoë/Zoe/' "$work/issued.licence" >"$work/changed.licence"
! openssl_verifies "$guide" "$work/changed.licence" "$testdata/public.pem" ||
  fail "openssl verifies a changed licence"

# machine-id's key: OpenSSL reads it, derives the public key keygen
# printed, and signs licences machine-id checks.
"$machine_id" licence keygen "$work/new-key.pem" >"$work/new-public.pem" || fail "keygen failed"
[ "$(stat -c %a "$work/new-key.pem")" = 600 ] || fail "keygen's key has mode $(stat -c %a "$work/new-key.pem")"
openssl pkey -in "$work/new-key.pem" -pubout | cmp -s - "$work/new-public.pem" ||
  fail "openssl's public key of keygen's key differs from the one keygen printed"
"$machine_id" licence public "$work/new-key.pem" | cmp -s - "$work/new-public.pem" ||
  fail "machine-id licence public differs from what keygen printed"
recipe "$work/new-key.pem" product=Draw >"$work/new.licence" ||
  fail "openssl could not sign with keygen's key"
"$machine_id" licence check --public "$work/new-public.pem" "$work/new.licence" >/dev/null ||
  fail "machine-id refused openssl's licence signed with keygen's key"
# keygen never overwrites.
cp "$work/new-key.pem" "$work/kept.pem"
"$machine_id" licence keygen "$work/new-key.pem" >/dev/null 2>&1 && fail "keygen wrote over a key"
cmp -s "$work/new-key.pem" "$work/kept.pem" || fail "keygen changed an existing key"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
