#!/usr/bin/env bash
# The developer's zip works as a vendor's MinGW developer uses it: unpacked,
# its checksums hold, its examples build through find_package(hwid) with
# the zip's package config alone, and, run under Wine beside the zip's
# hwid.dll, print the identifier that the build's own C example prints.
#   developer_zip_test.sh BUILD_DIR TOOLCHAIN_FILE TRIPLET WINE_RUN...
set -euo pipefail
build_dir=$(realpath "$1")
toolchain=$2
triplet=$3
shift 3
wine_run=("$@")
work=$(mktemp -d /tmp/hwid-developer-zip.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build_dir/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
  fail "packaging failed: $(tail -5 "$work/cpack.log")"
zips=("$work"/packages/hwid-*-win??-dev.zip)
[ -f "${zips[0]}" ] || fail "no developer's zip made"
mkdir "$work/zip"
(cd "$work/zip" && unzip -q "${zips[0]}" && sha256sum --check --strict --quiet SHA256SUMS) ||
  fail "SHA256SUMS does not match"

# A cross build reaches only its own root for packages, so the zip's
# config is named; on Windows, CMAKE_PREFIX_PATH=<the unpacked zip> finds it.
# Linked statically, the C++ example needs no MinGW run time beside it.
cmake -S "$work/zip/examples" -B "$work/examples" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DHWID_MINGW_TRIPLET="$triplet" -Dhwid_DIR="$work/zip/lib/cmake/hwid" \
  -DCMAKE_EXE_LINKER_FLAGS=-static \
  -DCMAKE_BUILD_TYPE=Release >"$work/examples.log" 2>&1 &&
  cmake --build "$work/examples" >>"$work/examples.log" 2>&1 ||
  fail "the examples did not build: $(tail -20 "$work/examples.log")"
# The examples' build puts hwid.dll beside them; the zip ships the .def.
cmp -s "$work/zip/bin/hwid.dll" "$work/examples/hwid.dll" ||
  fail "the examples' build did not put hwid.dll beside them"
grep -q '^EXPORTS' "$work/zip/lib/hwid.def" || fail "the zip has no lib/hwid.def"

# run PROGRAM: its output, without CRs; skipped where Wine cannot run it.
run() {
  local status=0 output
  output=$("${wine_run[@]}" "$1" 2>&1) || status=$?
  [ "$status" -eq 77 ] && { echo "$output"; exit 77; }
  [ "$status" -eq 0 ] || fail "$(basename "$1") ended with $status: $output"
  tr -d '\r' <<<"$output"
}
expected=$(run "$build_dir/bin/print_identifier_c.exe")
[[ "$expected" =~ ^[0-9a-f]{32}$ ]] || fail "the build's own example printed [$expected]"
for program in print_identifier_c print_identifier_cpp; do
  output=$(run "$work/examples/$program.exe")
  [ "$output" = "$expected" ] || fail "$program from the zip printed [$output], not [$expected]"
done
echo "PASS: $(basename "${zips[0]}") builds consumers that print $expected"
