#!/usr/bin/env python3
"""The report of bench/web_load.sh: the shares of one core the browser tab,
an empty page and the desktop window take, and the ratios of what the page
and the window add. Usage: web_load_report.py DESKTOP_IDLE DESKTOP_DIALOG
WEB_JSON [CYCLING_JSON] (the window's shares at rest, what web_load.mjs
printed, and the colour cycling rounds: each the window's shares and what
web_cycling.mjs printed)"""
import json
import statistics
import sys

desktop_idle, desktop_dialog = (float(v) for v in sys.argv[1:3])
w = json.loads(sys.argv[3])
s = w["sizes"]
rest = [r["dialogIdle"] for r in w["moving"]]
print(f"{'share of one core, at rest':28} {'tab':>22} {'empty page':>11} {'window':>8}")
print(f"{'main screen':28} {w['idle']:21.2f}% {w['emptyIdle']:10.2f}% {desktop_idle:7.2f}%")
print(f"{'Save As (rounds: median)':28} {statistics.median(rest):6.2f}% [{min(rest):.2f}-{max(rest):.2f}%] "
      f"{w['emptyIdle']:10.2f}% {desktop_dialog:7.2f}%")

print(f"\nSave As, pointer moving: share of one core per round (moves a second)")
print(f"{'round':>5} {'tab':>14} {'empty page':>14} {'page adds':>10} {'program':>14} {'X server':>9} "
      f"{'X floor':>8} {'window adds':>12} {'ratio':>6}")
def window_adds(r):
    """The program's share and the X server's beyond its floor."""
    return r["program"] + max(0.0, r["xServer"] - r["xFloor"])


def ratio_of(page_adds, r):
    return page_adds / window_adds(r) if window_adds(r) > 0 else float("nan")


ratios = []
for i, r in enumerate(w["moving"], 1):
    page_adds = r["tab"] - r["empty"]
    ratio = ratio_of(page_adds, r)
    ratios.append(ratio)
    print(f"{i:5} {r['tab']:7.2f}% ({r['tabMoves']:3.0f}) {r['empty']:7.2f}% ({r['emptyMoves']:3.0f}) "
          f"{page_adds:9.2f}% {r['program']:7.2f}% ({r['windowMoves']:3.0f}) {r['xServer']:8.2f}% "
          f"{r['xFloor']:7.2f}% {window_adds(r):11.2f}% {ratio:6.2f}")
print(f"what the page adds / what the window adds: median {statistics.median(ratios):.2f} "
      f"[{min(ratios):.2f}-{max(ratios):.2f}] over {len(ratios)} rounds (goal: at most 2)")
print(f"\nthe same moves in both pages at once, the pages' own processes (moves a second)")
print(f"{'round':>5} {'tab':>14} {'empty page':>11} {'page adds':>10} {'window adds':>12} {'ratio':>6}")
side = []
for i, r in enumerate(w["moving"], 1):
    page_adds = r["tabRenderer"] - r["emptyRenderer"]
    ratio = ratio_of(page_adds, r)
    side.append(ratio)
    print(f"{i:5} {r['tabRenderer']:7.2f}% ({r['bothMoves']:3.0f}) {r['emptyRenderer']:10.2f}% {page_adds:9.2f}% "
          f"{window_adds(r):11.2f}% {ratio:6.2f}")
print(f"side by side, what the page adds / what the window adds: median {statistics.median(side):.2f} "
      f"[{min(side):.2f}-{max(side):.2f}] over {len(side)} rounds")
print(f"the canvas {w['canvas']['width']:.0f}x{w['canvas']['height']:.0f} CSS pixels, "
      f"the window {w['desktop']['width']}x{w['desktop']['height']}")
print(f"\nclick to changed canvas: {w['putMs']:.2f} ms, the browser's next frame {w['frameMs']:.2f} ms "
      f"(median of {w['clicks']} clicks): ratio {w['putMs'] / w['frameMs']:.2f}")
# Click by click (each click's canvas beside its own next frame): how the
# ratio scatters, and how many pictures came after that frame.
pairs = [p / f for p, f in zip(w["latency"]["put"], w["latency"]["frame"]) if f > 0]
if len(pairs) >= 10:
    deciles = statistics.quantiles(pairs, n=10)
    late = sum(1 for r in pairs if r > 1.05)
    print(f"click by click, canvas / next frame: median {statistics.median(pairs):.2f} "
          f"[{deciles[0]:.2f}-{deciles[-1]:.2f}, the tenth and ninetieth of {len(pairs)}]; "
          f"{late} of {len(pairs)} canvases more than 5% after their frame")
print(f"start to first picture: {w['firstPictureMs']:.0f} ms, the page's own load {w['loadedMs']:.0f} ms: "
      f"ratio {w['firstPictureMs'] / w['loadedMs']:.2f}")
code = s["wasm"] + s["js"]
print(f"compressed (gzip -9): bitpaint.wasm {s['wasm']:,} + bitpaint.js {s['js']:,} = {code:,} bytes, "
      f"{code / 1e6:.2f} of the 1 MB goal (uncompressed {s['wasmRaw'] + s['jsRaw']:,}); "
      f"bitpaint.data {s['data']:,}, the page {s['page']:,}")

if len(sys.argv) > 4:
    rounds = json.loads(sys.argv[4])

    def window_cost(w, what):
        """The program's share and the X server's beyond its share at rest."""
        program, x = w[what]
        return program, program + max(0.0, x - w["rest"][1])

    def tab_cost(t, what):
        """The renderer's share, the GPU process's, and the two beyond their
        shares at rest."""
        both = t[what]["tab"] + t[what]["gpu"] - t["rest"]["tab"] - t["rest"]["gpu"]
        return t[what]["tab"], t[what]["gpu"], max(0.0, both)

    print("\ncolour cycling: share of one core (rounds take turns): the tab's renderer process, the GPU process, "
          "the two beyond their shares at rest (tab); the window's program, and with the X server beyond its "
          "share at rest (window)")
    for what, label in (("title", "the title's Press a key"), ("cycling", "K, four ranges")):
        print(f"\n{label}")
        print(f"{'round':>5} {'site':34} {'drawing':>10} {'renderer':>9} {'GPU proc':>9} {'tab':>8} "
              f"{'program':>8} {'window':>7} {'renderer/program':>17} {'tab/window':>11}")
        by_site = {}
        for i, r in enumerate(rounds, 1):
            program, window = window_cost(r["window"], what)
            for t in r["tab"]:
                renderer, gpu, browser = tab_cost(t, what)
                a = renderer / program if program > 0 else float("nan")
                b = browser / window if window > 0 else float("nan")
                by_site.setdefault(t["name"], []).append((a, b, renderer, browser))
                print(f"{i:5} {t['name']:34} {t['drawing']:>10.10} {renderer:8.2f}% {gpu:8.2f}% {browser:7.2f}% "
                      f"{program:7.2f}% {window:6.2f}% {a:17.2f} {b:11.2f}")
        for name, v in by_site.items():
            print(f"{name}: renderer / program median {statistics.median(x[0] for x in v):.2f}, "
                  f"tab / window median {statistics.median(x[1] for x in v):.2f} over {len(v)} rounds (goal: at most 2)")
    rest = [r["window"]["rest"][0] for r in rounds]
    print(f"\nat rest with the ranges opened: the program {statistics.median(rest):.2f}%, the tab's renderer "
          + ", ".join(f"{t['name']} {t['rest']['tab']:.2f}%" for t in rounds[-1]["tab"]))
