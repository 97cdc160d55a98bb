#!/bin/bash
# The shipped files of one Windows Release build, read from their headers (no Windows needed):
# makecover.exe and the label libraries are PE files of the build's machine, carry no debug
# sections and a version resource with the project's version and a manifest (asInvoker, the
# supported Windows versions); the program's debug information lies beside it in
# makecover.exe.debug, named by its .gnu_debuglink; the program imports only system DLLs; the
# Windows Installer package lists the four files.
#
#   check_release.sh BUILD_DIR x86_64|i686 VERSION
set -u
build=$1
arch=$2
version=$3
bin=$build/bin
tools=$arch-w64-mingw32
declare -A format_of=([x86_64]=pei-x86-64 [i686]=pei-i386)
declare -A msi_arch_of=([x86_64]=x64 [i686]=x86)
failures=0
fail() {
  echo "FAIL [$arch]: $*"
  failures=$((failures + 1))
}

for file in makecover.exe QEVAREC.DLL QEVBREC.DLL; do
  path=$bin/$file
  [ -f "$path" ] || { fail "$file is not built"; continue; }
  "$tools-objdump" -f "$path" | grep -q "file format ${format_of[$arch]}\$" ||
    fail "$file is not a ${format_of[$arch]} file"
  sections=$("$tools-objdump" -h "$path")
  grep -q ' \.debug_' <<<"$sections" && fail "$file has debug sections"
  grep -q ' \.rsrc ' <<<"$sections" || fail "$file has no resource section"
  resources=$("$tools-windres" -J coff -i "$path" -O rc 2>&1)
  grep -q "^1 VERSIONINFO" <<<"$resources" || fail "$file has no version resource"
  for value in "\"FileVersion\", \"$version\"" "\"ProductVersion\", \"$version\"" \
    "\"ProductName\", \"makecover\"" "\"OriginalFilename\", \"$file\"" "\"FileDescription\", \"makecover"; do
    grep -qF "VALUE $value" <<<"$resources" || fail "$file's version resource lacks $value"
  done
  IFS=. read -r major minor patch <<<"$version"
  grep -q "FILEVERSION $major, $minor, $patch, 0" <<<"$resources" ||
    fail "$file's FILEVERSION is not $major, $minor, $patch, 0"
  grep -q '24 /\* RT_MANIFEST \*/' <<<"$resources" || fail "$file has no manifest"
  grep -qF 'level=""asInvoker""' <<<"$resources" || fail "$file's manifest does not ask for asInvoker"
  [ "$(grep -c 'supportedOS Id' <<<"$resources")" -eq 5 ] ||
    fail "$file's manifest does not name the five supported Windows versions"
done

exe=$bin/makecover.exe
if [ -f "$exe" ]; then
  [ -f "$exe.debug" ] || fail "no makecover.exe.debug beside the program"
  "$tools-objdump" -h "$exe.debug" 2>/dev/null | grep -q ' \.debug_info ' ||
    fail "makecover.exe.debug holds no debug information"
  # The section's bytes as objdump dumps them: hexadecimal words after each line's address.
  link=$("$tools-objdump" -s -j .gnu_debuglink "$exe" 2>/dev/null |
    awk '/^ [0-9a-f]+ / {for (i = 2; i <= 5 && $i ~ /^[0-9a-f]+$/; i++) printf "%s", $i}' |
    xxd -r -p | tr -d '\0' | head -c 19)
  [ "$link" = makecover.exe.debug ] || fail "makecover.exe does not name its debug file ('$link')"
  imports=$("$tools-objdump" -p "$exe" | awk '/DLL Name:/ {print toupper($3)}' | sort -u | xargs)
  for dll in $imports; do
    case $dll in
      ADVAPI32.DLL | GDI32.DLL | KERNEL32.DLL | MSVCRT.DLL | NTDLL.DLL | SHELL32.DLL | USER32.DLL | \
        WINSPOOL.DRV) ;;
      *) fail "makecover.exe imports $dll, which Windows does not bring" ;;
    esac
  done
fi

msi=$build/makecover-$version-${msi_arch_of[$arch]}.msi
if [ -f "$msi" ]; then
  files=$(msiinfo export "$msi" File 2>/dev/null | awk 'NR > 3 {print $3}' | sort | xargs)
  [ "$files" = "QEVAREC.DLL QEVBREC.DLL makecover.INI makecover.exe" ] ||
    fail "the package holds '$files', not the program, its template and both label libraries"
  product_version=$(msiinfo export "$msi" Property 2>/dev/null | tr -d '\r' |
    awk '$1 == "ProductVersion" {print $2}')
  [ "$product_version" = "$version" ] || fail "the package's version is '$product_version', not $version"
else
  fail "no Windows Installer package $msi"
fi

if [ "$failures" -eq 0 ]; then
  echo "release files ($arch): resources, no debug sections, debug file, imports and package checked"
else
  exit 1
fi
