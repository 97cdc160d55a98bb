#!/usr/bin/env bash
# Installs what is missing, builds makecover twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer), runs every test in both, then the Windows build and its tests
# under Wine when Wine can be had. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

build_and_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

echo "== plain build"
build_and_test build
echo "== sanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build-asan -DMAKECOVER_SANITIZE=ON

if [[ -x scripts/test-windows.sh ]]; then
  echo "== Windows build under Wine"
  ./scripts/test-windows.sh
fi
echo "All tests passed."
