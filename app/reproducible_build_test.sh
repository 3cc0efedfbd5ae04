#!/usr/bin/env bash
# Two clean builds of these sources at two different paths, with the
# configure preset PRESET (windows or windows-x64), give hwid.exe byte for
# byte, and the same bytes as the tested build's; and their packages
# (hwid-<version>-win32.zip or -win64.zip) are byte-identical too.
#   reproducible_build_test.sh SOURCE_DIR TESTED_HWID_EXE PRESET
set -euo pipefail
source_dir=$1
tested_exe=$2
preset=$3

work=$(mktemp -d /tmp/hwid-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT

for copy in "$work/a" "$work/a-longer-path-for-the-second-build"; do
  mkdir -p "$copy"
  tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
  cmake -S "$copy" --preset "$preset" -DHWID_BUILD_TESTS=OFF >/dev/null
  cmake --build "$copy/build/$preset" --target hwid machine-id -j "$(nproc)" >/dev/null
  (cd "$copy/build/$preset" && cpack >/dev/null)
done

first=$work/a/build/$preset
second=$work/a-longer-path-for-the-second-build/build/$preset
cmp "$first/bin/hwid.exe" "$second/bin/hwid.exe"
cmp "$first/bin/hwid.exe" "$tested_exe"
zips=("$first"/hwid-*-win??.zip)
[ -f "${zips[0]}" ] || { echo "FAIL: no package made" >&2; exit 1; }
cmp "${zips[0]}" "$second/$(basename "${zips[0]}")"
sha256sum "${zips[0]}"
echo "PASS"
