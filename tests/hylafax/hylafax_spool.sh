# A private HylaFAX spool and a place for its daemons' logs, for the tests that run HylaFAX's own
# servers (sourced; needs $work, a private folder, the array pids, to which the log listener is
# added so that the caller's trap stops it, and fail()).
#
#   start_log_listener       a listener on /dev/log writing to $work/syslog when there is no
#                            syslog daemon (sets log_socket_made=1: the caller removes /dev/log)
#   make_spool SPOOL CMD     HylaFAX's scripts and configuration copied into SPOOL, its queues
#                            (tmp/ 1777), owned by uucp, a server configuration on the North
#                            American dialing rules with CMD as the SendFaxCmd, and hosts.hfaxd
#                            letting in the loopback address

: "${log_socket_made:=0}"
start_log_listener() {
  [[ ! -e /dev/log ]] || return 0
  python3 - "$work/syslog" <<'LISTENER' &
import os, socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
s.bind("/dev/log")
os.chmod("/dev/log", 0o666)  # the daemons log as uucp
with open(sys.argv[1], "ab", buffering=0) as log:
    while True:
        log.write(s.recv(65536) + b"\n")
LISTENER
  pids+=($!)
  log_socket_made=1
  for _ in $(seq 50); do
    [[ -S /dev/log ]] && return 0
    sleep 0.02
  done
  fail "no listener on /dev/log"
}

make_spool() {
  local spool=$1 send_command=$2
  mkdir -p "$spool"
  cp -a /var/spool/hylafax/bin "$spool/bin"
  cp -a /etc/hylafax "$spool/etc"
  local d
  for d in sendq doneq docq tmp log status info recvq archive pollq client dev config; do
    mkdir -p "$spool/$d"
  done
  chmod 1777 "$spool/tmp"
  cat >"$spool/etc/config" <<CONFIG
CountryCode: 1
AreaCode: 555
LongDistancePrefix: 1
InternationalPrefix: 011
DialStringRules: etc/dialrules
SendFaxCmd: $send_command
LogFacility: daemon
ServerTracing: 0xfffff
CONFIG
  printf 'localhost\n127.0.0.1\n' >"$spool/etc/hosts.hfaxd"
  chown -R uucp:uucp "$spool"
  chmod 600 "$spool/etc/hosts.hfaxd"
}
