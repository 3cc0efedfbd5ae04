#!/usr/bin/env bash
# One wheel of the hwid package: the configured wrapper and its native
# library, tagged py3-none-PLATFORM, into OUT_DIR. PLATFORM manylinux_x86_64
# becomes manylinux_2_X_x86_64, X the newest glibc version whose symbols the
# library needs, so that pip installs it only where glibc has them.
#   build_wheel.sh PYTHON SOURCE_DIR CONFIGURED_DIR OUT_DIR VERSION PLATFORM LIBRARY
set -euo pipefail
python=$1 source_dir=$2 configured=$3 out=$4 version=$5 platform=$6 library=$7
[ -f "$library" ] || { echo "no native library $library for the $platform wheel" >&2; exit 1; }
"$python" -c 'import build, setuptools, wheel' 2>/dev/null || {
  echo "building wheels needs Debian's python3-build, python3-setuptools and python3-wheel" >&2
  exit 1
}
if [ "$platform" = manylinux_x86_64 ]; then
  glibc=$(objdump -T "$library" | grep -o 'GLIBC_2\.[0-9]*' | sort -t. -k2 -n | tail -1)
  platform=manylinux_2_${glibc#GLIBC_2.}_x86_64
  native=libhwid.so
else
  native=hwid.dll
fi
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/hwid"
cp "$configured/pyproject.toml" "$source_dir/README.md" "$source_dir/../../LICENSE" "$stage/"
cp "$configured/hwid/__init__.py" "$source_dir/hwid/py.typed" "$stage/hwid/"
cp "$library" "$stage/hwid/$native"
printf '[bdist_wheel]\npython_tag = py3\nplat_name = %s\n' "$platform" >"$stage/setup.cfg"
# Reproducible: the archive's times fixed, as the other packages' are.
(cd "$stage" && SOURCE_DATE_EPOCH=315532800 "$python" -m build --wheel --no-isolation \
  --outdir "$out" . >"$stage/build.log" 2>&1) || { cat "$stage/build.log" >&2; exit 1; }
ls "$out/hwid-$version-py3-none-$platform.whl"
