#!/usr/bin/env python3
"""Writes the bag and bagua screens of the demo: the layouts of the bag
("Bag"), the bagua board ("BaGuaUILayer"), the three piece tips
("BaGuaTipsRightLayer", "BaGuaTipsLayer", "BaGuaTipsLeftLayer"), the re-roll
("XiLianLayer") and the transfer ("ZhuanYiLayer"); their pictures in the
"Bagua" sheet (the eight positions empty and in the five colours, the six
board backs and spirits, the worn pieces' cells, the re-roll highlight and
the bag's ten tab pictures); and the skeletons "bagua_fx" (a worn piece landing: "down" and
"up") and "jihuo_FX" (a complete board's glow: "play"). Plain shapes in a
few colours, made without any imaging library. Run it from this folder
after changing them."""
import math

import layout
from drawing import Picture, write_sheet
from layout import document, frame_button, image, label, panel, widget, write_layout
from make_battle_effects import write_skeleton

GOLD = (240, 200, 80, 255)
BROWN = (90, 60, 40, 255)
PLATE = (36, 40, 56, 235)
DARK = (20, 22, 30, 240)
# The item colours 1-5 (white, green, blue, purple, gold); 0 an empty place.
COLOURS = [(90, 90, 96, 255), (235, 235, 235, 255), (80, 200, 90, 255), (80, 140, 240, 255),
           (180, 90, 230, 255), (250, 190, 50, 255)]
SPIRITS = ["qinglong", "baihu", "zhuque", "xuanwu", "gouchen", "tengshe"]
SPIRIT_COLOURS = [(60, 170, 120, 255), (220, 220, 230, 255), (220, 70, 50, 255),
                  (50, 70, 150, 255), (200, 170, 60, 255), (140, 80, 170, 255)]
# The trigrams of the eight places, top line first: 1 whole, 0 broken.
TRIGRAMS = ["111", "011", "101", "001", "110", "010", "100", "000"]


# The screens' buttons are a little smaller than the common ones.
def button(name, x, y, text, w=110, h=40, **options):
    return layout.button(name, x, y, text, w, h, **options)


def check_box(name, x, y, **options):
    return widget("CheckBox", name, x, y, touchAble=True,
                  backGroundBoxData={"path": "Common/check_box.png", "resourceType": 1},
                  frontCrossData={"path": "Common/check_cross.png", "resourceType": 1},
                  **options)


SHEETS = ["Common.plist", "Button.plist", "Bagua.plist"]

# ---- The bag --------------------------------------------------------------------------

TABS = [("BtnEquip", "equip2.png"), ("BtnBaGua", "bagua1.png"), ("BtnDiamond", "gem1.png"),
        ("BtnItem", "item1.png"), ("BtnOther", "zawu1.png")]

write_layout("Bag", document("Bag", SHEETS, [
    panel("Back", 20, 20, 760, 400, colour=PLATE),
    panel("GrpLeft", 24, 40, 96, 360,
          [frame_button(name, 48, 330 - 68 * i, picture) for i, (name, picture) in
           enumerate(TABS)]),
    widget("ScrollView", "ItemList", 126, 40, width=380, height=350, direction=1,
           innerWidth=380, innerHeight=350),
    panel("GrpTips", 510, 30, 290, 400),
]))

# ---- The bagua board -------------------------------------------------------------------

def place_of(i, cx, cy, r):
    """Position i on the octagon, clockwise from the top."""
    a = math.pi / 2 - i * math.pi / 4
    return round(cx + r * math.cos(a)), round(cy + r * math.sin(a))


def board_slots():
    children = []
    cx, cy, r = 150, 150, 115
    for i in range(8):
        x, y = place_of(i, cx, cy, r)
        children.append(image("ImgBaGua%d" % i, x, y, "bagua/%d_0.png" % (i + 1)))
        children.append(panel("GrpSlotBaGua%d" % i, x - 30, y - 30, 60, 60, ZOrder=2,
                              backGroundImageData={"path": "Common/panel_bg.png",
                                                   "resourceType": 1}))
    children.append(image("ImgBaGua8", cx, cy, "bagua/centre.png"))
    children.append(panel("GrpSlotBaGua8", cx - 50, cy - 50, 100, 100, ZOrder=1))
    return children


PROPS = [("TxtAtk", "TxtAtkNum", "Attack"), ("Txtdef", "TxtdefNum", "Defence"),
         ("TxtHP", "TxtHPNum", "Health"), ("TxtCrit", "TxtCritNum", "Critical"),
         ("TxtCap", "TxtCapNum", "Power")]

write_layout("BaGuaUILayer", document("BaGuaUILayer", SHEETS, [
    panel("GrpCenter", 0, 0, 800, 480, [
        image("ImgBaGuaBack", 250, 222, "bagua/back1.png"),
        panel("GrpLeftBaGua", 20, 12, 440, 400, [
            panel("GrpTxtBaGua", 80, 362, 300, 36, [label("TxtBaGuaName", 150, 18, "", 22)]),
            frame_button("BtnLeft", 40, 210, "Common/arrow.png", flipX=True, scaleX=-1),
            frame_button("BtnRight", 420, 210, "Common/arrow.png"),
            panel("GrpBaGuaSlot", 80, 60, 300, 300, board_slots()),
            panel("GrpBaGuaProp", 0, 0, 440, 40, [
                w for j, (name, num, words) in enumerate(PROPS) for w in (
                    label(name, 10 + 88 * j, 28, words, 12, left=True),
                    label(num, 10 + 88 * j, 10, "+0", 14, left=True))]),
        ]),
        panel("GrpRightBaGua", 476, 20, 300, 396, [
            panel("Back", 0, 0, 300, 396, colour=PLATE),
            label("TxtTitle", 150, 376, "", 18),
            widget("ScrollView", "RGrpBaGua", 18, 60, width=264, height=300, direction=1,
                   innerWidth=264, innerHeight=300),
            button("BtnSell", 150, 30, "Sell by colour", 160, 40),
        ]),
    ]),
    panel("GrpSell", 220, 130, 360, 220, [
        panel("Back", 0, 0, 360, 220, colour=DARK),
        label("TxtSellTitle", 180, 196, "Sell the pieces of the colours ticked", 16),
        panel("GrpChecks", 0, 70, 360, 100, [
            w for i in range(4) for w in (
                image("ImgProp%d" % i, 50 + 86 * i, 70, "bagua/1_%d.png" % (i + 1), scaleX=0.6,
                      scaleY=0.6),
                check_box("CheckProp%d" % i, 50 + 86 * i, 22))]),
        button("BtnSell", 100, 36, "Sell"),
        button("BtnQuXiao", 260, 36, "Cancel"),
    ], visible=False),
]))

# ---- The piece tips ---------------------------------------------------------------------

def tips_lines(suit):
    lines = [label("TxtPowerNum_0", 14, 12, "", 15, left=True)]
    lines += [label("TxtProp_%d" % i, 14, 30, "", 15, left=True, visible=False)
              for i in range(6)]
    if suit:
        lines += [image("ImgCut3", 110, 0, "Common/tips_cut.png", visible=False),
                  label("TxtSuit", 14, 0, "", 15, left=True, visible=False),
                  label("TxtSuitNum", 150, 0, "", 15, left=True, visible=False)]
        for j, words in enumerate(("3 pieces:", "5 pieces:", "8 pieces:")):
            lines += [label("TxtSuit%d" % j, 14, 0, words, 14, left=True, visible=False,
                            textColorR=150, textColorG=150, textColorB=150),
                      label("TxtSuitProp%d" % j, 100, 0, "", 14, left=True, visible=False,
                            textColorR=150, textColorG=150, textColorB=150)]
    return lines


def tips(name, group, x, buttons, suit):
    return document(name, SHEETS, [
        panel(group, x, 60, 250, 360, [
            panel("Back", 0, 0, 250, 360, colour=DARK),
            label("TxtBaGuaName", 125, 336, "", 20),
            label("TxtPlaced", 210, 336, "Worn", 12, visible=False),
            label("TxtPower", 70, 310, "Score:", 15),
            label("TxtPowerNum", 150, 310, "", 15),
            widget("ScrollView", "GrpMiddle", 5, 64, width=240, height=230, direction=1,
                   innerWidth=240, innerHeight=230, children=tips_lines(suit)),
        ] + buttons),
    ])


write_layout("BaGuaTipsRightLayer", tips("BaGuaTipsRightLayer", "GrpBaGuaTipsRight", 275, [
    button("BtnSell", 125, 32, "Sell", 96),
    button("BtnEquip", 190, 32, "Wear", 96),
], False))
write_layout("BaGuaTipsLayer", tips("BaGuaTipsLayer", "GrpBaGuaTipsLeft", 275, [
    button("BtnXiLian", 70, 32, "Re-roll", 96),
    button("BtnZhuanYi", 180, 32, "Transfer", 96),
], True))
write_layout("BaGuaTipsLeftLayer", tips("BaGuaTipsLeftLayer", "GrpBaGuaTipsLeft", 275, [
    button("BtnXieXia", 125, 32, "Take off", 110),
], True))

# ---- The re-roll -------------------------------------------------------------------------

def piece_side(name, x, mark, tags):
    children = [
        panel("Back", 0, 0, 270, 270, colour=DARK),
        image("ImgIcon", 40, 235, "Icon/23.png"),
        label("TxtName", 150, 245, "", 18),
        label("TxtPower", 150, 220, "", 14),
    ]
    for i in range(6):
        options = {"tag": 74003 + 2 * i} if tags else {}
        children.append(label("TxtProp%d" % i, 30, 180 - 30 * i, "", 15, left=True,
                              width=220, ignoreSize=False, height=24, **options))
    if mark:
        children.append(image("ImgXuanZhong", 14, 189, "Common/arrow.png", scaleX=0.5,
                              scaleY=0.5))
    return panel(name, x, 80, 270, 270, children)


write_layout("XiLianLayer", document("XiLianLayer", SHEETS, [
    panel("GrpXiLian", 90, 30, 620, 420, [
        panel("Back", 0, 0, 620, 420, colour=PLATE),
        label("TxtXiLian", 310, 396, "Re-roll a property", 22),
        piece_side("GrpLeft", 20, True, True),
        piece_side("GrpRight", 330, False, False),
        label("TxtPrice", 90, 50, "Price:", 16),
        label("TxtGold", 170, 50, "", 16),
        check_box("Check", 270, 50),
        label("Txt3", 350, 50, "Skip the roll", 14),
        button("BtnXiLian", 470, 50, "Re-roll", 110),
        button("BtnClose", 590, 396, "X", 40, 36),
    ]),
    panel("GrpXiLianOK", 200, 90, 400, 300, [
        panel("Back", 0, 0, 400, 300, colour=PLATE),
        label("TxtTitle", 200, 276, "The draw", 22),
        label("TxtPropOld", 80, 220, "Before", 16),
        label("TxtProp", 250, 220, "", 16),
        label("TxtPropNew", 80, 180, "After", 16),
        label("TxtProp1", 250, 180, "", 16),
        label("TxtProp_0_1", 80, 140, "Score", 16),
        label("TxtProp_0", 250, 140, "+0", 16),
        label("TxtDiamond", 200, 100, "Put it back for 10 diamonds", 14),
        panel("GrpBtnOption", 0, 20, 400, 60, [
            button("BtnOk", 110, 30, "Keep"),
            button("BtnCancel", 290, 30, "Put back"),
        ]),
    ], visible=False),
]))

# ---- The transfer ------------------------------------------------------------------------

write_layout("ZhuanYiLayer", document("ZhuanYiLayer", SHEETS, [
    panel("GrpZhuanYi", 90, 30, 620, 420, [
        panel("Back", 0, 0, 620, 420, colour=PLATE),
        label("TxtTitle", 310, 396, "Transfer the properties", 22),
        piece_side("GrpLeft", 20, False, False),
        piece_side("GrpRight", 330, False, False),
        label("TxtZhuanYi", 150, 50, "Transfer for", 16),
        label("TxtGold", 260, 50, "50 diamonds", 16),
        button("BtnZhuanYi", 450, 50, "Transfer", 120),
        button("BtnClose", 590, 396, "X", 40, 36),
    ]),
]))

# ---- The sheet ----------------------------------------------------------------------------

def shade(c, f):
    return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])


def position_picture(i, colour):
    p = Picture(64, 64)
    p.rounded(shade(colour, 0.45), colour, 10, 3)
    for row, whole in enumerate(TRIGRAMS[i]):
        y = 16 + row * 12
        if whole == "1":
            p.rect(14, y, 50, y + 6, colour)
        else:
            p.rect(14, y, 28, y + 6, colour)
            p.rect(36, y, 50, y + 6, colour)
    return p


pictures = {}
for i in range(8):
    for c in range(6):
        pictures["bagua/%d_%d.png" % (i + 1, c)] = position_picture(i, COLOURS[c])
for b, spirit in enumerate(SPIRITS):
    back = Picture(300, 300)
    back.disc(150, 150, 148, shade(SPIRIT_COLOURS[b], 0.25))
    back.disc(150, 150, 60, shade(SPIRIT_COLOURS[b], 0.4))
    pictures["bagua/back%d.png" % (b + 1)] = back
    centre = Picture(100, 100)
    centre.disc(50, 50, 48, SPIRIT_COLOURS[b])
    centre.disc(50, 50, 30, shade(SPIRIT_COLOURS[b], 0.6))
    pictures["bagua/%s_8.png" % spirit] = centre
# A worn piece's cell on its place ("icon2" of the piece's row: its colour).
for c in range(1, 6):
    piece = Picture(44, 44)
    piece.disc(22, 22, 21, shade(COLOURS[c], 0.6))
    piece.disc(22, 22, 15, COLOURS[c])
    piece.disc(22, 22, 6, shade(COLOURS[c], 0.4))
    pictures["bagua/piece%d.png" % c] = piece
# The complete board's centre, which carries its glow in its middle.
pictures["bagua/centre.png"] = Picture(220, 200)
mark = Picture(200, 26)
mark.rounded((250, 220, 120, 70), GOLD, 6, 2)
pictures["bagua/xuanzhong.png"] = mark
for name, fill in (("equip", (60, 100, 150, 255)), ("bagua", (150, 100, 30, 255)),
                   ("gem", (40, 120, 130, 255)), ("item", (90, 130, 60, 255)),
                   ("zawu", (120, 60, 130, 255))):
    on = Picture(84, 56, fill)
    on.frame(GOLD, 2)
    off = Picture(84, 56, shade(fill, 0.5))
    off.frame(BROWN, 2)
    # The equipment tab's pictures are "equip1" (shown) and "equip2"; the
    # others' are "<name>" and "<name>1".
    if name == "equip":
        pictures["equip1.png"] = on
        pictures["equip2.png"] = off
    else:
        pictures[name + ".png"] = on
        pictures[name + "1.png"] = off
write_sheet("packages/ui/Bagua.zib", "Bagua", pictures)

# ---- The skeletons ------------------------------------------------------------------------

def fx_document(name, attachment, width, height, animations):
    return {
        "skeleton": {"hash": name, "width": width, "height": height},
        "bones": [{"name": "root"}, {"name": "fx", "parent": "root"}],
        "slots": [{"name": "fx", "bone": "fx", "attachment": attachment, "blend": "additive"}],
        "skins": {"default": {"fx": {attachment: {"width": width, "height": height}}}},
        "animations": animations,
    }


def grow_fade(duration, start, end):
    return {
        "bones": {"fx": {"scale": [{"time": 0, "x": start, "y": start},
                                   {"time": duration, "x": end, "y": end}]}},
        "slots": {"fx": {"color": [{"time": 0, "color": "ffffffff"},
                                   {"time": duration, "color": "ffffff00"}]}},
    }


write_skeleton("bagua_fx", (64, 64), {"ring": (0, 0, 48, 48, (255, 220, 120, 220))},
               fx_document("bagua_fx", "ring", 64, 64, {
                   "down": grow_fade(0.4, 1.4, 0.8),
                   "up": grow_fade(0.5, 0.6, 1.6),
               }))
write_skeleton("jihuo_FX", (64, 64), {"glow": (0, 0, 60, 60, (255, 240, 170, 160))},
               fx_document("jihuo_FX", "glow", 120, 120, {
                   "play": {
                       "bones": {"fx": {
                           "scale": [{"time": 0, "x": 0.9, "y": 0.9},
                                     {"time": 0.8, "x": 1.1, "y": 1.1},
                                     {"time": 1.6, "x": 0.9, "y": 0.9}],
                           "rotate": [{"time": 0, "angle": 0}, {"time": 1.6, "angle": 90}]}},
                   },
               }))
