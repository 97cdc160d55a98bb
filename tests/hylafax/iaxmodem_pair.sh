# Two iaxmodem software modems that call each other directly over IAX2 on 127.0.0.1, no PBX
# between them, for the tests of real fax calls (sourced; needs $work, a private folder, the
# array pids, to which every process started here is added so that the caller's trap stops it,
# and fail()).
#
#   start_iaxmodem_pair   modem A (number 1001) at $work/ttyA and modem B (1002) at $work/ttyB;
#                         each names the other's port, chosen free, as its server and does not
#                         register (refresh 0); ATD1002 on A rings B.
#
# What iaxmodem needs: it reads its configuration only from /etc/iaxmodem/<name> and logs to
# /var/log/iaxmodem/<name>, so the name climbs to / and reaches the private folder; two modems
# started in the same second take the same IAX call number, so B starts a second after A; a
# modem refuses calls for 5 s after any hang-up (a reset, ATZ, counts as one), so a caller waits
# 6 s after resetting a modem (iaxmodem_settle) before it dials.

# A free port of 127.0.0.1: udp or tcp.
free_port() {
  python3 -c "import socket,sys; s=socket.socket(socket.AF_INET, socket.SOCK_DGRAM if sys.argv[1]=='udp' else socket.SOCK_STREAM); s.bind(('127.0.0.1',0)); print(s.getsockname()[1])" "$1"
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

iaxmodem_settle() { sleep 6; }

start_iaxmodem_pair() {
  local port_a port_b
  port_a=$(free_port udp)
  port_b=$(free_port udp)
  while [[ $port_b == "$port_a" ]]; do port_b=$(free_port udp); done
  local name own other number
  for name in A B; do
    if [[ $name == A ]]; then own=$port_a other=$port_b number=1001; else own=$port_b other=$port_a number=1002; fi
    cat >"$work/modem-$name" <<MODEM
device $work/tty$name
owner uucp:uucp
mode 660
port $own
refresh 0
server 127.0.0.1:$other
peername iaxmodem$name
secret none
cidname Modem $name
cidnumber $number
codec slinear
MODEM
    iaxmodem "../../..$work/modem-$name" >"$work/modem-$name.log" 2>&1 &
    pids+=($!)
    wait_for 100 test -e "$work/tty$name" || fail "modem $name made no device"
    [[ $name == B ]] || sleep 1.2
  done
}
