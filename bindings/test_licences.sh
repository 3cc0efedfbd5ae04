#!/usr/bin/env bash
# The licences that the bindings' tests check, signed by the openssl
# command line (not by our code) with the licence tests' keys, into DIR
# with the public keys: valid, no-expiry, expired, other-key, edited and
# malformed.
#   test_licences.sh DIR LICENCE_TESTDATA
set -euo pipefail
dir=$1 testdata=$2
mkdir -p "$dir"
cp "$testdata/public.pem" "$testdata/other_public.pem" "$dir/"
sign() {  # sign KEY FILE TEXT: TEXT and its signature line, in FILE
  printf '%s' "$3" >"$dir/$2.signed"
  { cat "$dir/$2.signed"
    printf 'signature: %s\n' "$(openssl dgst -sha256 -sign "$1" "$dir/$2.signed" | openssl base64 -A)"
  } >"$dir/$2"
  rm "$dir/$2.signed"
}
ids=$'identifier: 9d95d5278cbd6ac4957bb0540dd6a07b\nidentifier: 19b1b73d63d4c9ea79f8ca57e9d67095\n'
sign "$testdata/key.pem" valid.licence $'product: Acme Draw\nlicensee: Zoë Müller\n'"${ids}expires: 2099-12-31"$'\n'
sign "$testdata/key.pem" no-expiry.licence "$ids"
sign "$testdata/key.pem" expired.licence "${ids}expires: 2001-01-01"$'\n'
sign "$testdata/other.pem" other-key.licence "$ids"
sed 's/Acme/Acne/' "$dir/valid.licence" >"$dir/edited.licence"
printf 'hello\n' >"$dir/malformed.licence"
