#!/usr/bin/env bash
# The package works for a vendor's developer: install the built tree, build
# a separate project against the installed files alone with
# find_package(hwid 1.0), and again with what pkg-config gives, and run it;
# the same for the C and C++ examples of the C interface, whose machine
# queries say here that they are not available (status 4). Installing
# touches only what it installs: a file of someone else's under the prefix
# keeps its time.
# A project in C alone builds through find_package(hwid) too, with the
# shared library and with the static one.
#   consumer_test.sh BUILD_DIR CONSUMER_SOURCE_DIR C_CONSUMER_DIR EXAMPLES_DIR VERSION [CMAKE_ARGS...]
# CMAKE_ARGS are the build's own compile and link flags (a sanitizer build's
# library needs its run time in the consumer too).
set -euo pipefail
build_dir=$1
consumer=$2
c_consumer=$3
examples=$4
version=$5
shift 5
work=$(mktemp -d /tmp/hwid-consumer.XXXXXX)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/installed/bin"
foreign=$work/installed/bin/someone-elses-program
touch -d '2001-02-03 04:05:06' "$foreign"
foreign_time=$(stat -c %Y "$foreign")
cmake --install "$build_dir" --prefix "$work/installed" >/dev/null
[ "$(stat -c %Y "$foreign")" = "$foreign_time" ] ||
  { echo "FAIL: installing changed the time of a file it did not install" >&2; exit 1; }
# What it did install has the fixed time (not that of the build).
[ "$(stat -c %Y "$work/installed/bin/machine-id")" -lt "$foreign_time" ] ||
  { echo "FAIL: an installed file has no fixed time" >&2; exit 1; }
# build_installed SOURCE BUILD: the project configured and built with the
# build's own flags, searching only the installed tree: not the build
# tree, nor the user's package registry.
cmake_args=("$@")
build_installed() {
  cmake -S "$1" -B "$2" -DCMAKE_PREFIX_PATH="$work/installed" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_BUILD_TYPE=Release "${cmake_args[@]}" \
    >"$2.log" 2>&1 && cmake --build "$2" >>"$2.log" 2>&1 || { cat "$2.log" >&2; exit 1; }
}
build_installed "$consumer" "$work/build"
grep -q "$work/installed" "$work/build/CMakeCache.txt" || { echo "FAIL: hwid not found in the installed tree" >&2; exit 1; }
output=$("$work/build/consumer")
[ "$output" = 9d95d5278cbd6ac4957bb0540dd6a07b ] || { echo "FAIL: printed '$output'" >&2; exit 1; }

# Without CMake: the compiler and pkg-config alone, searching the
# installed tree for hwid and the system only for what it requires
# (libcrypto). The build's own flags come from CMAKE_ARGS.
pc_files=$(find "$work/installed" -name hwid.pc)
[ -n "$pc_files" ] || { echo "FAIL: no hwid.pc installed" >&2; exit 1; }
system_pc_path=$(pkg-config --variable pc_path pkg-config)
export PKG_CONFIG_LIBDIR=$(dirname "$pc_files"):$system_pc_path PKG_CONFIG_PATH=
# What pkg-config links finds libhwid.so.1 where the linker found it.
LD_LIBRARY_PATH=$(pkg-config --variable libdir hwid)
export LD_LIBRARY_PATH
[ "$(pkg-config --modversion hwid)" = "$version" ] ||
  { echo "FAIL: pkg-config gives version '$(pkg-config --modversion hwid)'" >&2; exit 1; }
cxx_flags="" linker_flags=""
for arg in "$@"; do
  case "$arg" in
    -DCMAKE_CXX_FLAGS=*) cxx_flags=${arg#*=} ;;
    -DCMAKE_EXE_LINKER_FLAGS=*) linker_flags=${arg#*=} ;;
  esac
done
# shellcheck disable=SC2046,SC2086 # the flags are words
c++ -std=c++20 $cxx_flags "$consumer/main.cpp" $(pkg-config --cflags --libs hwid) $linker_flags \
  -o "$work/pkg-config-consumer" 2>"$work/pkg-config-build.log" ||
  { cat "$work/pkg-config-build.log" >&2; exit 1; }
output=$("$work/pkg-config-consumer")
[ "$output" = 9d95d5278cbd6ac4957bb0540dd6a07b ] ||
  { echo "FAIL: the pkg-config build printed '$output'" >&2; exit 1; }

# The C interface: the examples, through find_package and through
# pkg-config, report that this is not Windows.
not_available="status 4: This machine's properties can be read only on Windows."
# expect_not_available PROGRAM: it exits 1 saying so.
expect_not_available() {
  local status=0
  "$1" >"$work/example.out" 2>&1 || status=$?
  [ "$status" -eq 1 ] && [ "$(cat "$work/example.out")" = "$not_available" ] ||
    { echo "FAIL: $(basename "$1") ended with $status: $(cat "$work/example.out")" >&2; exit 1; }
}
build_installed "$examples" "$work/examples"
expect_not_available "$work/examples/print_identifier_c"
expect_not_available "$work/examples/print_identifier_cpp"
# shellcheck disable=SC2046,SC2086 # the flags are words
cc -std=c99 -Wall -Werror "$examples/print_identifier.c" $(pkg-config --cflags --libs hwid) \
  $linker_flags -o "$work/c-consumer" 2>"$work/c-build.log" ||
  { cat "$work/c-build.log" >&2; exit 1; }
expect_not_available "$work/c-consumer"

# A project in C alone, through find_package: hwid::hwid is libhwid.so.1,
# and hwid::hwid_static brings the C++ run time it needs.
build_installed "$c_consumer" "$work/c-project"
for linkage in "" _static; do
  output=$("$work/c-project/c_consumer$linkage")
  [ "$output" = "9d95d5278cbd6ac4957bb0540dd6a07b 7" ] ||
    { echo "FAIL: the C project (hwid::hwid$linkage) printed '$output'" >&2; exit 1; }
done
readelf -d "$work/c-project/c_consumer" | grep -q 'NEEDED.*\[libhwid\.so\.1\]' ||
  { echo "FAIL: hwid::hwid is not libhwid.so.1" >&2; exit 1; }

# A version the package does not promise is refused.
cp -r "$consumer" "$work/wants-2.0"
sed -i 's/find_package(hwid 1.0 REQUIRED)/find_package(hwid 2.0 REQUIRED)/' "$work/wants-2.0/CMakeLists.txt"
if cmake -S "$work/wants-2.0" -B "$work/build-2.0" -DCMAKE_PREFIX_PATH="$work/installed" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >/dev/null 2>&1; then
  echo "FAIL: find_package(hwid 2.0) accepted version 1" >&2
  exit 1
fi
echo "PASS"
