#!/usr/bin/env bash
# Times makecover-faxcover's worst cases for wrapping a comment: a template whose last line starts
# past the right edge (no room across) and one whose last line starts one pixel-column short of
# the right margin, each with 500 comment lines of 255 characters (-m 500), and the same comment
# as one line of 128000 characters. Prints the median of RUNS runs of each, in seconds.
#
# Usage: bench/faxcover_wrap.sh [BUILD_DIR] [RUNS]   (default: build, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MAKECOVER_HYLAFAX_LIBRARY=$work
lines=$(python3 -c 'print("\\n".join(["W" * 255] * 500), end="")')
one_line=$(python3 -c 'print(" ".join(["W" * 255] * 500), end="")')

median() {  # a command's median wall time over $runs runs
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    times+=("$(echo "$end - $start" | bc)")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

printf '%-48s %10s\n' "case" "median s"
for start_x in 200 -16; do
  printf '[STYLE1]\nLINE_COUNT=1\nLINE1_SX=%s\nLINE1_SY=40\nLINE1_EX=-1\nLINE1_EY=40\n' "$start_x" \
    >"$work/edge.ini"
  printf '%-48s %10s\n' "last line from x=$start_x, 500 lines of 255" \
    "$(median "$build/bin/makecover-faxcover" -n 1 -s a4 -m 500 -C "$work/edge.ini" -c "$lines")"
  printf '%-48s %10s\n' "last line from x=$start_x, one line of 128000" \
    "$(median "$build/bin/makecover-faxcover" -n 1 -s a4 -C "$work/edge.ini" -c "$one_line")"
done
