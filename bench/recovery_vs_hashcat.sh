#!/usr/bin/env bash
# Full passes over all 2^32 seeds, timed in the same run: machine-id
# recover with one target, 20,000 and a million, and hashcat (when
# installed) on exactly the same keyspace with the same targets. Every
# target is an MD5 that no seed text has, so each pass is complete. With
# FLEET_TABLE set to the fleet_table program, the audit of a million-row
# table is timed too, all in (reading, one pass, classifying, writing). With
# BEFORE set to another build of machine-id (an older commit's, say), its
# passes are timed in the same run, just before ours, and the ratios
# given. A shared core is slowed now and then, never sped up, so every pass
# is run ROUNDS times (3 unless set), the programs taking turns, and the
# fastest of each kept, with the largest peak memory of its runs.
#   [BEFORE=OTHER_MACHINE_ID] [FLEET_TABLE=FLEET_TABLE] [ROUNDS=N] \
#     recovery_vs_hashcat.sh MACHINE_ID [THREADS]
set -euo pipefail
machine_id=$1
threads=${2:-$(nproc)}
rounds=${ROUNDS:-3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/hwid-recovery-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Random digests: that a seed text has one of them is as likely as an MD5
# collision, and the pass shows that none has.
counts=(1 20000 1000000)
od -An -tx1 -v -N $((16 * 1000000)) /dev/urandom | tr -d ' \n' | fold -w32 >"$work/all"
echo >>"$work/all"
for count in "${counts[@]}"; do head -n "$count" "$work/all" >"$work/targets-$count"; done
if [ -n "${FLEET_TABLE:-}" ]; then "$FLEET_TABLE" 1000000 >"$work/fleet.csv"; fi

# timed NAME COMMAND...: runs COMMAND; keeps the fastest wall time of NAME
# in time_NAME and its largest peak memory (MB) in memory_NAME; leaves its
# exit status in $status.
declare -A time memory
timed() {
  local name=$1 elapsed kb
  shift
  status=0
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >"$work/out" 2>"$work/err" || status=$?
  # The last line: before it, time says when the status was not 0.
  read -r elapsed kb < <(tail -n 1 "$work/time")
  if [ -z "${time[$name]:-}" ] || [ "$(echo "$elapsed < ${time[$name]}" | bc)" -eq 1 ]; then
    time[$name]=$elapsed
  fi
  if [ -z "${memory[$name]:-}" ] || [ $((kb / 1000)) -gt "${memory[$name]}" ]; then
    memory[$name]=$((kb / 1000))
  fi
}
# recover_pass WHO PROGRAM COUNT: a full pass that must find nothing.
recover_pass() {
  timed "$1-$3" "$2" recover --threads "$threads" - <"$work/targets-$3"
  [ "$status" -eq 1 ] && [ "$(grep -c ' -$' "$work/out")" -eq "$3" ] ||
    { echo "$2 recover of $3 failed (status $status): $(head -3 "$work/err")" >&2; exit 1; }
}

have_hashcat=
if command -v hashcat >/dev/null; then
  have_hashcat=1
  "$here/seed_masks.sh" >"$work/seeds.hcmask"
  # The warm-up builds and caches the kernels; it is not timed.
  hashcat -m 0 -a 3 -O -D 1 --potfile-disable --restore-disable --quiet \
    --session "hwid-bench-$$" "$work/targets-1" '?d?d?d' >/dev/null 2>&1 || true
fi
# On the CPU through OpenCL, optimised kernels, nothing kept between runs.
hashcat_pass() {
  timed "hashcat-$1" hashcat -m 0 -a 3 -O -D 1 --potfile-disable --restore-disable --quiet \
    --session "hwid-bench-$$" "$work/targets-$1" "$work/seeds.hcmask"
  # Status 1: the keyspace was exhausted without a match, as it must be.
  [ "$status" -eq 1 ] || { echo "hashcat of $1 failed (status $status): $(head -3 "$work/err")" >&2; exit 1; }
}

for _ in $(seq "$rounds"); do
  for count in "${counts[@]}"; do
    [ -z "${BEFORE:-}" ] || recover_pass before "$BEFORE" "$count"
    recover_pass ours "$machine_id" "$count"
    [ -z "$have_hashcat" ] || hashcat_pass "$count"
  done
  if [ -n "${FLEET_TABLE:-}" ]; then
    for who in ${BEFORE:+before} ours; do
      program=$machine_id
      [ "$who" = ours ] || program=$BEFORE
      timed "$who-audit" "$program" audit --threads "$threads" "$work/fleet.csv"
      [ "$status" -le 1 ] && [ "$(wc -l <"$work/out")" -eq 1000001 ] ||
        { echo "$program audit failed (status $status): $(head -3 "$work/err")" >&2; exit 1; }
    done
  fi
done

ratio() { echo "scale=2; $1 / $2" | bc; }
echo "full passes over 2^32 seeds, $threads threads, fastest of $rounds rounds"
printf '%-34s %9s %7s %9s\n' "" seconds "/ 1" "peak MB"
for who in ${BEFORE:+before} ours ${have_hashcat:+hashcat}; do
  for count in "${counts[@]}"; do
    printf '%-34s %9.2f %7s %9s\n' "$who, $count targets" "${time[$who-$count]}" \
      "$(ratio "${time[$who-$count]}" "${time[$who-1]}")" "${memory[$who-$count]}"
  done
  if [ "$who" != hashcat ] && [ -n "${FLEET_TABLE:-}" ]; then
    printf '%-34s %9.2f %7s %9s\n' "$who, audit of 1,000,000 rows" "${time[$who-audit]}" \
      "$(ratio "${time[$who-audit]}" "${time[$who-1]}")" "${memory[$who-audit]}"
  fi
done
if [ -n "$have_hashcat" ]; then
  for count in "${counts[@]}"; do
    printf '%-34s %9s\n' "hashcat / ours, $count targets" \
      "$(ratio "${time[hashcat-$count]}" "${time[ours-$count]}")"
  done
  # hashcat's own benchmark: its raw MD5 rate on this CPU, without the
  # per-mask overhead of a full pass.
  raw=$(hashcat -b -m 0 -O -D 1 --potfile-disable 2>/dev/null |
    awk '/^Speed\.#/ { print $2, $3; exit }')
  printf '%-34s %9s\n' "hashcat -b -m 0 -O, raw rate" "${raw:-?}"
else
  echo "hashcat: not installed (apt-get install hashcat pocl-opencl-icd), so not compared"
fi
