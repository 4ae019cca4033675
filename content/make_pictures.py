#!/usr/bin/env python3
"""Writes the demo's start-up pictures, made without any imaging library:
files/ui/splash.png and notice.png (plain 800 x 480 pictures in two colours
with a band across), the battle's corner overlays of the low-hp warning
and the charm flash (files/effect/Screen/warning.png, charming.png) and
files/spine/logo.png and loadingSpine.png (the pages of the logo and of the
loading view's skeleton). Given the path of the built sheetpack tool, it also packs the UI
sheets the menu's loading opens: packages/ui/icon.zib, talk.zib and
Talkback.zib. Run it from this folder after changing the colours:

    python3 make_pictures.py [../build/tools/sheetpack/sheetpack]
"""
import os
import subprocess
import sys
import tempfile

from drawing import pixels_of, write_png


def banded(path, width, height, colour, band):
    write_png(path, width, height,
              pixels_of(width, height,
                        lambda x, y: band if height // 3 <= y < 2 * height // 3 else colour),
              alpha=False)


def framed(width, height, fill, edge, border=2):
    """An RGBA picture: fill inside an edge of the given width."""
    def pixel(x, y):
        inside = border <= x < width - border and border <= y < height - border
        return fill if inside else edge
    return pixel


banded("files/ui/splash.png", 800, 480, (24, 28, 40), (200, 160, 60))
banded("files/ui/notice.png", 800, 480, (240, 236, 226), (120, 40, 30))
banded("files/effect/Screen/warning.png", 160, 120, (120, 0, 0), (200, 20, 20))
banded("files/effect/Screen/charming.png", 160, 120, (120, 20, 110), (230, 90, 200))

# The logo: a gold bar on a dark plate, the one region of logo.atlas.
write_png("files/spine/logo.png", 256, 96,
          pixels_of(256, 96, lambda x, y: (200, 160, 60, 255) if 36 <= y < 60 and 24 <= x < 232
                    else (24, 28, 40, 255)))

# The loading view's turning mark: a gold ring with one bright quarter, the
# one region of loadingSpine.atlas.
def ring(x, y):
    dx, dy = x - 23.5, y - 23.5
    r2 = dx * dx + dy * dy
    if not (14 * 14 <= r2 < 22 * 22):
        return (0, 0, 0, 0)
    return (255, 236, 170, 255) if dx > 0 and dy < 0 else (200, 160, 60, 255)


write_png("files/spine/loadingSpine.png", 48, 48, pixels_of(48, 48, ring))

# UI sheets: {package: (prefix of the frame names, {picture: (w, h, fill, edge)})}.
SHEETS = {
    "icon": ("icon/", {"gold.png": (24, 24, (230, 190, 40, 255), (120, 90, 10, 255)),
                       "diamond.png": (24, 24, (90, 200, 240, 255), (20, 80, 140, 255))}),
    "talk": ("Talk/", {"confirm.png": (48, 20, (80, 150, 80, 255), (20, 60, 20, 255))}),
    "Talkback": ("Talkback/", {"talk.png": (200, 60, (250, 246, 232, 220),
                                            (90, 70, 50, 255))}),
}

if len(sys.argv) > 1:
    sheetpack = os.path.abspath(sys.argv[1])
    for name, (prefix, pictures) in SHEETS.items():
        with tempfile.TemporaryDirectory() as tmp:
            for file, (w, h, fill, edge) in pictures.items():
                write_png(os.path.join(tmp, file), w, h, pixels_of(w, h, framed(w, h, fill, edge)))
            out = "packages/ui/%s.zib/%s.plist" % (name, name)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            subprocess.run([sheetpack, out, "--dir", tmp], check=True)
        # The game looks frames up under the sheet's folder name.
        with open(out) as f:
            text = f.read()
        for file in pictures:
            text = text.replace("<key>%s</key>" % file, "<key>%s%s</key>" % (prefix, file))
        with open(out, "w") as f:
            f.write(text)
