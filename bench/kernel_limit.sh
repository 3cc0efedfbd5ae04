#!/usr/bin/env bash
# How close each kernel runs to the core's limit, in one run: its seeds/s
# on one thread (recovery_bench), its vector instructions per seed, counted
# from its own code in the built program, and the core's peak rate for that
# instruction mix (recovery_bench's calibration loop). Peak seeds/s is the
# peak over the instructions per seed; the share is the rate over that.
# Each row is the round, of three, with the median share.
#   kernel_limit.sh BUILD_DIR     (the native tree: bin/machine-id and
#                                  bin/recovery_bench)
set -euo pipefail
bin=$1/bin
work=$(mktemp -d /tmp/hwid-kernel-limit.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Vector instructions that need an execution port (not loads, broadcasts,
# stores or moves) per seed, in the kernel's bundle function of the widest
# bundle: count / (bundle * lanes).
objdump -d -C --no-show-raw-insn "$bin/machine-id" >"$work/listing"
ops_per_seed() {  # LANES_CLASS WIDTH PATH (what its symbol names the path by)
  awk -v class="$1" -v width="$2" -v path="$3" '
    /^[0-9a-f]+ <.*>:$/ {
      inside = 0
      if (index($0, "search_bundle<hwid::(anonymous namespace)::" class ", ") &&
          index($0, path)) {
        match($0, /, [0-9]+>\(/); bundle = substr($0, RSTART + 2, RLENGTH - 4) + 0
        if (bundle > best) { best = bundle; count = 0; inside = 1 }
      }
      next
    }
    inside && /^ +[0-9a-f]+:\t/ {
      split($0, f, "\t"); split(f[2], w, " "); m = w[1]
      if (m ~ /^v/ && m !~ /^v(pbroadcast|mov|extract|insert)/) count++
    }
    END { if (best) printf "%.2f\n", count / (best * width); else print "-" }' "$work/listing"
}

# value COUNTER: the counter's value in the result row of a CSV on stdin.
value() {
  awk -F, -v counter="$1" '
    /^name,/ { for (i = 1; i <= NF; i++) { gsub(/"/, "", $i); if ($i == counter) column = i }; next }
    column { print $column; exit }'
}
# measure FILTER COUNTER: one run of the benchmark FILTER picks.
measure() {
  "$bin/recovery_bench" --benchmark_filter="$1" --benchmark_format=csv 2>/dev/null | value "$2"
}

# A shared core's speed drifts over seconds, so each kernel's rate is set
# against a calibration run of about the same length just before it, three
# times over, and the round with the median share is given.
printf '%-7s %-7s %-11s %12s %12s %12s %7s\n' engine path span "seeds/s" "instr/seed" \
  "peak seeds/s" share
for engine in avx512:Avx512Lanes:16 avx2:Avx2Lanes:8; do
  IFS=: read -r name class width <<<"$engine"
  # Only the engines this CPU runs are registered.
  [ -n "$("$bin/recovery_bench" --benchmark_list_tests --benchmark_filter="^BM_Peak/$name/" \
    2>/dev/null)" ] || continue
  # one target; 20,000 (the grouped path); a million (the many-target path).
  for path in few:FewTargetPath'<' many:hwid::GroupedTargets, million:hwid::ManyTargets,; do
    IFS=: read -r path_name path_type <<<"$path"
    ops=$(ops_per_seed "$class" "$width" "$path_type")
    for span in positive10 negative11; do
      for round in 1 2 3; do
        peak=$(measure "^BM_Peak/$name/" instructions/s)
        seeds=$(measure "^BM_SeedSearch/$name/$path_name/$span/threads:1/" seeds/s)
        echo "$seeds $peak"
      done >"$work/rounds"
      # The round with the median share, whole, so that its row's figures agree.
      awk -v ops="$ops" '{ print $1 * ops / $2, $1, $2 }' "$work/rounds" | sort -g | sed -n 2p |
        awk -v e="$name" -v p="$path_name" -v s="$span" -v ops="$ops" '
          { printf "%-7s %-7s %-11s %11.0fM %12s %11.0fM %6.0f%%\n", e, p, s, $2 / 1e6,
                   ops, $3 / ops / 1e6, 100 * $1 }'
    done
  done
done
