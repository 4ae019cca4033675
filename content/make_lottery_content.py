#!/usr/bin/env python3
"""Writes the demo content of the treasure lottery, the obtained-items
pop-up, the mystery shop and the town buff lottery. Run it from this folder
after changing it; the outputs are checked in.

- files/spine/: the three treasure boxes "baoxiang_1" ... "baoxiang_3"
  ("idle": the lid rests, "play": the lid flies open, 0.6 s), the lot drum
  "chouqian" ("idle", "play": shaken, 0.8 s) and the mystery shop's glow
  "baopen_fx" ("play", looped). The burst "baodian_fx" of the pop-up is
  older content.
- packages/uicfg/uicfg.zib/: the layouts "Treasure", "TreasureResultPanel",
  "MysteriousShop" and "BuffBuy".
"""
import json
import os

from make_battle_effects import effect_document, fade, pulse, write_skeleton

UICFG = os.path.join("packages", "uicfg", "uicfg.zib")


# ---- Skeletons ----------------------------------------------------------------

def chest(n, colour):
    # A box body with a lid hinged at its back edge.
    lid_open = {"bones": {"lid": {
        "rotate": [{"time": 0, "angle": 0}, {"time": 0.25, "angle": 70},
                   {"time": 0.6, "angle": 95}],
        "translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.25, "x": 0, "y": 12},
                      {"time": 0.6, "x": 0, "y": 8}]}},
        "slots": {"glow": {"color": fade([(0, "ffffff00"), (0.2, "ffffffff"),
                                          (0.6, "ffffff00")])}}}
    rest = {"bones": {"lid": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.8, "angle": 0}],
                              "translate": [{"time": 0, "x": 0, "y": 0},
                                            {"time": 0.4, "x": 0, "y": 2},
                                            {"time": 0.8, "x": 0, "y": 0}]}},
            "slots": {"glow": {"color": fade([(0, "ffffff00"), (0.8, "ffffff00")])}}}
    document = {
        "skeleton": {"hash": "baoxiang_%d" % n, "width": 80, "height": 70},
        "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 22},
                  {"name": "lid", "parent": "root", "x": -40, "y": 44},
                  {"name": "glow", "parent": "root", "y": 50}],
        "slots": [{"name": "glow", "bone": "glow", "attachment": "glow", "blend": "additive"},
                  {"name": "body", "bone": "body", "attachment": "body"},
                  {"name": "lid", "bone": "lid", "attachment": "lid"},
                  {"name": "band", "bone": "body", "attachment": "band"}],
        "skins": {"default": {
            "body": {"body": {"width": 80, "height": 44}},
            "band": {"band": {"width": 12, "height": 44}},
            "lid": {"lid": {"x": 40, "y": 9, "width": 84, "height": 18}},
            "glow": {"glow": {"width": 90, "height": 60}},
        }},
        "animations": {"idle": rest, "play": lid_open},
    }
    dark = tuple(int(c * 0.6) for c in colour[:3]) + (255,)
    write_skeleton("baoxiang_%d" % n, (128, 128), {
        "body": (0, 0, 40, 22, colour),
        "lid": (40, 0, 42, 9, dark),
        "band": (0, 24, 6, 22, (250, 220, 120, 255)),
        "glow": (8, 24, 45, 30, (255, 240, 180, 255)),
    }, document)


def drum():
    shake = {"bones": {"tube": {"rotate": [{"time": t, "angle": a} for t, a in
                                           [(0, 0), (0.1, 12), (0.2, -12), (0.3, 12),
                                            (0.4, -12), (0.5, 8), (0.6, -4), (0.8, 0)]]},
                       "stick": {"translate": [{"time": 0, "x": 0, "y": 0},
                                               {"time": 0.6, "x": 0, "y": 0},
                                               {"time": 0.8, "x": 0, "y": 30}]}}}
    rest = {"bones": {"tube": {"rotate": [{"time": 0, "angle": 0}, {"time": 1.0, "angle": 0}]},
                      "stick": {"translate": [{"time": 0, "x": 0, "y": 0},
                                              {"time": 1.0, "x": 0, "y": 0}]}}}
    document = {
        "skeleton": {"hash": "chouqian", "width": 50, "height": 110},
        "bones": [{"name": "root"}, {"name": "tube", "parent": "root", "y": 0},
                  {"name": "stick", "parent": "tube", "y": 70}],
        "slots": [{"name": "stick", "bone": "stick", "attachment": "stick"},
                  {"name": "tube", "bone": "tube", "attachment": "tube"}],
        "skins": {"default": {
            "stick": {"stick": {"width": 8, "height": 40}},
            "tube": {"tube": {"y": 35, "width": 44, "height": 70}},
        }},
        "animations": {"idle": rest, "play": shake},
    }
    write_skeleton("chouqian", (64, 64), {"tube": (0, 0, 22, 35, (170, 60, 40, 255)),
                                          "stick": (24, 0, 4, 20, (240, 210, 150, 255))},
                   document)


def glow():
    write_skeleton("baopen_fx", (64, 64), {"glow": (0, 0, 40, 40, (255, 220, 90, 255))},
                   effect_document("baopen_fx", "glow", 90, 90, {"play": pulse(1.2, 0.8, 1.1)}))


# ---- Layouts ------------------------------------------------------------------

def widget(kind, name, x, y, children=None, **options):
    node = {"classname": kind, "options": dict(name=name, x=x, y=y, **options)}
    if children is not None or kind in ("Panel", "ScrollView"):
        node["children"] = children or []
    return node


def panel(name, x, y, w, h, children=None, colour=None, opacity=235, **options):
    if colour:
        options.update(colorType=1, bgColorR=colour[0], bgColorG=colour[1], bgColorB=colour[2],
                       bgColorOpacity=opacity)
    return widget("Panel", name, x, y, children, width=w, height=h, **options)


def label(name, x, y, text, size=16, **options):
    return widget("Label", name, x, y, text=text, fontSize=size, anchorPointX=0.5,
                  anchorPointY=0.5, hAlignment=1, **options)


def button(name, x, y, w, h, text, size=16, **options):
    return widget("Button", name, x, y, width=w, height=h, ignoreSize=False, touchAble=True,
                  scale9Enable=True, normalData={"path": "Button/btn_normal.png",
                                                 "resourceType": 1},
                  pressedData={"path": "Button/btn_pressed.png", "resourceType": 1},
                  text=text, fontSize=size, **options)


def image(name, x, y, frame, **options):
    return widget("ImageView", name, x, y, fileNameData={"path": frame, "resourceType": 1},
                  **options)


def write_layout(name, textures, root):
    with open(os.path.join(UICFG, name + ".ExportJson"), "w") as f:
        json.dump({"textures": textures, "widgetTree": root}, f, indent=1, ensure_ascii=True)
        f.write("\n")


BOX_COLOURS = [(200, 150, 60), (70, 130, 200), (150, 80, 190)]


def treasure():
    boxes = []
    for n in range(1, 4):
        colour = BOX_COLOURS[n - 1]
        boxes.append(panel("GrpTreasure%d" % n, 40 + (n - 1) * 245, 60, 225, 300, [
            label("TxtName", 112, 275, "", 18),
            panel("Grp1", 52, 120, 120, 120),
            image("ImgDiamond1", 40, 92, "icon/diamond.png"),
            label("TxtPrice1", 72, 92, "", 16),
            image("ImgDiamond10", 148, 92, "icon/diamond.png"),
            label("TxtPrice10", 180, 92, "", 16),
            button("BtnBuy1", 58, 50, 95, 40, "Open 1"),
            button("BtnBuy10", 167, 50, 95, 40, "Open 10"),
        ], colour=tuple(int(c * 0.35) for c in colour), opacity=230))
    root = panel("Treasure", 0, 0, 800, 480, [
        panel("GrpCenter", 0, 0, 800, 480, [
            panel("GrpLotto", 0, 0, 800, 420, boxes + [
                label("Txt1", 400, 395, "Treasure chests", 22),
                label("Txt2", 400, 30, "The first opening of each chest draws from its own table.",
                      14),
                label("Txt3", 400, 12, "", 12),
            ]),
        ]),
    ])
    write_layout("Treasure", ["Common.plist", "Button.plist", "icon.plist"], root)


def result_panel():
    # Five 73-unit cells and four gaps of 10 to a row, two rows shown.
    root = panel("TreasureResultPanel", 0, 0, 800, 480, [
        panel("Grp1", 180, 70, 440, 320, [
            label("TxtTitle", 220, 292, "You received", 20),
            image("Img1", 220, 165, "Common/selected.png", scaleX=2.2, scaleY=2.2),
            widget("ScrollView", "RewardList", 17, 90, width=405, height=170, innerWidth=405,
                   innerHeight=170, direction=1, clipAble=True),
            button("BtnSure", 220, 40, 120, 40, "OK"),
        ], colour=(40, 32, 24), opacity=240),
    ])
    write_layout("TreasureResultPanel", ["Common.plist", "Button.plist"], root)


def mystery_shop():
    cells = []
    for n in range(1, 10):
        # Cell n shows offer 10 - n: offer 1 comes top left.
        place = 9 - n
        col, row = place % 3, place // 3
        cells.append(panel("GrpItem%d" % n, 70 + col * 225, 290 - row * 115, 210, 105, [
            panel("GrpIcon", 8, 16, 73, 73),
            label("TxtName", 140, 84, "", 15),
            image("ImgPriceType", 108, 52, "icon/gold.png"),
            image("ImgPriceType1", 108, 52, "icon/diamond.png"),
            label("TxtPrice", 150, 52, "", 16),
            button("BtnBuy", 140, 20, 90, 30, "Buy", 14),
            label("TxtBought", 140, 20, "Sold", 16, visible=False),
        ], colour=(48, 40, 30), opacity=235))
    root = panel("MysteriousShop", 0, 0, 800, 480, [
        panel("GrpCenter", 0, 0, 800, 420, cells + [
            label("TxtDes", 250, 28, "New offers every day", 14),
            label("TxtDes1", 470, 28, "Refresh now: 20", 14),
            image("ImgRefresh", 548, 28, "icon/diamond.png"),
            button("Btn1", 660, 28, 110, 36, "Refresh"),
        ]),
    ])
    write_layout("MysteriousShop", ["Common.plist", "Button.plist", "icon.plist"], root)


def buff_buy():
    root = panel("BuffBuy", 0, 0, 800, 480, [
        panel("GrpBuff", 220, 70, 360, 340, [
            label("TxtTitle", 180, 312, "Blessing of the shrine", 20),
            label("Txt4", 180, 272, "Your blessing:", 14, visible=False),
            label("Txt2", 180, 250, "", 18),
            label("Txt1", 180, 228, "", 16),
            panel("GrpQianTong", 130, 90, 100, 120),
            label("Txt3", 180, 70, "20 diamonds", 16),
            button("Btn1", 180, 32, 120, 40, "Draw a lot"),
            button("BtnClose", 335, 315, 36, 36, "X"),
        ], colour=(40, 32, 24), opacity=240),
        panel("GrpResult", 0, 0, 800, 480, [
            panel("GrpResultBox", 250, 150, 300, 180, [
                label("TxtResult", 150, 155, "The lot says", 16),
            ], colour=(60, 44, 30), opacity=250),
            label("Txt1", 400, 250, "", 22),
            button("BtnOk_1", 330, 185, 120, 40, "Take it"),
            button("BtnReplace", 470, 185, 120, 40, "Keep mine"),
            button("BtnOk", 400, 185, 120, 40, "OK"),
        ], colour=(0, 0, 0), opacity=120, visible=False),
    ])
    write_layout("BuffBuy", ["Common.plist", "Button.plist"], root)


if __name__ == "__main__":
    for box, box_colour in enumerate(BOX_COLOURS, start=1):
        chest(box, box_colour + (255,))
    drum()
    glow()
    treasure()
    result_panel()
    mystery_shop()
    buff_buy()
