#!/usr/bin/env python3
"""Writes the demo content of the magic-weapon screens. Run it from this
folder after changing it; the outputs are checked in.

- packages/uicfg/uicfg.zib/: the filtered pet picker "ElvesPetChoosePanel"
  (a full-screen root that closes the picker when tapped, the box
  "GrpBeset" in its middle) and its row "ElvesPetChooseSlot" (level, growth,
  the four talent pictures, choose and unchoose); the magic-weapon screen
  "Elves" (the carousel's holders and its entry "GrpElvesDetail" with the
  experience ring and the four pet places, the texts, the property, unlock,
  level-up and colour-break groups, the score and the colour-break pop-up
  "GrpColorUpPop").
- packages/ui/Elves.zib/: the "Elves" sheet: the ring, the pet place, the
  piece base, the score icon "Icon/taichuhuajing.png" and the owned pieces
  "Icon/<piece>.png".
- files/spine/: the lock "fabaojiesuo" ("stand_0", "stand_1", "broken"), the
  level-up "magic_weapen_level_up" and the colour-break glow
  "magic_weapen_color_up" ("animation0").
- packages/temp/temp.zib/: the weapons' descriptions, skill lines and first
  colour-break pets (where a row lacks them) and text 595.
"""
import os
import plistlib

from drawing import Picture, write_sheet
from layout import button, image, label, panel, widget, write_layout
from make_battle_effects import effect_document, flash, pulse, write_skeleton
from tables import add_rows

TEXTURES = ["Common.plist", "Button.plist", "Pet.plist", "icon.plist"]
BROWN = (52, 42, 32)
DARK = (36, 28, 22)


def picker():
    box = panel("GrpBeset", 190, 50, 420, 380, [
        panel("ImgIcon1", 0, 0, 420, 380, colour=DARK + (245,)),
        label("TxtTitle", 210, 355, "Choose a pet", 18),
        label("TxtTitle_0", 120, 325, "Level", 13),
        label("TxtTitle_0_1", 200, 325, "Growth", 13),
        label("TxtTitle_0_2", 300, 325, "Talents", 13),
        widget("ScrollView", "RGrpSet", 20, 60, width=380, height=256, innerWidth=380,
               innerHeight=256, direction=1, clipAble=True),
        button("BtnClose", 210, 32, "Close", 110, 36),
    ])
    root = panel("ElvesPetChoosePanel", 0, 0, 800, 480, [box])
    write_layout("ElvesPetChoosePanel", {"textures": TEXTURES, "widgetTree": root})


def picker_row():
    talents = [image("ImgSkill%d" % k, 250 + k * 22, 37, "Pet/talent%d.png" % k,
                     scaleX=0.45, scaleY=0.45) for k in range(4)]
    root = panel("ElvesPetChooseSlot", 0, 0, 370, 74, [
        label("TxtLevel", 120, 37, "", 16),
        label("TxtGrowthRate", 190, 37, "", 16),
        button("BtnChoose", 325, 37, "Choose", 80, 34),
        button("BtnChoosed", 325, 37, "Remove", 80, 34),
    ] + talents, colour=BROWN + (230,))
    write_layout("ElvesPetChooseSlot", {"textures": TEXTURES, "widgetTree": root})


# ---- The magic-weapon screen ---------------------------------------------------------

ELVES_TEXTURES = ["Common.plist", "Button.plist", "Pet.plist", "TrialDoor.plist", "Elves.plist"]
GOLD = (236, 196, 90, 255)
PLATE = (30, 34, 50, 225)
# The weapons' texts: the three description lines and, per colour, the three
# skill lines.
WEAPON_TEXTS = {
    1001: ("Wealth Charm", "A charm that draws coin.|Loot may come doubled.|Equip it to use it.",
           "More gold from the fallen"),
    1002: ("Beast Bell", "A bell the pets answer.|A pet may join the fight.|Equip it to use it.",
           "A formation pet may fight"),
    1003: ("Thunder Drum", "A drum of the storm.|Wears iron bodies down.|Equip it to use it.",
           "Breaks guards faster"),
    1004: ("Phoenix Feather", "A feather that burns anew.|Once a battle it revives.|"
           "Equip it to use it.", "One revive a battle"),
    1005: ("Wolf Fang", "A fang of the pack.|Each hit adds to the next.|Equip it to use it.",
           "Stacks attack with hits"),
    1006: ("Spirit Gourd", "A gourd of spirit.|Skills may cost nothing.|Equip it to use it.",
           "Saves SP on skills"),
    1007: ("Jade Mirror", "A mirror of jade.|Skills grow with each cast.|Equip it to use it.",
           "Stacks skill power"),
    1008: ("Frost Bow", "A bow of frost.|Hits harder when hurt.|Equip it to use it.",
           "Stronger at low hp"),
    1009: ("Star Lantern", "A lantern of stars.|Crits may give SP.|Equip it to use it.",
           "SP from critical hits"),
}
# The four pets the first colour break asks for (their templates, which are
# also their icon names); the Beast Bell asks for two of each of its kinds.
BREAK_PETS = "500101|500013|500029|500213"
BELL_PETS = "500013|500013|500029|500029"
COLOUR_NAMES = ["white", "green", "blue", "purple", "gold"]


def elves_sheet():
    pics = {}
    ring = Picture(150, 150)
    back = Picture(150, 150)
    for y in range(150):
        for x in range(150):
            d = ((x + 0.5 - 75) ** 2 + (y + 0.5 - 75) ** 2) ** 0.5
            if 62 <= d < 72:
                ring.set(x, y, (120, 220, 120, 255))
                back.set(x, y, (40, 50, 60, 200))
    pics["Elves/ring.png"] = ring
    pics["Elves/ring_back.png"] = back
    place = Picture(48, 48, (40, 32, 26, 220))
    place.frame(GOLD, 2)
    pics["Elves/pet_back.png"] = place
    base = Picture(180, 56, (24, 20, 16, 200))
    base.frame(GOLD, 1)
    pics["Elves/item_base.png"] = base
    score = Picture(28, 28)
    score.disc(14, 14, 12, (120, 200, 240, 255))
    score.disc(14, 14, 6, (240, 250, 255, 255))
    pics["Icon/taichuhuajing.png"] = score
    # The owned pieces (the ones not owned are the trial door's "Icon/p...").
    with open(os.path.join("packages", "temp", "temp.zib", "MagicWeapenData.plist"), "rb") as f:
        weapons = plistlib.load(f)
    for row in weapons.values():
        for piece in str(row.get("item", "")).split("|"):
            if not piece:
                continue
            p = Picture(40, 40)
            p.disc(20, 20, 18, (200, 160, 60, 255))
            p.disc(20, 20, 12, (250, 220, 120, 255))
            pics["Icon/%s.png" % piece] = p
    os.makedirs("packages/ui/Elves.zib", exist_ok=True)
    write_sheet("packages/ui/Elves.zib", "Elves", pics)


def weapon_entry():
    places = [image("ImgPatBack%d" % k, 40 + 40 * k, 22, "Elves/pet_back.png", scaleX=0.75,
                    scaleY=0.75, touchAble=True) for k in range(4)]
    return panel("GrpElvesDetail", 0, 0, 200, 240, [
        image("ImgRingBack", 100, 140, "Elves/ring_back.png"),
        image("ImgBar", 100, 140, "Elves/ring.png"),
        image("ImgBar1", 100, 140, "Elves/ring.png"),
        panel("GrpElvesSpen", 50, 90, 100, 100),
    ] + places)


def text_lines(group, x, y, w, h):
    return panel(group, x, y, w, h, [label("TxtIntroduction%d" % i, 8, h - 14 - 24 * i, "", 14,
                                           left=True) for i in range(3)], colour=PLATE)


def colour_pop():
    rows = []
    titles = ["Level", "ATK", "DEF", "HP", "CRIT"]
    for k in range(1, 6):
        y = 250 - 30 * k
        rows += [label("TxtProp%d" % k, 70, y, titles[k - 1], 15),
                 label("TxtPropOldNum%d" % k, 160, y, "", 15),
                 label("TxtArrow%d" % k, 230, y, ">", 15),
                 label("TxtPropNewNum%d" % k, 300, y, "", 15)]
    return panel("GrpColorUpPop", 200, 60, 400, 340, [
        label("TxtTitle_0_0_0", 200, 316, "Colour break", 20),
        panel("GrpElvesSpen0", 40, 230, 120, 70),
        panel("GrpElvesSpen1", 240, 230, 120, 70),
        label("TxtArrow0", 200, 265, ">>", 18),
    ] + rows + [button("BtnSell_0", 200, 30, "OK", 120, 40)], colour=(20, 24, 36, 245),
        visible=False)


def elves_layout():
    centre = panel("GrpCenter", 0, 0, 800, 480, [
        panel("GrpElvesSpine", 20, 170, 470, 250, [
            panel("Spine1", 20, 40, 120, 180),
            panel("Spine0", 175, 15, 120, 230),
            panel("Spine2", 330, 40, 120, 180),
        ]),
        weapon_entry(),
        text_lines("GrpElvesIntroduction", 505, 330, 280, 84),
        text_lines("GrpElvesSkillIntroduction", 505, 236, 280, 84),
        panel("GrpProp", 505, 120, 280, 108, [
            label("TxtName", 140, 92, "", 18),
            label("TxtLevel", 140, 70, "", 15),
            label("TxtPropTitle0", 40, 44, "ATK", 14),
            label("TxtPropNum0", 100, 44, "", 14),
            label("TxtPropTitle1", 180, 44, "DEF", 14),
            label("TxtPropNum1", 240, 44, "", 14),
            label("TxtPropTitle2", 40, 18, "HP", 14),
            label("TxtPropNum2", 100, 18, "", 14),
            label("TxtPropTitle3", 180, 18, "CRIT", 14),
            label("TxtPropNum3", 240, 18, "", 14),
        ], colour=PLATE),
        panel("GrpUnlock", 505, 30, 280, 198, [
            label("TxtLock", 140, 170, "Gather its pieces to unlock it", 15),
            image("ImgItemBase", 140, 110, "Elves/item_base.png"),
            button("BtnUnlock", 140, 40, "Unlock", 140, 44),
        ], colour=PLATE),
        panel("GrpLevelUp", 505, 30, 280, 84, [
            button("BtnLevelUp0", 70, 28, "Level up", 120, 40),
            label("TxtNum0", 70, 64, "", 14),
            button("BtnLevelUp1", 210, 28, "x10", 120, 40),
            label("TxtNum1", 210, 64, "", 14),
        ]),
        panel("GrpColorUp", 505, 30, 280, 84, [
            label("TxtColorUp", 140, 68, "Place the pets, then break", 14),
            button("BtnColorUp", 140, 28, "Break", 140, 40),
        ]),
        panel("GrpColorWait", 505, 30, 280, 84, visible=False),
        panel("GrpColorComplete", 505, 30, 280, 84, visible=False),
        panel("GrpItemNum", 30, 110, 300, 44, [
            image("ImgScore", 20, 22, "Icon/taichuhuajing.png"),
            label("TxtNum", 44, 22, "0", 16, left=True),
            button("BtnAddItem", 190, 22, "+", 50, 36),
        ], colour=PLATE),
        button("BtnSanCaiZhen", 400, 132, "Formation", 130, 40),
        colour_pop(),
    ])
    write_layout("Elves", {"textures": ELVES_TEXTURES,
                           "widgetTree": panel("Elves", 0, 0, 800, 480, [centre])})


def elves_effects():
    lock = effect_document("fabaojiesuo", "lock", 60, 70, {
        "stand_0": pulse(0.8, 0.95, 1.05),
        "stand_1": {"bones": {"fx": {"rotate": [{"time": 0, "angle": 0},
                                                {"time": 0.1, "angle": 12},
                                                {"time": 0.2, "angle": -12},
                                                {"time": 0.3, "angle": 0}]}}},
        "broken": flash("fx", "fx", 0.6, 1.8),
    }, blend="normal")
    write_skeleton("fabaojiesuo", (64, 64), {"lock": (0, 0, 60, 64, (180, 150, 80, 255))}, lock)
    level = effect_document("magic_weapen_level_up", "up", 100, 100,
                            {"animation0": flash("fx", "fx", 0.6, 1.5)})
    write_skeleton("magic_weapen_level_up", (64, 64), {"up": (0, 0, 64, 64, (250, 230, 120, 255))},
                   level)
    colour = effect_document("magic_weapen_color_up", "glow", 120, 120,
                             {"animation0": pulse(0.8, 0.8, 1.3)})
    write_skeleton("magic_weapen_color_up", (64, 64),
                   {"glow": (0, 0, 64, 64, (140, 230, 160, 255))}, colour)


def weapon_rows():
    """The screen's columns of the weapons' rows (their descriptions, their
    skill lines per colour, and the four pets of the first colour break),
    filled where a row lacks them."""
    path = os.path.join("packages", "temp", "temp.zib", "MagicWeapenData.plist")
    with open(path, "rb") as f:
        rows = plistlib.load(f)
    for key, row in rows.items():
        _name, des, skill = WEAPON_TEXTS.get(row["id"], (row.get("name", ""), "", ""))
        extra = {"des": des}
        for c in range(5):
            extra["skillDes%d" % c] = "%s (%s).|Stronger with each colour.|Colour %d of 5." % (
                skill, COLOUR_NAMES[c], c + 1)
        new = {}
        for k, v in row.items():
            new[k] = v
            if k == "name":
                for ek, ev in extra.items():
                    if ek not in row:
                        new[ek] = ev
        for ek, ev in extra.items():
            new.setdefault(ek, ev)
        if new.get("pet0", "") == "":
            new["pet0"] = BELL_PETS if row["id"] == 1002 else BREAK_PETS
        rows[key] = new
    with open(path, "wb") as f:
        plistlib.dump(rows, f, sort_keys=False)
    add_rows("LangData", [
        ("595", {"id": 595, "name": "No idle {name} to place."}),
    ], indent="  ")


if __name__ == "__main__":
    picker()
    picker_row()
    weapon_rows()
    elves_sheet()
    elves_layout()
    elves_effects()
