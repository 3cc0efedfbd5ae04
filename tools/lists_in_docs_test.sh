#!/usr/bin/env bash
# The lists that the manual page and the tool's guide write out by hand (the
# commands, the audit's formats, the code pages) hold what the program's
# tables hold, as the program itself says them: its usage, audit's
# synopsis, and the message for a code page it does not take.
#   lists_in_docs_test.sh MACHINE_ID MANUAL_PAGE GUIDE
set -uo pipefail
machine_id=$1
page=$2
guide=$3
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

manual=$(MANWIDTH=200 man -l "$page" 2>/dev/null | sed 's/‐/-/g') || { echo "FAIL: man cannot render $page" >&2; exit 1; }
[ -n "$manual" ] || { echo "FAIL: $page renders empty" >&2; exit 1; }
commands=$("$machine_id" --help | sed -n 's/^\(usage:\|      \) machine-id \([a-z]\+\) .*/\2/p')
formats=$("$machine_id" audit --help | grep -o -- '--format [a-z|]*' | head -1 | cut -d' ' -f2 | tr '|' ' ')
pages_text=$("$machine_id" --code-page 1 --user u --computer c --serial 1 2>&1 |
  sed -n 's/.*expected one of \(.*\)$/\1/p')
[ -n "$commands" ] && [ -n "$formats" ] && [ -n "$pages_text" ] ||
  { echo "FAIL: the program's lists: [$commands] [$formats] [$pages_text]" >&2; exit 1; }
pages=$(sed 's/, /\n/g' <<<"$pages_text" | while read -r first to last; do
  if [ "$to" = to ]; then seq "$first" "$last"; else echo "$first"; fi
done)

# has_page TEXT PAGE: PAGE is named in TEXT, alone or in a range "A to B".
has_page() {
  grep -qw "$2" <<<"$1" && return 0
  local first last
  while read -r first last; do
    [ "$2" -ge "$first" ] && [ "$2" -le "$last" ] && return 0
  done < <(grep -oE '[0-9]{3,5} to [0-9]{3,5}' <<<"$1" | sed 's/ to / /')
  return 1
}

for doc in manual guide; do
  if [ "$doc" = manual ]; then text=$manual; else text=$(cat "$guide"); fi
  for command in $commands; do
    grep -q "machine-id $command" <<<"$text" || fail "the $doc lacks the command $command"
  done
  grep -q -- "--format $(tr ' ' '|' <<<"$formats")" <<<"$text" ||
    fail "the $doc does not list the formats as --format $(tr ' ' '|' <<<"$formats")"
  for page_number in $pages; do
    has_page "$text" "$page_number" || fail "the $doc lacks the code page $page_number"
  done
done
[ "$failures" -eq 0 ] || exit 1
echo "PASS: $(wc -w <<<"$commands") commands, $(wc -w <<<"$formats") formats and $(wc -w <<<"$pages") code pages, in the manual page and the guide"
