#!/usr/bin/env bash
# Packages the Windows build signed with a throwaway code-signing
# certificate, and checks what a vendor relies on: both executables and
# the developer's hwid.dll verify against that certificate, removing the signature gives back the unsigned
# build byte for byte, SHA256SUMS covers the signed files, signing twice
# gives the same zip, and a wrong password fails with no zip left behind.
#   signing_test.sh BUILD_DIR
set -euo pipefail
build_dir=$(realpath "$1")
work=$(mktemp -d /tmp/hwid-signing.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cd "$work"
openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out certificate.pem -days 3650 \
  -subj "/CN=HWID throwaway code signer" -addext "extendedKeyUsage=codeSigning" \
  -addext "keyUsage=digitalSignature" 2>/dev/null
echo "correct horse" >password
echo "wrong horse" >wrong-password
openssl pkcs12 -export -inkey key.pem -in certificate.pem -out signer.p12 -passout file:password

# package DIR PASSWORD_FILE: cpack of the build tree into DIR, signed.
package() {
  cpack --config "$build_dir/CPackConfig.cmake" -B "$1" \
    -D CPACK_HWID_SIGNING_PKCS12="$work/signer.p12" -D CPACK_HWID_SIGNING_PASSWORD_FILE="$2" \
    >"$1.log" 2>&1
}

package "$work/first" "$work/password" || fail "signed packaging failed: $(cat "$work/first.log")"
package "$work/second" "$work/password" || fail "second signed packaging failed"
zips=("$work"/first/hwid-*-win??.zip "$work"/first/hwid-*-win??-dev.zip)
[ -f "${zips[0]}" ] && [ -f "${zips[1]}" ] || fail "no zips made"
for zip in "${zips[@]}"; do
  cmp "$zip" "$work/second/$(basename "$zip")" || fail "two signed packages differ"
done
zip_name=$(basename "${zips[0]}")

mkdir unpacked developer
(cd unpacked && unzip -q "${zips[0]}")
(cd developer && unzip -q "${zips[1]}")
for dir in unpacked developer; do
  (cd "$dir" && sha256sum --check --strict SHA256SUMS) || fail "$dir: SHA256SUMS does not match"
done
for program in unpacked/hwid.exe unpacked/machine-id.exe developer/bin/hwid.dll; do
  name=$(basename "$program")
  osslsigncode verify -CAfile certificate.pem -in "$program" >"verify-$name.log" 2>&1 ||
    fail "$name does not verify: $(cat "verify-$name.log")"
  grep -q 'Signature verification: ok' "verify-$name.log" ||
    fail "$name: $(cat "verify-$name.log")"
  osslsigncode remove-signature -in "$program" -out "unsigned-$name" >/dev/null
  cmp "unsigned-$name" "$build_dir/bin/$name" ||
    fail "$name without its signature is not the unsigned build"
  if cmp -s "$program" "$build_dir/bin/$name"; then
    fail "the build's own $name was signed too"
  fi
done

if package "$work/wrong" "$work/wrong-password"; then
  fail "packaging with a wrong password succeeded"
fi
grep -q 'wrong password' "$work/wrong.log" || fail "no clear message: $(cat "$work/wrong.log")"
[ ! -e "$work/wrong/$zip_name" ] || fail "a zip was left behind after the failure"
echo "PASS: $zip_name signed, verified and reproducible; a wrong password fails"
