#!/usr/bin/env bash
# Every test: the native tree (library, tool, run against the stand-in
# platform), then the two Windows trees under Wine, 32-bit x86 (shipped)
# and x86-64 (the same library and writer tests, the programs, and
# end-to-end runs of hwid.exe), then the npm, Python and NuGet packages.
# The x86 tree is built before the x86-64 one, whose end-to-end tests
# compare the two builds' reports and run the npm package with Windows'
# node.exe.
set -euo pipefail
extra=()
cd "$(dirname "$0")/.."
cat scripts/main-packages.txt scripts/test-packages.txt |
  xargs bash scripts/install-packages.sh
# PostgreSQL, for the audit read from psql: where it cannot be installed,
# that test says so and is skipped.
bash scripts/install-packages.sh postgresql ||
  echo "PostgreSQL could not be installed: the audit's test with psql will be skipped"
# Wine reads a user name outside ASCII right only in a locale that glibc
# has: the end-to-end machines' (e2e/hwid_e2e.sh skips without them).
for locale in pl_PL ru_RU; do
  if ! locale -a | grep -qx "$locale.utf8" && [ "$(id -u)" -eq 0 ]; then
    localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
  fi
done
# Each tree builds its Node.js addon, with packages from the npm registry
# that the first configure puts in build/node-dev.
node_dev=$PWD/build/node-dev
for preset in native windows windows-x64; do
  # The x86-64 tree's end-to-end tests also run the x86 tree's hwid.exe;
  # both Windows trees check their licences with the native machine-id.
  [ "$preset" = windows-x64 ] && extra=(-DHWID_X86_HWID_EXE="$PWD/build/windows/bin/hwid.exe")
  [ "$preset" = native ] || extra+=(-DHWID_NATIVE_MACHINE_ID="$PWD/build/native/bin/machine-id")
  cmake --preset "$preset" "${extra[@]}" -DHWID_NODE_DEV_DIR="$node_dev"
  cmake --build --preset "$preset" -j "$(nproc)"
  # The npm package holds the three trees' addons: packed once the last is
  # built, before its tests, which install it under Wine. The wheels and
  # the NuGet package hold the Windows trees' hwid.dll.
  if [ "$preset" = windows-x64 ]; then
    for package in npm python nuget; do
      cmake --build --preset "$package"
    done
  fi
  ctest --preset "$preset" -j "$(nproc)"
done
# The packages for other languages, installed and tested natively.
for package in npm python nuget; do
  ctest --preset "$package"
done
