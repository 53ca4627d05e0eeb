#!/usr/bin/env python3
"""The far end of a pseudo-terminal for the flood comparison: answers a
modem's OK and CONNECT and the terminal's handshake when asked to, then
sends the flood file as fast as the reader takes it, obeying XOFF and XON.
Prints the pty's name on stdout, then, when done, the seconds the flood took
from its first byte to its last write.

    flood_peer.py FILE [--modem]
"""
import os
import pty
import select
import sys
import time
import tty

data = open(sys.argv[1], "rb").read()
modem = "--modem" in sys.argv
master, slave = pty.openpty()
tty.setraw(slave)
print(os.ttyname(slave), flush=True)

held = False
pending = b""
sent = 0
start = None
command = b""
state = "command" if modem else "flood"
parent = os.getppid()
while os.getppid() == parent:  # ends with the script that started it
    want_write = state == "flood" and not held and sent < len(data)
    r, w, _ = select.select([master], [master] if want_write else [], [], 0.2)
    if r:
        try:
            got = os.read(master, 4096)
        except OSError:
            break
        for b in got:
            c = bytes([b])
            if c == b"\x13":
                held = True
            elif c == b"\x11":
                held = False
            elif state == "command":
                if c == b"\r":
                    if b"ATD" in command.upper():
                        os.write(master, b"\r\nCONNECT\r\n")
                        state = "handshake"
                    elif b"AT" in command.upper():
                        os.write(master, b"\r\nOK\r\n")
                    command = b""
                else:
                    command += c
            elif state == "handshake" and c == b"\x05":
                state = "id"
                command = b""
            elif state == "id":
                command += c
                if len(command) == 8:
                    os.write(master, b"\x06\x06")
                    time.sleep(0.5)
                    state = "flood"
    if w and want_write:
        if start is None:
            start = time.monotonic()
        n = os.write(master, data[sent:sent + 4096])
        sent += n
        if sent >= len(data):
            print("%.3f" % (time.monotonic() - start), flush=True)
    if sent >= len(data) and not r:
        # the reader has had it all; stay until killed so the pty lives
        time.sleep(0.2)
