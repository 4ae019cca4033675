#!/usr/bin/env python3
"""Writes the demo's start-up pictures, made without any imaging library:
files/ui/splash.png and notice.png (plain 800 x 480 pictures in two colours
with a band across), the battle's corner overlays of the low-hp warning
and the charm flash (files/effect/Screen/warning.png, charming.png) and
files/spine/logo.png and loadingSpine.png (the pages of the logo and of the
loading view's skeleton). Given the path of the built sheetpack tool, it also packs the UI
sheets the menu's loading opens: packages/ui/icon.zib, talk.zib (with the
plot layer's, the bubbles' and the cut-scene panel's pictures) and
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

# UI sheets: {package: {frame name: (w, h, fill, edge)}}. The talk sheet also
# holds what the plot layer and the cut-scene panel show: the cinema bar, the
# skip button, the speakers' portraits (Talk/ for the talk dialog, Char/ for
# the cut-scene panel), the speech-bubble frames and the cut-scene arrows.
SHEETS = {
    "icon": {"icon/gold.png": (24, 24, (230, 190, 40, 255), (120, 90, 10, 255)),
             "icon/diamond.png": (24, 24, (90, 200, 240, 255), (20, 80, 140, 255))},
    "talk": {"Talk/confirm.png": (48, 20, (80, 150, 80, 255), (20, 60, 20, 255)),
             "Talk/black.png": (800, 60, (0, 0, 0, 255), (0, 0, 0, 255)),
             "Talk/hero.png": (120, 160, (70, 110, 190, 255), (20, 30, 70, 255)),
             "Talk/girl.png": (120, 160, (200, 90, 130, 255), (80, 20, 50, 255)),
             "Talk/dialog1.png": (220, 70, (255, 255, 240, 230), (60, 50, 40, 255)),
             "Talk/dialog3.png": (340, 90, (255, 255, 240, 230), (60, 50, 40, 255)),
             "Char/hero.png": (160, 220, (70, 110, 190, 255), (20, 30, 70, 255)),
             "Char/girl.png": (160, 220, (200, 90, 130, 255), (80, 20, 50, 255)),
             "Input/skip.png": (96, 40, (60, 60, 70, 220), (220, 220, 230, 255)),
             "Battle/arrow.png": (40, 30, (230, 190, 40, 255), (120, 90, 10, 255)),
             "Battle/forward.png": (30, 30, (230, 230, 230, 255), (90, 90, 90, 255))},
    "Talkback": {"Talkback/talk.png": (640, 110, (250, 246, 232, 220), (90, 70, 50, 255))},
}

if len(sys.argv) > 1:
    sheetpack = os.path.abspath(sys.argv[1])
    for name, pictures in SHEETS.items():
        with tempfile.TemporaryDirectory() as tmp:
            for key, (w, h, fill, edge) in pictures.items():
                file = key.replace("/", "_")
                write_png(os.path.join(tmp, file), w, h, pixels_of(w, h, framed(w, h, fill, edge)))
            out = "packages/ui/%s.zib/%s.plist" % (name, name)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            subprocess.run([sheetpack, out, "--dir", tmp], check=True)
        # The game looks frames up by their full names.
        with open(out) as f:
            text = f.read()
        for key in pictures:
            text = text.replace("<key>%s</key>" % key.replace("/", "_"), "<key>%s</key>" % key)
        with open(out, "w") as f:
            f.write(text)
