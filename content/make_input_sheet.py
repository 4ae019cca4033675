#!/usr/bin/env python3
"""Writes the "Input0" sheet (packages/ui/Input0.zib/) of the battle
controls and the control layout settings: the fixed joystick's base
"Input/point.png" with its arrows "input_1"-"input_4" (up, down, left,
right; each also "_down" for held), the floating pad's base "back1.png",
knob "padStick.png" and arrows "arrow1" (at rest, pointing right) and
"arrow" (held); the action buttons "light.png", "jump.png" and "dash.png";
the skill buttons' rings "base_btnAttack.png" and "base_heavy.png" and the
skills' icons "s_*.png"; the fishing buttons "fish1.png"-"fish5.png"; the
settings' two joystick pictures "joystick_1.png" (fixed) and "joystick_2.png"
(floating). Plain shapes drawn in code without any imaging library. Run it
from this folder after changing them:

    python3 make_input_sheet.py
"""
import math
import os
import struct
import zlib


def write_png(path, width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows.extend(pixels[y * width * 4:(y + 1) * width * 4])
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


class Picture:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray(w * h * 4)

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i:i + 4] = bytes(c)

    def disc(self, cx, cy, r, c, inner=0.0):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if inner <= d <= r:
                    self.set(x, y, c)

    def polygon(self, points, c):
        """A convex polygon, points in picture pixels (y down)."""
        for y in range(self.h):
            for x in range(self.w):
                px, py = x + 0.5, y + 0.5
                inside = True
                n = len(points)
                sign = 0
                for k in range(n):
                    ax, ay = points[k]
                    bx, by = points[(k + 1) % n]
                    cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax)
                    if cross != 0:
                        s = 1 if cross > 0 else -1
                        if sign == 0:
                            sign = s
                        elif s != sign:
                            inside = False
                            break
                if inside:
                    self.set(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.set(x, y, c)


def round_button(size, fill, edge):
    p = Picture(size, size)
    r = size / 2
    p.disc(r, r, r - 1, edge)
    p.disc(r, r, r - 5, fill)
    return p


def triangle(size, direction, c):
    """A triangle pointing up, down, left or right."""
    p = Picture(size, size)
    s = size
    m = s / 2
    pts = {"up": [(m, 2), (s - 2, s - 4), (2, s - 4)],
           "down": [(2, 4), (s - 2, 4), (m, s - 2)],
           "left": [(2, m), (s - 4, 2), (s - 4, s - 2)],
           "right": [(4, 2), (s - 2, m), (4, s - 2)]}[direction]
    p.polygon(pts, c)
    return p


WHITE = (255, 255, 255, 255)
GREY = (200, 200, 210, 230)
LIT = (255, 220, 80, 255)

pictures = {}

base = Picture(200, 200)
base.disc(100, 100, 99, (30, 30, 40, 150))
base.disc(100, 100, 99, (230, 230, 240, 200), inner=94)
base.disc(100, 100, 30, (230, 230, 240, 90))
pictures["Input/point.png"] = base
for name, direction in (("input_1", "up"), ("input_2", "down"), ("input_3", "left"),
                        ("input_4", "right")):
    pictures["Input/%s.png" % name] = triangle(30, direction, GREY)
    pictures["Input/%s_down.png" % name] = triangle(30, direction, LIT)

back = Picture(180, 180)
back.disc(90, 90, 89, (30, 30, 40, 120))
back.disc(90, 90, 89, (200, 220, 255, 180), inner=85)
pictures["Input/back1.png"] = back
knob = Picture(80, 80)
knob.disc(40, 40, 39, (220, 230, 255, 230))
knob.disc(40, 40, 30, (150, 170, 220, 230))
pictures["Input/padStick.png"] = knob
pictures["Input/arrow1.png"] = triangle(24, "right", GREY)
pictures["Input/arrow.png"] = triangle(24, "right", LIT)

attack = round_button(110, (200, 60, 50, 230), WHITE)
attack.polygon([(30, 82), (74, 30), (82, 38), (38, 88)], WHITE)
pictures["Input/light.png"] = attack
jump = round_button(100, (50, 110, 210, 230), WHITE)
jump.polygon([(50, 20), (78, 52), (22, 52)], WHITE)
jump.rect(42, 52, 58, 80, WHITE)
pictures["Input/jump.png"] = jump
dash = round_button(100, (50, 170, 90, 230), WHITE)
dash.polygon([(24, 26), (52, 50), (24, 74)], WHITE)
dash.polygon([(50, 26), (78, 50), (50, 74)], WHITE)
pictures["Input/dash.png"] = dash

ring = Picture(100, 100)
ring.disc(50, 50, 50, (240, 240, 240, 255), inner=46)
pictures["Input/base_btnAttack.png"] = ring
heavy = Picture(100, 100)
heavy.disc(50, 50, 50, (250, 200, 60, 255), inner=45)
pictures["Input/base_heavy.png"] = heavy

SKILLS = {"s_attack": (200, 80, 60), "s_rise": (220, 140, 40), "s_rush": (60, 160, 200),
          "s_whirlwind": (120, 200, 220), "s_firewave": (230, 90, 30),
          "s_battlecry": (180, 60, 180)}
for icon, (r, g, b) in SKILLS.items():
    p = Picture(96, 96)
    p.disc(48, 48, 47, (r, g, b, 255))
    p.disc(48, 48, 20, (255, 255, 255, 200))
    pictures["Input/%s.png" % icon] = p

FISH = [(40, 120, 200), (220, 80, 60), (60, 180, 90), (200, 160, 40), (140, 140, 150)]
for i, (r, g, b) in enumerate(FISH):
    p = round_button(90, (r, g, b, 230), WHITE)
    p.polygon([(22, 45), (48, 30), (62, 45), (48, 60)], WHITE)
    p.polygon([(60, 45), (72, 34), (72, 56)], WHITE)
    pictures["Input/fish%d.png" % (i + 1)] = p

fixed = Picture(120, 120)
fixed.disc(60, 60, 59, (30, 30, 40, 200))
fixed.disc(60, 60, 59, WHITE, inner=55)
for pts in ([(60, 12), (72, 30), (48, 30)], [(60, 108), (48, 90), (72, 90)],
            [(12, 60), (30, 48), (30, 72)], [(108, 60), (90, 72), (90, 48)]):
    fixed.polygon(pts, GREY)
pictures["Input/joystick_1.png"] = fixed
floating = Picture(120, 120)
floating.disc(60, 60, 59, (30, 30, 40, 160))
floating.disc(60, 60, 59, (200, 220, 255, 220), inner=55)
floating.disc(78, 70, 24, (220, 230, 255, 240))
pictures["Input/joystick_2.png"] = floating


def pack(pics, max_width=512):
    x = y = row = 0
    places = {}
    width = 0
    for name in sorted(pics, key=lambda n: (-pics[n].h, n)):
        p = pics[name]
        if x + p.w > max_width:
            x, y, row = 0, y + row + 1, 0
        places[name] = (x, y)
        x += p.w + 1
        row = max(row, p.h)
        width = max(width, x)
    return places, width, y + row


def write_sheet(folder, sheet, pics):
    places, w, h = pack(pics)
    page = Picture(w, h)
    for name, (x, y) in places.items():
        p = pics[name]
        for line in range(p.h):
            src = line * p.w * 4
            dst = ((y + line) * w + x) * 4
            page.px[dst:dst + p.w * 4] = p.px[src:src + p.w * 4]
    write_png(os.path.join(folder, sheet + ".png"), w, h, page.px)
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '\t<key>frames</key>', '\t<dict>']
    for name in sorted(pics):
        p = pics[name]
        x, y = places[name]
        lines += ['\t\t<key>%s</key>' % name, '\t\t<dict>',
                  '\t\t\t<key>frame</key>',
                  '\t\t\t<string>{{%d,%d},{%d,%d}}</string>' % (x, y, p.w, p.h),
                  '\t\t\t<key>offset</key>', '\t\t\t<string>{0,0}</string>',
                  '\t\t\t<key>rotated</key>', '\t\t\t<false/>',
                  '\t\t\t<key>sourceColorRect</key>',
                  '\t\t\t<string>{{0,0},{%d,%d}}</string>' % (p.w, p.h),
                  '\t\t\t<key>sourceSize</key>', '\t\t\t<string>{%d,%d}</string>' % (p.w, p.h),
                  '\t\t</dict>']
    lines += ['\t</dict>', '\t<key>metadata</key>', '\t<dict>',
              '\t\t<key>format</key>', '\t\t<integer>2</integer>',
              '\t\t<key>size</key>', '\t\t<string>{%d,%d}</string>' % (w, h),
              '\t\t<key>textureFileName</key>', '\t\t<string>%s.png</string>' % sheet,
              '\t</dict>', '</dict>', '</plist>', '']
    with open(os.path.join(folder, sheet + ".plist"), "w") as f:
        f.write("\n".join(lines))


write_sheet("packages/ui/Input0.zib", "Input0", pictures)
