#!/usr/bin/env python3
"""Checks on the README's pictures as scripts/readme-pictures.sh makes them:
the screenshot is an indexed 320x200 picture showing sprite 2 of the example
sheet (its 24x24 colour indexes as the sheet holds them; sprite 1 is under
the cursor), and the GIF is 24x24 with 16 frames.
Usage: readme_pictures_check.py SCREENSHOT GIF SHEET"""
import sys

from PIL import Image


def main():
    shot, gif, sheet = Image.open(sys.argv[1]), Image.open(sys.argv[2]), Image.open(sys.argv[3])
    if shot.size != (320, 200) or shot.mode != 'P':
        sys.exit('the screenshot is %s %s, not an indexed 320x200 picture' % (shot.size, shot.mode))
    want = sheet.crop((24, 0, 48, 24)).tobytes()
    found = any(shot.crop((x, y, x + 24, y + 24)).tobytes() == want for y in range(0, 177) for x in range(0, 297))
    if not found:
        sys.exit('the screenshot does not show sprite 2 of the example')
    if gif.size != (24, 24) or getattr(gif, 'n_frames', 1) != 16:
        sys.exit('the GIF is %s with %d frames, not 24x24 with 16' % (gif.size, getattr(gif, 'n_frames', 1)))


if __name__ == "__main__":
    main()
