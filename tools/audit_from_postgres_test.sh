#!/usr/bin/env bash
# A vendor's activations in PostgreSQL, audited straight from psql:
#   psql --csv -c 'select ...' | machine-id audit -
# gives what the audit of the same table as a file gives. The test starts
# a cluster of its own (a socket in its own directory, no TCP) and stops
# it. Without PostgreSQL's server and psql, it says so and is skipped.
#   audit_from_postgres_test.sh MACHINE_ID TABLE
set -uo pipefail
machine_id=$1
table=$2
initdb=$(ls /usr/lib/postgresql/*/bin/initdb 2>/dev/null | sort -V | tail -1)
if [ -z "$initdb" ] || ! command -v psql >/dev/null; then
  echo "SKIPPED: PostgreSQL (Debian's postgresql) is not installed"
  exit 77
fi
bin=$(dirname "$initdb")
# The server refuses to run as root: as root, it runs as postgres.
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  id postgres >/dev/null 2>&1 || { echo "SKIPPED: no postgres user to run the server"; exit 77; }
  as_server=(runuser -u postgres --)
fi
work=$(mktemp -d)
chmod 755 "$work"
mkdir "$work/data"
[ ${#as_server[@]} -eq 0 ] || chown postgres "$work/data"
stop() {
  "${as_server[@]}" "$bin/pg_ctl" -D "$work/data" -m immediate stop >/dev/null 2>&1
  rm -rf "$work"
}
trap stop EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"${as_server[@]}" "$initdb" -D "$work/data" -A trust -U vendor --no-sync >"$work/initdb.log" 2>&1 ||
  fail "initdb: $(tail -5 "$work/initdb.log")"
"${as_server[@]}" "$bin/pg_ctl" -D "$work/data" -w -l "$work/data/server.log" \
  -o "-k $work/data -c listen_addresses=''" start >/dev/null ||
  fail "the server did not start: $(tail -5 "$work/data/server.log")"
export PGHOST=$work/data PGUSER=vendor PGDATABASE=postgres

# The table as the vendor keeps it; the file's first three columns, with
# the user under another name, as databases often have it, and read back
# in the file's order, which only ORDER BY promises.
cut -d, -f1-3 "$table" >"$work/expected-table.csv"
psql -q -v ON_ERROR_STOP=1 >"$work/psql.log" 2>&1 <<SQL || fail "loading the table: $(cat "$work/psql.log")"
create table activations (position serial, identifier text, user_name text, computer text);
\copy activations (identifier, user_name, computer) from '$work/expected-table.csv' csv header
SQL

"$machine_id" audit "$work/expected-table.csv" >"$work/expected.out" 2>"$work/expected.err"
expected_status=$?
status=0
psql --csv -c 'select identifier, user_name as "user", computer from activations order by position' |
  "$machine_id" audit - >"$work/got.out" 2>"$work/got.err" || status=$?
[ -s "$work/expected.out" ] || fail "the file's own audit printed nothing: $(cat "$work/expected.err")"
[ "$status" -eq "$expected_status" ] ||
  fail "exit $status from psql's output, $expected_status from the file: $(cat "$work/got.err")"
cmp -s "$work/expected.out" "$work/got.out" ||
  fail "the audit of psql's output differs from the file's: $(diff "$work/expected.out" "$work/got.out")"
echo "PASS: $(($(wc -l <"$work/got.out") - 1)) rows from PostgreSQL $("$bin/postgres" --version | awk '{print $3}'), as from the file"
