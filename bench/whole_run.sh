#!/usr/bin/env bash
# Times whole runs of makecover the way the driver starts it -- one job with a page per receiver
# on an emulated printer, in a private root -- against what a Linux user would run instead:
# HylaFAX's faxcover piped into Ghostscript's TIFF G4 device. Each command runs several times
# after a warm-up; the table gives median, min and max wall seconds and the peak RSS
# (GNU time), then the ratios of the medians.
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

# Times "$@" `runs` times after one warm-up: prints "median min max peak_mib" (wall seconds).
# Between runs `$RESET` (a shell command) puts things back as they were.
timed() {
  local walls=() peaks=() i line
  for ((i = 0; i <= runs; i++)); do
    eval "${RESET:-:}"
    line=$(measure "$@")
    ((i == 0)) && continue
    walls+=("${line% *}")
    peaks+=("${line#* }")
  done
  printf '%s\n' "${walls[@]}" | sort -g | awk -v peak="$(printf '%s\n' "${peaks[@]}" | sort -g | tail -1)" '
    { v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2;
                         printf "%.4f %.4f %.4f %.1f\n", m, v[1], v[NR], peak / 1024 }'
}

row() { printf '| %-44s | %8s | %8s | %8s | %8s |\n' "$@"; }

one=$(make_root 1)
hundred=$(make_root 100)
# Each run leaves its pages in Temp; they are removed between runs, the registry stays.
RESET="rm -rf '$one/Temp'" MAKECOVER_ROOT=$one \
  timed "$bin/makecover" "Fax1!VZ 5220DX (FAX) Driver" >"$work/mc1"
RESET="rm -rf '$hundred/Temp'" MAKECOVER_ROOT=$hundred \
  timed "$bin/makecover" "Fax1!VZ 5220DX (FAX) Driver" >"$work/mc100"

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
  timed sh "$work/peer1.sh" >"$work/p1"
  timed sh "$work/peer100_pipes.sh" >"$work/p100p"
  timed sh "$work/peer100_one.sh" >"$work/p100o"
fi

echo "Wall seconds (median, min, max of $runs runs after a warm-up) and peak RSS, format $format:"
echo
row "run" "median s" "min s" "max s" "peak MiB"
row "---" "---:" "---:" "---:" "---:"
show() { read -r m lo hi pk <"$2"; row "$1" "$m" "$lo" "$hi" "$pk"; }
show "makecover, 1 page" "$work/mc1"
show "makecover, 100 receivers, a page each" "$work/mc100"
if ((peer)); then
  show "faxcover | gs, 1 page" "$work/p1"
  show "faxcover | gs, 100 pipelines" "$work/p100p"
  show "faxcover x 100, one gs run" "$work/p100o"
  median() { cut -d' ' -f1 "$1"; }
  best100=$(printf '%s\n%s\n' "$(median "$work/p100p")" "$(median "$work/p100o")" | sort -g | head -1)
  echo
  awk -v a="$(median "$work/p1")" -v b="$(median "$work/mc1")" \
    'BEGIN { printf "1 page: makecover is %.1f times faster than the peer\n", a / b }'
  awk -v a="$best100" -v b="$(median "$work/mc100")" \
    'BEGIN { printf "100 pages: makecover is %.1f times faster than the peer'"'"'s best\n", a / b }'
fi
