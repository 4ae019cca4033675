#!/usr/bin/env python3
"""Writes the pictures of the start screen and the archive screen, drawn in
code without any imaging library:

- packages/ui/Save.zib/: the "Save" sheet: "Save/begin.png" (the blinking
  start picture), "Save/0.png" (an empty archive slot) and "Save/1.png" (the
  picture of chapter 1, shown on an archive that goes on in it), and
  "quit.png" (the quit button);
- files/ui/login1.png, login2.png (the per-kind login buttons) and
  logout.png;
- files/spine/gameLogin.png, the page of the title skeleton (its JSON and
  atlas are edited as text): the night backdrop and the title plate;
- files/particles/WelcomeLayerParticle.plist, the embers beside the title,
  with their small texture embedded.

Letters are drawn with a 5 x 7 block font. Run it from this folder after
changing them:

    python3 make_title_pictures.py
"""
import base64
import gzip
import math

from drawing import Picture, png_bytes, write_sheet


# ---- A 5 x 7 block font -----------------------------------------------------

GLYPHS = {
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    " ": ["00000"] * 7,
}


def text_width(text, scale, gap):
    return len(text) * 5 * scale + (len(text) - 1) * gap


def draw_text(pic, text, x0, y0, scale, colour, gap=None, shadow=None):
    """Top-left at (x0, y0), y down."""
    gap = scale if gap is None else gap
    for pass_colour, off in ((shadow, max(1, scale // 2)), (colour, 0)):
        if pass_colour is None:
            continue
        x = x0
        for ch in text:
            rows = GLYPHS[ch]
            for gy, row in enumerate(rows):
                for gx, bit in enumerate(row):
                    if bit == "1":
                        pic.rect(x + gx * scale + off, y0 + gy * scale + off,
                                 x + (gx + 1) * scale + off, y0 + (gy + 1) * scale + off,
                                 pass_colour)
            x += 5 * scale + gap


def centred_text(pic, text, scale, colour, shadow=None, dy=0):
    w = text_width(text, scale, scale)
    draw_text(pic, text, (pic.w - w) // 2, (pic.h - 7 * scale) // 2 + dy, scale, colour,
              shadow=shadow)


GOLD = (255, 225, 169, 255)
DEEP_GOLD = (214, 160, 60, 255)
DARK = (28, 22, 16, 235)
BROWN = (120, 80, 40, 255)
SHADOW = (20, 12, 6, 200)

# ---- The Save sheet --------------------------------------------------------------


save = {}

begin = Picture(300, 44)
begin.rounded((30, 20, 12, 190), DEEP_GOLD, 12)
centred_text(begin, "TAP TO START", 3, GOLD, shadow=SHADOW)
save["Save/begin.png"] = begin

# An empty slot: a dashed frame round a plus.
empty = Picture(150, 110, (46, 36, 26, 255))
for i in range(0, 150, 10):
    empty.rect(i, 0, i + 6, 3, BROWN)
    empty.rect(i, 107, i + 6, 110, BROWN)
for i in range(0, 110, 10):
    empty.rect(0, i, 3, i + 6, BROWN)
    empty.rect(147, i, 150, i + 6, BROWN)
empty.rect(69, 30, 81, 80, DEEP_GOLD)
empty.rect(50, 49, 100, 61, DEEP_GOLD)
save["Save/0.png"] = empty

# Chapter 1, the forest road: a green dusk, hills, pines and the road.
forest = Picture(150, 110)
for y in range(110):
    t = y / 110.0
    sky = (int(60 + 120 * t), int(90 + 80 * t), int(140 - 40 * t), 255)
    forest.rect(0, y, 150, y + 1, sky)
forest.disc(112, 26, 11, (255, 236, 190, 255))
for x in range(150):
    hill = int(62 + 8 * math.sin(x / 17.0) + 5 * math.sin(x / 7.0 + 1))
    forest.rect(x, hill, x + 1, 110, (52, 92, 60, 255))
for cx, base, h in ((18, 90, 40), (40, 96, 52), (128, 92, 46), (146, 98, 38), (66, 100, 30)):
    for k in range(h):
        half = k * 10 // h + 1
        forest.rect(cx - half, base - h + k, cx + half + 1, base - h + k + 1, (22, 58, 36, 255))
    forest.rect(cx - 1, base, cx + 2, base + 6, (60, 40, 24, 255))
for y in range(80, 110):
    half = 4 + (y - 80) * 20 // 30
    forest.rect(75 - half, y, 75 + half, y + 1, (168, 136, 92, 255))
forest.frame(DEEP_GOLD, 3)
save["Save/1.png"] = forest

# The quit button: a cross in a ring.
quit_button = Picture(44, 44)
quit_button.disc(22, 22, 20, DEEP_GOLD)
quit_button.disc(22, 22, 17, (40, 28, 18, 235))
for k in range(-9, 10):
    for w in range(-2, 3):
        quit_button.set(22 + k, 22 + k + w, GOLD)
        quit_button.set(22 + k, 22 - k + w, GOLD)
save["quit.png"] = quit_button

write_sheet("packages/ui/Save.zib", "Save", save)

# ---- Login and logout buttons (loose files) ---------------------------------------


def button(text, fill):
    w = text_width(text, 3, 3) + 40
    pic = Picture(w, 46)
    pic.rounded(fill, GOLD, 10)
    centred_text(pic, text, 3, (255, 255, 255, 255), shadow=SHADOW)
    return pic


button("LOGIN 1", (70, 110, 170, 240)).save("files/ui/login1.png")
button("LOGIN 2", (70, 140, 80, 240)).save("files/ui/login2.png")
button("LOGOUT", (130, 60, 50, 240)).save("files/ui/logout.png")

# ---- The title skeleton's page: the backdrop above the plate ----------------------
# The backdrop is wider than the 800 x 480 design (BACK_W, the design in its
# middle), so a wide screen sees more of it; the start screen crops it to the
# screen.

BACK_W = 1040
OFF = (BACK_W - 800) // 2
back = Picture(BACK_W, 480)
for y in range(480):
    t = y / 480.0
    # A night sky: deep blue above, a warm dusk at the horizon.
    c = (int(16 + 90 * t * t), int(20 + 40 * t * t), int(52 + 60 * t), 255)
    back.rect(0, y, BACK_W, y + 1, c)
seed = 7
for _ in range(200):
    seed = (seed * 1103515245 + 12345) & 0x7fffffff
    sx = seed % BACK_W
    seed = (seed * 1103515245 + 12345) & 0x7fffffff
    sy = seed % 300
    bright = 120 + (seed >> 8) % 136
    back.blend(sx, sy, (255, 250, 230, bright))
back.disc(OFF + 690, 84, 46, (255, 240, 210, 60))
back.disc(OFF + 690, 84, 38, (250, 236, 200, 255))
back.disc(OFF + 676, 74, 7, (226, 210, 176, 255))
back.disc(OFF + 704, 98, 5, (226, 210, 176, 255))
for bx in range(BACK_W):
    x = bx - OFF
    far = int(300 - 40 * math.sin(x / 90.0) - 25 * math.sin(x / 37.0 + 2) - 12 * math.sin(x / 13.0))
    back.rect(bx, far, bx + 1, 480, (44, 44, 86, 255))
for bx in range(BACK_W):
    x = bx - OFF
    near = int(370 - 30 * math.sin(x / 60.0 + 1) - 14 * math.sin(x / 23.0) - 6 * math.sin(x / 7.0))
    back.rect(bx, near, bx + 1, 480, (24, 22, 46, 255))
# A lit pagoda on the near ridge.
PX = OFF + 180
for level, (w, top) in enumerate(((70, 318), (54, 290), (38, 264))):
    back.rect(PX - w // 2, top, PX + w // 2, top + 6, (14, 12, 26, 255))
    back.rect(PX - w // 2 + 8, top + 6, PX + w // 2 - 8, top + 28, (18, 16, 32, 255))
    back.rect(PX - 4, top + 12, PX + 4, top + 22, (255, 196, 110, 255))
back.rect(PX - 2, 244, PX + 2, 264, (14, 12, 26, 255))
# The crag it stands on, down to the near ridge.
for y in range(346, 480):
    spread = 34 + (y - 346) // 3
    back.rect(PX - spread, y, PX + spread, y + 1, (24, 22, 46, 255))

plate = Picture(420, 110)
plate.rounded((34, 22, 14, 210), DEEP_GOLD, 18, border=3)
centred_text(plate, "ZIB FIGHT", 7, GOLD, shadow=(90, 40, 10, 255), dy=-2)

page = Picture(BACK_W, 591)
page.paste(back, 0, 0)
page.paste(plate, 0, 481)
page.save("files/spine/gameLogin.png")

# ---- The embers: a soft round spark, embedded in its particle file ----------------

spark = Picture(16, 16)
for y in range(16):
    for x in range(16):
        d = math.hypot(x + 0.5 - 8, y + 0.5 - 8) / 8
        if d < 1:
            spark.set(x, y, (255, 255, 255, int(255 * (1 - d) ** 1.5)))
embedded = base64.b64encode(gzip.compress(png_bytes(16, 16, spark.px), mtime=0)).decode()

SETTINGS = [
    ("maxParticles", "integer", 36), ("duration", "real", -1.0), ("emitterType", "integer", 0),
    ("angle", "real", 100.0), ("angleVariance", "real", 25.0), ("speed", "real", 45.0),
    ("speedVariance", "real", 15.0), ("particleLifespan", "real", 3.5),
    ("particleLifespanVariance", "real", 1.0), ("gravityx", "real", -6.0),
    ("gravityy", "real", 4.0), ("radialAcceleration", "real", 0.0),
    ("tangentialAcceleration", "real", 0.0), ("startParticleSize", "real", 10.0),
    ("startParticleSizeVariance", "real", 4.0), ("finishParticleSize", "real", 3.0),
    ("rotationStart", "real", 0.0), ("rotationEnd", "real", 0.0),
    ("startColorRed", "real", 1.0), ("startColorGreen", "real", 0.72),
    ("startColorBlue", "real", 0.3), ("startColorAlpha", "real", 0.95),
    ("finishColorRed", "real", 1.0), ("finishColorGreen", "real", 0.35),
    ("finishColorBlue", "real", 0.1), ("finishColorAlpha", "real", 0.0),
    ("sourcePositionx", "real", 0.0), ("sourcePositiony", "real", 0.0),
    ("sourcePositionVariancex", "real", 40.0), ("sourcePositionVariancey", "real", 10.0),
    ("blendFuncSource", "integer", 770), ("blendFuncDestination", "integer", 1),
]
lines = ['<?xml version="1.0" encoding="UTF-8"?>',
         '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
         '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
         '<plist version="1.0">', '<dict>']
for key, kind, value in SETTINGS:
    text = "%d" % value if kind == "integer" else "%.2f" % value
    lines.append("    <key>%s</key><%s>%s</%s>" % (key, kind, text, kind))
lines.append("    <key>textureFileName</key><string>ember.png</string>")
lines.append("    <key>textureImageData</key><string>%s</string>" % embedded)
lines += ["</dict>", "</plist>", ""]
with open("files/particles/WelcomeLayerParticle.plist", "w") as f:
    f.write("\n".join(lines))
