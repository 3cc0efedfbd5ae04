#!/usr/bin/env bash
# Makes a licence with the openssl command line alone, by running the
# README's recipe as it stands there, and prints it.
#   readme_recipe.sh README KEYFILE IDENTIFIER EXPIRES PRODUCT
set -euo pipefail
readme=$1 key=$2
export identifier=$3 expires=$4 product=$5
recipe=$(sed -n '/^<!-- openssl recipe -->$/,/^```$/p' "$readme" | sed '1,2d;$d')
[ -n "$recipe" ] || { echo "no openssl recipe in $readme" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$key" "$work/vendor-key.pem"
(cd "$work" && bash -euo pipefail -c "$recipe")
cat "$work/customer.licence"
