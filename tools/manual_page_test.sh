#!/usr/bin/env bash
# The manual page cannot drift from the program: every option that
# `machine-id --help` and each subcommand's --help print appears in it,
# and so does each audit finding,
# and man renders it without a warning.
#   manual_page_test.sh MACHINE_ID MANUAL_PAGE
set -euo pipefail
machine_id=$1
page=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rendered=$(MANWIDTH=80 man --warnings -l "$page" 2>"$page.warnings") ||
  fail "man could not render $page"
[ ! -s "$page.warnings" ] || fail "man warns: $(cat "$page.warnings")"
rm -f "$page.warnings"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS 'EXIT STATUS' EXAMPLES 'SEE ALSO'; do
  grep -qx "$section" <<<"$rendered" || fail "no section $section"
done

help=$("$machine_id" --help; "$machine_id" recover --help; "$machine_id" audit --help
  for command in keygen issue check; do "$machine_id" licence "$command" --help; done)
options=$(grep -oE -- '--[a-z][a-z-]*' <<<"$help" | sort -u)
[ -n "$options" ] || fail "no options found in --help"
for option in $options; do
  grep -qF -- "$option" <<<"$rendered" || fail "$option is in --help but not in the manual page"
done
for subcommand in recover audit "licence keygen" "licence issue" "licence check"; do
  grep -q "machine-id $subcommand" <<<"$rendered" || fail "the subcommand $subcommand is missing"
done
for finding in malformed not-hwid cloned-volume shared-identifier duplicate; do
  grep -qF -- "$finding" <<<"$rendered" || fail "the finding $finding is missing"
done
echo "PASS: $(wc -w <<<"$options") options, all in the manual page"
