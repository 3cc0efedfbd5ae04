#!/usr/bin/env bash
# Two clean builds of these sources at two different paths, with the
# configure preset PRESET, give the same packages byte for byte (the
# Windows zip; the native .tar.gz and .deb); and for Windows, the same
# hwid.exe as the tested build's.
#   reproducible_build_test.sh SOURCE_DIR PRESET [TESTED_HWID_EXE]
set -euo pipefail
source_dir=$1
preset=$2
tested_exe=${3:-}

work=$(mktemp -d /tmp/hwid-reproducible.XXXXXX)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

first=$work/a/build/$preset
second=$work/a-longer-path-for-the-second-build/build/$preset
for copy in "$work/a" "$work/a-longer-path-for-the-second-build"; do
  mkdir -p "$copy"
  tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
  cmake -S "$copy" --preset "$preset" -DHWID_BUILD_TESTS=OFF -DHWID_BUILD_BENCHMARKS=OFF \
    >"$copy.log" 2>&1 || fail "configure: $(tail -5 "$copy.log")"
  cmake --build "$copy/build/$preset" -j "$(nproc)" >>"$copy.log" 2>&1 ||
    fail "build: $(tail -5 "$copy.log")"
  (cd "$copy/build/$preset" && cpack >>"$copy.log" 2>&1) || fail "cpack: $(tail -5 "$copy.log")"
done

packages=$(cd "$first" && ls -- *.zip *.tar.gz *.deb 2>/dev/null || true)
[ -n "$packages" ] || fail "no package made"
for package in $packages; do
  cmp "$first/$package" "$second/$package" || fail "$package differs between the two builds"
  (cd "$first" && sha256sum "$package")
done
if [ -n "$tested_exe" ]; then
  cmp "$first/bin/hwid.exe" "$second/bin/hwid.exe"
  cmp "$first/bin/hwid.exe" "$tested_exe"
fi
echo "PASS"
