#!/usr/bin/env bash
# Times machine-id audit of a table of ROWS activations (a million by
# default), with its peak memory: one recovery pass over every identifier,
# plus reading and writing the table, in FORMAT (csv by default), and the
# size of what it wrote.
#   audit_fleet.sh MACHINE_ID FLEET_TABLE [ROWS] [THREADS] [FORMAT]
set -euo pipefail
machine_id=$1
fleet_table=$2
rows=${3:-1000000}
threads=${4:-$(nproc)}
format=${5:-csv}
work=$(mktemp -d /tmp/hwid-audit-bench.XXXXXX)
trap 'rm -rf "$work"' EXIT

"$fleet_table" "$rows" >"$work/table.csv"
echo "table: $rows rows, $(du -h "$work/table.csv" | cut -f1)"
status=0
/usr/bin/time -f '%e s, peak memory %M KB' -o "$work/time" \
  "$machine_id" audit --threads "$threads" --format "$format" "$work/table.csv" \
  >"$work/audited.$format" \
  2>"$work/summary" || status=$?
[ "$status" -le 1 ] || { cat "$work/summary" >&2; exit 1; }
cat "$work/summary"
echo "audit of $rows rows, $threads threads: $(cat "$work/time")"
echo "output ($format): $(wc -c <"$work/audited.$format") bytes"
[ -z "${KEEP_OUTPUT:-}" ] || cp "$work/audited.$format" "$KEEP_OUTPUT"
