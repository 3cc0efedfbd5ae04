#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (the fuzz preset) and
# runs each (or the TARGETs named, such as audit) for SECONDS (default 60)
# on one core, starting from its kept corpus (fuzz/corpus/TARGET) in a copy
# under build/fuzz, so that the tree keeps only what is chosen for it. Each
# target's CPU time is printed beside libFuzzer's final line. A finding stops
# with the target's report; its input is in build/fuzz/findings/TARGET, to
# be fixed and then kept in the target's corpus, which every native build's
# tests replay.
#   scripts/fuzz.sh [SECONDS [TARGET...]]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift $(($# > 0 ? 1 : 0))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" _fuzz.cpp)"); done
fi
for target in "${targets[@]}"; do
  [ -f "fuzz/${target}_fuzz.cpp" ] || { echo "no fuzz target '$target'" >&2; exit 2; }
done
xargs bash scripts/install-packages.sh < scripts/fuzz-packages.txt
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
status=0
for target in "${targets[@]}"; do
  work=build/fuzz/work/$target findings=build/fuzz/findings/$target
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$target"/* "$work"/
  echo "fuzzing $target for $seconds s"
  target_status=0
  TIMEFORMAT="CPU time: %0U s user + %0S s system, in %0R s"
  time build/fuzz/bin/"${target}_fuzz" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" \
    "$work" > "build/fuzz/$target.log" 2>&1 || target_status=$?
  if [ "$target_status" -ne 0 ]; then
    echo "fuzz target $target found a problem (input in $findings):" >&2
    grep -v '^#' "build/fuzz/$target.log" | tail -n 30 >&2
    status=1
  fi
  grep -E '^#[0-9]+[[:space:]]+DONE' "build/fuzz/$target.log" || tail -n 3 "build/fuzz/$target.log"
done
exit "$status"
