#!/usr/bin/env bash
# The Python package as a vendor meets it: the Linux wheel, installed into a
# fresh virtual environment with pip offline (nothing of the build tree on
# the path), passes test/test_hwid.py (pytest) against licences the
# openssl command line makes here and against machine-id; its wheel is
# tagged with the glibc its library needs; the sample licence screen tells
# the customer what each check means; a consumer and the sample
# type-check with mypy --strict; and the Windows wheels install for their
# platforms, their hwid.dll the developer zips' byte for byte.
#   package_test.sh WHEELS_DIR PYTHON MACHINE_ID LICENCE_TESTDATA TEST_LICENCES_SH DEVELOPER_ZIPS VERSION
set -uo pipefail
wheels=$(realpath "$1") python=$2 machine_id=$(realpath "$3") testdata=$(realpath "$4")
test_licences=$5 zips=$6 version=$7
here=$(cd "$(dirname "$0")" && pwd)
for module in venv pytest mypy; do
  "$python" -c "import $module" 2>/dev/null ||
    { echo "SKIPPED: $python has no $module (apt-get install python3-venv python3-pytest python3-mypy)"; exit 77; }
done
command -v openssl >/dev/null || { echo "SKIPPED: no openssl command"; exit 77; }
linux_wheel=$(ls "$wheels"/hwid-"$version"-py3-none-manylinux_2_*_x86_64.whl 2>/dev/null)
[ -f "$linux_wheel" ] || { echo "FAIL: no Linux wheel in $wheels (cmake --build --preset python makes them)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A fresh environment that sees Debian's pytest, and the wheel installed
# offline into it.
"$python" -m venv --system-site-packages "$work/venv" || { echo "FAIL: no venv" >&2; exit 1; }
"$work/venv/bin/python" -m pip install --no-index --no-deps --quiet "$linux_wheel" \
  >"$work/pip.log" 2>&1 || { echo "FAIL: pip install: $(cat "$work/pip.log")" >&2; exit 1; }
package=$("$work/venv/bin/python" -c 'import hwid, os; print(os.path.dirname(hwid.__file__))')
case "$package" in
  "$work"/venv/*) ;;
  *) fail "hwid was imported from $package, not the environment" ;;
esac
for file in __init__.py py.typed libhwid.so; do
  [ -f "$package/$file" ] || fail "the wheel lacks hwid/$file"
done
# The tag's glibc version is the newest the library needs.
needs=$(objdump -T "$package/libhwid.so" | grep -o 'GLIBC_2\.[0-9]*' | sort -t. -k2 -n | tail -1)
case "$linux_wheel" in
  *"manylinux_2_${needs#GLIBC_2.}_x86_64.whl") ;;
  *) fail "$(basename "$linux_wheel") is not tagged with $needs, the newest glibc its library needs" ;;
esac

bash "$test_licences" "$work/licences" "$testdata"
cp "$here/test/test_hwid.py" "$here/test/consumer.py" "$work/"
(cd "$work" && HWID_MACHINE_ID=$machine_id HWID_LICENCES=$work/licences \
  "$work/venv/bin/python" -m pytest -q -p no:cacheprovider test_hwid.py >"$work/pytest.log" 2>&1) ||
  fail "pytest: $(cat "$work/pytest.log")"
tail -1 "$work/pytest.log"
grep -qE '^[0-9]+ passed' <(tail -1 "$work/pytest.log") || fail "no test passed: $(cat "$work/pytest.log")"

# The sample licence screen.
sample=$here/samples/licence_screen.py
bash "$here/../licence_screen_test.sh" "$work/licences" "$work/venv/bin/python" "$sample" ||
  fail "the sample licence screen"

# The declarations, as a vendor's type checker reads the installed package.
(cd "$work" && "$python" -m mypy --strict --no-incremental --python-executable "$work/venv/bin/python" \
  consumer.py "$sample" >"$work/mypy.log" 2>&1) || fail "mypy --strict: $(cat "$work/mypy.log")"

# The Windows wheels, as pip installs them for Windows, carry the DLLs of
# the developer zips.
for wheel in win32:win32 win_amd64:win64; do
  tag=${wheel%:*} zip=${wheel#*:}
  target=$work/$tag
  "$work/venv/bin/python" -m pip install --no-index --no-deps --platform "$tag" \
    --only-binary=:all: --target "$target" --quiet "$wheels/hwid-$version-py3-none-$tag.whl" \
    >"$work/pip-$tag.log" 2>&1 || { fail "pip install for $tag: $(cat "$work/pip-$tag.log")"; continue; }
  cmp -s "$target/hwid/hwid.dll" "$zips/$zip/bin/hwid.dll" ||
    fail "the $tag wheel's hwid.dll is not the $zip developer zip's"
  [ -f "$target/hwid/libhwid.so" ] && fail "the $tag wheel carries libhwid.so"
  # Imported here, it says there is no library for this platform.
  said=$(cd "$target" && "$work/venv/bin/python" -c '
import hwid
try:
    hwid.machine_identifier()
except hwid.HwidError as error:
    print(error.status, error.code)' 2>&1)
  [ "$said" = "4 HWID_NOT_AVAILABLE" ] || fail "the $tag package on Linux said: $said"
done

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
