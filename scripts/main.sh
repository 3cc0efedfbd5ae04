#!/usr/bin/env bash
# The main job: cross-builds hwid.exe, runs it under Wine as this machine
# and prints the report it wrote. It runs the shipped 32-bit x86 build; on
# a machine that cannot execute 32-bit programs, the x86-64 build, which
# gives the same identifier.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the main job needs; the tests install more.
xargs bash scripts/install-packages.sh < scripts/main-packages.txt

preset=windows arch=i686
if ! reason=$(cmake/wine-probe.sh i686); then
  echo "${reason#SKIPPED: }; running the x86-64 build instead, which gives the same identifier" >&2
  preset=windows-x64 arch=x86_64
fi
tree=build/$preset
cmake --preset "$preset" > /dev/null
cmake --build --preset "$preset" --target hwid -j "$(nproc)" > /dev/null

# A Wine prefix of the main job's own, kept apart from the tests'.
prefix=$PWD/$tree/main-prefix
cmake/wine-run.sh "$arch" "$prefix" "$tree/bin/hwid.exe"
# hwid.exe hands the report to the shell and exits; let what it started end.
cmake/wine-run.sh "$arch" "$prefix" --end
echo "$tree/bin/hwid.exe wrote $prefix/drive_c/HWID.txt:"
cat "$prefix/drive_c/HWID.txt"
echo "(On Windows, run hwid.exe itself: it writes C:\\HWID.txt and opens it.)"
