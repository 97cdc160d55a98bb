#!/usr/bin/env bash
# A real fax call with makecover-faxcover's cover page: two iaxmodem software modems (spandsp's
# Class 1 modem on a pty, speaking IAX2) call each other directly on 127.0.0.1, no PBX between
# them. HylaFAX A (faxq, hfaxd, faxgetty on modem A and HylaFAX's own faxsend) sends a job whose
# cover page makecover-faxcover makes (CoverCmd in ~/.hylarc); HylaFAX B's faxgetty on modem B
# answers and receives it. The received cover is compared with the page the program itself makes
# for the same options (--format tiff-g3 at the job's resolution): their ink, and tesseract's
# reading of the received page, which must find every value. One call at standard resolution
# (sendfax -l) and one at fine (sendfax -m).
#
# Usage: tests/hylafax/call_test.sh [BUILD_DIR]   (default: build; needs root, hylafax-server,
# hylafax-client, iaxmodem, ImageMagick, tesseract-ocr and libtiff-tools; scripts/deps.sh
# installs them)
#
# Everything lives in one private folder; the modems' and the server's ports are chosen free on
# 127.0.0.1. Every process it starts is stopped by its id on the way out; every wait is bounded.
# KEEP_WORK=1 keeps the folder (the logs, the received faxes) for a look afterwards.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
program=$build/bin/makecover-faxcover
faxsend=/usr/lib/hylafax/bin/faxsend

fail() {
  echo "hylafax call test FAILED: $*" >&2
  exit 1
}

[[ $(id -u) -eq 0 ]] || fail "needs root (the spools belong to uucp, the servers run as root)"
for tool in faxq hfaxd faxgetty sendfax faxstat iaxmodem tiffinfo tiffcp convert compare \
  tesseract python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh installs it)"
done
[[ -x $program ]] || fail "$program is not built"
[[ -x $faxsend ]] || fail "$faxsend (HylaFAX's own transmitter) is missing"
[[ -d /var/spool/hylafax/bin && -d /etc/hylafax ]] || fail "hylafax-server is not installed"

work=$(mktemp -d /tmp/makecover-faxcall-XXXXXX)
chmod 755 "$work"
pids=()
log_socket_made=0
cleanup() {
  local status=$?
  # A daemon's own children first (faxq's faxsend, faxgetty's receiving copy), then the daemon.
  for pid in "${pids[@]}"; do pkill -P "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  # A modem's lock names the faxgetty (or faxsend) that holds it: stopped when it is still one
  # of this test's (its command line names the private folder).
  local lock holder
  for lock in "$work"/locks/LCK..*; do
    [[ -f $lock ]] || continue
    holder=$(tr -dc 0-9 <"$lock")
    if [[ -n $holder && -r /proc/$holder/cmdline ]] &&
      tr '\0' ' ' <"/proc/$holder/cmdline" | grep -qF "$work"; then
      kill "$holder" 2>/dev/null || true
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if ((log_socket_made)); then rm -f /dev/log; fi
  if ((status != 0)); then
    for log in "$work"/syslog "$work"/*/log/c* "$work"/modem-*.log; do
      [[ -f $log ]] || continue
      echo "--- $log:" >&2
      tail -25 "$log" >&2
    done
  fi
  [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# shellcheck source=tests/hylafax/iaxmodem_pair.sh
source tests/hylafax/iaxmodem_pair.sh

# shellcheck source=tests/hylafax/hylafax_spool.sh
source tests/hylafax/hylafax_spool.sh
start_log_listener

start_iaxmodem_pair

# The spools (hylafax_spool.sh) with HylaFAX's own transmitter, and each modem's configuration
# from HylaFAX's iaxmodem prototype.
make_modem_spool() { # name, the modem's device, its number
  local spool=$work/$1
  make_spool "$spool" "$faxsend"
  local devid
  devid=$(tr / _ <<<"$2")
  {
    grep -v '^#' /var/spool/hylafax/config/iaxmodem
    cat <<CONFIG
CountryCode: 1
AreaCode: 555
FAXNumber: +1.555.$3
LongDistancePrefix: 1
InternationalPrefix: 011
DialStringRules: etc/dialrules
LocalIdentifier: "Modem $1"
ServerTracing: 0xfffff
SessionTracing: 0xfffff
LogFacility: daemon
RingsBeforeAnswer: 1
UUCPLockDir: $work/locks
UUCPLockType: ascii
ModemRate: 19200
FaxRcvdCmd: /bin/true
GettyArgs: ""
CONFIG
  } >"$spool/etc/config.$devid"
  chown uucp:uucp "$spool/etc/config.$devid"
}
mkdir -p "$work/locks"
chmod 1777 "$work/locks"
make_modem_spool A "$work/ttyA" 1001
make_modem_spool B "$work/ttyB" 1002

http_port=$(free_port tcp)
faxq -D -q "$work/A" &
pids+=($!)
hfaxd -d -q "$work/A" -l 127.0.0.1 -i "$http_port" &
pids+=($!)
wait_for 100 test -p "$work/A/FIFO" || fail "faxq did not start"
wait_for 100 python3 -c "import socket; socket.create_connection(('127.0.0.1', $http_port), 0.2)" ||
  fail "hfaxd does not answer"
sleep 1
# faxgetty stays in front (its -D would detach it, under a process id of its own).
for m in A B; do
  faxgetty -q "$work/$m" "$work/tty$m" &
  pids+=($!)
done
# Each faxgetty has reset its modem (a hang-up for iaxmodem, which refuses calls for 5 s after
# one) once its status says it is idle and ready.
ready() { grep -qi "running and idle\|ready" "$work/$1/status/$2" 2>/dev/null; }
for m in A B; do
  devid=$(tr / _ <<<"$work/tty$m")
  wait_for 300 ready "$m" "$devid" || fail "faxgetty of modem $m is not ready: $(cat "$work/$m/status/$devid" 2>&1)"
done
iaxmodem_settle

# The user: CoverCmd in ~/.hylarc is a wrapper that keeps the arguments sendfax gives it and
# runs makecover-faxcover with them, so that the test can make the program's own page of them.
home=$work/home
mkdir -p "$home"
cat >"$work/cover-cmd" <<WRAPPER
#!/bin/sh
printf '%s\0' "\$@" >"$work/cover-args"
exec "$program" "\$@"
WRAPPER
chmod 755 "$work/cover-cmd"
echo "CoverCmd: $work/cover-cmd" >"$home/.hylarc"
printf '%%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (The document) show showpage\n' \
  >"$home/document.ps"
export HOME=$home
export FAXUSER=tester
export MAKECOVER_TEST_LOCAL_TIME="2026-03-14 09:26:53"
export OMP_THREAD_LIMIT=1

received_count() { ls "$work/B/recvq" 2>/dev/null | grep -c '\.tif$' || true; }

calls=0
check_call() { # label, sendfax's resolution option (-l standard, -m fine), lines per inch, paper
  local label=$1 resolution=$2 lpi=$3 paper=$4
  local before
  before=$(received_count)
  local started=$SECONDS
  local out
  out=$(sendfax -h "localhost:$http_port" "$resolution" -s "$paper" -f "Alice Sender" \
    -x "Acme GmbH" -y "Berlin" -r "Invoice 42" -c "Please call me after lunch" \
    -d "Bob Receiver@1002" "$home/document.ps" 2>&1) || fail "$label: sendfax failed: $out"
  local job
  job=$(sed -n 's/^request id is \([0-9]*\).*/\1/p' <<<"$out" | head -1)
  [[ -n $job ]] || fail "$label: sendfax queued nothing: $out"
  # The call: at most three minutes (one takes about half a minute at 14400 bps).
  wait_for 1800 test -f "$work/A/doneq/q$job" ||
    fail "$label: job $job was not done in 3 minutes: $(cat "$work/A/sendq/q$job" 2>&1 | grep -E '^(status|state|tts|ndials|tottries)')"
  grep -q '^state:7' "$work/A/doneq/q$job" ||
    fail "$label: job $job ended unsent: $(grep -E '^(status|state)' "$work/A/doneq/q$job")"
  wait_for 300 test "$(received_count)" -gt "$before" || fail "$label: B received nothing"
  local fax
  fax=$(ls -t "$work/B/recvq"/*.tif | head -1)
  local seconds=$((SECONDS - started))
  local info
  info=$(tiffinfo "$fax" 2>&1)
  grep -q "Image Width: 1728" <<<"$info" || fail "$label: the received fax is not 1728 wide: $info"
  grep -q "Resolution: 204, $lpi" <<<"$info" ||
    fail "$label: the received fax is not at $lpi lines per inch: $(grep Resolution <<<"$info")"
  local pages
  pages=$(grep -c "TIFF Directory" <<<"$info")
  [[ $pages == 2 ]] || fail "$label: $pages pages received (the cover and the document)"

  # The program's own page of the same options, at the job's resolution.
  [[ -f $work/cover-args ]] || fail "$label: sendfax did not run the cover command"
  local args=()
  mapfile -d '' args <"$work/cover-args"
  local res_name=fine
  [[ $lpi == 98 ]] && res_name=standard
  "$program" "${args[@]}" --format tiff-g3 --resolution "$res_name" -o "$work/own.tif" ||
    fail "$label: makecover-faxcover cannot make its own page"
  rm -f "$work/cover-args"

  # Ink: the inked part of both pages on one grid, softened, compared by normalised
  # cross-correlation. HylaFAX images the PostScript cover with Ghostscript, a few per cent wider
  # across than the program's own fax page: each page's inked box is brought to one size first.
  tiffcp "$fax,0" "$work/received.tif"
  local box
  box=$(convert "$work/own.tif" -trim -format '%w %h' info:)
  local grid_h=$((${box#* } * 432 / ${box% *}))
  for page in received own; do
    convert "$work/$page.tif" -trim +repage -resize "432x$grid_h!" -blur 0x1.5 "$work/$page.pgm"
  done
  local ncc
  ncc=$(compare -metric NCC "$work/received.pgm" "$work/own.pgm" null: 2>&1 || true)
  python3 -c "import sys; sys.exit(0 if float(sys.argv[1]) >= 0.9 else 1)" "$ncc" ||
    fail "$label: the received cover differs from the program's page (correlation $ncc)"

  # OCR of the received cover, at square pixels.
  convert "$work/received.tif" -resize "100%x$((204 * 100 / lpi))%" "$work/received.png"
  local text
  text=$(tesseract "$work/received.png" - 2>/dev/null)
  for value in "Bob Receiver" "Acme GmbH" "Invoice 42" "Please call me after lunch" "3/14/2026" \
    "Alice Sender"; do
    grep -qF "$value" <<<"$text" || fail "$label: OCR does not find \"$value\" on the received cover: $text"
  done
  echo "$label: sent and received in ${seconds}s, $lpi lpi, correlation $ncc with the program's page"
  calls=$((calls + 1))
  iaxmodem_settle  # after the hang-up
}

check_call "standard, A4" -l 98 a4
check_call "fine, Letter" -m 196 na-let

echo "hylafax call test: $calls calls from HylaFAX's faxsend to HylaFAX's faxgetty over two iaxmodems, each cover as the program draws it"
