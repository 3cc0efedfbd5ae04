# Sourced by the licence tests that check with the openssl command line.
# openssl_verifies LICENCE PUBLIC WORK_DIR: the bytes before the signature
# line, and the signature decoded, verified by openssl dgst (CRs of a
# Windows console's output dropped, as the check drops them).
openssl_verifies() {
  tr -d '\r' <"$1" | sed '/^signature: /,$d' >"$3/signed"
  tr -d '\r' <"$1" | sed -n 's/^signature: //p' | openssl base64 -d -A >"$3/signature.der"
  openssl dgst -sha256 -verify "$2" -signature "$3/signature.der" "$3/signed" >/dev/null
}
