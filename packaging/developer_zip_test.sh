#!/usr/bin/env bash
# The developer's zip works as a vendor's MinGW developer uses it: unpacked,
# its checksums hold, its examples and a project in C alone build through
# find_package(hwid) with the zip's package config alone, and, run under
# Wine from their folder beside the zip's hwid.dll (no MinGW run time
# there), print the identifier that the build's own C example prints; its
# machine-id.exe runs.
#   developer_zip_test.sh BUILD_DIR TOOLCHAIN_FILE TRIPLET C_CONSUMER_DIR WINE_RUN...
set -euo pipefail
build_dir=$(realpath "$1")
toolchain=$2
triplet=$3
c_consumer=$4
shift 4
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
# config is named, as the vendors' guide says; on Windows,
# CMAKE_PREFIX_PATH=<the unpacked zip> finds it.
build() {
  cmake -S "$1" -B "$2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DHWID_MINGW_TRIPLET="$triplet" \
    -Dhwid_DIR="$work/zip/lib/cmake/hwid" -DCMAKE_BUILD_TYPE=Release >"$2.log" 2>&1 &&
    cmake --build "$2" >>"$2.log" 2>&1 || fail "$1 did not build: $(tail -20 "$2.log")"
}
build "$work/zip/examples" "$work/examples"
build "$c_consumer" "$work/c-consumer"
cp "$work/zip/bin/hwid.dll" "$work/c-consumer/"
# Each imports Windows' own DLLs and hwid.dll, nothing of MinGW's.
for program in "$work"/examples/*.exe "$work/c-consumer/c_consumer.exe"; do
  imports=$("$triplet-objdump" -p "$program" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
  for dll in $imports; do
    case "$dll" in
      hwid.dll | kernel32.dll | msvcrt.dll | advapi32.dll | user32.dll | api-ms-win-*) ;;
      *) fail "$(basename "$program") imports $dll, which Windows does not have" ;;
    esac
  done
done
# The examples' build puts hwid.dll beside them; the zip ships the .def.
cmp -s "$work/zip/bin/hwid.dll" "$work/examples/hwid.dll" ||
  fail "the examples' build did not put hwid.dll beside them"
grep -q '^EXPORTS' "$work/zip/lib/hwid.def" || fail "the zip has no lib/hwid.def"

# run PROGRAM [ARGS...]: its output, without CRs; skipped where Wine cannot
# run it.
run() {
  local status=0 output
  output=$("${wine_run[@]}" "$@" 2>&1) || status=$?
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
output=$(run "$work/c-consumer/c_consumer.exe")
[ "$output" = "9d95d5278cbd6ac4957bb0540dd6a07b 7" ] ||
  fail "the C project printed [$output], not dev01's identifier and status 7"
output=$(run "$work/zip/bin/machine-id.exe" --user dev01 --computer PC-4F --serial 1A2B-3C4D)
[ "$output" = 9d95d5278cbd6ac4957bb0540dd6a07b ] || fail "the zip's machine-id.exe printed [$output]"
echo "PASS: $(basename "${zips[0]}") builds consumers that print $expected"
