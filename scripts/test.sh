#!/usr/bin/env bash
# Installs what is missing, builds makecover twice (plain, and with AddressSanitizer and
# UndefinedBehaviorSanitizer), runs every test in both, runs a full job of the plain build under
# valgrind, gives each fuzz harness a short run, then the Windows build and its tests under Wine.
# Exits non-zero on any failure, and when a step cannot run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/deps.sh

jobs=$(nproc 2>/dev/null || echo 2)

build_and_test() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Debug "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  ./scripts/fetch-tiffcheck.sh "$dir" || echo "(the Class F pages are not checked with tiffcheck)"
  ctest --test-dir "$dir" --output-on-failure --no-tests=error -j"$jobs"
}

echo "== plain build"
build_and_test build -DMAKECOVER_WERROR=ON
./tests/install/install_test.sh build && ./tests/hylafax/server_test.sh build
echo "== sanitizer build"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  build_and_test build-asan -DMAKECOVER_SANITIZE=ON -DMAKECOVER_WERROR=ON

echo "== valgrind memcheck of a full job in every page format (plain build)"
./scripts/valgrind.sh build

echo "== fuzz harnesses (clang, a short run each)"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DMAKECOVER_FUZZ=ON -DMAKECOVER_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz -j"$jobs"
# A harness whose seed files lie in fuzz/corpus/<name>/ (bmp_fuzz: fuzz/corpus/bmp/) starts from
# them; what it finds goes to a fresh folder beside it, never into the seeds. A finding (a crash,
# a sanitizer report, a leak, an input slower than 10 s) fails the script; it then becomes a
# regression case in the tests of the code it hit.
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
for harness in build-fuzz/bin/*_fuzz; do
  seeds=fuzz/corpus/$(basename "$harness" _fuzz)
  corpus=()
  if [[ -d $seeds ]]; then
    rm -rf "$harness.corpus"
    mkdir "$harness.corpus"
    corpus=("$harness.corpus" "$seeds")
  fi
  "$harness" -runs=50000 -max_total_time=20 -timeout=10 "${corpus[@]}" >"$harness.log" 2>&1 || {
    echo "$harness failed:"
    tail -40 "$harness.log"
    exit 1
  }
done

if [[ ! -f scripts/test-windows.sh || ! -x scripts/test-windows.sh ]]; then
  echo "FAILED: scripts/test-windows.sh is missing or not executable; the Windows tests cannot run"
  exit 1
fi
echo "== Windows build under Wine"
./scripts/test-windows.sh
echo "All tests passed."
