#!/usr/bin/env bash
# libhwid.so as other programs link and load it: both builds are
# libhwid.so.1 by soname and export exactly the calls hwid.h declares,
# under the version HWID_1; Debian's uses the system's libcrypto, and the
# standalone one (the wheel's and the NuGet package's) needs only what the
# manylinux policy lets a wheel need.
# A sanitizer build (SANITIZED yes) may need its sanitizers' run time too.
#   shared_library_test.sh HWID_H SHARED STANDALONE SANITIZED
set -uo pipefail
header=$1 sanitized=$4
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

declared=$(grep -oE 'HWID_CALL \*?hwid_[a-z_]+\(' "$header" | grep -oE 'hwid_[a-z_]+' | sort)
[ "$(echo "$declared" | wc -l)" -ge 13 ] || fail "read too few calls from $header: $declared"
for library in "$2" "$3"; do
  name=$(basename "$library")
  soname=$(readelf -d "$library" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
  [ "$soname" = libhwid.so.1 ] || fail "$name's soname is '$soname'"
  exported=$(nm -D --defined-only "$library" | awk '$2 != "A" { print $3 }' | sort)
  [ "$exported" = "$(echo "$declared" | sed 's/$/@@HWID_1/')" ] ||
    fail "$name exports, beside hwid.h's calls: $(comm -3 <(echo "$exported") <(echo "$declared" | sed 's/$/@@HWID_1/') | tr '\n' ' ')"
done
needed() { readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' '; }
case " $(needed "$2")" in
  *" libcrypto.so.3 "*) ;;
  *) fail "the Debian build does not use the system's libcrypto: $(needed "$2")" ;;
esac
for library in $(needed "$3"); do
  case "$library" in
    libc.so.6 | libm.so.6 | libdl.so.2 | libpthread.so.0 | librt.so.1 | ld-linux-x86-64.so.2) ;;
    libasan.so.* | libubsan.so.*) [ "$sanitized" = yes ] || fail "the standalone build needs $library" ;;
    *) fail "the standalone build needs $library, which a manylinux wheel may not" ;;
  esac
done
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
