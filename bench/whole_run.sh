#!/usr/bin/env bash
# Times whole runs of makecover the way the driver starts it -- one job with a page per receiver
# on an emulated printer, in a private root -- against what a Linux user would run instead:
# HylaFAX's faxcover piped into Ghostscript's TIFF G4 device. The two sides of a comparison run
# in rounds, one run of each per round in an order that turns round every round (A B, B A ...),
# after a warm-up round; the table gives each command's median, min and max wall seconds and its
# peak RSS (GNU time), then the ratio of each round's pair, peer over makecover: their median,
# range and interquartile range, for one page and for 100 (against the peer's quicker way).
# Usage: bench/whole_run.sh [BUILD_DIR] [FORMAT] [RUNS]     defaults: build-release tiff-g4 10
# The peer comes from Debian (hylafax-client, ghostscript); the script installs it when it may
# (root and apt-get) and otherwise says that the peer could not be had and times makecover alone.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
format=${2:-tiff-g4}
runs=${3:-10}
bin=$PWD/$build/bin
[[ -x $bin/makecover ]] || { echo "no $bin/makecover: build $build first" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "needs GNU time (/usr/bin/time, Debian package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset TMPDIR

have_peer() { command -v faxcover >/dev/null && command -v gs >/dev/null; }
if ! have_peer && [[ $(id -u) == 0 ]] && command -v apt-get >/dev/null; then
  apt-get install -y -qq hylafax-client ghostscript >/dev/null 2>&1 || true
fi
have_peer && peer=1 || peer=0
((peer)) || echo "note: the peer (faxcover and gs, Debian hylafax-client ghostscript) could not be had"

# A root with one printer and a job of `$1` receivers, a page each.
make_root() {
  local root=$work/root$1
  mkdir -p "$root"
  printf '[Fax1]\nDriver=VZ 5220DX (FAX) Driver\nFormat=%s\n' "$format" >"$root/printers.ini"
  local args=() i
  for ((i = 1; i <= $1; i++)); do args+=(--receiver "Receiver $i=+1 555 01$i"); done
  MAKECOVER_ROOT=$root "$bin/makecover-job" write --printer Fax1 --style 1 --receivers \
    --page-per-receiver --sender-name "Anna Schmidt" --comment "Cover page" "${args[@]}" >/dev/null
  echo "$root"
}

# One run of "$@": prints "wall_seconds peak_kib" (the wall time from the shell's microsecond
# clock; GNU time's own is in hundredths).
measure() {
  local start=$EPOCHREALTIME
  /usr/bin/time -f '%M' -o "$work/time" "$@" >/dev/null 2>&1
  local end=$EPOCHREALTIME
  awk -v s="$start" -v e="$end" -v k="$(cat "$work/time")" 'BEGIN { printf "%.6f %d\n", e - s, k }'
}

# Each side of a comparison is a command name: the array cmd_NAME holds the command, root_of[NAME]
# the MAKECOVER_ROOT it runs with (none for the peer), and `reset_NAME` puts things back before
# each run. Its runs go to $work/NAME, one "wall_seconds peak_kib" a line.
declare -A root_of=()
once() {
  "reset_$1"
  local -n cmd="cmd_$1"
  if [[ -n ${root_of[$1]:-} ]]; then
    MAKECOVER_ROOT=${root_of[$1]} measure "${cmd[@]}" >>"$work/$1"
  else
    measure "${cmd[@]}" >>"$work/$1"
  fi
}

# Runs the commands named in "$@" round by round, one warm-up round and then `runs` rounds, so
# that the sides of one comparison run next to each other and a drift of the machine moves them
# alike. The order turns round every round (A B, B A, A B ...; A B C, C B A ...), so that no side
# always runs first.
rounds() {
  local i name order
  for ((i = 0; i <= runs; i++)); do
    order=("$@")
    if ((i % 2)); then
      order=()
      for name in "$@"; do order=("$name" "${order[@]}"); done
    fi
    for name in "${order[@]}"; do once "$name"; done
    if ((i == 0)); then
      for name in "$@"; do : >"$work/$name"; done
    fi
  done
}

# A command's runs: "median min max peak_mib" (wall seconds).
summary() {
  awk '{ print $1 }' "$work/$1" | sort -g | awk -v peak="$(awk '{ print $2 }' "$work/$1" | sort -g | tail -1)" '
    { v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                         printf "%.4f %.4f %.4f %.1f\n", m, v[1], v[NR], peak / 1024 }'
}

# The ratio of each round, the peer's wall over makecover's: round k of makecover ($1) against
# the quickest of the peer's commands ($2 ...) in the same round. Prints "median min max q1 q3"
# of the ratios (quartiles interpolated between the sorted ratios).
ratios() {
  local mc=$1 name files=()
  shift
  for name in "$@"; do files+=("$work/$name"); done
  paste -d' ' "$work/$mc" "${files[@]}" | awk '{
      best = $3; for (f = 5; f <= NF; f += 2) if ($f < best) best = $f
      print best / $1 }' | sort -g | awk '
    function q(p,   h, lo) { h = (NR - 1) * p + 1; lo = int(h); return v[lo] + (h - lo) * (v[lo + 1] - v[lo]) }
    { v[NR] = $1 } END { v[NR + 1] = v[NR];
                         printf "%.1f %.1f %.1f %.1f %.1f\n", q(0.5), v[1], v[NR], q(0.25), q(0.75) }'
}

row() { printf '| %-44s | %8s | %8s | %8s | %8s |\n' "$@"; }

one=$(make_root 1)
hundred=$(make_root 100)
# Each run leaves its pages in Temp; they are removed between runs, the registry stays.
cmd_mc1=("$bin/makecover" "Fax1!VZ 5220DX (FAX) Driver")
root_of[mc1]=$one
reset_mc1() { rm -rf "$one/Temp"; }
cmd_mc100=("$bin/makecover" "Fax1!VZ 5220DX (FAX) Driver")
root_of[mc100]=$hundred
reset_mc100() { rm -rf "$hundred/Temp"; }

if ((peer)); then
  gs_args="-q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=tiffg4 -r204x196 -sPAPERSIZE=a4"
  cat >"$work/peer1.sh" <<EOF
faxcover -t "Receiver 1" -n "+1 555 011" -f "Anna Schmidt" -c "Cover page" |
  gs $gs_args -sOutputFile=$work/peer1.tif -
EOF
  cat >"$work/peer100_pipes.sh" <<EOF
for i in \$(seq 1 100); do
  faxcover -t "Receiver \$i" -n "+1 555 01\$i" -f "Anna Schmidt" -c "Cover page" |
    gs $gs_args -sOutputFile=$work/peer100_\$i.tif -
done
EOF
  # One Ghostscript run over the 100 cover pages, one TIFF file per page.
  cat >"$work/peer100_one.sh" <<EOF
for i in \$(seq 1 100); do
  faxcover -t "Receiver \$i" -n "+1 555 01\$i" -f "Anna Schmidt" -c "Cover page" >$work/cover\$i.ps
done
gs $gs_args -sOutputFile=$work/peer_%03d.tif $work/cover*.ps
EOF
  cmd_p1=(sh "$work/peer1.sh")
  cmd_p100p=(sh "$work/peer100_pipes.sh")
  cmd_p100o=(sh "$work/peer100_one.sh")
  reset_p1() { :; }
  reset_p100p() { :; }
  reset_p100o() { :; }
  # The one-page comparison in its own rounds, then the 100-page one: each ratio pairs runs
  # that were next to each other.
  rounds mc1 p1
  rounds mc100 p100p p100o
else
  rounds mc1
  rounds mc100
fi

echo "Wall seconds (median, min, max of $runs runs after a warm-up) and peak RSS, format $format:"
echo
row "run" "median s" "min s" "max s" "peak MiB"
row "---" "---:" "---:" "---:" "---:"
show() { read -r m lo hi pk < <(summary "$2"); row "$1" "$m" "$lo" "$hi" "$pk"; }
show "makecover, 1 page" mc1
show "makecover, 100 receivers, a page each" mc100
if ((peer)); then
  show "faxcover | gs, 1 page" p1
  show "faxcover | gs, 100 pipelines" p100p
  show "faxcover x 100, one gs run" p100o
  echo
  echo "Ratios of the runs paired round by round: median (min-max; interquartile range)"
  read -r m lo hi q1 q3 < <(ratios mc1 p1)
  echo "1 page: makecover is $m times faster than the peer ($lo-$hi; $q1-$q3)"
  read -r m lo hi q1 q3 < <(ratios mc100 p100p p100o)
  echo "100 pages: makecover is $m times faster than the peer's best ($lo-$hi; $q1-$q3)"
fi
