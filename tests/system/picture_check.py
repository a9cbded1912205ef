#!/usr/bin/env python3
"""Checks on pictures written by the window tests.

  picture_check.py size PNG                 print "WIDTH HEIGHT"
  picture_check.py colours PNG              print the number of distinct colours
  picture_check.py same PNG PNG             exit 1 unless the pixels are equal
  picture_check.py main SHOT [INDEX R G B]
      The screenshot SHOT shows the main screen (the menu bar's face, colour
      7, beside the titles); with INDEX, its palette entry INDEX is R G B.
  picture_check.py icons SIZE=PNG...
      Every PNG is a square picture of its SIZE, and every one is the first,
      smallest, with each pixel repeated: one drawing at every size.
  picture_check.py window WINDOW SHOT PX PY
      The window capture WINDOW shows the 320x200 screenshot SHOT as a 4:3
      picture: every screen pixel, sampled at its centre, has the screenshot's
      colour, except where the pointer (tip at screen pixel PX, PY) is drawn.
  picture_check.py editor WINDOW
      The window capture WINDOW shows the editor: the grey face of the menu
      bar along screen row 2.
  picture_check.py phase WINDOW
      What the window capture WINDOW shows: "opening" (a sky graded from top
      to bottom), "title" (the frame of nested outlines round a black middle),
      "editor", or "other" (black, fading, a message).
  picture_check.py pixel PNG X Y            print "R G B" of a 320x200 picture
  picture_check.py arrow WINDOW WX WY
      The window capture WINDOW shows the pointer's arrow (its head white,
      outlined in black) with its tip at the screen pixel under window point
      WX, WY (or one beside it, as the window's scale rounds).
  picture_check.py contrast PNG X1 Y1 X2 Y2
      The WCAG contrast ratio of the two commonest colours of the inclusive
      rectangle (text and its background), as "RATIO TEXT BACKGROUND".
"""
import sys

from PIL import Image


def rgb(path):
    return Image.open(path).convert("RGB")


def picture_rect(window):
    """The picture in a window capture: the largest 4:3 rectangle centred in
    it, as left, top, width, height."""
    ww, wh = window.size
    if ww * 3 >= wh * 4:
        h = wh
        w = (wh * 4 + 1) // 3
    else:
        w = ww
        h = (ww * 3 + 2) // 4
    return (ww - w) // 2, (wh - h) // 2, w, h


def arrow_at(window, px, py):
    """Whether the arrow's head, tip at screen pixel (px, py), is in the
    window capture, sampled at each pixel's centre: its ten rows a triangle,
    outlined in black on the left edge and the diagonal, filled in white."""
    left, top, w, h = picture_rect(window)

    def at(x, y):
        return window.getpixel((left + int((x + 0.5) * w / 320), top + int((y + 0.5) * h / 200)))

    for r in range(10):
        for c in range(r + 1):
            edge = c == 0 or c == r
            if at(px + c, py + r) != ((0, 0, 0) if edge else (255, 255, 255)):
                return False
    return True


def luminance(colour):
    """WCAG 2 relative luminance of an sRGB colour."""
    def linear(c):
        c /= 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(path, x1, y1, x2, y2):
    picture = rgb(path)
    counts = {}
    for y in range(y1, y2 + 1):
        for x in range(x1, x2 + 1):
            colour = picture.getpixel((x, y))
            counts[colour] = counts.get(colour, 0) + 1
    commonest = sorted(counts, key=counts.get, reverse=True)
    background = commonest[0]
    text = commonest[1] if len(commonest) > 1 else background
    low, high = sorted((luminance(text), luminance(background)))
    return (high + 0.05) / (low + 0.05), text, background


def main():
    command = sys.argv[1]
    if command == "size":
        print(*Image.open(sys.argv[2]).size)
    elif command == "colours":
        print(len(set(rgb(sys.argv[2]).getdata())))
    elif command == "same":
        a, b = rgb(sys.argv[2]), rgb(sys.argv[3])
        sys.exit(0 if a.size == b.size and list(a.getdata()) == list(b.getdata()) else 1)
    elif command == "pixel":
        print(*rgb(sys.argv[2]).getpixel((int(sys.argv[3]), int(sys.argv[4]))))
    elif command == "arrow":
        window = rgb(sys.argv[2])
        left, top, w, h = picture_rect(window)
        px = (int(sys.argv[3]) - left) * 320 // w
        py = (int(sys.argv[4]) - top) * 200 // h
        if not any(arrow_at(window, px + dx, py + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            sys.exit(f"no arrow at screen pixel {px}, {py}")
    elif command == "contrast":
        ratio, text, background = contrast(sys.argv[2], *(int(v) for v in sys.argv[3:7]))
        print(f"{ratio:.2f}", "#%02x%02x%02x" % text, "#%02x%02x%02x" % background)
    elif command == "phase":
        window = rgb(sys.argv[2])
        left, top, w, h = picture_rect(window)

        def at(x, y):
            return window.getpixel((left + int((x + 0.5) * w / 320), top + int((y + 0.5) * h / 200)))

        black = (0, 0, 0)
        grey_bar = sum(at(x, 2) == (170, 170, 170) for x in range(8, 320, 16)) >= 16
        rows = [{at(x, y) for x in range(0, 320, 8)} for y in (2, 190)]
        graded = all(len(r) == 1 for r in rows) and rows[0] != rows[1] and black not in rows[0]
        framed = (len({at(1, 100), at(318, 100), at(160, 1), at(160, 198)}) == 1 and at(1, 100) != black
                  and at(60, 140) == black and at(250, 128) == black)
        print("editor" if grey_bar else "opening" if graded else "title" if framed else "other")
    elif command == "editor":
        window = rgb(sys.argv[2])
        left, top, w, h = picture_rect(window)
        grey = 0
        for x in range(8, 320, 16):
            wx = left + int((x + 0.5) * w / 320)
            wy = top + int(2.5 * h / 200)
            grey += window.getpixel((wx, wy)) == (170, 170, 170)
        sys.exit(0 if grey >= 16 else 1)
    elif command == "main":
        shot = Image.open(sys.argv[2])
        if shot.size != (320, 200) or shot.mode != "P" or shot.getpixel((300, 5)) != 7:
            sys.exit(1)
        if len(sys.argv) > 3:
            index = int(sys.argv[3])
            want = [int(v) for v in sys.argv[4:7]]
            got = shot.getpalette()[3 * index:3 * index + 3]
            if got != want:
                sys.exit(f"palette entry {index} is {got}, expected {want}")
    elif command == "icons":
        pictures = []
        for arg in sys.argv[2:]:
            size, path = arg.split("=", 1)
            picture = Image.open(path)
            if picture.format != "PNG" or picture.size != (int(size), int(size)):
                sys.exit(f"{path} is {picture.format} {picture.size}, expected a {size}x{size} PNG")
            pictures.append(picture.convert("RGB"))
        smallest = pictures[0]
        if len(set(smallest.getdata())) < 4:
            sys.exit("the icon has fewer than 4 colours")
        for picture in pictures[1:]:
            if list(smallest.resize(picture.size, Image.NEAREST).getdata()) != list(picture.getdata()):
                sys.exit(f"the {picture.size} icon is not the {smallest.size} one enlarged")
    elif command == "window":
        window, shot = rgb(sys.argv[2]), rgb(sys.argv[3])
        px, py = int(sys.argv[4]), int(sys.argv[5])
        ww, wh = window.size
        sw, sh = shot.size
        left, top, w, h = picture_rect(window)
        wrong = []
        for y in range(sh):
            for x in range(sw):
                if px - 1 <= x <= px + 12 and py - 1 <= y <= py + 17:
                    continue  # the pointer is drawn here, not in the screen memory
                wx = left + int((x + 0.5) * w / sw)
                wy = top + int((y + 0.5) * h / sh)
                if window.getpixel((wx, wy)) != shot.getpixel((x, y)):
                    wrong.append((x, y))
        if wrong:
            print(f"{len(wrong)} screen pixels differ in the window, first at {wrong[:5]}")
            sys.exit(1)
        # Outside the picture the window is black.
        for wx, wy in ((0, 0), (ww - 1, wh - 1)):
            if not (left <= wx < left + w and top <= wy < top + h) and window.getpixel((wx, wy)) != (0, 0, 0):
                print("the bars beside the picture are not black")
                sys.exit(1)
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
