#!/usr/bin/env bash
# Every test: the native tree (library, tool, run against the stand-in
# platform), then the two Windows trees under Wine, 32-bit x86 (shipped)
# and x86-64 (the same library and writer tests, the programs, and
# end-to-end runs of hwid.exe). The x86 tree is built before the x86-64
# one, whose end-to-end tests compare the two builds' reports.
set -euo pipefail
cd "$(dirname "$0")/.."
cat scripts/native-packages.txt scripts/windows-packages.txt |
  xargs bash scripts/install-packages.sh
for preset in native windows windows-x64; do
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset" -j "$(nproc)"
done
