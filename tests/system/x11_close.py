#!/usr/bin/env python3
"""Ask an X11 window to close the way a window manager's close button does:
a WM_DELETE_WINDOW client message. Usage: x11_close.py WINDOW_ID"""
import ctypes
import sys

import x11_lib


def main():
    window = int(sys.argv[1], 0)
    x11 = x11_lib.load()
    display = x11_lib.open_display(x11)
    event = x11_lib.Event()
    event.client.type = x11_lib.CLIENT_MESSAGE
    event.client.window = window
    event.client.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.client.format = 32
    event.client.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.client.data[1] = 0  # CurrentTime
    if x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)) == 0:
        sys.exit("cannot send the close request")
    x11.XFlush(display)
    x11.XCloseDisplay(display)


if __name__ == "__main__":
    main()
