#!/usr/bin/env bash
# machine-id audit reads its table from wherever a vendor keeps it, once,
# and audits what it read: process substitution, a FIFO, a pipe on standard
# input and a compressed export give what the file itself gives, and a file
# that grows or shrinks while the search runs is audited as it was read.
# What is not a table is refused at its first fault, before it is copied
# whole; and no run leaves its temporary copy behind, however it ends.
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

# Every run keeps its copy in $work/tmp, which must be empty after it.
mkdir "$work/tmp"
export TMPDIR=$work/tmp
expect_no_copy_left() {
  [ -z "$(ls -A "$work/tmp")" ] || fail "$1 left $(ls -A "$work/tmp") in the temporary directory"
}

# audit_as NAME ARGS...: runs the audit; NAME.out, NAME.err, NAME.status.
audit_as() {
  local name=$1 status=0
  shift
  "$machine_id" audit "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
  echo "$status" >"$work/$name.status"
  expect_no_copy_left "$name"
}

# refused NAME WORDS: NAME ended in a usage error that says WORDS, with
# nothing on standard output.
refused() {
  [ "$(cat "$work/$1.status")" = 2 ] && [ ! -s "$work/$1.out" ] && grep -q "$2" "$work/$1.err" ||
    fail "$1: exit $(cat "$work/$1.status"), output $(wc -c <"$work/$1.out") bytes, said: $(head -c 300 "$work/$1.err")"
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
# The temporary directory is named when the copy cannot be made there, or
# cannot be written (a full disk: a small tmpfs, where this test may mount
# one).
TMPDIR=$work/none audit_as missing_tmpdir - <"$table"
refused missing_tmpdir "cannot make a file in $work/none (TMPDIR): No such file or directory"
touch "$work/a-file"
TMPDIR=$work/a-file audit_as file_as_tmpdir - <"$table"
refused file_as_tmpdir "cannot make a file in $work/a-file (TMPDIR): Not a directory"
mkdir "$work/small"
if mount -t tmpfs -o size=64k tmpfs "$work/small" 2>/dev/null; then
  { head -1 "$table"; for _ in $(seq 3000); do tail -n +2 "$table"; done; } >"$work/big.csv"
  TMPDIR=$work/small audit_as full_disk - <"$work/big.csv"
  refused full_disk "in a temporary file: No space left on device"
  [ -z "$(ls -A "$work/small")" ] || fail "a full disk kept $(ls -A "$work/small")"
  umount "$work/small"
else
  echo "SKIPPED (part): a full temporary directory: no tmpfs can be mounted here"
fi

# Not tables: refused at the first fault, which is named, before the whole
# input is copied (/dev/zero never ends).
audit_as zeros /dev/zero
refused zeros "line 1: a line longer than 1048576 bytes"
audit_as binary "$machine_id"
refused binary "$(basename "$machine_id")"
printf '\377\376i\0d\0,\0' >"$work/utf16.csv"
audit_as utf16 "$work/utf16.csv"
refused utf16 "is UTF-16 text"
{ echo "name,serial"; yes "x,1" | head -100000; } >"$work/wrong.csv"
audit_as wrong_header "$work/wrong.csv"
refused wrong_header "the header must name the column 'identifier'"

# Interrupted during the search, or with its reader gone: the copy goes too.
{ cat "$table"; echo "00000000000000000000000000000000,nobody,NOWHERE$(printf ',x%.0s' $(seq 4 "$(awk -F, '{print NF; exit}' "$table")"))"; } >"$work/slow.csv"
"$machine_id" audit --threads 1 - <"$work/slow.csv" >/dev/null 2>&1 &
pid=$!
sleep 0.5
kill -INT "$pid"
wait "$pid"
expect_no_copy_left "an audit ended by SIGINT"
"$machine_id" audit - <"$work/slow.csv" 2>/dev/null | head -c 0
expect_no_copy_left "an audit whose reader went"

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
