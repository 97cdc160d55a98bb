#!/usr/bin/env bash
# makecover-faxcover's tiff-g3 page as efax reads it. efax reads a fax TIFF's G3 data from the
# strip up to its RTC (or the end of the file), not by the strip's byte count: a page must hold
# its directory before the strip and end its data with RTC, or efax takes what follows as rows.
# efix converts the page, fine and standard, to exactly its rows with no complaint; then efax
# sends the fine page over two iaxmodem software modems on 127.0.0.1 to an efax that answers,
# reporting the page's own rows sent, and the page received has them and no more.
#
# Usage: tests/efax/efax_test.sh [BUILD_DIR]   (default: build; needs efax, iaxmodem, python3
# and libtiff-tools; scripts/deps.sh installs them)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
program=$build/bin/makecover-faxcover

fail() {
  echo "efax test FAILED: $*" >&2
  exit 1
}
for tool in efax efix iaxmodem tiffinfo python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh installs it)"
done
[[ -x $program ]] || fail "$program is not built"

work=$(mktemp -d /tmp/makecover-efax-XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
  local status=$?
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if ((status != 0)); then
    for log in "$work"/send.log "$work"/receive.log "$work"/modem-*.log; do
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

rows_of() { tiffinfo "$1" | sed -n 's/.*Image Length: \([0-9]*\).*/\1/p'; }
# The width and height of a PBM file ("P4 1728 2291" on one line or on two).
pbm_size() {
  python3 -c "import sys; t=open(sys.argv[1],'rb').read(64).split(); print(int(t[1]), int(t[2]))" "$1"
}

checked=0
for resolution in fine standard; do
  page=$work/cover-$resolution.tif
  "$program" -n "+49 30 1234567" -t "Bob Receiver" -f "Alice Sender" -c "Sent with efax" \
    --format tiff-g3 --resolution "$resolution" -o "$page" || fail "makecover-faxcover failed"
  rows=$(rows_of "$page")
  efix -o pbm "$page" >"$work/$resolution.pbm" 2>"$work/efix.log" || fail "efix cannot read the $resolution page: $(cat "$work/efix.log")"
  ! grep -Eiq "error|warning|EOF before RTC" "$work/efix.log" ||
    fail "efix complains of the $resolution page: $(cat "$work/efix.log")"
  [[ $(pbm_size "$work/$resolution.pbm") == "1728 $rows" ]] ||
    fail "efix reads $(pbm_size "$work/$resolution.pbm") pels of the $resolution page, not 1728 $rows"
  checked=$((checked + 1))
done

# The call: B answers by itself (S0=1) and efax there waits for the connection; A dials B.
start_iaxmodem_pair
page=$work/cover-fine.tif
rows=$(rows_of "$page")
# One call: B's efax waits for it, A's efax sends the page. False when the sending efax fails.
fax_call() {
  rm -rf "$work/received"
  mkdir "$work/received"
  efax -d "$work/ttyB" -o1 -v ewinchr -iS0=1 -w -r "$work/received/page" >"$work/receive.log" 2>&1 &
  receiver=$!
  pids+=($receiver)
  iaxmodem_settle
  started=$SECONDS
  timeout 240 efax -d "$work/ttyA" -o1 -v ewinchr -t 1002 "$page" >"$work/send.log" 2>&1
}
# Two software modems on a busy machine now and then lose the training exchange (efax: "no
# command/response from remote"), as a fax sender's call does on a bad line; a sender dials
# again, and so does this test, up to three calls in all, as a fax server's default tries do
# (fax_call waits out iaxmodem's five seconds of refusing calls after a hang-up).
for call in 1 2 3; do
  fax_call && break
  echo "efax: call $call failed ($(grep -m1 -E 'Error|failed' "$work/send.log"))"
  kill "$receiver" 2>/dev/null || true
  wait "$receiver" 2>/dev/null || true
  ((call < 3)) || fail "efax could not send the page in three calls"
done
seconds=$((SECONDS - started))
grep -Eq "sent [0-9]+\+$rows lines" "$work/send.log" ||
  fail "efax did not send the page's $rows rows: $(grep -E 'sent|lines|RTC' "$work/send.log")"
! grep -q "EOF before RTC" "$work/send.log" || fail "efax found no RTC: $(grep RTC "$work/send.log")"
wait_for 300 test -s "$work/received/page.001" || fail "the answering efax received no page"
wait "$receiver" || true
efix -o pbm "$work/received/page.001" >"$work/received.pbm" 2>>"$work/efix.log" ||
  fail "efix cannot read the received page"
# efax sends blank rows of its own before the page's ("sent 20+2291 lines"): the page received
# is those and the page's rows, no more.
sent=$(grep -Eo "sent [0-9]+\+$rows lines" "$work/send.log" | head -1)
lead=${sent#sent }
lead=${lead%%+*}
received=$(pbm_size "$work/received.pbm")
[[ $received == "1728 $((lead + rows))" ]] ||
  fail "the received page is $received pels, not 1728 $((lead + rows)) ($sent)"
echo "efax: $sent ($rows rows of the page) in ${seconds}s; received 1728 x $((lead + rows))"
checked=$((checked + 1))
echo "efax test: $checked checks (efix reads the fine and the standard page as their rows, efax sends the fine page's rows over two iaxmodems)"
