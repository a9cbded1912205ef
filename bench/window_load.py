#!/usr/bin/env python3
"""What the window costs, for several programs side by side on one X display
(run by bench/window_load.sh, which starts the display): for each subject,
start to first picture (launch until the window first shows anything but
black; the median of seven starts), memory (VmRSS) and
threads, and over a stretch of seconds the share of one core and the wakeups
(voluntary context switches) a second while idle at the main screen, while
the pointer moves over it at 60 moves a second, and while it moves over a
dialog. All subjects are measured in the same run, one after the other, so
the numbers compare with each other, not with other runs.

A subject is LABEL|KIND|ENV|COMMAND: KIND "bitpaint" (a dialog is its
"Save File?", asked for with a close request; its start-up is skipped with
keys) or "peer" (a 256-colour editor whose Help window is opened with a
click on its "?" button; its window is resized to 960 x 720); ENV is
NAME=VALUE pairs separated by commas (or empty). Each starts in a fresh
folder with HOME pointing there.

Usage: window_load.py SECONDS DATA_DIR SUBJECT...
"""
import ctypes
import ctypes.util
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TICKS = os.sysconf("SC_CLK_TCK")
CREATE_NOTIFY = 16
MAP_NOTIFY = 19
DAMAGE_REPORT_NON_EMPTY = 3
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
WIDTH, HEIGHT = 960, 720


class AnyEvent(ctypes.Structure):
    _fields_ = [
        ("type", ctypes.c_int),
        ("serial", ctypes.c_ulong),
        ("send_event", ctypes.c_int),
        ("display", ctypes.c_void_p),
        ("event", ctypes.c_ulong),
        ("window", ctypes.c_ulong),
    ]


class Event(ctypes.Union):
    _fields_ = [("any", AnyEvent), ("pad", ctypes.c_long * 24)]


class Attributes(ctypes.Structure):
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
Z_PIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class X:
    def __init__(self):
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11") or "libX11.so.6")
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        x11.XPending.argtypes = [ctypes.c_void_p]
        x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(Event)]
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        x11.XFlush.argtypes = [ctypes.c_void_p]
        x11.XWarpPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_int, ctypes.c_int]
        x11.XGetImage.restype = ctypes.POINTER(XImage)
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
        x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                              ctypes.c_int, ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong)]
        self.x11 = x11
        # A window may be gone by the time it is asked about (a program that
        # maps one and makes it anew): such errors are answers, not failures.
        handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
        self._ignore = handler_type(lambda display, error: 0)
        x11.XSetErrorHandler.argtypes = [handler_type]
        x11.XSetErrorHandler(self._ignore)
        self.display = x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("cannot open the display")
        self.root = x11.XDefaultRootWindow(self.display)
        damage = ctypes.cdll.LoadLibrary(ctypes.util.find_library("Xdamage") or "libXdamage.so.1")
        damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                                 ctypes.POINTER(ctypes.c_int)]
        damage.XDamageCreate.restype = ctypes.c_ulong
        damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
        damage.XDamageSubtract.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
        event_base, error_base = ctypes.c_int(), ctypes.c_int()
        if not damage.XDamageQueryExtension(self.display, ctypes.byref(event_base), ctypes.byref(error_base)):
            sys.exit("the display has no DAMAGE extension")
        self.damage = damage
        self.damage_event = event_base.value  # XDamageNotify
        x11.XSelectInput(self.display, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        x11.XSync(self.display, 0)

    def drain(self):
        event = Event()
        while self.x11.XPending(self.display) > 0:
            self.x11.XNextEvent(self.display, ctypes.byref(event))

    def wait_for_start(self, since, seconds=30, settle=1.0):
        """The top-level window of a picture's size that the program keeps,
        and seconds after `since` until a window of it first showed anything
        but black: (window, picture seconds, windows mapped). Each window is
        watched for drawing (the DAMAGE extension) from the moment it is made,
        and looked at whenever something was drawn. A program that maps a
        first window and then makes it anew is followed to the window that
        stays."""
        event = Event()
        end = time.monotonic() + seconds
        maps = []
        picture = None
        look = False
        while time.monotonic() < end:
            while self.x11.XPending(self.display) > 0:
                self.x11.XNextEvent(self.display, ctypes.byref(event))
                kind = event.any.type
                if kind == CREATE_NOTIFY and event.any.event == self.root:
                    self.damage.XDamageCreate(self.display, event.any.window, DAMAGE_REPORT_NON_EMPTY)
                elif kind == MAP_NOTIFY and event.any.event == self.root:
                    maps.append(event.any.window)
                    look = True
                    if len(maps) == 1:
                        end = min(end, time.monotonic() + settle)
                elif kind == self.damage_event:
                    # The damage record of the drawn window, read and cleared.
                    damage = ctypes.cast(ctypes.byref(event), ctypes.POINTER(ctypes.c_ulong * 8)).contents[5]
                    self.damage.XDamageSubtract(self.display, damage, 0, 0)
                    look = True
            if look and maps and picture is None:
                look = False
                if self.shows_something(maps[-1]):
                    picture = time.monotonic() - since
            time.sleep(0.0002)
        kept = [w for w in maps if self.size(w)[0] >= 320]
        if not kept:
            return None, None, len(maps)
        return kept[-1], picture, len(maps)

    def shows_something(self, window):
        """Whether any pixel of the window is other than black."""
        w, h = self.size(window)
        if w <= 0:
            return False
        image = self.x11.XGetImage(self.display, window, 0, 0, w, h, ALL_PLANES, Z_PIXMAP)
        if not image:
            return False
        picture = image.contents
        length = picture.bytes_per_line * picture.height
        data = ctypes.string_at(picture.data, length)
        picture.destroy_image(image)
        return data.count(0) != length

    def size(self, window):
        a = Attributes()
        if not self.x11.XGetWindowAttributes(self.display, window, ctypes.byref(a)):
            return 0, 0
        return a.width, a.height

    def origin(self, window):
        x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x11.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(x), ctypes.byref(y),
                                       ctypes.byref(child))
        return x.value, y.value

    def warp(self, x, y):
        self.x11.XWarpPointer(self.display, 0, self.root, 0, 0, 0, 0, int(x), int(y))
        self.x11.XFlush(self.display)


def proc_status(pid):
    fields = {}
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            key, _, value = line.partition(":")
            fields[key] = value.strip()
    return fields


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        after = f.read().rsplit(")", 1)[1].split()
    return int(after[11]) + int(after[12])


def sample(pid, seconds, during=None):
    """Share of one core (%) and voluntary wakeups a second over `seconds`,
    calling during(elapsed) about 60 times a second meanwhile if given."""
    c0, v0, t0 = cpu_ticks(pid), int(proc_status(pid)["voluntary_ctxt_switches"]), time.monotonic()
    step = 1 / 60
    n = 0
    while True:
        now = time.monotonic() - t0
        if now >= seconds:
            break
        if during:
            during(now)
        n += 1
        time.sleep(max(0.0, t0 + n * step - time.monotonic()))
    c1, v1, t1 = cpu_ticks(pid), int(proc_status(pid)["voluntary_ctxt_switches"]), time.monotonic()
    span = t1 - t0
    return 100.0 * (c1 - c0) / TICKS / span, (v1 - v0) / span


def xdotool(*args):
    subprocess.run(["xdotool", *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)


def prepare(data_dir, env_text):
    """A fresh folder holding the data files, and the environment to start in it."""
    folder = tempfile.mkdtemp(prefix="bitpaint-load.")
    os.makedirs(os.path.join(folder, ".config"), exist_ok=True)
    for name in os.listdir(data_dir):
        if name.upper().endswith((".PAL", ".DAT")):
            shutil.copy(os.path.join(data_dir, name), folder)
    env = dict(os.environ, HOME=folder)
    for pair in filter(None, env_text.split(",")):
        name, _, value = pair.partition("=")
        env[name] = value
    return folder, env


def start(x, folder, env, command):
    x.drain()
    launched = time.monotonic()
    program = subprocess.Popen(command.split(), cwd=folder, env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, start_new_session=True)
    window, first, maps = x.wait_for_start(launched)
    return program, window, first, maps


def stop(program):
    try:
        os.killpg(program.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    program.wait()


def first_pictures(x, data_dir, env_text, command, starts):
    """Start to first picture in ms, over several starts: the median."""
    times = []
    for _ in range(starts):
        folder, env = prepare(data_dir, env_text)
        program, window, first, _ = start(x, folder, env, command)
        stop(program)
        shutil.rmtree(folder, ignore_errors=True)
        if window is not None and first is not None:
            times.append(first * 1000)
        time.sleep(0.3)
    times.sort()
    return times[len(times) // 2] if times else None


def measure(x, seconds, data_dir, label, kind, env_text, command):
    folder, env = prepare(data_dir, env_text)
    result = {"label": label}
    program, window, first, maps = start(x, folder, env, command)
    result["maps"] = maps
    try:
        if window is None:
            result["error"] = "no window"
            return result
        result["first"] = first * 1000
        if kind == "peer":
            time.sleep(1.5)
            xdotool("windowsize", str(window), str(WIDTH), str(HEIGHT))
        else:
            # The start-up animations: a key ends each.
            time.sleep(1.0)
            xdotool("windowfocus", str(window))
            for _ in range(4):
                xdotool("key", "q")
                time.sleep(0.7)
        time.sleep(2.0)
        w, h = x.size(window)
        ox, oy = x.origin(window)
        cx, cy = ox + w / 2, oy + h / 2
        x.warp(cx, cy)
        time.sleep(1.0)
        status = proc_status(program.pid)
        result["rss"] = int(status["VmRSS"].split()[0]) / 1024
        result["threads"] = int(status["Threads"])
        result["size"] = f"{w}x{h}"
        result["idle"], result["idle_wakeups"] = sample(program.pid, seconds)

        def move(now):  # an ellipse around the middle, once in two seconds
            angle = now * math.pi
            x.warp(cx + 0.15 * w * math.cos(angle), cy + 0.05 * h * math.sin(angle))

        result["moving"], _ = sample(program.pid, seconds, move)
        if kind == "peer":
            # The "?" button, then the pointer back over the Help window.
            x.warp(ox + 405 * w / WIDTH, oy + 655 * h / HEIGHT)
            time.sleep(0.3)
            xdotool("click", "1")
        else:
            subprocess.run([sys.executable, os.path.join(HERE, "..", "tests", "system", "x11_close.py"),
                            str(window)], timeout=10)
        time.sleep(1.0)
        x.warp(cx, cy)
        time.sleep(0.5)
        result["dialog"], _ = sample(program.pid, seconds, move)
        status = proc_status(program.pid)
        result["rss_end"] = int(status["VmRSS"].split()[0]) / 1024
    finally:
        stop(program)
        shutil.rmtree(folder, ignore_errors=True)
    first = first_pictures(x, data_dir, env_text, command, 7)
    if first is not None:
        result["first"] = first
    return result


def main():
    seconds = float(sys.argv[1])
    data_dir = sys.argv[2]
    x = X()
    results = []
    for subject in sys.argv[3:]:
        label, kind, env_text, command = subject.split("|", 3)
        print(f"measuring {label} ...", file=sys.stderr, flush=True)
        results.append(measure(x, seconds, data_dir, label, kind, env_text, command))
    print(f"\n{seconds:.0f} s a stretch; CPU as % of one core; wakeups = voluntary context switches a second")
    header = ("subject", "idle", "wakeups/s", "pointer 60/s", "dialog+pointer", "VmRSS MB", "threads", "first ms",
              "windows mapped", "window")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for r in results:
        if "error" in r:
            print(f"| {r['label']} | {r['error']} |")
            continue
        print(f"| {r['label']} | {r['idle']:.2f}% | {r['idle_wakeups']:.1f} | {r['moving']:.2f}% | "
              f"{r['dialog']:.2f}% | {r['rss']:.1f} | {r['threads']} | {r['first']:.0f} | {r['maps']} | {r['size']} |")
    by_label = {r["label"]: r for r in results if "error" not in r}
    print("\ndialog+pointer as a ratio, row / column (goal: Bitpaint / peer on the same renderer kind <= 1, "
          "after / before <= 0.33)")
    labels = list(by_label)
    print("| | " + " | ".join(labels) + " |")
    print("|" + "---|" * (len(labels) + 1))
    for a in labels:
        cells = []
        for b in labels:
            d = by_label[b]["dialog"]
            cells.append(f"{by_label[a]['dialog'] / d:.2f}" if d > 0 and a != b else "-")
        print(f"| {a} | " + " | ".join(cells) + " |")
    goals = [r for r in results if "error" not in r and r["label"].endswith("(goals)")]
    for r in goals:
        print(f"\n{r['label']}: memory {r['rss']:.1f} MB (goal <= 30), start to first picture {r['first']:.0f} ms "
              f"(goal <= 40), idle {r['idle_wakeups']:.1f} wakeups/s (goal <= 1)")


if __name__ == "__main__":
    main()
