#!/usr/bin/env python3
"""Checks on the screenshots and the window's icon.

  cells SHOT REST K,J=C...   the middle of every pixel editor cell shows C at
                             K,J and REST elsewhere (24 x 24 cells of 6 x 7)
  faces SHOT REST K,J=F...   the face of every pixel editor cell (inside its
                             grid lines) shows F at K,J and REST elsewhere: F
                             is C for colour C alone, A/B for a checker of A
                             on the pixels whose x + y is even and B on the
                             others
  axes SHOT upright|level... the mirror's axes are marked across the editor:
                             dashes of two pixels, white (15) and black (0)
                             (either where they cross)
  frame SHOT K0,J0 K1,J1     the grid lines round the box of those corner
                             cells are light (15) and dark (0) dashes only,
                             but where the cell cursor (7) lies on them
  line K0,J0 K1,J1           print the cells of the straight line between
  icon ICON_PNG CARDINALS... the _NET_WM_ICON numbers (width, height, ARGB
                             pixels) hold the PNG's picture at its size
"""
import sys

from PIL import Image

EDITOR_X, EDITOR_Y, CELL_W, CELL_H = 8, 23, 6, 7


def middle(k, j):
    return EDITOR_X + CELL_W * k + CELL_W // 2, EDITOR_Y + CELL_H * j + CELL_H // 2


def wanted(args, kind=int):
    cells = {}
    for a in args:
        place, colour = a.split("=")
        k, j = (int(v) for v in place.split(","))
        cells[(k, j)] = kind(colour)
    return cells


def face(shot, k, j):
    halves = [set(), set()]
    for y in range(EDITOR_Y + CELL_H * j + 1, EDITOR_Y + CELL_H * (j + 1)):
        for x in range(EDITOR_X + CELL_W * k + 1, EDITOR_X + CELL_W * (k + 1)):
            halves[(x + y) % 2].add(shot.getpixel((x, y)))
    if len(halves[0]) != 1 or len(halves[1]) != 1:
        return "mixed"
    a, b = halves[0].pop(), halves[1].pop()
    return str(a) if a == b else f"{a}/{b}"


def every_cell(shows, rest, cells):
    """Each of the 24 x 24 cells shows what `cells` gives for it, or `rest`."""
    wrong = []
    for j in range(24):
        for k in range(24):
            got = shows(k, j)
            want = cells.get((k, j), rest)
            if got != want:
                wrong.append(f"cell {k},{j} shows {got}, expected {want}")
    if wrong:
        sys.exit(f"{len(wrong)} cells wrong: " + "; ".join(wrong[:8]))


def main():
    command = sys.argv[1]
    if command == "cells":
        shot = Image.open(sys.argv[2])
        every_cell(lambda k, j: shot.getpixel(middle(k, j)), int(sys.argv[3]), wanted(sys.argv[4:]))
    elif command == "faces":
        shot = Image.open(sys.argv[2])
        every_cell(lambda k, j: face(shot, k, j), sys.argv[3], wanted(sys.argv[4:], str))
    elif command == "axes":
        shot = Image.open(sys.argv[2])
        # Between columns (rows) 11 and 12 of the 24 x 24 cells.
        across, down = EDITOR_X + 12 * CELL_W, EDITOR_Y + 12 * CELL_H
        for axis in sys.argv[3:]:
            upright = axis == "upright"
            first, last = (EDITOR_Y, EDITOR_Y + 24 * CELL_H) if upright else (EDITOR_X, EDITOR_X + 24 * CELL_W)
            for at in range(first + 1, last):
                place = (across, at) if upright else (at, down)
                got = shot.getpixel(place)
                want = 15 if (at // 2) % 2 == 0 else 0
                crossing = at == (down if upright else across)
                if got != want and not (crossing and got in (0, 15)):
                    sys.exit(f"the {axis} axis at {place} shows {got}, expected {want}")
    elif command == "frame":
        shot = Image.open(sys.argv[2])
        (k0, j0), (k1, j1) = ((int(v) for v in a.split(",")) for a in sys.argv[3:5])
        x0, x1 = EDITOR_X + CELL_W * k0, EDITOR_X + CELL_W * (k1 + 1)
        y0, y1 = EDITOR_Y + CELL_H * j0, EDITOR_Y + CELL_H * (j1 + 1)
        edge = [(x, y) for x in range(x0, x1 + 1) for y in (y0, y1)] + \
               [(x, y) for y in range(y0, y1 + 1) for x in (x0, x1)]
        seen = {shot.getpixel(p) for p in edge}
        if not {0, 15} <= seen or not seen <= {0, 15, 7}:
            sys.exit(f"the frame {k0},{j0} - {k1},{j1} shows colours {sorted(seen)}, expected dashes of 15 and 0")
    elif command == "line":
        # Bresenham's line between two cells, both ends included.
        (x0, y0), (x1, y1) = ((int(v) for v in a.split(",")) for a in sys.argv[2:4])
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        error, cells = dx + dy, [(x0, y0)]
        while (x0, y0) != (x1, y1):
            twice = 2 * error
            if twice >= dy:
                error, x0 = error + dy, x0 + sx
            if twice <= dx:
                error, y0 = error + dx, y0 + sy
            cells.append((x0, y0))
        print(" ".join(f"{k},{j}" for k, j in cells))
    elif command == "icon":
        numbers = [int(v) for v in " ".join(sys.argv[3:]).replace(",", " ").split()]
        picture = Image.open(sys.argv[2]).convert("RGB")
        w, h = picture.size
        # The window may offer several sizes, one after another.
        at = 0
        while at + 2 <= len(numbers):
            iw, ih = numbers[at], numbers[at + 1]
            pixels = numbers[at + 2:at + 2 + iw * ih]
            if (iw, ih) == (w, h):
                shown = [((p >> 16) & 255, (p >> 8) & 255, p & 255) for p in pixels]
                if shown != list(picture.getdata()):
                    sys.exit("the window's icon differs from " + sys.argv[2])
                if any((p >> 24) != 255 for p in pixels):
                    sys.exit("the window's icon is not opaque")
                return
            at += 2 + iw * ih
        sys.exit(f"the window offers no {w}x{h} icon")
    else:
        sys.exit(f"unknown check {command}")


main()
