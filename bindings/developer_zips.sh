#!/usr/bin/env bash
# The developer zips of both Windows trees (built), made and unpacked into
# DIR/win32 and DIR/win64: the wheels and the NuGet package carry their
# hwid.dll, signed as the zips' is.
#   developer_zips.sh DIR SOURCE_DIR
set -euo pipefail
dir=$1 source_dir=$2
rm -rf "$dir"
for tree in windows:win32 windows-x64:win64; do
  preset=${tree%:*} platform=${tree#*:}
  config=$source_dir/build/$preset/CPackConfig.cmake
  [ -f "$config" ] || { echo "FAIL: no $preset tree to package ($config)" >&2; exit 1; }
  cpack --config "$config" -D CPACK_COMPONENTS_ALL=developer -B "$dir" >"$dir.$preset.log" 2>&1 ||
    { tail -20 "$dir.$preset.log" >&2; exit 1; }
  unzip -q -d "$dir/$platform" "$dir"/hwid-*-"$platform"-dev.zip
done
echo "PASS: $(cd "$dir" && ls -- *.zip | tr '\n' ' ')"
