#!/usr/bin/env bash
# makecover-faxcover as mgetty's cover program, run by mgetty's own faxspool: faxspool -C names
# the program with --mgetty and a memo file (-m), as a user sets it up, and queues a cover-only
# job at fine resolution and one at standard (faxspool -n). mgetty-fax conflicts with
# hylafax-server as a package, so it is downloaded and unpacked (not installed) into
# BUILD_DIR/mgetty-fax; the copy of faxspool that runs has its queue helper (faxq-helper, which
# needs mgetty's spool and its setuid owner) stood in by a script that keeps each job's files in
# a private spool. The job's cover is read back with mgetty's g3cat and g32pbm: 1728 pels a row,
# the rows of an A4 page at the resolution asked for, and tesseract finds every value on it.
# The cover program's link name is tried too: make.coverpg, with the same seven values.
#
# Usage: tests/mgetty/faxspool_test.sh [BUILD_DIR]   (default: build; needs apt-get download to
# reach Debian's packages the first time, dpkg-deb, ImageMagick and tesseract-ocr)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
program=$build/bin/makecover-faxcover

fail() {
  echo "mgetty faxspool test FAILED: $*" >&2
  exit 1
}
for tool in dpkg-deb convert tesseract awk; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh installs it)"
done
[[ -x $program ]] || fail "$program is not built"

# mgetty-fax, unpacked once per build folder.
mgetty=$build/mgetty-fax
if [[ ! -x $mgetty/usr/bin/faxspool ]]; then
  download=$(mktemp -d)
  (cd "$download" && apt-get download mgetty-fax >/dev/null 2>&1) ||
    fail "cannot download mgetty-fax"
  rm -rf "$mgetty"
  dpkg-deb -x "$download"/mgetty-fax_*.deb "$mgetty"
  rm -rf "$download"
fi
for tool in faxspool g3cat g32pbm; do
  [[ -x $mgetty/usr/bin/$tool ]] || fail "mgetty-fax holds no $tool"
done

work=$(mktemp -d /tmp/makecover-faxspool-XXXXXX)
cleanup() {
  local status=$?
  [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The queue helper's stand-in: "new" makes a job folder and names it, "input JOB FILE" keeps
# standard input as the job's FILE, "activate JOB" keeps the job description.
spool=$work/outgoing
mkdir -p "$spool"
cat >"$work/faxq-helper" <<HELPER
#!/bin/sh
case "\$1" in
  new) n=\$(ls "$spool" | wc -l); job=F\$(printf '%06d' \$((n + 1))); mkdir "$spool/\$job" && echo "\$job" ;;
  input) cat >"$spool/\$2/\$3" ;;
  activate) cat >"$spool/\$2/JOB" ;;
  *) exit 2 ;;
esac
HELPER
chmod 755 "$work/faxq-helper"
# faxspool as mgetty ships it, with the stand-in for its helper.
sed "s|^FAXQ_HELPER=.*|FAXQ_HELPER=$work/faxq-helper|" "$mgetty/usr/bin/faxspool" >"$work/faxspool"
chmod 755 "$work/faxspool"
grep -q "^FAXQ_HELPER=$work/faxq-helper\$" "$work/faxspool" || fail "faxspool has no FAXQ_HELPER line"

home=$work/home
mkdir -p "$home"
printf 'Memo of the test\nIts second line\n' >"$work/memo"
export HOME=$home
export PATH=$mgetty/usr/bin:$PATH
export OMP_THREAD_LIMIT=1
unset normal_res

checked=0
# Reads a job's cover with g3cat and g32pbm, checks its size and has tesseract read it.
check_cover() { # label, the job's g3 file, rows, lines per inch, values...
  local label=$1 g3=$2 rows=$3 lpi=$4
  shift 4
  [[ -s $g3 ]] || fail "$label: no cover page in the job"
  g3cat "$g3" >"$work/again.g3" || fail "$label: g3cat cannot read the cover"
  g32pbm "$work/again.g3" >"$work/cover.pbm" 2>"$work/g32pbm.err" ||
    fail "$label: g32pbm cannot read the cover: $(cat "$work/g32pbm.err")"
  [[ ! -s $work/g32pbm.err ]] || fail "$label: g32pbm complains: $(head -3 "$work/g32pbm.err")"
  local size
  size=$(head -c 64 "$work/cover.pbm" | sed -n 2p)
  [[ $size == "1728 $rows" ]] || fail "$label: the cover is $size pels, not 1728 $rows"
  convert "$work/cover.pbm" -resize "100%x$((204 * 100 / lpi))%" "$work/cover.png"
  local text
  text=$(tesseract "$work/cover.png" - 2>/dev/null)
  local value
  for value in "$@"; do
    grep -qF "$value" <<<"$text" || fail "$label: OCR does not find \"$value\" on the cover: $text"
  done
  checked=$((checked + 1))
}

# faxspool queues a cover-only job; its cover is f1.g3 of the job's folder.
spool_job() { # label, rows, lines per inch, faxspool's options...
  local label=$1 rows=$2 lpi=$3
  shift 3
  local before after today
  before=$(ls "$spool" | wc -l)
  today=$(date +%D)
  local out
  out=$("$work/faxspool" -C "$program --mgetty -m $work/memo" -D "Bob Receiver" \
    -F "Alice Sender" -h - "$@" 0301234567 2>&1 </dev/null) || fail "$label: faxspool failed: $out"
  ! grep -q "cover page failed" <<<"$out" || fail "$label: faxspool made no cover: $out"
  # faxspool's date text is its own `date +%D`: today's, unless the day changed meanwhile.
  [[ $(date +%D) == "$today" ]] || today=""
  after=$(ls "$spool" | wc -l)
  [[ $after == $((before + 1)) ]] || fail "$label: faxspool queued no job: $out"
  local job
  job=$spool/$(ls "$spool" | sort | tail -1)
  grep -q "^phone 0301234567\$" "$job/JOB" || fail "$label: the job is not for 0301234567: $(cat "$job/JOB")"
  grep -q "^pages  *f1.g3\$" "$job/JOB" || fail "$label: the job's pages are not the cover: $(cat "$job/JOB")"
  check_cover "$label" "$job/f1.g3" "$rows" "$lpi" "Alice Sender" "Bob Receiver" "0301234567" \
    "Pages to follow:" "Memo of the test" "Its second line" "$today"
}
# An A4 page: 297 mm at 196 and 98 lines per inch.
spool_job "faxspool, fine" 2291 196
spool_job "faxspool -n, standard" 1145 98 -n
grep -q "^normal_res\$" "$spool/$(ls "$spool" | sort | tail -1)/JOB" ||
  fail "faxspool -n did not mark the job normal_res"

# The link name, as /etc/mgetty/make.coverpg would be: the seven values, a station id, the date
# and time drawn as given.
ln -s "$program" "$work/make.coverpg"
"$work/make.coverpg" 3 "+49 30 1234567" "Carol Sender" "0409876543" "Dave Receiver" \
  "07/04/26" "12:34:56" >"$work/linked.g3" || fail "make.coverpg failed"
check_cover "make.coverpg" "$work/linked.g3" 2291 196 "Carol Sender" "Dave Receiver" \
  "0409876543" "+49 30 1234567" "Pages to follow: 2" "07/04/26 12:34:56"

echo "mgetty faxspool test: $checked covers read with g3cat and g32pbm (faxspool fine, faxspool -n standard, the make.coverpg link)"
