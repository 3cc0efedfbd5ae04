#!/usr/bin/env bash
# Checks a shipped hwid.dll and its import libraries as files: what Windows
# loads and what a developer's linker reads.
#   dll_test.sh OBJDUMP NM LLVM_READOBJ DLL MINGW_IMPORT_LIB MSVC_IMPORT_LIB VISTA_IMPORTS i686|x86_64
set -euo pipefail
objdump=$1 nm=$2 llvm_readobj=$3 dll=$4 mingw_lib=$5 msvc_lib=$6 vista_imports=$7 arch=$8

fail() {
  echo "FAIL ($arch): $*" >&2
  exit 1
}

source "$(dirname "$0")/../cmake/pe_image.sh"
check_pe_image "$dll" "ADVAPI32.DLL BCRYPT.DLL KERNEL32.DLL MSVCRT.DLL " "$vista_imports"
# IMAGE_FILE_DLL (0x2000).
((($(field Characteristics)) & 0x2000)) || fail "not a DLL"

# The thirteen functions, exported by their plain names and nothing else.
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
  awk '/\[ *[0-9]+\]/ { print $3 }' | tr '\n' ' ')
expected="hwid_check_licence hwid_check_licence_for hwid_check_licence_given hwid_derive_identifier hwid_licence_field hwid_licence_line hwid_machine_identifier hwid_machine_properties hwid_name_bytes hwid_parse_serial hwid_status_name hwid_status_text hwid_version "
[ "$exports" = "$expected" ] || fail "exports: $exports"

# Both import libraries define each function as a caller's compiler names
# it: on x86, stdcall's _name@N, N the bytes of its arguments (which shows
# the functions are stdcall, as WINAPI is); on x86-64, the plain name.
if [ "$arch" = i686 ]; then
  symbols="_hwid_check_licence@16 _hwid_check_licence_for@20 _hwid_check_licence_given@24 _hwid_derive_identifier@28 _hwid_licence_field@28 _hwid_licence_line@36 _hwid_machine_identifier@8 _hwid_machine_properties@20 _hwid_name_bytes@24 _hwid_parse_serial@8 _hwid_status_name@4 _hwid_status_text@4 _hwid_version@0"
else
  symbols="hwid_check_licence hwid_check_licence_for hwid_check_licence_given hwid_derive_identifier hwid_licence_field hwid_licence_line hwid_machine_identifier hwid_machine_properties hwid_name_bytes hwid_parse_serial hwid_status_name hwid_status_text hwid_version"
fi
mingw_symbols=$("$nm" "$mingw_lib")
msvc_symbols=$("$llvm_readobj" "$msvc_lib")
for symbol in $symbols; do
  grep -qE " T ${symbol}\$" <<<"$mingw_symbols" || fail "$(basename "$mingw_lib") lacks $symbol"
  grep -qE " I __imp_${symbol}\$" <<<"$mingw_symbols" ||
    fail "$(basename "$mingw_lib") lacks __imp_$symbol"
  grep -qE "^Symbol: __imp_${symbol}\$" <<<"$msvc_symbols" ||
    fail "$(basename "$msvc_lib") lacks __imp_$symbol"
done
# Where the symbols are decorated, both import the plain exported name.
if [ "$arch" = i686 ]; then
  grep -q 'hwid_version\.\.' <<<"$("$objdump" -s -j '.idata$6' "$mingw_lib")" ||
    fail "$(basename "$mingw_lib") does not import the plain names"
  [ "$(grep -c '^Name type: undecorate$' <<<"$msvc_symbols")" = 13 ] ||
    fail "$(basename "$msvc_lib") does not import the plain names"
fi
echo "PASS"
