"""The Xlib calls that the window tests and the window benchmark make, through
ctypes: the event and picture structures they read, and libX11 loaded with
the signatures of those calls. Import it from a script beside it, or add this
folder to sys.path first."""
import ctypes
import ctypes.util
import sys

CREATE_NOTIFY = 16
MAP_NOTIFY = 19
CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class AnyEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),  # the parent (root) for creation and mapping
        ("window", ctypes.c_ulong),
    ]


class CreateEvent(ctypes.Structure):
    _fields_ = AnyEvent._fields_ + [
        ("x", ctypes.c_int),
        ("y", ctypes.c_int),
        ("width", ctypes.c_int),
        ("height", ctypes.c_int),
    ]


class ClientMessage(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("window", ctypes.c_ulong),
        ("message_type", ctypes.c_ulong),
        ("format", ctypes.c_int),
        ("data", ctypes.c_long * 5),
    ]


class Event(ctypes.Union):
    """XEvent: the kinds read here, padded to the size of the C union."""
    _fields_ = [("any", AnyEvent), ("create", CreateEvent), ("client", ClientMessage), ("pad", ctypes.c_long * 24)]


class Attributes(ctypes.Structure):
    """XWindowAttributes: its first fields, padded."""
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("pad", ctypes.c_long * 32)]


class XImage(ctypes.Structure):
    pass


XImage._fields_ = [
    ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
    ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
    ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
    ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
    ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong), ("obdata", ctypes.c_void_p),
    ("create_image", ctypes.c_void_p), ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(XImage))),
]

# An X error handler: int handler(Display *, XErrorEvent *).
ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


def load():
    """libX11, with argument and result types for every call used."""
    c = ctypes
    x11 = c.cdll.LoadLibrary(c.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = c.c_void_p
    x11.XOpenDisplay.argtypes = [c.c_char_p]
    x11.XCloseDisplay.argtypes = [c.c_void_p]
    x11.XDefaultRootWindow.restype = c.c_ulong
    x11.XDefaultRootWindow.argtypes = [c.c_void_p]
    x11.XInternAtom.restype = c.c_ulong
    x11.XInternAtom.argtypes = [c.c_void_p, c.c_char_p, c.c_int]
    x11.XSelectInput.argtypes = [c.c_void_p, c.c_ulong, c.c_long]
    x11.XPending.argtypes = [c.c_void_p]
    x11.XNextEvent.argtypes = [c.c_void_p, c.POINTER(Event)]
    x11.XSendEvent.argtypes = [c.c_void_p, c.c_ulong, c.c_int, c.c_long, c.POINTER(Event)]
    x11.XSync.argtypes = [c.c_void_p, c.c_int]
    x11.XFlush.argtypes = [c.c_void_p]
    x11.XWarpPointer.argtypes = [c.c_void_p, c.c_ulong, c.c_ulong, c.c_int, c.c_int, c.c_uint, c.c_uint, c.c_int,
                                 c.c_int]
    x11.XGetImage.restype = c.POINTER(XImage)
    x11.XGetImage.argtypes = [c.c_void_p, c.c_ulong, c.c_int, c.c_int, c.c_uint, c.c_uint, c.c_ulong, c.c_int]
    x11.XGetWindowAttributes.argtypes = [c.c_void_p, c.c_ulong, c.POINTER(Attributes)]
    x11.XTranslateCoordinates.argtypes = [c.c_void_p, c.c_ulong, c.c_ulong, c.c_int, c.c_int, c.POINTER(c.c_int),
                                          c.POINTER(c.c_int), c.POINTER(c.c_ulong)]
    x11.XSetErrorHandler.argtypes = [ErrorHandler]
    return x11


def open_display(x11):
    """The display DISPLAY names; ends the script when there is none."""
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    return display
