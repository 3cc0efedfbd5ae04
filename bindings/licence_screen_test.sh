#!/usr/bin/env bash
# A package's sample licence screen, run as COMMAND... LICENCE [IDENTIFIER]:
# for a licence, for another machine's, for an edited one, and with no
# identifier to be had here, each with its exit status and the last line
# it tells the customer. Prints each failure; exits 1 on any.
#   licence_screen_test.sh LICENCES_DIR COMMAND...
set -uo pipefail
licences=$1
shift
failures=0
screen() {  # screen EXPECTED_STATUS EXPECTED_LAST_LINE ARGUMENTS...
  local expected_status=$1 expected=$2 status=0 said
  shift 2
  said=$("$@" 2>&1) || status=$?
  if [ "$status" != "$expected_status" ] || [ "$(echo "$said" | tail -1)" != "$expected" ]; then
    echo "FAIL: $* ended with $status: $said" >&2
    failures=$((failures + 1))
  fi
}
dev01=9d95d5278cbd6ac4957bb0540dd6a07b other=0123456789abcdef0123456789abcdef
screen 0 "Licensed to Zoë Müller until 2099-12-31." "$@" "$licences/valid.licence" "$dev01"
screen 1 "This licence is for another computer or user account. This computer's identifier is $other." \
  "$@" "$licences/valid.licence" "$other"
screen 1 "This licence was not issued for this product, or was changed." \
  "$@" "$licences/edited.licence" "$dev01"
screen 1 "This computer's identifier could not be read: This machine's properties can be read only on Windows." \
  "$@" "$licences/valid.licence"
[ "$failures" -eq 0 ]
