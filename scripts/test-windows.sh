#!/bin/bash
# The Windows build and its tests under Wine: cross-builds makecover with MinGW-w64 into
# build-win/, makes a fresh Wine prefix there, sets up the fax printer Fax1, and runs the
# backend and label checks, the conformance probe (compared with the Linux build's when that
# build has it) and the end-to-end tests. Exits non-zero on any failure; prints a SKIP line and
# exits 0 when Wine cannot be installed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-win
cross=$build/cross
mkdir -p "$build"

need=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64)
command -v wine >/dev/null || need+=(wine wine64)
command -v gs >/dev/null || need+=(ghostscript)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing ${need[*]}"
  if ! { apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}"; } \
      >"$build/apt.log" 2>&1; then
    echo "apt-get failed, see $build/apt.log"
  fi
fi
if ! command -v wine >/dev/null; then
  echo "SKIP: Wine is not installed and cannot be installed here; Windows tests not run"
  exit 0
fi
command -v x86_64-w64-mingw32-g++-posix >/dev/null || { echo "MinGW-w64 g++ is missing"; exit 1; }

cmake -S "$root" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DMAKECOVER_WERROR=ON >/dev/null
cmake --build "$cross" -j2

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all LC_ALL=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX"
echo "making a fresh Wine prefix in $WINEPREFIX"
wineboot -i >/dev/null 2>&1
wineserver -w

failed=0
step() {
  echo "== $1"
  shift
  if "$@"; then echo "   ok"; else echo "   FAILED"; failed=1; fi
}

bin=$cross/bin
drive_c=$WINEPREFIX/drive_c
smoke_page() {
  rm -f "$drive_c/smoke.ps"
  (cd "$bin" && wine print_smoke.exe 'Fax1!C:\smoke.ps') || return 1
  head -c 4 "$drive_c/smoke.ps" | grep -q '%!PS' &&
    [ "$(gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox "$drive_c/smoke.ps" 2>&1 |
      grep -c '^%%BoundingBox')" -eq 1 ]
}
probe() {
  (cd "$bin" && wine probe.exe) | tr -d '\r' >"$build/probe-wine.txt" || return 1
  local native=$root/build/bin/probe
  [ -x "$native" ] || native=$root/build/tests/probe
  if [ -x "$native" ]; then
    local probe_root
    probe_root=$(mktemp -d)
    (unset TMPDIR; MAKECOVER_ROOT=$probe_root "$native") >"$build/probe-linux.txt"
    rm -rf "$probe_root"
    "$root/tests/conformance/compare.sh" "$build/probe-linux.txt" "$build/probe-wine.txt"
  else
    echo "   (no Linux probe built: only the Windows lines, in $build/probe-wine.txt)"
    [ -s "$build/probe-wine.txt" ]
  fi
}

step "printer setup" wine "$bin/setup_printer.exe" Fax1
step "label libraries" bash -c "cd '$bin' && wine label_check.exe >/dev/null"
step "one page through the Win32 backend" smoke_page
step "conformance probe" probe
step "end-to-end" "$root/tests/win32/e2e.sh" "$bin"

wineserver -k 2>/dev/null || true
if [ "$failed" -ne 0 ]; then
  echo "windows tests: FAILED"
  exit 1
fi
echo "windows tests: passed"
