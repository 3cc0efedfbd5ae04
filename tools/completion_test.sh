#!/usr/bin/env bash
# The bash completion offers machine-id's subcommand and options in their
# places, and nothing after an option that takes the user's own value.
#   completion_test.sh COMPLETION_FILE
set -uo pipefail
completion=$1
bash_completion=/usr/share/bash-completion/bash_completion
[ -f "$bash_completion" ] || { echo "FAIL: $bash_completion missing (apt-get install bash-completion)" >&2; exit 1; }

# complete WORD...: what completing the last WORD offers, sorted, one line.
complete_words() {
  bash -c '
    source "$1" && source "$2" || exit 1
    shift 2
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    _machine_id
    [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "
  ' complete "$bash_completion" "$completion" "$@"
}

failures=0
expect() {
  local expected=$1
  shift
  local got
  got=$(complete_words "$@")
  if [ "$got" != "$expected" ]; then
    echo "FAIL: completing '$*' offers [$got], expected [$expected]" >&2
    failures=$((failures + 1))
  fi
}
expect "recover " machine-id rec
expect "--code-page --computer --explain --help --serial --user --version audit licence recover " \
  machine-id ""
expect "--help check issue keygen public " machine-id licence ""
expect "--allow-expired --expires --field --help --identifier --key --output " machine-id licence issue --
expect "--help --identifier --on " machine-id licence check --public key.pem --
expect "c csharp javascript python " machine-id licence public --as ""
expect "--threads " machine-id recover --th
expect "--code-page --computer --explain --serial " machine-id --user dev01 --
expect "" machine-id --serial ""
expect "" machine-id recover --threads ""
expect "1250 1251 1252 1253 1254 1255 1256 1257 1258 " machine-id --code-page 12
expect "jsonl " machine-id audit --format j
expect "--format --help --threads " machine-id audit --code-page 1252 --
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
