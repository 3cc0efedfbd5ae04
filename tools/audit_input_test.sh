#!/usr/bin/env bash
# machine-id audit reads its table from wherever a vendor keeps it, once,
# and audits what it read: process substitution, a FIFO, a pipe on standard
# input and a compressed export give what the file itself gives, and a file
# that grows or shrinks while the search runs is audited as it was read.
#   audit_input_test.sh MACHINE_ID TABLE
set -uo pipefail
machine_id=$1
table=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# audit_as NAME ARGS...: runs the audit; NAME.out, NAME.err, NAME.status.
audit_as() {
  local name=$1 status=0
  shift
  "$machine_id" audit "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  echo "$status" >"$work/$name.status"
}
# same_as_file NAME: NAME's output and status are the file's own.
same_as_file() {
  cmp -s "$work/file.out" "$work/$1.out" ||
    fail "$1: the output differs from the file's: $(diff "$work/file.out" "$work/$1.out" | head -5) / $(cat "$work/$1.err")"
  [ "$(cat "$work/$1.status")" = "$(cat "$work/file.status")" ] ||
    fail "$1: exit $(cat "$work/$1.status"), the file's $(cat "$work/file.status")"
}

audit_as file "$table"
[ "$(cat "$work/file.status")" = 0 ] && [ -s "$work/file.out" ] ||
  { echo "FAIL: the file itself: exit $(cat "$work/file.status"), $(cat "$work/file.err")" >&2; exit 1; }

audit_as substitution <(cat "$table")
same_as_file substitution
audit_as stdin_pipe - < <(cat "$table")
same_as_file stdin_pipe
gzip -c "$table" >"$work/fleet.csv.gz"
zcat "$work/fleet.csv.gz" | "$machine_id" audit - >"$work/zcat.out" 2>"$work/zcat.err"
echo $? >"$work/zcat.status"
same_as_file zcat
mkfifo "$work/fifo"
cat "$table" >"$work/fifo" &
audit_as fifo "$work/fifo"
wait
same_as_file fifo
# Temporary files go where the user keeps them.
mkdir "$work/tmp"
TMPDIR=$work/tmp audit_as own_tmpdir - <"$table"
same_as_file own_tmpdir
TMPDIR=$work/none audit_as missing_tmpdir - <"$table"
[ "$(cat "$work/missing_tmpdir.status")" = 2 ] && [ ! -s "$work/missing_tmpdir.out" ] &&
  grep -q "cannot make a temporary file" "$work/missing_tmpdir.err" ||
  fail "a temporary directory that does not exist: exit $(cat "$work/missing_tmpdir.status"), $(cat "$work/missing_tmpdir.err")"

# A file that changes during the search. An identifier that no seed gives
# makes the search run its whole course, on one thread: seconds.
cp "$table" "$work/changing.csv"
header=$(head -1 "$table")
columns=$(awk -F, '{print NF; exit}' "$table")
extra=$(printf ',x%.0s' $(seq 4 "$columns"))
echo "00000000000000000000000000000000,nobody,NOWHERE$extra" >>"$work/changing.csv"
# What the audit of the file as read is: the file's own rows, and the
# added one, which no seed gives.
cp "$work/file.out" "$work/before.out"
echo "00000000000000000000000000000000,nobody,NOWHERE$extra,,,not-hwid," >>"$work/before.out"
declare -A pids
for change in grows shrinks; do
  cp "$work/changing.csv" "$work/$change.csv"
  "$machine_id" audit --threads 1 "$work/$change.csv" >"$work/$change.out" 2>"$work/$change.err" &
  pids[$change]=$!
done
sleep 0.5
for change in grows shrinks; do
  kill -0 "${pids[$change]}" 2>/dev/null || fail "$change: the search ended before the file changed"
done
# Rewritten in place with more rows, the first of them new.
{ echo "$header"; tail -n +2 "$table"; tail -n +2 "$work/changing.csv"; } >"$work/grown"
cat "$work/grown" >"$work/grows.csv"
echo "$header" >"$work/shrinks.csv"
for change in grows shrinks; do
  status=0
  wait "${pids[$change]}" || status=$?
  cmp -s "$work/before.out" "$work/$change.out" && [ "$status" = 1 ] ||
    fail "a file that $change during the search: exit $status, not the audit of what was read: $(diff "$work/before.out" "$work/$change.out" | head -5) / $(cat "$work/$change.err")"
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
