#!/usr/bin/env bash
# Installs and prepares everything a step of the tests (scripts/test.mk) needs, so that no step
# relies on what another one made: the Debian packages makecover builds, tests and packages with
# (among them MinGW-w64 for both Windows builds, Wine, wixl and lintian), the locales the tests
# run under, and a Wine prefix that has booted once (build-win/wineprefix-base, which
# scripts/test-windows.sh copies into a fresh prefix for each run). Does only what is missing:
# on a machine where everything is ready it changes nothing.
# Usage: scripts/deps.sh [--linux-only]
#   --linux-only: only what the Linux build and its programs need (the demo, the gallery): no
#   Wine, no prefix, no 32-bit compiler, no packaging tools. (--windows, the former way to ask for
#   Wine, is accepted and changes nothing: everything is prepared unless --linux-only is given.)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  cmake g++ make pkg-config
  libsqlite3-dev sqlite3
  libcairo2-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev libfribidi-dev fonts-liberation2
  fonts-noto-cjk fonts-noto-core fonts-symbola
  libtiff-dev libtiff-tools libpng-dev libjpeg62-turbo-dev imagemagick python3 file poppler-utils ghostscript
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libspandsp-dev
  clang libclang-rt-14-dev clang-format tesseract-ocr valgrind hylafax-server hylafax-client
  iaxmodem efax
  dpkg-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 locales man-db
)
linux_only=0
[[ "${1:-}" == "--linux-only" ]] && linux_only=1
if ((!linux_only)); then
  packages+=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine64 wixl msitools lintian xxd)
fi
# The locales the tests compare dates, paper sizes and code pages under.
locales=(en_US.UTF-8 en_GB.UTF-8 de_DE.UTF-8 ja_JP.UTF-8)

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
say() { echo "deps: $*" >&2; }
die() {
  say "FAILED: $*"
  exit 1
}

# --- Debian packages
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} > 0)); then
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # hylafax-server's set-up would start its daemons (and asks questions it answers itself when no
  # one is there): a policy that forbids starting services holds it back while installing, unless
  # the machine has a policy of its own.
  policy=/usr/sbin/policy-rc.d
  if [[ ! -e $policy ]]; then
    printf '#!/bin/sh\nexit 101\n' | "${sudo_cmd[@]}" tee "$policy" >/dev/null
    "${sudo_cmd[@]}" chmod 755 "$policy"
    trap '"${sudo_cmd[@]}" rm -f "$policy"' EXIT
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >/dev/null
fi

# --- Locales
have_locale() { # en_US.UTF-8 is listed as en_US.utf8
  locale -a 2>/dev/null | grep -qix "${1%%.*}[.]utf-\?8"
}
missing_locales=()
for loc in "${locales[@]}"; do have_locale "$loc" || missing_locales+=("$loc"); done
if ((${#missing_locales[@]} > 0)); then
  say "generating the locales ${missing_locales[*]}"
  for loc in "${missing_locales[@]}"; do
    line="$loc UTF-8"
    if grep -q "^# *$line\$" /etc/locale.gen 2>/dev/null; then
      "${sudo_cmd[@]}" sed -i "s/^# *$line\$/$line/" /etc/locale.gen
    elif ! grep -q "^$line\$" /etc/locale.gen 2>/dev/null; then
      echo "$line" | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    fi
  done
  mkdir -p "$root/build-win"
  "${sudo_cmd[@]}" locale-gen >"$root/build-win/locale-gen.log" 2>&1 ||
    die "locale-gen failed, see build-win/locale-gen.log"
  for loc in "${missing_locales[@]}"; do
    have_locale "$loc" || die "the locale $loc is still missing after locale-gen"
  done
fi

# --- A Wine prefix that has booted. The first boot after Wine was installed can fail (with
# nothing in its log when Wine's messages are off): it is tried twice, each attempt with Wine's
# messages on and its own log kept in build-win/.
base=$root/build-win/wineprefix-base
if ((!linux_only)) && [[ ! -f $base/.booted ]]; then
  mkdir -p "$root/build-win"
  rm -rf "$base"
  booted=0
  for attempt in 1 2; do
    log=$root/build-win/wineboot-$attempt.log
    say "making the Wine prefix $base (attempt $attempt, log $log)"
    if (unset DISPLAY WINEDEBUG
      export WINEPREFIX=$base WINEDLLOVERRIDES="mscoree,mshtml="
      wineboot -i && wineserver -w) >"$log" 2>&1 && [[ -f $base/system.reg ]]; then
      booted=1
      break
    fi
    (WINEPREFIX=$base wineserver -k) >/dev/null 2>&1 || true
    rm -rf "$base"
  done
  ((booted)) || die "wineboot could not make the prefix twice, see build-win/wineboot-{1,2}.log"
  touch "$base/.booted"
fi
