#!/usr/bin/env bash
# makecover-faxcover as a real HylaFAX server runs it: a private spool on the loopback address
# with faxq, hfaxd and one fake send-only modem, and a stand-in send command that logs its call
# and exits 0, so that faxq prepares each job (its ps2fax turns the cover page into a fax TIFF)
# and then leaves it queued. sendfax is run as a user runs it, with CoverCmd in ~/.hylarc.
#
# Usage: tests/hylafax/server_test.sh [BUILD_DIR]   (default: build; needs root, HylaFAX's
# hylafax-server and hylafax-client, Ghostscript and libtiff-tools; scripts/deps.sh installs them)
#
# Fails loudly when it cannot run. Every process it starts is stopped by its id on the way out;
# KEEP_WORK=1 keeps the spool and the server's log (syslog beside it) for a look afterwards.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build}")
cover_cmd=$build/bin/makecover-faxcover

fail() {
  echo "hylafax server test FAILED: $*" >&2
  exit 1
}

[[ $(id -u) -eq 0 ]] || fail "needs root (the spool belongs to uucp, the server runs as root)"
for tool in faxq hfaxd faxmodem sendfax faxstat gs tiffinfo python3; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/deps.sh installs it)"
done
[[ -x $cover_cmd ]] || fail "$cover_cmd is not built"
[[ -d /var/spool/hylafax/bin && -d /etc/hylafax ]] || fail "hylafax-server is not installed"

work=$(mktemp -d /tmp/makecover-hylafax-XXXXXX)
chmod 755 "$work"
pids=()
log_socket_made=0
cleanup() {
  local status=$?
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  if ((log_socket_made)); then rm -f /dev/log; fi
  if ((status != 0)) && [[ -f $work/syslog ]]; then
    echo "--- the server's log:" >&2
    tail -40 "$work/syslog" >&2
  fi
  [[ -n ${KEEP_WORK:-} ]] || rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# shellcheck source=tests/hylafax/hylafax_spool.sh
source tests/hylafax/hylafax_spool.sh
# The spool, with a stand-in send command that logs its call and exits 0.
spool=$work/spool
cat >"$work/send-stand-in" <<'STANDIN'
#!/bin/sh
echo "$@" >>"$(dirname "$0")/sent"
exit 0
STANDIN
chmod 755 "$work/send-stand-in"
make_spool "$spool" "$work/send-stand-in"
start_log_listener

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])')
faxq -D -q "$spool" &
pids+=($!)
hfaxd -d -q "$spool" -l 127.0.0.1 -i "$port" &
pids+=($!)
for _ in $(seq 50); do
  [[ -p $spool/FIFO ]] && python3 -c "import socket; socket.create_connection(('127.0.0.1', $port), 0.2)" 2>/dev/null && break
  sleep 0.1
done
[[ -p $spool/FIFO ]] || fail "faxq did not start"
# The fake modem. faxq takes a modem's announcement once it has settled after its start, and
# does not schedule a job that arrives within about a second of its start.
announce_modem() {
  faxmodem -q "$spool" -c '(0,1),(0-5),(0-2),(0-2),(0,1),0,0,(0-7)' ttyX
}
sleep 1
announce_modem
sleep 1

# The user: CoverCmd in ~/.hylarc, and a one-page document.
home=$work/home
mkdir -p "$home"
echo "CoverCmd: $cover_cmd" >"$home/.hylarc"
printf '%%!PS\n/Helvetica findfont 24 scalefont setfont 72 700 moveto (The document) show showpage\n' \
  >"$home/document.ps"
export HOME=$home
export FAXUSER=tester

queued_job() {  # the job id sendfax reported in "request id is N"
  sed -n 's/^request id is \([0-9]*\).*/\1/p' <<<"$1" | head -1
}

checked=0
check_job() {  # label, the receiver's number (one per job: faxq calls a number once at a time), options
  local label=$1
  local number=$2
  shift 2
  local out
  out=$(sendfax -h "localhost:$port" -N "$@" -f "Alice Sender" -x "Acme GmbH" -y "Berlin" \
    -r "Invoice 42" -c "Please call me after lunch" -d "Bob Receiver@$number" \
    "$home/document.ps" 2>&1) || fail "$label: sendfax failed: $out"
  local job
  job=$(queued_job "$out")
  [[ -n $job ]] || fail "$label: sendfax queued nothing: $out"
  faxstat -h "localhost:$port" -s -d | grep -Eq "^ *$job " ||
    fail "$label: job $job is not in faxstat -s -d"
  local qfile=$spool/sendq/q$job
  [[ -f $qfile ]] || fail "$label: no q-file $qfile"
  local cover
  cover=$(sed -n 's/^!*postscript:[0-9]*::\(docq\/[^ ]*cover[^ ]*\)$/\1/p' "$qfile" | head -1)
  [[ -n $cover && -f $spool/$cover ]] || fail "$label: no cover page listed as postscript: in $qfile"
  rm -rf "$work/pages" && mkdir "$work/pages"
  gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=pgmraw -r50 -sOutputFile="$work/pages/%d.pgm" \
    "$spool/$cover" || fail "$label: Ghostscript cannot render the cover"
  local pages
  pages=$(ls "$work/pages" | wc -l)
  [[ $pages == 1 ]] || fail "$label: Ghostscript renders $pages pages of the cover"
  local text
  text=$(gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=txtwrite -sOutputFile=- "$spool/$cover")
  for value in "Bob Receiver" "Acme GmbH" "$number" "Invoice 42" "Please call me after lunch" \
    "Alice Sender"; do
    grep -qF "$value" <<<"$text" || fail "$label: \"$value\" is not on the cover page: $text"
  done
  # faxq prepares the job: the cover's fax TIFF, listed in the q-file.
  # faxq does not always look for work again when a job arrives just after the stand-in of the
  # one before ended; the modem's announcement, repeated every second, has it look.
  local tiff=""
  for attempt in $(seq 100); do
    ((attempt % 10 != 0)) || announce_modem
    tiff=$(sed -n 's/^!*fax:[0-9]*:[^:]*:\(docq\/[^ ]*cover[^ ]*\)$/\1/p' "$qfile" 2>/dev/null | head -1)
    [[ -n $tiff && -f $spool/$tiff ]] && break
    sleep 0.1
  done
  [[ -n $tiff ]] || fail "$label: faxq made no fax TIFF of the cover: $(cat "$qfile")"
  local info
  info=$(tiffinfo "$spool/$tiff" 2>&1)
  grep -q "Image Width: 1728" <<<"$info" || fail "$label: the cover's fax TIFF is not 1728 wide: $info"
  grep -q "Bits/Sample: 1" <<<"$info" || fail "$label: the cover's fax TIFF is not bilevel: $info"
  checked=$((checked + 1))
}

# HylaFAX's own faxcover first, as the reference that the checks hold for a cover page it makes.
: >"$home/.hylarc"
check_job "HylaFAX's faxcover (reference)" "+1 555 0099"
echo "CoverCmd: $cover_cmd" >"$home/.hylarc"
check_job "plain sendfax" "+1 555 0100"
check_job "sendfax -s a4" "+1 555 0101" -s a4

# A missing -C template: sendfax refuses and nothing is queued.
before=$(ls "$spool/sendq" | wc -l)
if out=$(sendfax -h "localhost:$port" -N -C /nonexistent/cover.ps -d "Bob@+1 555 0100" \
  "$home/document.ps" 2>&1); then
  fail "sendfax with a missing -C template succeeded: $out"
fi
grep -q "Error creating cover sheet.*-C ./nonexistent/cover.ps." <<<"$out" ||
  fail "sendfax did not refuse for the missing template: $out"
[[ $(ls "$spool/sendq" | wc -l) == "$before" ]] || fail "a job with a missing template was queued"
# sendfax shows only its own line; the reason is in syslog, from makecover-faxcover as the user
# (facility user, error: priority 11).
syslog_checked=""
if ((log_socket_made)); then
  for _ in $(seq 50); do
    grep -aq 'makecover-faxcover\[[0-9]*\]: -C: cannot read the template "/nonexistent/cover.ps"' \
      "$work/syslog" && break
    sleep 0.02
  done
  grep -aq '^<11>.*makecover-faxcover\[[0-9]*\]: -C: cannot read the template "/nonexistent/cover.ps"' \
    "$work/syslog" || fail "the refusal's reason is not in syslog: $(grep -a makecover "$work/syslog")"
  syslog_checked=", its reason in syslog"
fi

echo "hylafax server test: $checked jobs through faxq (HylaFAX's faxcover, then makecover-faxcover plain and with -s a4), and a missing template refused$syslog_checked"
