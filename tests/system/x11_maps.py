#!/usr/bin/env python3
"""Watch the windows made and mapped on the X display's root: prints
"create ID WIDTHxHEIGHT" and "map ID" lines as they happen, until the file STOP exists or
SECONDS have passed. Usage: x11_maps.py STOP SECONDS"""
import ctypes
import os
import sys
import time

import x11_lib


def main():
    stop, seconds = sys.argv[1], float(sys.argv[2])
    x11 = x11_lib.load()
    display = x11_lib.open_display(x11)
    root = x11.XDefaultRootWindow(display)
    x11.XSelectInput(display, root, x11_lib.SUBSTRUCTURE_NOTIFY_MASK)
    x11.XSync(display, 0)
    print("watching", flush=True)
    end = time.monotonic() + seconds
    event = x11_lib.Event()
    while time.monotonic() < end and not os.path.exists(stop):
        while x11.XPending(display) > 0:
            x11.XNextEvent(display, ctypes.byref(event))
            if event.any.type == x11_lib.CREATE_NOTIFY and event.any.event == root:
                c = event.create
                print("create", hex(c.window), f"{c.width}x{c.height}", flush=True)
            elif event.any.type == x11_lib.MAP_NOTIFY and event.any.event == root:
                print("map", hex(event.any.window), flush=True)
        time.sleep(0.005)


if __name__ == "__main__":
    main()
