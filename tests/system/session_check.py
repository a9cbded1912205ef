#!/usr/bin/env python3
"""Checks on the screenshots and saved sheets of an editing session.

  main SHOT                         exit 1 unless SHOT shows the main screen
  editor SHOT PAL CELLS...          the editor cells CELLS ("k,j") hold colour 4
                                    (index and the RGB of PAL's entry 4), all
                                    other cells colour 0
  sheet PCX PAL CELLS...            sprite 0 of the sheet holds 4 at CELLS and 0
                                    elsewhere; the rest of the sheet is 0; the
                                    palette entry 4 is PAL's entry 4
  pixels PCX CELLS...               the sheet holds 4 at CELLS ("x,y") and 0
                                    elsewhere
"""
import sys

from PIL import Image

COLOUR = 4
SPRITE = 24                      # sprite 0 is 24 x 24 at (0, 0) of the sheet
EDITOR_X, EDITOR_Y = 8, 23       # first cell of the pixel editor
CELL_W, CELL_H = 6, 7


def cells(args):
    return {tuple(int(v) for v in a.split(",")) for a in args}


def palette_file_entry(path, index):
    data = open(path, "rb").read()
    if len(data) < 769 or data[-769] != 0x0C:
        sys.exit(f"{path} is no palette file")
    base = len(data) - 768 + 3 * index
    return tuple(data[base:base + 3])


def screen_rgb(file_entry):
    # File bytes are the colour table's 6-bit values times 4; screenshots
    # widen 6 bits to 8 rounded to nearest.
    return tuple((v // 4 * 255 + 31) // 63 for v in file_entry)


def expect_pixels(sheet, painted):
    """Exits unless the 320x200 sheet holds COLOUR at the painted pixels and
    0 everywhere else."""
    wrong = []
    for y in range(200):
        for x in range(320):
            index = sheet.getpixel((x, y))
            want = COLOUR if (x, y) in painted else 0
            if index != want:
                wrong.append(f"({x},{y}) is {index}, expected {want}")
    if wrong:
        sys.exit(f"{len(wrong)} sheet pixels wrong: " + "; ".join(wrong[:8]))


def main():
    command = sys.argv[1]
    if command == "main":
        shot = Image.open(sys.argv[2])
        # Menu bar face (7) beside the titles, editor cell colour 0.
        ok = shot.size == (320, 200) and shot.mode == "P" and shot.getpixel((300, 5)) == 7
        sys.exit(0 if ok else 1)

    if command == "editor":
        shot = Image.open(sys.argv[2])
        if shot.mode != "P" or shot.size != (320, 200):
            sys.exit(f"screenshot is {shot.mode} {shot.size}, expected P (320, 200)")
        want = screen_rgb(palette_file_entry(sys.argv[3], COLOUR))
        rgb = shot.convert("RGB")
        painted = cells(sys.argv[4:])
        wrong = []
        for j in range(SPRITE):
            for k in range(SPRITE):
                x = EDITOR_X + CELL_W * k + CELL_W // 2
                y = EDITOR_Y + CELL_H * j + CELL_H // 2
                index, colour = shot.getpixel((x, y)), rgb.getpixel((x, y))
                if (k, j) in painted:
                    if index != COLOUR or colour != want:
                        wrong.append(f"cell {k},{j}: index {index} RGB {colour}, expected {COLOUR} {want}")
                elif index != 0:
                    wrong.append(f"cell {k},{j}: index {index}, expected 0 (not painted)")
        if wrong:
            sys.exit("editor cells wrong: " + "; ".join(wrong[:8]))
        return

    if command == "pixels":
        expect_pixels(Image.open(sys.argv[2]), cells(sys.argv[3:]))
        return

    if command == "sheet":
        sheet = Image.open(sys.argv[2])
        if sheet.format != "PCX" or sheet.mode != "P" or sheet.size != (320, 200):
            sys.exit(f"{sys.argv[2]} is {sheet.format} {sheet.mode} {sheet.size}, expected a 320x200 8-bit PCX")
        expect_pixels(sheet, cells(sys.argv[4:]))
        default = palette_file_entry(sys.argv[3], COLOUR)
        saved = tuple(sheet.getpalette()[3 * COLOUR:3 * COLOUR + 3])
        raw = palette_file_entry(sys.argv[2], COLOUR)
        if saved != default or raw != default:
            sys.exit(f"palette entry {COLOUR} is {saved} (file bytes {raw}), expected {default} from the default palette")
        return

    sys.exit(f"unknown check {command}")


main()
