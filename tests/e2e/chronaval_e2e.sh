#!/usr/bin/env bash
# End-to-end test of the real program, one case per run:
#   chronaval_e2e.sh PROGRAM CLOCK_INTERCEPT UDP_SEND CASE
# The whole case runs in a private network namespace (port 123 is free there,
# and traffic stays on its loopback) without CAP_SYS_TIME in the bounding set;
# the program also has the clock interceptor preloaded, which records each
# clock call instead of making it. Exit 77 (skip) where namespaces are refused.
set -uo pipefail

if [[ $# -ne 4 ]]; then
  echo "usage: $0 PROGRAM CLOCK_INTERCEPT UDP_SEND CASE" >&2
  exit 2
fi

if [[ ${CHRONAVAL_E2E_ISOLATED:-} != 1 ]]; then
  if ! unshare -n true 2>/dev/null; then
    echo "SKIP: this test needs a private network namespace (unshare -n), which is not permitted here"
    exit 77
  fi
  CHRONAVAL_E2E_ISOLATED=1 exec unshare -n setpriv --bounding-set=-sys_time -- bash "$0" "$@"
fi

program=$1
intercept=$2
udp_send=$3
case_name=$4

fail() {
  echo "FAIL [$case_name]: $*" >&2
  show_outputs
  exit 1
}

# Refuse to go on unless both guards hold: no clock capability, interceptor present.
capbnd=$(awk '/^CapBnd:/ {print $2}' /proc/self/status)
if (((16#$capbnd >> 25) & 1)); then
  echo "FAIL: CAP_SYS_TIME is still in the bounding set" >&2
  exit 1
fi
[[ -f $intercept ]] || { echo "FAIL: no clock interceptor at $intercept" >&2; exit 1; }
[[ -x $program ]] || { echo "FAIL: no program at $program" >&2; exit 1; }
for tool in socat ss ip; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed" >&2; exit 1; }
done
ip link set lo up || { echo "FAIL: cannot bring loopback up" >&2; exit 1; }

work=$(mktemp -d /tmp/chronaval-e2e.XXXXXX)
chmod 700 "$work"
clock_log=$work/clock.log
: >"$clock_log"
started_pids=()

cleanup() {
  local pid
  for pid in "${started_pids[@]}"; do
    { kill -KILL "$pid" && wait "$pid"; } 2>/dev/null
  done
  rm -rf "$work"
}
trap cleanup EXIT

show_outputs() {
  echo "--- clock calls:" >&2
  cat "$clock_log" >&2
  echo "--- program stderr:" >&2
  cat "$work/stderr" >&2 2>/dev/null
}

# Polls a condition every 50 ms for at most 10 s.
wait_for() {
  local what=$1
  shift
  local tries
  for ((tries = 0; tries < 200; tries++)); do
    "$@" && return 0
    sleep 0.05
  done
  fail "timed out waiting for $what"
}

program_pid=
# Starts the program headless with a French locale. Before "--": NAME=VALUE to
# add a variable, !NAME to leave one unset; the program's arguments after it.
start_program() {
  local -A base=(
    [LD_PRELOAD]=$intercept [CHRONAVAL_CLOCK_LOG]=$clock_log
    [LC_ALL]=fr_FR.UTF-8 [LANG]=fr_FR.UTF-8 [QT_QPA_PLATFORM]=offscreen
    [XDG_RUNTIME_DIR]=$work [ASAN_OPTIONS]=verify_asan_link_order=0)
  local unset=(-u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS)
  local extra=()
  while [[ $# -gt 0 && $1 != -- ]]; do
    if [[ $1 == !* ]]; then
      unset base["${1#!}"]
      unset+=(-u "${1#!}")
    else
      extra+=("$1")
    fi
    shift
  done
  [[ ${1:-} == -- ]] && shift
  local assignments=() name
  for name in "${!base[@]}"; do
    assignments+=("$name=${base[$name]}")
  done
  [[ -n ${base[LD_PRELOAD]:-} ]] || fail "the program must run with the clock interceptor"
  env "${unset[@]}" "${assignments[@]}" "${extra[@]}" "$program" "$@" \
    >"$work/stdout" 2>"$work/stderr" &
  program_pid=$!
  started_pids+=("$program_pid")
}

program_alive() { kill -0 "$program_pid" 2>/dev/null; }

program_listens() {
  program_alive || fail "the program ended early"
  ss -Hulnp 'sport = :123' | grep -q "pid=$program_pid,"
}

wait_listening() { wait_for "the program to listen on UDP port 123" program_listens; }

# Datagrams read by any socket of this namespace; only the program reads here.
udp_reads() { awk '/^Udp:/ { if (++seen == 2) print $2 }' /proc/net/snmp; }

reads_reached() { (($(udp_reads) >= $1)); }

# Sends a text with socat, from 127.0.0.1 or from the given source address,
# and waits until it has been read.
send_text() {
  local text=$1 source=${2:-}
  local before
  before=$(udp_reads)
  printf '%s' "$text" | socat -u - "UDP4-DATAGRAM:127.0.0.1:123${source:+,bind=$source}" ||
    fail "socat could not send"
  wait_for "the datagram to be read" reads_reached $((before + 1))
}

# Sends standard input as one datagram, even an empty one.
send_raw() {
  local before
  before=$(udp_reads)
  "$udp_send" 127.0.0.1 123 || fail "udp_send could not send"
  wait_for "the datagram to be read" reads_reached $((before + 1))
}

log_has_lines() { (($(wc -l <"$clock_log") >= $1)); }
wait_clock_calls() { wait_for "$1 clock call(s)" log_has_lines "$1"; }

# Ends the program as the end of a session does and checks its exit status.
stop_program() {
  program_alive || fail "the program is no longer running"
  kill -TERM "$program_pid"
  local tries
  for ((tries = 0; tries < 200; tries++)); do
    program_alive || break
    sleep 0.05
  done
  if program_alive; then
    kill -KILL "$program_pid"
    fail "the program did not end within 10 s of SIGTERM"
  fi
  wait "$program_pid"
  local status=$?
  [[ $status -eq 0 ]] || fail "exit status $status after SIGTERM, expected 0"
}

expect_clock_calls() {
  local expected
  expected=$(printf '%s\n' "$@")
  [[ $# -eq 0 ]] && expected=
  local actual
  actual=$(cat "$clock_log")
  [[ $actual == "$expected" ]] ||
    fail "clock calls differ: expected [$expected], got [$actual]"
}

# The interceptor's records of 25 December 2004 10:30:15 UTC, and one second later.
recorded_christmas="clock_settime 0 1103970615 0"
recorded_christmas_next="clock_settime 0 1103970616 0"

case $case_name in
  valid_text)
    start_program
    wait_listening
    send_text "25/12/2004 10:30:15"
    wait_clock_calls 1
    stop_program
    expect_clock_calls "$recorded_christmas"
    ;;
  milliseconds)
    start_program
    wait_listening
    send_text "25/12/2004 10:30:15,500"
    wait_clock_calls 1
    stop_program
    expect_clock_calls "clock_settime 0 1103970615 500000000" # as the interceptor records it
    ;;
  rejected_datagrams_change_nothing)
    start_program
    wait_listening
    send_text "pas une date"
    printf '' | send_raw
    head -c 1500 /dev/zero | tr '\0' '1' | send_raw
    # A valid text after a NUL: the text ends at the NUL, so nothing converts.
    printf '\0%s' "25/12/2004 10:30:15" | send_raw
    send_text "25/12/2004 10:30:15"
    # The text before a NUL is all that counts.
    printf '%s\0%s' "25/12/2004 10:30:16" "garbage" | send_raw
    wait_clock_calls 2
    stop_program
    expect_clock_calls "$recorded_christmas" "$recorded_christmas_next"
    ;;
  ntp_client_request)
    command -v ntpdate >/dev/null || fail "ntpdate (ntpsec-ntpdate) is not installed"
    start_program
    wait_listening
    before=$(udp_reads)
    # Its binary request gets no answer; the client gives up after its timeout.
    timeout 10 ntpdate -q 127.0.0.1 >"$work/ntpdate.out" 2>&1
    reads_reached $((before + 1)) || fail "the NTP request was not read"
    program_alive || fail "the program ended after the NTP request"
    send_text "25/12/2004 10:30:15"
    wait_clock_calls 1
    stop_program
    expect_clock_calls "$recorded_christmas"
    ;;
  expected_sender_accepted)
    start_program -- 127.0.0.1
    wait_listening
    send_text "25/12/2004 10:30:15"
    wait_clock_calls 1
    stop_program
    expect_clock_calls "$recorded_christmas"
    ;;
  other_sender_blocked)
    start_program -- 127.0.0.2
    wait_listening
    send_text "25/12/2004 10:30:15" 127.0.0.1
    send_text "25/12/2004 10:30:16" 127.0.0.2
    wait_clock_calls 1
    stop_program
    expect_clock_calls "$recorded_christmas_next"
    ;;
  expected_address_with_leading_zeros)
    start_program -- 127.000.000.001
    wait_listening
    send_text "25/12/2004 10:30:15"
    send_text "25/12/2004 10:30:16"
    stop_program
    expect_clock_calls
    ;;
  refused_clock_is_silent)
    start_program CHRONAVAL_CLOCK_REFUSE=1 --
    wait_listening
    send_text "25/12/2004 10:30:15"
    send_text "25/12/2004 10:30:16"
    wait_clock_calls 2
    stop_program
    expect_clock_calls "$recorded_christmas" "$recorded_christmas_next"
    ! grep -q '^Chronaval:' "$work/stderr" || fail "a refused clock call was reported"
    ;;
  desktop_notification)
    command -v dbus-daemon >/dev/null || fail "dbus-daemon is not installed"
    bus="unix:path=$work/bus"
    dbus-daemon --session --nofork --address="$bus" >"$work/dbus.out" 2>&1 &
    started_pids+=($!)
    wait_for "the session bus" test -S "$work/bus"
    dbus-monitor --address "$bus" "type='signal',interface='org.kde.kcmshell_clock'" \
      >"$work/monitor.out" 2>&1 &
    started_pids+=($!)
    wait_for "the bus monitor" grep -q 'NameAcquired\|member=' "$work/monitor.out"
    start_program DBUS_SESSION_BUS_ADDRESS="$bus" --
    wait_listening
    send_text "25/12/2004 10:30:15"
    wait_clock_calls 1
    wait_for "the clockUpdated signal" \
      grep -q 'path=/org/kde/kcmshell_clock; interface=org.kde.kcmshell_clock; member=clockUpdated' \
      "$work/monitor.out"
    stop_program
    expect_clock_calls "$recorded_christmas"
    ;;
  port_already_taken)
    socat -u UDP4-RECV:123 OPEN:/dev/null &
    holder=$!
    started_pids+=("$holder")
    holder_listens() { ss -Hulnp 'sport = :123' | grep -q "pid=$holder,"; }
    wait_for "socat to hold UDP port 123" holder_listens
    start_program
    bind_reported() {
      program_alive || fail "the program ended after the bind failure"
      [[ $(cat "$work/stderr") == *$'Error 10048 in function Bind\r\nAddress already in use.'* ]]
    }
    wait_for "the bind failure on standard error" bind_reported
    grep -q '^Chronaval: Error 10048' "$work/stderr" || fail "the error box has no title Chronaval"
    send_text "25/12/2004 10:30:15"
    stop_program
    expect_clock_calls
    ;;
  plain_start_and_stop)
    # No display and no platform named: the program picks the offscreen one itself.
    start_program !QT_QPA_PLATFORM --
    wait_listening
    stop_program
    expect_clock_calls
    ;;
  *)
    echo "unknown case: $case_name" >&2
    exit 2
    ;;
esac

echo "PASS [$case_name]"
