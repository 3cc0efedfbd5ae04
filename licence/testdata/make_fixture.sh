#!/usr/bin/env bash
# Writes the test keys (key.pem and public.pem, the examples' demo key;
# other.pem and other_public.pem) beside itself, and on standard output
# licence_fixture.h: those keys and a licence signed by the openssl
# command line alone, which the tests take as the independent oracle of
# the format. Run again only to replace the fixture, and then put the new
# public key in the examples:
#   bash licence/testdata/make_fixture.sh > licence/testdata/licence_fixture.h
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out key.pem 2>/dev/null
openssl pkey -in key.pem -pubout -out public.pem
openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out other.pem 2>/dev/null
openssl pkey -in other.pem -pubout -out other_public.pem
printf '%s\n' 'product: Acme Draw' 'licensee: Zoë Müller' \
  'identifier: 9d95d5278cbd6ac4957bb0540dd6a07b' \
  'identifier: 19b1b73d63d4c9ea79f8ca57e9d67095' 'expires: 2099-12-31' > "$work/signed"
{ cat "$work/signed"; printf 'signature: %s\n' "$(openssl dgst -sha256 -sign key.pem "$work/signed" | openssl base64 -A)"; } > "$work/licence"

# constant NAME FILE: the file as a C++ string literal, a line a line.
constant() {
  echo "inline constexpr char $1[] ="
  sed 's/\\/\\\\/g; s/"/\\"/g; s/^/    "/; s/$/\\n"/' "$2"
  echo ";"
}
cat <<'HEAD'
// Test keys and a licence made by the openssl command line alone (see
// make_fixture.sh), for the tests of the format and the check.
#ifndef HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_
#define HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_

namespace hwid::fixture {

HEAD
constant kPrivateKey key.pem
constant kPublicKey public.pem
echo "// Another vendor's key."
constant kOtherPrivateKey other.pem
constant kOtherPublicKey other_public.pem
echo "// For the first two identifiers of the tests, through 2099-12-31."
constant kOpensslLicence "$work/licence"
cat <<'TAIL'

}  // namespace hwid::fixture

#endif  // HWID_LICENCE_TESTDATA_LICENCE_FIXTURE_H_
TAIL
