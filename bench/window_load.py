#!/usr/bin/env python3
"""What the window costs, for several programs side by side on one X display
(run by bench/window_load.sh, which starts the display): for each subject,
start to first picture (launch until the window first shows anything but
black; seven starts), memory (VmRSS) and threads, and over a stretch of
seconds the share of one core and the wakeups (voluntary context switches of
all the process's threads) a second while idle at the main screen, while the
pointer moves over it at 60 moves a second, and while it moves over a
dialog. The subjects are measured in rounds, one after the other within a
round, so that a change of load on the machine falls on all of them alike;
each figure is the median of the rounds with the lowest and highest beside
it, and each ratio is taken within a round.

Every stretch is checked with a picture of the window, taken at its start and
at its end and kept in SHOTS (a folder printed at the end): the idle and
pointer stretches must show the main screen (Bitpaint's is recognised by
tests/system/picture_check.py; the peer's must differ from the start-up
splash it first shows), and the dialog stretch a picture that differs from
the main screen's. A stretch whose pictures fail is reported, not counted.

A subject is LABEL|KIND|ENV|COMMAND: KIND "bitpaint" (a dialog is its
"Save File?", asked for with a close request; its start-up is skipped with
keys, or not shown at all with --skip-intro in COMMAND) or "peer" (a
256-colour editor whose start-up splash is dismissed with Escape and whose
Help window is opened with a click on its "?" button; its window is resized
to 960 x 720); ENV is NAME=VALUE pairs separated by commas (or empty). Each
starts in a fresh folder with HOME pointing there.

Usage: window_load.py SECONDS ROUNDS DATA_DIR SHOTS SUBJECT...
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
sys.path.insert(0, os.path.join(HERE, "..", "tests", "system"))
import x11_lib  # noqa: E402  (found beside the window tests)

DAMAGE_REPORT_NON_EMPTY = 3
WIDTH, HEIGHT = 960, 720


class X:
    def __init__(self):
        x11 = x11_lib.load()
        self.x11 = x11
        # A window may be gone by the time it is asked about (a program that
        # maps one and makes it anew): such errors are answers, not failures.
        self._ignore = x11_lib.ErrorHandler(lambda display, error: 0)
        x11.XSetErrorHandler(self._ignore)
        self.display = x11_lib.open_display(x11)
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
        x11.XSelectInput(self.display, self.root, x11_lib.SUBSTRUCTURE_NOTIFY_MASK)
        x11.XSync(self.display, 0)

    def drain(self):
        event = x11_lib.Event()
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
        event = x11_lib.Event()
        end = time.monotonic() + seconds
        maps = []
        picture = None
        look = False
        while time.monotonic() < end:
            while self.x11.XPending(self.display) > 0:
                self.x11.XNextEvent(self.display, ctypes.byref(event))
                kind = event.any.type
                if kind == x11_lib.CREATE_NOTIFY and event.any.event == self.root:
                    self.damage.XDamageCreate(self.display, event.any.window, DAMAGE_REPORT_NON_EMPTY)
                elif kind == x11_lib.MAP_NOTIFY and event.any.event == self.root:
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

    def picture(self, window):
        """The window's pixels as (width, height, bytes per line, BGRX bytes),
        or None."""
        w, h = self.size(window)
        if w <= 0:
            return None
        image = self.x11.XGetImage(self.display, window, 0, 0, w, h, x11_lib.ALL_PLANES, x11_lib.Z_PIXMAP)
        if not image:
            return None
        picture = image.contents
        data = ctypes.string_at(picture.data, picture.bytes_per_line * picture.height)
        shot = (picture.width, picture.height, picture.bytes_per_line, data)
        picture.destroy_image(image)
        return shot

    def shows_something(self, window):
        """Whether any pixel of the window is other than black."""
        shot = self.picture(window)
        return shot is not None and shot[3].count(0) != len(shot[3])

    def size(self, window):
        a = x11_lib.Attributes()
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


def cpu_seconds(pid):
    """Processor time of every thread of the process, from the scheduler's
    own count in nanoseconds (/proc/PID/stat's clock ticks of 10 ms would
    leave a few ticks for a stretch of a program that uses 1% of a core)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def wakeups(pid):
    """Voluntary context switches of every thread of the process: a program
    that renders on helper threads wakes there, not on its main thread."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            total += int(proc_status(f"{pid}/task/{task}")["voluntary_ctxt_switches"])
        except (FileNotFoundError, ProcessLookupError, KeyError):
            pass  # a thread that ended meanwhile
    return total


def sample(pid, seconds, during=None):
    """Share of one core (%), voluntary wakeups a second and the calls of
    during a second over `seconds`, calling during(elapsed) about 60 times a
    second meanwhile if given (each call one pointer move)."""
    c0, v0, t0 = cpu_seconds(pid), wakeups(pid), time.monotonic()
    step = 1 / 60
    n = 0
    calls = 0
    while True:
        now = time.monotonic() - t0
        if now >= seconds:
            break
        if during:
            during(now)
            calls += 1
        n += 1
        time.sleep(max(0.0, t0 + n * step - time.monotonic()))
    c1, v1, t1 = cpu_seconds(pid), wakeups(pid), time.monotonic()
    span = t1 - t0
    return 100.0 * (c1 - c0) / span, (v1 - v0) / span, calls / span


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


class Shots:
    """Pictures of the window at the start and end of each stretch, kept as
    PNG files, and the checks that they show what the stretch is about."""

    def __init__(self, x, folder, tag):
        self.x, self.folder, self.tag = x, folder, tag
        self.faults = []

    def take(self, window, name):
        shot = self.x.picture(window)
        path = os.path.join(self.folder, f"{self.tag}-{name}.png")
        if shot is None:
            self.faults.append(f"no picture of the window for {name}")
            return None
        from PIL import Image
        w, h, stride, data = shot
        Image.frombuffer("RGB", (w, h), data, "raw", "BGRX", stride, 1).save(path)
        return path

    def is_editor(self, path):
        checker = os.path.join(HERE, "..", "tests", "system", "picture_check.py")
        return subprocess.run([sys.executable, checker, "editor", path], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=60).returncode == 0

    @staticmethod
    def differ(a, b):
        """Whether the two pictures differ in more than 1% of their pixels:
        a splash or a dialog that came or went, not a pointer that moved."""
        from PIL import Image, ImageChops
        with Image.open(a) as first, Image.open(b) as second:
            if first.size != second.size:
                return True
            changed = ImageChops.difference(first, second).convert("L").point(lambda v: 255 if v else 0)
            return changed.histogram()[255] > 0.01 * first.size[0] * first.size[1]

    def expect(self, ok, what):
        if not ok:
            self.faults.append(what)


def measure(x, seconds, data_dir, shots_dir, tag, kind, env_text, command):
    """One round of one subject: its stretches, checked by their pictures."""
    folder, env = prepare(data_dir, env_text)
    result = {}
    shots = Shots(x, shots_dir, tag)
    program, window, first, maps = start(x, folder, env, command)
    result["maps"] = maps
    try:
        if window is None:
            result["error"] = "no window"
            return result
        result["first"] = first * 1000
        time.sleep(1.5)
        if kind == "peer":
            xdotool("windowsize", str(window), str(WIDTH), str(HEIGHT))
            time.sleep(1.0)
            splash = shots.take(window, "0-splash")
            # The start-up splash stays until a key.
            xdotool("windowfocus", str(window))
            xdotool("key", "--window", str(window), "Escape")
        elif "--skip-intro" not in command.split():
            # The start-up animations: a key ends each.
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

        def main_screen(path):
            if path is None:
                return False
            if kind == "peer":
                return splash is not None and Shots.differ(splash, path)
            return shots.is_editor(path)

        status = proc_status(program.pid)
        result["rss"] = int(status["VmRSS"].split()[0]) / 1024
        result["threads"] = int(status["Threads"])
        result["size"] = f"{w}x{h}"
        before = shots.take(window, "1-idle-start")
        result["idle"], result["idle_wakeups"], _ = sample(program.pid, seconds)
        idle_end = shots.take(window, "1-idle-end")
        shots.expect(main_screen(before) and main_screen(idle_end), "the idle stretch is not at the main screen")

        def move(now):  # an ellipse around the middle, once in two seconds
            angle = now * math.pi
            x.warp(cx + 0.15 * w * math.cos(angle), cy + 0.05 * h * math.sin(angle))

        result["moving"], result["moving_wakeups"], result["moves"] = sample(program.pid, seconds, move)
        result["moving_per_move"] = result["moving_wakeups"] / result["moves"]
        moving_end = shots.take(window, "2-pointer-end")
        shots.expect(main_screen(moving_end), "the pointer stretch left the main screen")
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
        dialog_start = shots.take(window, "3-dialog-start")
        result["dialog"], result["dialog_wakeups"], result["dialog_moves"] = sample(program.pid, seconds, move)
        result["dialog_per_move"] = result["dialog_wakeups"] / result["dialog_moves"]
        dialog_end = shots.take(window, "3-dialog-end")
        shots.expect(all(p is not None and idle_end is not None and Shots.differ(idle_end, p)
                         for p in (dialog_start, dialog_end)), "the dialog stretch shows no dialog")
        status = proc_status(program.pid)
        result["rss_end"] = int(status["VmRSS"].split()[0]) / 1024
    finally:
        stop(program)
        shutil.rmtree(folder, ignore_errors=True)
    if shots.faults:
        result["error"] = "; ".join(shots.faults)
    return result


def first_pictures(x, data_dir, env_text, command, starts):
    """Start to first picture in ms, one value a start."""
    times = []
    for _ in range(starts):
        folder, env = prepare(data_dir, env_text)
        program, window, first, _ = start(x, folder, env, command)
        stop(program)
        shutil.rmtree(folder, ignore_errors=True)
        if window is not None and first is not None:
            times.append(first * 1000)
        time.sleep(0.3)
    return times


def spread(values, form="{:.2f}"):
    """median [lowest–highest], or '-' without values."""
    values = sorted(v for v in values if v is not None)
    if not values:
        return "-"
    middle = values[len(values) // 2] if len(values) % 2 else (values[len(values) // 2 - 1] +
                                                               values[len(values) // 2]) / 2
    if len(values) == 1:
        return form.format(middle)
    return f"{form.format(middle)} [{form.format(values[0])}–{form.format(values[-1])}]"


def main():
    seconds = float(sys.argv[1])
    rounds = int(sys.argv[2])
    data_dir = sys.argv[3]
    shots_dir = sys.argv[4]
    os.makedirs(shots_dir, exist_ok=True)
    subjects = [subject.split("|", 3) for subject in sys.argv[5:]]
    x = X()
    # results[label] = one result a round
    results = {label: [] for label, *_ in subjects}
    firsts = {label: [] for label, *_ in subjects}
    loads = []
    for round_number in range(1, rounds + 1):
        for index, (label, kind, env_text, command) in enumerate(subjects):
            loads.append(os.getloadavg()[0])
            print(f"round {round_number}: measuring {label} (load average {loads[-1]:.1f}) ...", file=sys.stderr,
                  flush=True)
            result = measure(x, seconds, data_dir, shots_dir, f"r{round_number}-s{index + 1}", kind, env_text,
                             command)
            if "error" in result:
                print(f"  not counted: {result['error']}", file=sys.stderr, flush=True)
                result = None
            results[label].append(result)
            firsts[label] += first_pictures(x, data_dir, env_text, command, 7 if round_number == 1 else 3)

    def column(label, key):
        return [r[key] if r else None for r in results[label]]

    print(f"\n{rounds} rounds of {seconds:.0f} s stretches; CPU as % of one core; wakeups = voluntary context "
          "switches a second of all threads, a move one pointer move sent; each cell: median [lowest–highest] over "
          f"the rounds; the machine's load average {min(loads):.1f} to {max(loads):.1f} on {os.cpu_count()} cores")
    header = ("subject", "idle %", "idle wakeups/s", "pointer 60/s %", "pointer wakeups/move", "dialog+pointer %",
              "dialog wakeups/s", "dialog wakeups/move", "VmRSS MB", "threads", "first picture ms", "rounds counted")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for label, *_ in subjects:
        counted = sum(1 for r in results[label] if r)
        print(f"| {label} | {spread(column(label, 'idle'))} | {spread(column(label, 'idle_wakeups'), '{:.1f}')} | "
              f"{spread(column(label, 'moving'))} | {spread(column(label, 'moving_per_move'))} | "
              f"{spread(column(label, 'dialog'))} | {spread(column(label, 'dialog_wakeups'), '{:.1f}')} | "
              f"{spread(column(label, 'dialog_per_move'))} | {spread(column(label, 'rss'), '{:.1f}')} | "
              f"{spread(column(label, 'threads'), '{:.0f}')} | {spread(firsts[label], '{:.0f}')} | "
              f"{counted} of {rounds} |")

    labels = [label for label, *_ in subjects]

    def ratio_table(title, pairs_of):
        print(f"\n{title}, row / column: median [lowest–highest]")
        print("| | " + " | ".join(labels) + " |")
        print("|" + "---|" * (len(labels) + 1))
        for a in labels:
            cells = [spread(pairs_of(a, b)) if a != b else "-" for b in labels]
            print(f"| {a} | " + " | ".join(cells) + " |")

    def within_rounds(key):
        return lambda a, b: [ra[key] / rb[key] for ra, rb in zip(results[a], results[b]) if ra and rb and rb[key] > 0]

    ratio_table("dialog+pointer as a ratio, within each round", within_rounds("dialog"))
    ratio_table("pointer over the main screen as a ratio, within each round", within_rounds("moving"))
    ratio_table("start to first picture as a ratio, start by start",
                lambda a, b: [ta / tb for ta, tb in zip(firsts[a], firsts[b]) if tb > 0])
    print(f"\npictures of every stretch: {shots_dir}")


if __name__ == "__main__":
    main()
