#!/usr/bin/env bash
# A fleet in four languages, each row with its ANSI code page in the
# column code_page, is audited as each row alone gives it: the identifier
# that `machine-id --code-page` makes for the row's names and serial has
# the row's seed and serial. Two rows that differ only in their page (Ł is
# A3 in 1250, D9 in 1257) fold apart: one volume under other names. A page
# machine-id does not take makes its row malformed, and the rest goes on.
#   code_page_column_test.sh COMMAND...   (COMMAND runs machine-id)
# Status 77 from COMMAND (cannot run here) is passed on as "skipped".
set -uo pipefail
work=$(mktemp -d /tmp/hwid-code-page-column.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# fold_sum PAGE USER COMPUTER: the two folds' sum, from --explain.
fold_sum() {
  local output status=0 folds
  output=$("${command[@]}" --explain --code-page "$1" --user "$2" --computer "$3" \
    --serial 0 2>&1) || status=$?
  [ "$status" -eq 77 ] && exit 77
  [ "$status" -eq 0 ] || fail "--explain for $2 under $1: exit $status: $output"
  folds=$(tr -d '\r' <<<"$output" | sed -n 's/^  fold 0x\([0-9A-F]*\)$/\1/p')
  [ "$(wc -l <<<"$folds")" -eq 2 ] || fail "--explain printed no two folds: $output"
  echo $(((16#$(head -1 <<<"$folds") + 16#$(tail -1 <<<"$folds")) & 0xFFFFFFFF))
}
command=("$@")

# user, computer, code_page, seed wanted (small, so that the search ends at
# once), or the serial of the row before ("same") for the clone.
rows=(
  "Łukasz|PC-PL|1250|20001"
  "Дмитрий|PC-RU|1251|20002"
  "山田|PC-JP|932|20003"
  "José|PC-FR|1252|20004"
  "PAWEŁ|PC-PL2|1250|20005"
  "PAWEŁ|PC-PL2|1257|same"
  "Zoë|PC-UK||20006"
)
table="identifier,user,computer,Code_Page"
expected="identifier,user,computer,Code_Page,seed,serial,finding,group"
serial=0
for row in "${rows[@]}"; do
  IFS='|' read -r user computer page want <<<"$row"
  # An empty page: the names' UTF-8 bytes, which is what 65001 gives.
  sum=$(fold_sum "${page:-65001}" "$user" "$computer") || exit $?
  [ "$want" = same ] || serial=$(((want - sum) & 0xFFFFFFFF))
  seed=$(((sum + serial) & 0xFFFFFFFF))
  ((seed < 0x80000000)) || seed=$((seed - 0x100000000))
  vol=$(printf '%04X-%04X' $((serial >> 16)) $((serial & 0xFFFF)))
  identifier=$("${command[@]}" --code-page "${page:-65001}" --user "$user" \
    --computer "$computer" --serial "$vol" | tr -d '\r')
  # The identifier is the MD5 of the seed text, whoever computes it.
  [ "$identifier" = "$(printf '%s' "$seed" | md5sum | cut -c1-32)" ] ||
    fail "$user under $page: machine-id printed [$identifier] for seed $seed"
  finding="ok,"
  [ "$want" = same ] && finding="cloned-volume,1"
  [ "$user" = PAWEŁ ] && [ "$want" != same ] && finding="cloned-volume,1"
  table+=$'\n'"$identifier,$user,$computer,$page"
  expected+=$'\n'"$identifier,$user,$computer,$page,$seed,$vol,$finding"
done
table+=$'\n'"00000000000000000000000000000000,bob,DESK-B,437"
expected+=$'\n'"00000000000000000000000000000000,bob,DESK-B,437,,,malformed,"
printf '%s\n' "$table" >fleet.csv

status=0
"${command[@]}" audit fleet.csv >audit.out 2>audit.err || status=$?
[ "$status" -eq 77 ] && exit 77
[ "$status" -eq 1 ] || fail "audit: exit $status, expected 1 (a malformed row): $(cat audit.err)"
got=$(tr -d '\r' <audit.out)
[ "$got" = "$expected" ] || fail "audit printed:
$got
expected:
$expected"
tr -d '\r' <audit.err | grep -q "fleet.csv, line 9: code_page '437' is not one of" ||
  fail "the malformed page is not named: $(cat audit.err)"
tr -d '\r' <audit.err | grep -q "warning: 1 name has non-ASCII characters" ||
  fail "the warning does not count only the row without a page: $(cat audit.err)"
echo "PASS: ${#rows[@]} rows in their own code pages, and a malformed one"
