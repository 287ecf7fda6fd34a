#!/usr/bin/python3
"""wait-for-tray.py [SECONDS]: waits until a tray host owns the system tray of the default screen.

A program that starts before the tray host has claimed _NET_SYSTEM_TRAY_S<n> finds no
tray, so the session does not run its command before then. Exits 1 when no tray host
has come within SECONDS (default 30).
"""
import sys
import time

from Xlib import X, display


def main():
    limit = float(sys.argv[1]) if len(sys.argv) > 1 else 30.0
    d = display.Display()
    tray = d.intern_atom("_NET_SYSTEM_TRAY_S%d" % d.get_default_screen())
    end = time.monotonic() + limit
    while d.get_selection_owner(tray) == X.NONE:
        if time.monotonic() > end:
            sys.exit("no tray host owns the system tray")
        time.sleep(0.02)


if __name__ == "__main__":
    main()
