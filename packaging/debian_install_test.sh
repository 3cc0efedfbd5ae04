#!/usr/bin/env bash
# The .debs as a Debian user installs them, with dpkg into a root of the
# test's own: over an earlier release's single package hwid, which they
# replace; then machine-id runs, and a C program built against the -dev
# package's files links libhwid.so.1 from the library's package.
#   debian_install_test.sh BUILD_DIR
set -uo pipefail
build_dir=$(realpath "$1")
command -v dpkg >/dev/null || { echo "SKIPPED: no dpkg"; exit 77; }
work=$(mktemp -d /tmp/hwid-debian-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/debs" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -20 "$work/cpack.log")"
root=$work/root admin=$work/admin
mkdir -p "$root" "$admin/info" "$admin/updates" "$admin/triggers"
touch "$admin/status" "$admin/available"
# The system's own packages are not in this root's database: their
# dependencies are taken as met.
install() { dpkg --root="$root" --admindir="$admin" --force-not-root --force-depends "$@"; }

# An earlier release: one package, hwid, with machine-id and the headers.
mkdir -p "$work/old/DEBIAN" "$work/old/usr/bin" "$work/old/usr/include"
printf 'Package: hwid\nVersion: 1.2.0\nArchitecture: %s\nMaintainer: The HWID authors <hwid@example.org>\nDescription: an earlier release\n' \
  "$(dpkg --print-architecture)" >"$work/old/DEBIAN/control"
echo old >"$work/old/usr/bin/machine-id"
echo old >"$work/old/usr/include/hwid.h"
dpkg-deb --root-owner-group --build "$work/old" "$work/hwid-old.deb" >/dev/null ||
  fail "could not make the earlier release's package"
install -i "$work/hwid-old.deb" >"$work/old.log" 2>&1 || fail "the earlier release: $(cat "$work/old.log")"

install -i "$work"/debs/*.deb >"$work/install.log" 2>&1 || fail "dpkg -i: $(cat "$work/install.log")"
installed=$(dpkg-query --admindir="$admin" -W -f='${Package} ${Status}\n' | grep ' installed$' |
  cut -d' ' -f1 | sort | tr '\n' ' ')
[ "$installed" = "libhwid-dev libhwid1 machine-id " ] || fail "installed: [$installed]"

said=$("$root/usr/bin/machine-id" --user dev01 --computer PC-4F --serial 1A2B-3C4D 2>&1)
[ "$said" = 9d95d5278cbd6ac4957bb0540dd6a07b ] || fail "the installed machine-id said: $said"
libdir=$(dirname "$(find "$root/usr/lib" -name libhwid.so.1)")
[ -e "$libdir/libhwid.so" ] || fail "no libhwid.so link for the linker"
cat >"$work/program.c" <<'C'
#include <hwid.h>
#include <stdio.h>
int main(void) {
  char identifier[HWID_IDENTIFIER_SIZE];
  int status = hwid_derive_identifier("dev01", 5, 0x1A2B3C4Du, "PC-4F", 5, identifier,
                                      sizeof identifier);
  printf("%s %s\n", status == HWID_OK ? identifier : "failed", hwid_version());
  return 0;
}
C
cc -Wall -Werror "$work/program.c" -I"$root/usr/include" -L"$libdir" -lhwid -o "$work/program" \
  2>"$work/cc.log" || fail "building against the -dev package: $(cat "$work/cc.log")"
said=$(LD_LIBRARY_PATH=$libdir "$work/program")
[ "$said" = "9d95d5278cbd6ac4957bb0540dd6a07b $(dpkg-deb -f "$work"/debs/libhwid1_*.deb Version)" ] ||
  fail "the program linked against libhwid.so.1 said: $said"
echo "PASS: $installed"
