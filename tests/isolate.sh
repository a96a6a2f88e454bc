#!/usr/bin/env bash
# Runs a test program so that it can neither step the host clock nor reach the
# network: CAP_SYS_TIME is dropped from the bounding set, and the program runs
# in a private network namespace with only loopback up (UDP port 123 is then
# free). Where namespaces are not permitted the program still runs without the
# clock capability, with CHRONAVAL_NO_NETNS=1 so that tests needing port 123 skip.
set -euo pipefail
if unshare -n true 2>/dev/null; then
  exec unshare -n setpriv --bounding-set=-sys_time -- \
    sh -c 'ip link set lo up && exec "$@"' isolate "$@"
fi
export CHRONAVAL_NO_NETNS=1
exec setpriv --bounding-set=-sys_time -- "$@"
