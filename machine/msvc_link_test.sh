#!/usr/bin/env bash
# hwid.lib, the import library for Microsoft's linker, links a program as
# Visual Studio would (clang for the MSVC ABI, lld-link), and the program
# runs against hwid.dll under Wine.
#   msvc_link_test.sh ARCH SOURCE HEADER_DIR VERSION_HEADER_DIR HWID_LIB HWID_DLL WINE_RUN...
set -uo pipefail
arch=$1 source=$2 header_dir=$3 version_dir=$4 hwid_lib=$5 hwid_dll=$6
shift 6
wine_run=("$@")
for tool in clang lld-link llvm-dlltool; do
  command -v "$tool" >/dev/null || command -v "$tool-14" >/dev/null ||
    { echo "SKIPPED: no $tool (apt-get install clang lld llvm-14)"; exit 77; }
done
tool() { if command -v "$1" >/dev/null; then echo "$1"; else echo "$1-14"; fi; }
if [ "$arch" = i686 ]; then
  target=i686-pc-windows-msvc machine=i386 link_machine=X86 entry=_start@0
else
  target=x86_64-pc-windows-msvc machine=i386:x86-64 link_machine=X64 entry=start
fi
work=$(mktemp -d /tmp/hwid-msvc-link.XXXXXX)
trap 'rm -rf "$work"' EXIT
includes=(-I "$header_dir" -I "$version_dir")
"$(tool clang)" --target="$target" -ffreestanding -fno-stack-protector -O1 -Wall -Werror \
  "${includes[@]}" -c "$source" -o "$work/consumer.obj" ||
  { echo "FAIL: clang could not compile $source for $target" >&2; exit 1; }
# kernel32's three functions, as an import library of the same kind.
if [ "$arch" = i686 ]; then
  printf 'LIBRARY KERNEL32.dll\nEXPORTS\nGetStdHandle@4\nWriteFile@20\nExitProcess@4\n' >"$work/kernel32.def"
else
  printf 'LIBRARY KERNEL32.dll\nEXPORTS\nGetStdHandle\nWriteFile\nExitProcess\n' >"$work/kernel32.def"
fi
"$(tool llvm-dlltool)" -m "$machine" -k -d "$work/kernel32.def" -l "$work/kernel32.lib" ||
  { echo "FAIL: no kernel32.lib" >&2; exit 1; }
"$(tool lld-link)" /nologo /machine:"$link_machine" /subsystem:console /entry:"${entry#_}" \
  /nodefaultlib /out:"$work/consumer.exe" "$work/consumer.obj" "$hwid_lib" "$work/kernel32.lib" \
  2>"$work/link.log" || { echo "FAIL: lld-link: $(cat "$work/link.log")" >&2; exit 1; }
cp "$hwid_dll" "$work/"
status=0
output=$("${wine_run[@]}" "$work/consumer.exe" 2>&1) || status=$?
[ "$status" -eq 77 ] && { echo "$output"; exit 77; }
output=$(tr -d '\r' <<<"$output")
expected="derive_identifier 9d95d5278cbd6ac4957bb0540dd6a07b
version $(sed -n 's/^#define HWID_VERSION_MAJOR //p' "$version_dir/hwid_version.h").*"
licence="licence The public key text is not the PEM text of P-256 public keys (a length that counts a string's terminating NUL is one byte too long)."
[ "$status" -eq 0 ] && [[ "$(head -2 <<<"$output")" =~ ^$expected$ ]] &&
  [ "$(sed -n 3p <<<"$output")" = "$licence" ] ||
  { echo "FAIL: the program linked with hwid.lib: status $status, printed [$output]" >&2; exit 1; }
echo "PASS: linked by lld-link against $(basename "$hwid_lib"), run under Wine"
