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
(floating); the NPCs' buttons "btn_talk.png", "btn_shop.png" and
"btn_collect.png". Plain shapes drawn in code without any imaging library. Run it
from this folder after changing them:

    python3 make_input_sheet.py
"""
import math

import drawing


class Picture(drawing.Picture):
    """The shared picture with a ring (a disc between two radii, hard-edged)
    and convex polygons."""

    def ring(self, cx, cy, r, c, inner=0.0):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if inner <= d <= r:
                    self.set(x, y, c)

    def polygon(self, points, c):
        """A convex polygon, points in picture pixels (y down)."""
        n = len(points)
        for y in range(self.h):
            for x in range(self.w):
                px, py = x + 0.5, y + 0.5
                sign = 0
                inside = True
                for k in range(n):
                    ax, ay = points[k]
                    bx, by = points[(k + 1) % n]
                    cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax)
                    if cross:
                        side = 1 if cross > 0 else -1
                        if sign and side != sign:
                            inside = False
                            break
                        sign = side
                if inside:
                    self.set(x, y, c)


def round_button(size, fill, edge):
    p = Picture(size, size)
    r = size / 2
    p.ring(r, r, r - 1, edge)
    p.ring(r, r, r - 5, fill)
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
base.ring(100, 100, 99, (30, 30, 40, 150))
base.ring(100, 100, 99, (230, 230, 240, 200), inner=94)
base.ring(100, 100, 30, (230, 230, 240, 90))
pictures["Input/point.png"] = base
for name, direction in (("input_1", "up"), ("input_2", "down"), ("input_3", "left"),
                        ("input_4", "right")):
    pictures["Input/%s.png" % name] = triangle(30, direction, GREY)
    pictures["Input/%s_down.png" % name] = triangle(30, direction, LIT)

back = Picture(180, 180)
back.ring(90, 90, 89, (30, 30, 40, 120))
back.ring(90, 90, 89, (200, 220, 255, 180), inner=85)
pictures["Input/back1.png"] = back
knob = Picture(80, 80)
knob.ring(40, 40, 39, (220, 230, 255, 230))
knob.ring(40, 40, 30, (150, 170, 220, 230))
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
ring.ring(50, 50, 50, (240, 240, 240, 255), inner=46)
pictures["Input/base_btnAttack.png"] = ring
heavy = Picture(100, 100)
heavy.ring(50, 50, 50, (250, 200, 60, 255), inner=45)
pictures["Input/base_heavy.png"] = heavy

SKILLS = {"s_attack": (200, 80, 60), "s_rise": (220, 140, 40), "s_rush": (60, 160, 200),
          "s_whirlwind": (120, 200, 220), "s_firewave": (230, 90, 30),
          "s_battlecry": (180, 60, 180)}
for icon, (r, g, b) in SKILLS.items():
    p = Picture(96, 96)
    p.ring(48, 48, 47, (r, g, b, 255))
    p.ring(48, 48, 20, (255, 255, 255, 200))
    pictures["Input/%s.png" % icon] = p

FISH = [(40, 120, 200), (220, 80, 60), (60, 180, 90), (200, 160, 40), (140, 140, 150)]
for i, (r, g, b) in enumerate(FISH):
    p = round_button(90, (r, g, b, 230), WHITE)
    p.polygon([(22, 45), (48, 30), (62, 45), (48, 60)], WHITE)
    p.polygon([(60, 45), (72, 34), (72, 56)], WHITE)
    pictures["Input/fish%d.png" % (i + 1)] = p

fixed = Picture(120, 120)
fixed.ring(60, 60, 59, (30, 30, 40, 200))
fixed.ring(60, 60, 59, WHITE, inner=55)
for pts in ([(60, 12), (72, 30), (48, 30)], [(60, 108), (48, 90), (72, 90)],
            [(12, 60), (30, 48), (30, 72)], [(108, 60), (90, 72), (90, 48)]):
    fixed.polygon(pts, GREY)
pictures["Input/joystick_1.png"] = fixed
floating = Picture(120, 120)
floating.ring(60, 60, 59, (30, 30, 40, 160))
floating.ring(60, 60, 59, (200, 220, 255, 220), inner=55)
floating.ring(78, 70, 24, (220, 230, 255, 240))
pictures["Input/joystick_2.png"] = floating

# The buttons a non-player character shows while the hero stands by it.
talk = round_button(64, (240, 230, 200, 235), (90, 70, 40, 255))
talk.rect(18, 24, 46, 36, (90, 70, 40, 255))
talk.polygon([(22, 36), (32, 36), (22, 46)], (90, 70, 40, 255))
pictures["Input/btn_talk.png"] = talk
shop = round_button(64, (250, 210, 90, 235), (110, 70, 20, 255))
shop.ring(32, 34, 12, (110, 70, 20, 255))
shop.ring(32, 34, 7, (250, 210, 90, 235))
pictures["Input/btn_shop.png"] = shop
collect = round_button(64, (150, 220, 130, 235), (40, 90, 30, 255))
collect.polygon([(32, 14), (46, 34), (32, 50), (18, 34)], (40, 90, 30, 255))
pictures["Input/btn_collect.png"] = collect

drawing.write_sheet("packages/ui/Input0.zib", "Input0", pictures)
