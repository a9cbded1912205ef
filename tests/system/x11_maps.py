#!/usr/bin/env python3
"""Watch the windows made and mapped on the X display's root: prints
"create ID WIDTHxHEIGHT" and "map ID" lines as they happen, until the file STOP exists or
SECONDS have passed. Usage: x11_maps.py STOP SECONDS"""
import ctypes
import ctypes.util
import os
import sys
import time

CREATE_NOTIFY = 16
MAP_NOTIFY = 19
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19


class AnyEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),  # the parent (root) for both kinds
        ("window", ctypes.c_ulong),
    ]


class CreateEvent(ctypes.Structure):
    _fields_ = AnyEvent._fields_ + [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
    ]


class Event(ctypes.Union):
    _fields_ = [("any", AnyEvent), ("create", CreateEvent), ("pad", ctypes.c_long * 24)]


def main():
    stop, seconds = sys.argv[1], float(sys.argv[2])
    x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    root = x11.XDefaultRootWindow(display)
    x11.XSelectInput(display, root, SUBSTRUCTURE_NOTIFY_MASK)
    x11.XSync(display, 0)
    print("watching", flush=True)
    end = time.monotonic() + seconds
    event = Event()
    while time.monotonic() < end and not os.path.exists(stop):
        while x11.XPending(display) > 0:
            x11.XNextEvent(display, ctypes.byref(event))
            if event.any.type == CREATE_NOTIFY and event.any.event == root:
                c = event.create
                print("create", hex(c.window), f"{c.width}x{c.height}", flush=True)
            elif event.any.type == MAP_NOTIFY and event.any.event == root:
                print("map", hex(event.any.window), flush=True)
        time.sleep(0.005)


if __name__ == "__main__":
    main()
