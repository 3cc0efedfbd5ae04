#!/usr/bin/env bash
# Builds the wrapper and packs the NuGet package into OUT_DIR.
#   pack.sh SOURCE_DIR CONFIGURED_DIR STAGE OUT_DIR WIN32_DLL WIN64_DLL LINUX_SO
set -euo pipefail
source_dir=$1 configured=$2 stage=$3 out=$4 win32_dll=$5 win64_dll=$6 linux_so=$7
# Mono.Cecil, which rewrites the wrapper's reference (Retarget.cs), is
# Debian's libmono-cecil-private-cil.
cecil=$(ls /usr/lib/mono/gac/Mono.Cecil/0.11.*/Mono.Cecil.dll 2>/dev/null | tail -1)
for tool in mcs mono nuget; do
  command -v "$tool" >/dev/null ||
    { echo "the NuGet package needs $tool (apt-get install mono-devel nuget)" >&2; exit 1; }
done
[ -n "$cecil" ] || { echo "the NuGet package needs Mono.Cecil (apt-get install libmono-cecil-private-cil)" >&2; exit 1; }
rm -rf "$stage"
mkdir -p "$stage/lib/netstandard2.0" "$stage/runtimes/win-x86/native" \
  "$stage/runtimes/win-x64/native" "$stage/runtimes/linux-x64/native" "$out"
# Built against mscorlib, whose types netstandard 2.0 has by the same
# names, then made to reference netstandard.
mkdir "$stage/mscorlib"
mcs -sdk:4.6.2 -target:library -optimize+ -deterministic -warnaserror -nologo \
  -out:"$stage/mscorlib/Hwid.Net.dll" "$configured/Hwid.cs"
mcs -nologo -out:"$stage/Retarget.exe" -r:"$cecil" "$source_dir/Retarget.cs"
MONO_PATH=$(dirname "$cecil") mono "$stage/Retarget.exe" "$stage/mscorlib/Hwid.Net.dll" \
  "$stage/lib/netstandard2.0/Hwid.Net.dll"
rm -r "$stage/mscorlib" "$stage/Retarget.exe"
cp "$win32_dll" "$stage/runtimes/win-x86/native/hwid.dll"
cp "$win64_dll" "$stage/runtimes/win-x64/native/hwid.dll"
cp "$linux_so" "$stage/runtimes/linux-x64/native/libhwid.so"
cp "$source_dir/Hwid.targets" "$source_dir/README.md" "$source_dir/../../LICENSE" \
  "$configured/Hwid.nuspec" "$stage/"
# nuget keeps its caches and settings under HOME: the stage's, not the user's.
(cd "$stage" && HOME=$stage/home nuget pack Hwid.nuspec -OutputDirectory "$out" \
  -NoPackageAnalysis -NonInteractive >"$stage/pack.log" 2>&1) || { cat "$stage/pack.log" >&2; exit 1; }
ls "$out"/Hwid.*.nupkg
