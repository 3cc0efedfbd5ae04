#!/usr/bin/env bash
# Times machine-id audit of a table of ROWS activations (a million by
# default), with its peak memory: one recovery pass over every identifier,
# plus reading and writing the table.
#   audit_fleet.sh MACHINE_ID FLEET_TABLE [ROWS] [THREADS]
set -euo pipefail
machine_id=$1
fleet_table=$2
rows=${3:-1000000}
threads=${4:-$(nproc)}
work=$(mktemp -d /tmp/hwid-audit-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

"$fleet_table" "$rows" >"$work/table.csv"
echo "table: $rows rows, $(du -h "$work/table.csv" | cut -f1)"
status=0
/usr/bin/time -f '%e s, peak memory %M KB' -o "$work/time" \
  "$machine_id" audit --threads "$threads" "$work/table.csv" >"$work/audited.csv" \
  2>"$work/summary" || status=$?
[ "$status" -le 1 ] || { cat "$work/summary" >&2; exit 1; }
cat "$work/summary"
echo "audit of $rows rows, $threads threads: $(cat "$work/time")"
