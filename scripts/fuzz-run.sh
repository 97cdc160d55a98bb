#!/usr/bin/env bash
# Gives one fuzz harness a short run: fuzz-run.sh NAME [BUILD_DIR]   (default build-fuzz)
# A harness whose seed files lie in fuzz/corpus/<name>/ (bmp_fuzz: fuzz/corpus/bmp/) starts from
# them; what it finds goes to a fresh folder beside the harness, never into the seeds. A finding
# (a crash, a sanitizer report, a leak, an input slower than 10 s) fails the run; it then becomes
# a regression case in the tests of the code it hit.
set -euo pipefail
cd "$(dirname "$0")/.."
harness=${2:-build-fuzz}/bin/$1
[[ -x $harness ]] || { echo "FAILED: $harness was not built"; exit 1; }
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
seeds=fuzz/corpus/${1%_fuzz}
corpus=()
if [[ -d $seeds ]]; then
  rm -rf "$harness.corpus"
  mkdir "$harness.corpus"
  corpus=("$harness.corpus" "$seeds")
fi
"$harness" -runs=50000 -max_total_time=20 -timeout=10 "${corpus[@]}"
