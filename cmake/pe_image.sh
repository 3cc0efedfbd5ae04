# What the tests of the shipped Windows files (app/executable_test.sh,
# machine/dll_test.sh) check alike, sourced by both, which set objdump,
# arch (i686 or x86_64) and fail().
#   check_pe_image FILE IMPORTS VISTA_IMPORTS
# sets headers (objdump -p of FILE) and checks that FILE is an image of
# arch, carries no timestamp, has ASLR (high-entropy on x86-64) and DEP
# with the relocations ASLR needs, and imports exactly the DLLs IMPORTS
# (upper case, sorted, each followed by a space), and from them only
# functions that VISTA_IMPORTS lists as present on Vista.

# field NAME: NAME's value in headers.
field() { awk -v name="$1" '$1 == name { print $2; exit }' <<<"$headers"; }

check_pe_image() {
  local file=$1 expected_imports=$2 vista_imports=$3 format list_arch
  # The image format, and the name of the architecture in the list of
  # Vista imports.
  case "$arch" in
    i686) format=pei-i386 list_arch=x86 ;;
    x86_64) format=pei-x86-64 list_arch=x64 ;;
    *) fail "unknown architecture" ;;
  esac
  headers=$("$objdump" -p "$file")
  [ "$("$objdump" -f "$file" | awk '/file format/ { print $NF }')" = "$format" ] ||
    fail "not a $format image"
  # The COFF header's TimeDateStamp, 8 bytes into the header that the
  # offset at 0x3C points to, is zero.
  local pe_header
  pe_header=$(od -An -tu4 -j60 -N4 "$file")
  [ "$(od -An -tu4 -j$((pe_header + 8)) -N4 "$file" | tr -d ' ')" = 0 ] ||
    fail "the image carries a timestamp"

  # DYNAMIC_BASE (0x40) and NX_COMPAT (0x100), with the relocations ASLR
  # needs.
  local dll_characteristics=$((16#$(field DllCharacteristics)))
  ((dll_characteristics & 0x40)) || fail "no ASLR (DYNAMIC_BASE)"
  ((dll_characteristics & 0x100)) || fail "no DEP (NX_COMPAT)"
  # A 64-bit image is placed anywhere in the 64-bit address space
  # (HIGH_ENTROPY_VA, 0x20), not only in its low 4 GB.
  if [ "$arch" = x86_64 ]; then
    ((dll_characteristics & 0x20)) || fail "no high-entropy ASLR (HIGH_ENTROPY_VA)"
  fi
  grep -q 'Base Relocation Directory \[\.reloc\]' <<<"$headers" || fail "no relocations"

  # Only Windows' own DLLs: no libstdc++, libgcc or winpthread beside it.
  local imports
  imports=$(awk '/DLL Name:/ { print toupper($3) }' <<<"$headers" | sort | tr '\n' ' ')
  [ "$imports" = "$expected_imports" ] || fail "imports: $imports"

  # Every imported function exists on Vista (name by name, from the list:
  # its lines for both architectures, and those marked for this one).
  local functions known newer
  functions=$(awk '/DLL Name:/ { dll = toupper($3) }
    /^\t[0-9a-f]+\t +[0-9]+  [A-Za-z_]/ { print dll, $3 }' <<<"$headers" | sort)
  [ -n "$functions" ] || fail "no imported functions found"
  known=$(awk -v arch="$list_arch" '!/^#/ && NF && ($3 == "" || $3 == arch) { print $1, $2 }' \
    "$vista_imports" | sort)
  newer=$(comm -23 <(echo "$functions") <(echo "$known"))
  [ -z "$newer" ] || fail "imports not known to exist on Windows Vista: $(echo $newer)"
}
