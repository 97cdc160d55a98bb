#!/bin/bash
# The Windows builds and their tests under Wine: cross-builds makecover with MinGW-w64 into
# build-win/cross (64-bit) and build-win/cross32 (32-bit), each with its Windows Installer
# package, makes a fresh Wine prefix there (a copy of the one scripts/deps.sh booted), sets up
# the fax printer Fax1, and runs the backend and label checks, the conformance probe (compared with the Linux build's, which it
# builds in build/ when needed), the release files' checks and the end-to-end tests, the package
# installed, used and removed among them. Prepares what is missing (scripts/deps.sh). Exits
# non-zero on any failure, and also when a step cannot run: a tool that cannot be installed, a
# program that was not built.
#   scripts/test-windows.sh [--build-only]   (--build-only: install and cross-build, no tests)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win
cross=$build/cross
# Run by ./scripts/test.sh, the builds take their jobs from its make's pool; alone, every core.
parallel=(-j"$(nproc 2>/dev/null || echo 2)")
[[ ${MAKEFLAGS:-} == *jobserver* ]] && parallel=()
mkdir -p "$build"

die() {
  echo "windows tests: FAILED: $*"
  exit 1
}

# What the build and the tests need (MinGW-w64, Wine and a prefix that has booted, ghostscript,
# the locales): prepared by scripts/deps.sh, which ./scripts/test.sh runs before every step; run
# here too, so that this script alone works (on a prepared machine it changes nothing).
"$root/scripts/deps.sh" || die "scripts/deps.sh could not prepare the machine"
for c in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix wine wineserver winepath gs \
  python3 wixl; do
  command -v "$c" >/dev/null || die "$c is missing after scripts/deps.sh"
done

echo "cross-building into $cross"
cmake -S "$root" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DMAKECOVER_WERROR=ON >"$build/configure.log" 2>&1 ||
  die "the cross build could not be configured, see $build/configure.log"
cmake --build "$cross" "${parallel[@]}" || die "the cross build failed"

# The 32-bit program beside the 64-bit one. Its tests run under Wine's 32-bit side where that is
# installed (wine32, which needs the i386 architecture); otherwise only its shipped files are
# built, and checked from their headers.
cross32=$build/cross32
wine32=no
dpkg-query -W -f='${Status}' wine32 2>/dev/null | grep -q "install ok installed" && wine32=yes
testing32=OFF
[ "$wine32" = yes ] && testing32=ON
echo "cross-building the 32-bit program into $cross32"
cmake -S "$root" -B "$cross32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DMAKECOVER_WERROR=ON -DBUILD_TESTING=$testing32 \
  >"$build/configure32.log" 2>&1 ||
  die "the 32-bit cross build could not be configured, see $build/configure32.log"
cmake --build "$cross32" "${parallel[@]}" || die "the 32-bit cross build failed"
[[ ${1:-} == --build-only ]] && exit 0

# The project's one version, as the builds made it.
version=$(sed -n 's/^#define MAKECOVER_VERSION "\(.*\)"$/\1/p' "$cross/generated/makecover_version.h")
[ -n "$version" ] || die "no version in $cross/generated/makecover_version.h"

# The conformance probe of the Linux build, to compare the Windows lines with, and the Linux
# programs whose pages the Windows pages are held to; built here when this script runs on its
# own, and brought up to date otherwise.
native_probe=$root/build/bin/probe
if [ ! -f "$root/build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=Debug >"$build/configure-linux.log" 2>&1 ||
    die "the Linux build could not be configured, see $build/configure-linux.log"
fi
cmake --build "$root/build" --target probe mc_labels makecover makecover-job "${parallel[@]}" \
  >"$build/probe-build.log" 2>&1 || die "the Linux probe and programs did not build, see $build/probe-build.log"
[ -x "$native_probe" ] || die "the Linux probe is not at $native_probe after its build"

# The locales the date and time formats are compared under (Wine takes its locale from LC_ALL),
# each with the ANSI code page Windows has for it; scripts/deps.sh generated them.
declare -A code_page_of=([en_US.UTF-8]=1252 [en_GB.UTF-8]=1252 [de_DE.UTF-8]=1252 [ja_JP.UTF-8]=932)

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all LC_ALL=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
# A fresh prefix for every run: a copy of the one scripts/deps.sh booted.
base=$build/wineprefix-base
[ -f "$base/.booted" ] || die "no booted Wine prefix in $base (scripts/deps.sh makes it)"
echo "making a fresh Wine prefix in $WINEPREFIX from $base"
cp -a "$base" "$WINEPREFIX"
rm -f "$WINEPREFIX/.booted"

failed=0
step() {
  echo "== $1"
  shift
  if "$@"; then echo "   ok"; else echo "   FAILED"; failed=1; fi
}

bin=$cross/bin
drive_c=$WINEPREFIX/drive_c
for program in makecover.exe setup_printer.exe label_check.exe print_smoke.exe probe.exe hold.exe \
  page_calls.exe QEVAREC.DLL QEVBREC.DLL; do
  [ -f "$bin/$program" ] || die "the cross build made no $bin/$program"
done

smoke_page() {
  rm -f "$drive_c/smoke.ps"
  (cd "$bin" && wine print_smoke.exe 'Fax1!C:\smoke.ps') || return 1
  head -c 4 "$drive_c/smoke.ps" | grep -q '%!PS' &&
    [ "$(gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox "$drive_c/smoke.ps" 2>&1 |
      grep -c '^%%BoundingBox')" -eq 1 ]
}
probe() {
  (cd "$bin" && wine probe.exe) | tr -d '\r' >"$build/probe-wine.txt" || return 1
  [ -s "$build/probe-wine.txt" ] || { echo "   the Windows probe printed nothing"; return 1; }
  local probe_root status=0
  probe_root=$(mktemp -d)
  (unset TMPDIR; MAKECOVER_ROOT=$probe_root "$native_probe") >"$build/probe-linux.txt" || status=$?
  rm -rf "$probe_root"
  [ "$status" -eq 0 ] || { echo "   the Linux probe failed (exit code $status)"; return 1; }
  "$root/tests/conformance/compare.sh" "$build/probe-linux.txt" "$build/probe-wine.txt"
}

# One part of the probe ("labels": the label lines; "text": narrow text as UTF-16) in other user
# languages (locales this machine has), each with the code page Wine gives that locale put in the
# Linux build's system.ini.
probe_languages() {
  local part=$1 locale code_page probe_root status=0 tried=0
  for locale in de_DE.UTF-8 en_GB.UTF-8 fr_CA.UTF-8 es_MX.UTF-8 pt_BR.UTF-8 ja_JP.UTF-8; do
    locale -a | grep -qix "${locale%%.*}.utf8" || continue
    tried=$((tried + 1))
    code_page=1252
    [[ $locale == ja_* ]] && code_page=932
    (cd "$bin" && LC_ALL=$locale wine probe.exe "$part") | tr -d '\r' \
      >"$build/$part-wine-$locale.txt" || return 1
    probe_root=$(mktemp -d)
    printf '[System]\nCodePage=%s\n' "$code_page" >"$probe_root/system.ini"
    (unset TMPDIR; LC_ALL=$locale MAKECOVER_ROOT=$probe_root "$native_probe" "$part") \
      >"$build/$part-linux-$locale.txt" || status=1
    rm -rf "$probe_root"
    [ "$status" -eq 0 ] || { echo "   the Linux probe failed in $locale"; return 1; }
    echo "   $locale:"
    "$root/tests/conformance/compare.sh" "$build/$part-linux-$locale.txt" \
      "$build/$part-wine-$locale.txt" || status=1
  done
  [ "$tried" -gt 0 ] || echo "   no locale to try (locale -a lists none of them)"
  return "$status"
}

# The date and time part of the probe under one locale, on both sides, each line led by the
# locale's name so that the lines of each locale in wine_deviations.txt have names of their own.
probe_dates() {
  local loc=$1 probe_root status=0 tag
  tag=$(echo "$loc" | tr -c 'A-Za-z0-9_\n' '_')
  (cd "$bin" && LC_ALL=$loc wine probe.exe dates) | tr -d '\r' | sed "s/^/$loc /" \
    >"$build/probe-dates-$tag-wine.txt" || return 1
  [ -s "$build/probe-dates-$tag-wine.txt" ] || { echo "   the Windows probe printed nothing"; return 1; }
  probe_root=$(mktemp -d)
  printf '[System]\nCodePage=%s\n' "${code_page_of[$loc]}" >"$probe_root/system.ini"
  (unset TMPDIR LC_TIME LANG; LC_ALL=$loc MAKECOVER_ROOT=$probe_root "$native_probe" dates) |
    sed "s/^/$loc /" >"$build/probe-dates-$tag-linux.txt" || status=$?
  rm -rf "$probe_root"
  [ "$status" -eq 0 ] || { echo "   the Linux probe failed (exit code $status)"; return 1; }
  "$root/tests/conformance/compare.sh" "$build/probe-dates-$tag-linux.txt" \
    "$build/probe-dates-$tag-wine.txt"
}

step "printer setup" wine "$bin/setup_printer.exe" Fax1
step "label libraries" bash -c "cd '$bin' && wine label_check.exe >/dev/null"
step "one page through the Win32 backend" smoke_page
step "conformance probe" probe
step "label languages" probe_languages labels
step "narrow text as UTF-16 in other code pages" probe_languages text
for loc in en_US.UTF-8 en_GB.UTF-8 de_DE.UTF-8 ja_JP.UTF-8; do
  step "conformance probe, dates under $loc" probe_dates "$loc"
done
step "release files of the 64-bit build" "$root/tests/win32/check_release.sh" "$cross" x86_64 "$version"
step "release files of the 32-bit build" "$root/tests/win32/check_release.sh" "$cross32" i686 "$version"
step "end-to-end, and the Windows Installer package installed, used and removed" \
  "$root/tests/win32/e2e.sh" "$bin" "$root/build/bin" "$cross/makecover-$version-x64.msi" "$version"
if [ "$wine32" = yes ]; then
  step "32-bit: printer setup" wine "$cross32/bin/setup_printer.exe" Fax1
  step "32-bit: end-to-end, and its package installed, used and removed" \
    "$root/tests/win32/e2e.sh" "$cross32/bin" "$root/build/bin" "$cross32/makecover-$version-x86.msi" "$version"
else
  echo "== 32-bit program under Wine: not run (no wine32 here); its files are checked from their headers above"
fi

wineserver -k 2>/dev/null || true
if [ "$failed" -ne 0 ]; then
  echo "windows tests: FAILED"
  exit 1
fi
echo "windows tests: passed"
