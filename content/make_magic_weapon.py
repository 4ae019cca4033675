#!/usr/bin/env python3
"""Writes the demo content of the magic-weapon screens. Run it from this
folder after changing it; the outputs are checked in.

- packages/uicfg/uicfg.zib/: the filtered pet picker "ElvesPetChoosePanel"
  (a full-screen root that closes the picker when tapped, the box
  "GrpBeset" in its middle) and its row "ElvesPetChooseSlot" (level, growth,
  the four talent pictures, choose and unchoose).
"""
from layout import button, image, label, panel, widget, write_layout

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


if __name__ == "__main__":
    picker()
    picker_row()
