#!/usr/bin/env bash
# machine-id must not exit 0 when its output was lost: with standard output
# on a full device, closed, or a pipe whose reader has gone, every
# invocation that writes there exits 3 and says so on stderr. (With
# descriptor 1 closed, the audit's temporary copy must not take it.)
#   lost_output_test.sh MACHINE_ID TABLE
set -uo pipefail
machine_id=$1
table=$2
[ -w /dev/full ] || { echo "SKIPPED: no /dev/full here"; exit 77; }

invocations=(
  "--user dev01 --computer PC-4F --serial 1A2B-3C4D"
  "--user dev01 --computer PC-4F --serial 1A2B-3C4D --explain"
  "--help"
  "recover --help"
  "recover 6eb887126d24e8f1cd8ad5033482c781"
  "audit $table"
  "audit --format jsonl $table"
  "audit -"
  "licence keygen --help"
)
failed=0
for args in "${invocations[@]}"; do
  for where in full closed; do
    status=0
    # shellcheck disable=SC2086 # the arguments are words
    if [ "$where" = full ]; then
      err=$("$machine_id" $args <"$table" 2>&1 >/dev/full) || status=$?
    else
      err=$("$machine_id" $args <"$table" 2>&1 >&-) || status=$?
    fi
    if [ "$status" -ne 3 ] || ! grep -q '^machine-id: could not write the output$' <<<"$err"; then
      echo "FAIL: machine-id $args, stdout $where: status $status, stderr: $err" >&2
      failed=1
    fi
  done
done
# A reader that goes after the first byte: the rest cannot be written. The
# table is made longer than a pipe holds, so that the writer meets the
# closed pipe: exit 3, never death by SIGPIPE (141).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{ head -1 "$table"; for _ in $(seq 4000); do tail -n +2 "$table"; done; } >"$work/long.csv"
{ "$machine_id" audit "$work/long.csv" 2>"$work/err"; echo $? >"$work/status"; } | head -c 1 >/dev/null
status=$(cat "$work/status")
if [ "$status" -ne 3 ] || ! grep -q '^machine-id: could not write the output$' "$work/err"; then
  echo "FAIL: machine-id audit | head: status $status, stderr: $(cat "$work/err")" >&2
  failed=1
fi
[ "$failed" -eq 0 ] && echo "PASS"
