#!/usr/bin/env python3
"""Files with one chosen palette entry, for the window tests.

  palette_files.py entry PAL INDEX R G B [COPY]
      Sets entry INDEX of the palette file PAL to the file bytes R G B, or
      writes PAL so changed to COPY, leaving PAL as it was.
  palette_files.py sheet PCX PAL INDEX R G B
      Writes a 320x200 PCX sheet of colour 0 with pixel (0, 0) in colour
      INDEX, its palette PAL's with entry INDEX the file bytes R G B.
"""
import sys

from PIL import Image


def main():
    command = sys.argv[1]
    if command == "entry":
        path, index, colour = sys.argv[2], int(sys.argv[3]), [int(v) for v in sys.argv[4:7]]
        copy = sys.argv[7] if len(sys.argv) > 7 else path
        data = bytearray(open(path, "rb").read())
        base = len(data) - 768 + 3 * index
        data[base:base + 3] = bytes(colour)
        open(copy, "wb").write(data)
    elif command == "sheet":
        path, pal, index, colour = sys.argv[2], sys.argv[3], int(sys.argv[4]), [int(v) for v in sys.argv[5:8]]
        sheet = Image.new("P", (320, 200), 0)
        palette = list(open(pal, "rb").read()[-768:])
        palette[3 * index:3 * index + 3] = colour
        sheet.putpalette(palette)
        sheet.putpixel((0, 0), index)
        sheet.save(path)
    else:
        sys.exit(f"unknown command {command}")


if __name__ == "__main__":
    main()
