#!/usr/bin/env bash
# The npm package as a vendor meets it: the tarball installs into an empty
# folder with nothing fetched; it holds the entries, the declarations and
# the three platforms' addons, the Windows ones importing system DLLs
# alone; then, natively, the tests of hwid.test.mjs (node --test) against
# licences the openssl command line makes here and against machine-id; on a
# platform without an addon, require('hwid') succeeds and calls say so;
# and a TypeScript consumer compiles with tsc --strict.
#   package_test.sh TARBALL MACHINE_ID NODE_DEV_DIR LICENCE_TESTDATA MINGW_OBJDUMP
set -uo pipefail
tarball=$(realpath "$1") machine_id=$(realpath "$2") node_dev=$(realpath "$3") testdata=$(realpath "$4") objdump=$5
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$tarball" ] || { echo "FAIL: no package at $tarball (cmake --build --preset npm makes it)" >&2; exit 1; }
command -v openssl >/dev/null || { echo "SKIPPED: no openssl command"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# Installed as a vendor would, offline: it needs nothing from the registry.
mkdir "$work/app"
(cd "$work/app" && npm init -y >/dev/null &&
  npm install --offline --no-audit --no-fund "$tarball" >"$work/install.log" 2>&1) ||
  { echo "FAIL: npm install: $(cat "$work/install.log")" >&2; exit 1; }
package=$work/app/node_modules/hwid
for file in hwid.js hwid.mjs hwid.d.ts package.json README.md LICENSE \
  prebuilds/linux-x64/hwid.node prebuilds/win32-x64/hwid.node prebuilds/win32-ia32/hwid.node; do
  [ -f "$package/$file" ] || fail "the package lacks $file"
done
grep -q '"dependencies"' "$package/package.json" && fail "the package has dependencies"
for addon in "$package"/prebuilds/win32-*/hwid.node; do
  imports=$("$objdump" -p "$addon" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
  [ "$imports" = "advapi32.dll bcrypt.dll kernel32.dll msvcrt.dll " ] ||
    fail "$addon imports [$imports], not Windows' own DLLs alone"
done

# Licences signed by openssl: the fixture's keys, texts of our own.
bash "$here/../test_licences.sh" "$work/licences" "$testdata"

cp "$here/test/hwid.test.mjs" "$work/app/"
(cd "$work/app" && HWID_MACHINE_ID=$machine_id HWID_LICENCES=$work/licences \
  node --test hwid.test.mjs >"$work/test.log" 2>&1) ||
  fail "node --test: $(cat "$work/test.log")"
grep -q '^# pass [1-9]' "$work/test.log" || fail "no test passed: $(cat "$work/test.log")"
grep -E '^# (tests|pass|fail)' "$work/test.log" | tr '\n' ' '
echo

# Elsewhere (here, an arm64 process): loads, and each call names the platform.
cat >"$work/app/elsewhere.cjs" <<'JS'
Object.defineProperty(process, 'arch', { value: 'arm64' });
const hwid = require('hwid');
try {
  hwid.deriveIdentifier({ user: 'dev01', computer: 'PC-4F', serial: 1 });
  console.log('no error');
} catch (error) {
  console.log(error instanceof hwid.HwidError, error.status, error.code, error.message);
}
JS
said=$(cd "$work/app" && node elsewhere.cjs 2>&1)
[ "$said" = "true 4 HWID_NOT_AVAILABLE hwid has no addon for linux-arm64: it runs on win32-ia32, win32-x64, linux-x64." ] ||
  fail "on another platform: [$said]"

# The declarations, as a TypeScript vendor compiles against them.
cp "$here/test/consumer.ts" "$work/app/"
cat >"$work/app/tsconfig.json" <<'JSON'
{ "compilerOptions": { "strict": true, "module": "nodenext", "moduleResolution": "nodenext",
  "target": "es2022", "noEmit": true, "types": [], "lib": ["es2022"] },
  "files": ["consumer.ts", "buffer.d.ts"] }
JSON
# Buffer without @types/node: the consumer passes one as the Uint8Array it is.
echo 'declare const Buffer: { from(text: string): Uint8Array };' >"$work/app/buffer.d.ts"
(cd "$work/app" && node "$node_dev/node_modules/typescript/bin/tsc" -p . >"$work/tsc.log" 2>&1) ||
  fail "tsc --strict: $(cat "$work/tsc.log")"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
