#!/usr/bin/env bash
# Installs the Debian packages makecover builds and tests with, when any is missing.
# Usage: scripts/deps.sh [--windows]   (--windows adds the MinGW-w64 cross compiler and Wine)
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsqlite3-dev sqlite3
  libcairo2-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev fonts-liberation2 fonts-noto-cjk
  libtiff-dev libtiff-tools libpng-dev imagemagick python3 file poppler-utils ghostscript
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libcli11-dev libspandsp-dev
  clang libclang-rt-14-dev clang-format tesseract-ocr valgrind hylafax-server hylafax-client
  dpkg-dev g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64
)
if [[ "${1:-}" == "--windows" ]]; then
  packages+=(wine wine64 locales)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then exit 0; fi

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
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
