#!/usr/bin/env python3
"""Writes the demo content of the magic-weapon formation tab. Run it from
this folder after changing it; the outputs are checked in.

- packages/uicfg/uicfg.zib/: the layout "SanCaiZhen": its "GrpCenter" holds
  the three positions "GrpSpin0".."GrpSpin2" (each with its "TxtName") in
  "GrpSanCaiZhen", the skill lines of each position in "GrpInfo"
  ("GrpSkillInfo<i>" / "TxtSkillInfo<j>"), the four summed properties in
  "GrpProp" ("PropObj<k>" / "TxtPropNum0") and the owned weapons' list
  "GrpElvesList", a scroll view whose first child is the cell "GrpElves".
- packages/temp/temp.zib/LangData.plist: text 585 (every position taken).
"""
from layout import label, panel, widget, write_layout
from tables import add_rows

TEXTURES = ["Common.plist", "Button.plist"]
DARK = (36, 28, 22, 235)
RING = (70, 56, 40, 255)
CELL = (58, 46, 34, 255)

# A position is a 120 x 130 holder; its figure stands in its middle and its
# name below. Positions side by side, their skill lines under each.
POSITION_W, POSITION_H = 120, 130
POSITION_X = [40, 175, 310]
POSITION_Y = 250
# Two columns of 150 x 130 cells in a list 300 x 360: five weapons need three
# rows, more than the list's own height.
CELL_W, CELL_H = 150, 130
LIST_W, LIST_H = 300, 360


def left_label(name, x, y, text="", size=12, **options):
    return label(name, x, y, text, size, left=True, hAlignment=0, **options)


def positions():
    spins = []
    for i, x in enumerate(POSITION_X):
        spins.append(panel("GrpSpin%d" % i, x, POSITION_Y, POSITION_W, POSITION_H, [
            panel("ImgRing", 20, 30, 80, 80, colour=RING),
            label("TxtName", POSITION_W // 2, 12, "", 15),
        ], colour=DARK, touchAble=True))
    return panel("GrpSanCaiZhen", 0, 0, 450, 420, spins)


def skill_lines():
    groups = []
    for i, x in enumerate(POSITION_X):
        lines = [left_label("TxtSkillInfo%d" % j, 0, 80 - j * 30, "", 11, areaWidth=130)
                 for j in range(3)]
        groups.append(panel("GrpSkillInfo%d" % i, x - 5, 130, 130, 100, lines))
    return panel("GrpInfo", 0, 0, 450, 420, groups)


def totals():
    objects = []
    for k, name in enumerate(["Attack", "Defence", "Health", "Crit"]):
        objects.append(panel("PropObj%d" % k, 30 + k * 105, 40, 100, 50, [
            label("TxtProp", 50, 36, name, 13),
            label("TxtPropNum0", 50, 14, "", 15),
        ], colour=DARK))
    return panel("GrpProp", 0, 0, 450, 120, objects)


def weapon_list():
    cell = panel("GrpElves", 0, LIST_H - CELL_H, CELL_W, CELL_H, [
        panel("ImgBase", 10, 10, CELL_W - 20, CELL_H - 20, colour=CELL),
    ], touchAble=True)
    return widget("ScrollView", "GrpElvesList", 470, 30, [cell], width=LIST_W, height=LIST_H,
                  innerWidth=LIST_W, innerHeight=LIST_H, direction=1, clipAble=True)


def formation():
    centre = panel("GrpCenter", 0, 0, 800, 420, [
        positions(), skill_lines(), totals(), weapon_list(),
        label("TxtTips", 620, 405, "Tap a weapon to place it", 13),
    ])
    root = panel("SanCaiZhen", 0, 0, 800, 480, [centre])
    write_layout("SanCaiZhen", {"textures": TEXTURES, "widgetTree": root})


if __name__ == "__main__":
    formation()
    add_rows("LangData", {585: {"id": 585, "name": "All three positions are taken"}})
