# Sourced by the licence tests that check with the openssl command line.
# openssl_verifies GUIDE LICENCE PUBLIC: the vendors' guide's openssl
# check, run as it stands there on the licence (CRs and a byte-order mark
# dropped, as it says).
openssl_verifies() {
  bash "$(dirname "${BASH_SOURCE[0]}")/openssl_recipe.sh" "$1" verify said \
    customer.licence="$2" vendor-public.pem="$3" >/dev/null 2>&1
}
