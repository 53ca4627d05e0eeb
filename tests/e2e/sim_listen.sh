#!/usr/bin/env bash
# veltran-sim --listen: two callers at once, each with a modem of its own in
# front of the service (a TCP serial server's view of a modem bank).
# Usage: sim_listen.sh <build dir>
set -u
BUILD=$(cd "${1:?build directory}" && pwd)
SIM="$BUILD/sim/veltran-sim"
[[ -x $SIM ]] || { echo "no program at $SIM"; exit 1; }
PORT=$((20000 + $$ % 20000))
"$SIM" --listen "$PORT" --fast --answer-ms 50 &
sim=$!
trap 'kill $sim 2>/dev/null' EXIT
python3 - "$PORT" <<'PY'
import socket, sys, time
port = int(sys.argv[1])
def connect():
    for _ in range(100):
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=10)
        except OSError:
            time.sleep(0.05)
    sys.exit("FAIL: nobody listens on %d" % port)
def expect(s, text, secs=15):
    got, end = b"", time.time() + secs
    while text not in got:
        if time.time() > end:
            sys.exit("FAIL: waited for %r, got %r" % (text, got))
        s.settimeout(max(0.01, end - time.time()))
        try:
            d = s.recv(4096)
        except socket.timeout:
            continue
        if not d:
            sys.exit("FAIL: closed while waiting for %r, got %r" % (text, got))
        got += d
a, b = connect(), connect()
a.sendall(b"ATE0\r"); expect(a, b"OK\r\n")
b.sendall(b"ATZ\r"); expect(b, b"ATZ\r\r\nOK\r\n")
a.sendall(b"ATDT1-800-555-0100\r"); expect(a, b"CONNECT 1200\r\n")
a.sendall(b"\x05VLT0471 D"); expect(a, b"Access Code..")
b.sendall(b"ATDT555-0101\r"); expect(b, b"BUSY\r\n")
print("ok")
PY
