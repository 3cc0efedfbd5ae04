#!/usr/bin/env bash
# Checks a shipped hwid.exe as a file: what Windows will load.
#   executable_test.sh OBJDUMP HWID_EXE VISTA_IMPORTS i686|x86_64
set -euo pipefail
objdump=$1
exe=$2
vista_imports=$3
arch=$4

fail() {
  echo "FAIL ($arch): $*" >&2
  exit 1
}

# What else differs between the two: the PE magic and the size of an
# import address table slot.
case "$arch" in
  i686) magic=010b slot_size=4 ;;
  x86_64) magic=020b slot_size=8 ;;
  *) fail "unknown architecture" ;;
esac

source "$(dirname "$0")/../cmake/pe_image.sh"
check_pe_image "$exe" "ADVAPI32.DLL KERNEL32.DLL MSVCRT.DLL OLE32.DLL SHELL32.DLL " \
  "$vista_imports"
[ "$(field Magic)" = "$magic" ] || fail "PE magic is not $magic"
[ "$(field Subsystem)" = 00000003 ] || fail "not the console subsystem"
[ "$(field MajorSubsystemVersion).$(field MinorSubsystemVersion)" = 6.0 ] ||
  fail "subsystem version is not 6.0"

# The shell call is made with COM initialised around it: the code refers
# to CoInitializeEx, ShellExecuteA and CoUninitialize once each, in that
# order. Each is reached through its slot in the import address table:
# ImageBase + the DLL's first thunk + one slot per function before it. An
# x86 call names the slot's address ("call *0x..."); an x86-64 call is
# relative to the instruction, and objdump gives the address after "#".
image_base=$((16#$(field ImageBase)))
slots=$(while read -r line; do
  if [[ $line =~ ^[0-9a-f]+[[:space:]]+[0-9a-f]+\ [0-9a-f]+\ [0-9a-f]+\ [0-9a-f]+\ ([0-9a-f]+)$ ]]; then
    thunk=$((16#${BASH_REMATCH[1]}))
    n=0
  elif [[ $line =~ ^[0-9a-f]+[[:space:]]+[0-9]+\ +([A-Za-z_][A-Za-z0-9_]*)$ ]]; then
    printf '%x %s\n' $((image_base + thunk + slot_size * n)) "${BASH_REMATCH[1]}"
    n=$((n + 1))
  fi
done <<<"$headers")
slot_of() { awk -v f="$1" '$2 == f { print $1 }' <<<"$slots"; }
# On x86-64 the linker also emits an import stub per function, a plain
# "jmp *slot" that code may call by address; the compiler's own tail calls
# through a slot carry a REX.W prefix, as Windows' x86-64 unwinder demands.
# So there a plain jump to a slot is a stub, and a call to it is a call of
# its function.
disassembly=$("$objdump" -d --no-show-raw-insn "$exe")
references=$(awk -v x64="$([ "$arch" = x86_64 ] && echo 1 || echo 0)" \
  -v ci="*0x$(slot_of CoInitializeEx)" -v se="*0x$(slot_of ShellExecuteA)" \
  -v cu="*0x$(slot_of CoUninitialize)" '
  BEGIN { name[ci] = "CoInitializeEx"; name[se] = "ShellExecuteA"; name[cu] = "CoUninitialize" }
  { rex_w = $2 == "rex.W"; if (rex_w) { $2 = $3; $3 = $4; $4 = $5; $5 = $6 } }
  $2 != "call" && $2 != "jmp" { next }
  { target = $3 ~ /\(%rip\)$/ && $4 == "#" ? "*" $5 : $3
    stub = x64 && $2 == "jmp" && !rex_w && target ~ /^\*/ && target in name }
  # First reading: the stubs, named by their address.
  FNR == NR { if (stub) name["0x" substr($1, 1, length($1) - 1)] = name[target]; next }
  target in name && !stub { print name[target] }' <(echo "$disassembly") <(echo "$disassembly") |
  tr '\n' ' ')
[ "$references" = "CoInitializeEx ShellExecuteA CoUninitialize " ] ||
  fail "the shell call is not made between CoInitializeEx and CoUninitialize: $references"

# The manifest, resource 1 of type RT_MANIFEST (24): the entry after the
# type's is its name's.
resource_names=$(grep -A100 'Type Table' <<<"$headers" |
  awk '/Entry: ID: 0x000018,/ { type = 1; next } type && /Entry: ID:/ { print $4; exit }')
[ -n "$resource_names" ] || fail "no RT_MANIFEST resource"
[ "$resource_names" = "0x000001," ] || fail "the manifest is not resource 1: $resource_names"

# The embedded manifest, parsed as XML: Windows refuses to start a program
# whose manifest is malformed.
start=$(LC_ALL=C grep -obUa '<?xml version' "$exe" | head -1 | cut -d: -f1)
end=$(LC_ALL=C grep -obUa '</assembly>' "$exe" | head -1 | cut -d: -f1)
[ -n "$start" ] && [ -n "$end" ] || fail "no manifest text in the image"
manifest=$(dd if="$exe" bs=1 skip="$start" count=$((end - start + 11)) status=none)
xmllint --noout - <<<"$manifest" || fail "the embedded manifest is not well-formed XML"
level_of() {
  xmllint --xpath "string(//*[local-name()='requestedExecutionLevel']/@$1)" - <<<"$manifest"
}
[ "$(level_of level)" = requireAdministrator ] || fail "execution level: $(level_of level)"
[ "$(level_of uiAccess)" = false ] || fail "uiAccess: $(level_of uiAccess)"

echo "PASS"
