#!/usr/bin/env bash
# The NuGet package as a vendor meets it: installed by nuget from its
# folder into an empty one; its Windows DLLs the developer zips' byte for
# byte; test/HwidTest.cs, compiled by Mono's compiler against the
# installed wrapper, run by mono against the installed linux-x64 library;
# and the sample licence screen as a .NET Framework project builds it with
# the package's .targets, which copies the Windows DLL it needs.
#   package_test.sh NUGET_DIR VERSION MACHINE_ID LICENCE_TESTDATA TEST_LICENCES_SH DEVELOPER_ZIPS
set -uo pipefail
source=$(realpath "$1") version=$2 machine_id=$(realpath "$3") testdata=$(realpath "$4")
test_licences=$5 zips=$6
here=$(cd "$(dirname "$0")" && pwd)
for tool in nuget mcs mono xbuild openssl; do
  command -v "$tool" >/dev/null || { echo "SKIPPED: no $tool (apt-get install mono-devel nuget openssl)"; exit 77; }
done
[ -f "$source/Hwid.$version.nupkg" ] ||
  { echo "FAIL: no Hwid.$version.nupkg in $source (cmake --build --preset nuget makes it)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

(cd "$work" && HOME=$work/home nuget install Hwid -Version "$version" -Source "$source" \
  -OutputDirectory "$work/packages" -NonInteractive >"$work/install.log" 2>&1) ||
  { echo "FAIL: nuget install: $(cat "$work/install.log")" >&2; exit 1; }
package=$work/packages/Hwid.$version
for file in lib/netstandard2.0/Hwid.Net.dll runtimes/win-x86/native/hwid.dll \
  runtimes/win-x64/native/hwid.dll runtimes/linux-x64/native/libhwid.so \
  build/Hwid.targets buildTransitive/Hwid.targets LICENSE README.md; do
  [ -f "$package/$file" ] || fail "the package lacks $file"
done
for dll in win-x86:win32 win-x64:win64; do
  cmp -s "$package/runtimes/${dll%:*}/native/hwid.dll" "$zips/${dll#*:}/bin/hwid.dll" ||
    fail "runtimes/${dll%:*}/native/hwid.dll is not the ${dll#*:} developer zip's"
done

bash "$test_licences" "$work/licences" "$testdata"
# Mono's facade, through which a .NET Framework program reads a .NET
# Standard assembly.
facade=$(dirname "$(command -v mcs)")/../lib/mono/4.5/Facades/netstandard.dll
mkdir "$work/test"
mcs -nologo -warnaserror -out:"$work/test/HwidTest.exe" -r:"$package/lib/netstandard2.0/Hwid.Net.dll" \
  -r:"$facade" -r:System.Core.dll \
  "$here/test/HwidTest.cs" >"$work/mcs.log" 2>&1 || fail "HwidTest.cs: $(cat "$work/mcs.log")"
if [ -f "$work/test/HwidTest.exe" ]; then
  (cd "$work/test" && MONO_PATH=$package/lib/netstandard2.0 \
    LD_LIBRARY_PATH=$package/runtimes/linux-x64/native HWID_MACHINE_ID=$machine_id \
    HWID_LICENCES=$work/licences mono HwidTest.exe >"$work/test.log" 2>&1) ||
    fail "HwidTest: $(cat "$work/test.log")"
  tail -1 "$work/test.log"
fi

# A .NET Framework program, built with the package's .targets for x86, x64
# and AnyCPU, gets the DLL of its platform beside it (AnyCPU: both, in x86\
# and x64\), and no two of its files share a name but for case (Windows'
# file names are case-blind).
mkdir "$work/framework"
cp "$here/test/FrameworkApp.csproj" "$here/samples/LicenceScreen.cs" "$work/framework/"
for platform in x86:win-x86:hwid.dll x64:win-x64:hwid.dll AnyCPU:win-x86:x86/hwid.dll AnyCPU:win-x64:x64/hwid.dll; do
  IFS=: read -r target runtime file <<<"$platform"
  output=$work/framework/bin/$target
  [ -d "$output" ] || (cd "$work/framework" && xbuild /nologo /verbosity:quiet /p:Platform="$target" \
    /p:HwidPackage="$package" /p:NetStandardFacade="$facade" /p:Sample=LicenceScreen.cs \
    FrameworkApp.csproj >"$work/xbuild-$target.log" 2>&1) ||
    { fail "xbuild for $target: $(cat "$work/xbuild-$target.log")"; continue; }
  cmp -s "$output/$file" "$package/runtimes/$runtime/native/hwid.dll" ||
    fail "a $target build has no $file of $runtime"
  clashes=$(cd "$output" && find . -type f | tr 'A-Z' 'a-z' | sort | uniq -d)
  [ -z "$clashes" ] || fail "a $target build's files clash on Windows: $clashes"
done
[ -f "$work/framework/bin/x86/x86/hwid.dll" ] && fail "an x86 build got the AnyCPU folders"

# The sample licence screen (the AnyCPU build).
screen=$work/framework/bin/AnyCPU/LicenceScreen.exe
if [ -f "$screen" ]; then
  bash "$here/../licence_screen_test.sh" "$work/licences" \
    env LD_LIBRARY_PATH="$package/runtimes/linux-x64/native" mono "$screen" ||
    fail "the sample licence screen"
fi

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
