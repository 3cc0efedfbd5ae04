#!/usr/bin/env bash
# Runs one of the vendors' guide's openssl recipes as it stands there, in
# a folder of its own holding FILES, and prints the file it makes (or, for
# the check, what openssl said). The issuing recipe takes its order's
# values from the environment (product, identifier, expires), as the guide
# says.
#   openssl_recipe.sh GUIDE recipe|verify OUTPUT_NAME FILE=SOURCE...
set -euo pipefail
guide=$1 which=$2 output=$3
shift 3
recipe=$(sed -n "/^<!-- openssl $which -->\$/,/^\`\`\`\$/p" "$guide" | sed '1,2d;$d')
[ -n "$recipe" ] || { echo "no openssl $which block in $guide" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for file in "$@"; do cp "${file#*=}" "$work/${file%%=*}"; done
(cd "$work" && sh -eu -c "$recipe") >"$work/said" 2>&1 || { cat "$work/said" >&2; exit 1; }
cat "$work/$output"
