#!/usr/bin/env bash
# Times whole runs of makecover the way the driver starts it: one job with a page per receiver
# on an emulated printer, in a private root. Uses farm-bench (medians of several runs).
# Usage: bench/whole_run.sh [BUILD_DIR] [FORMAT] [RECEIVERS]   defaults: build tiff-g4 3
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
format=${2:-tiff-g4}
receivers=${3:-3}
bin=$PWD/$build/bin

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export MAKECOVER_ROOT=$root
unset TMPDIR
printf '[Fax1]\nDriver=VZ 5220DX (FAX) Driver\nFormat=%s\n' "$format" >"$root/printers.ini"
args=()
for ((i = 1; i <= receivers; i++)); do args+=(--receiver "Receiver $i=+1 555 01$i"); done
"$bin/makecover-job" write --printer Fax1 --style 1 --receivers --page-per-receiver "${args[@]}" >/dev/null

# Each run leaves its pages in Temp; the guard and the registry stay as they were.
farm-bench -n 10 -- "$bin/makecover" "Fax1!VZ 5220DX (FAX) Driver"
echo "pages written: $(find "$root/Temp" -name 'CP_*.tmp1' | wc -l)"
