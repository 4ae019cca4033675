#!/usr/bin/env python3
"""Writes the demo content of the pet list, the pet shop and the pet
formation. Run it from this folder after changing it; the outputs are
checked in.

- packages/ui/Pet.zib/: the "Pet" sheet: the pets' icons "Icon/<id>.png",
  the row marks "Common/shangzhenzhong.png" (in the formation) and
  "Common/tansuozhong.png" (on an expedition), the talent buttons and the
  formation's place rings.
- files/spine/: the formation's glows "guishenzhen_fx_1" ... "_5" ("play",
  looped).
- packages/uicfg/uicfg.zib/: the layouts "PetList", "PetGuiShen" (a pet row),
  "PetAbilityTips", "PetBuyPanel", "PetBuySlot" (a goods card) and
  "GuiShenZhen".
"""
import os

from drawing import Picture, write_sheet
from make_battle_effects import effect_document, pulse, write_skeleton
from make_lottery_content import button, image, label, panel, widget, write_layout


def left_label(name, x, y, text, size=16):
    return widget("Label", name, x, y, text=text, fontSize=size, anchorPointX=0.0,
                  anchorPointY=0.5, hAlignment=0)

# The demo pets (PetData) and their icon colours.
PETS = {500101: (120, 160, 80), 500013: (220, 130, 60), 500029: (130, 130, 140),
        500213: (230, 230, 240), 500229: (90, 120, 210), 500232: (200, 80, 160)}
TALENT_COLOURS = [(200, 70, 50), (200, 160, 50), (70, 150, 200), (90, 180, 90)]
GOLD = (236, 196, 90, 255)


# ---- The sheet -------------------------------------------------------------------

def sheet():
    pictures = {}
    for pet, colour in PETS.items():
        p = Picture(56, 56, (40, 32, 26, 255))
        p.disc(28, 30, 20, colour + (255,))
        p.disc(20, 24, 4, (30, 20, 20, 255))
        p.disc(36, 24, 4, (30, 20, 20, 255))
        p.frame(GOLD, 2)
        pictures["Icon/%d.png" % pet] = p
    for name, colour in (("shangzhenzhong", (60, 150, 60, 230)),
                         ("tansuozhong", (60, 100, 190, 230))):
        p = Picture(40, 18, colour)
        p.frame((250, 240, 200, 255), 1)
        pictures["Common/%s.png" % name] = p
    for kind, colour in enumerate(TALENT_COLOURS):
        p = Picture(44, 44)
        p.disc(22, 22, 20, colour + (255,))
        p.disc(22, 22, 12, (250, 240, 210, 255))
        pictures["Pet/talent%d.png" % kind] = p
    ring = Picture(100, 100)
    for y in range(100):
        for x in range(100):
            d = ((x + 0.5 - 50) ** 2 + (y + 0.5 - 50) ** 2) ** 0.5
            if 40 <= d < 46:
                ring.set(x, y, (240, 200, 90, 200))
            elif d < 40:
                ring.set(x, y, (60, 40, 80, 120))
    pictures["Pet/ring.png"] = ring
    write_sheet("packages/ui/Pet.zib", "Pet", pictures)


# ---- The formation's glows ---------------------------------------------------------

FX_COLOURS = {1: (255, 200, 80), 2: (120, 200, 255), 3: (200, 120, 255), 4: (255, 120, 90),
              5: (120, 255, 150)}
# The screen puts every glow at the hero's holder + (-70, 25); each glow is
# drawn where it belongs from there: 3 under the hero, 4, 1, 5 and 2 on
# places 0 to 3 (see formation()).
FX_OFFSETS = {3: (140, -10), 4: (0, 155), 1: (-10, -10), 5: (280, 155), 2: (290, -10)}


def glows():
    for n, colour in FX_COLOURS.items():
        name = "guishenzhen_fx_%d" % n
        w, h = (180, 60) if n == 3 else (90, 90)
        document = effect_document(name, "glow", w, h, {"play": pulse(1.0 + 0.1 * n, 0.85, 1.1)})
        x, y = FX_OFFSETS[n]
        document["bones"][1].update(x=x, y=y)
        write_skeleton(name, (64, 64), {"glow": (0, 0, 64, 64, colour + (255,))}, document)
        # The page again as a soft round glow, so what stands on a place
        # shows through it.
        page = Picture(64, 64)
        for py in range(64):
            for px in range(64):
                d = ((px + 0.5 - 32) ** 2 + (py + 0.5 - 32) ** 2) ** 0.5 / 32
                if d < 1:
                    page.set(px, py, colour + (int(110 * (1 - d) ** 1.5),))
        page.save(os.path.join("files", "spine", name + ".png"))


# ---- Layouts -----------------------------------------------------------------------

TEXTURES = ["Common.plist", "Button.plist", "Pet.plist"]


def talent_button(kind, x, y):
    return widget("Button", "BtnPet%d" % kind, x, y, width=44, height=44, ignoreSize=False,
                  touchAble=True, normalData={"path": "Pet/talent%d.png" % kind,
                                              "resourceType": 1})


def pet_list():
    titles = ["Attack", "Defence", "Health", "Crit", "Talent"]
    rows = []
    for k, title in enumerate(titles):
        y = 250 - k * 28
        rows.append(label("TxtTilte%d" % k, 250, y, title, 15))
        rows.append(label("TxtNum%d" % k, 350, y, "", 15))
    detail = panel("GrpDetail", 330, 16, 450, 396, [
        panel("GrpPet", 20, 150, 180, 200),
        label("TxtPetLV", 110, 372, "", 18),
        label("TxtPetName", 110, 130, "", 18),
        label("TxtTilte5", 250, 110, "Growth", 15),
        label("TxtPetGrowth", 350, 110, "", 15),
        talent_button(0, 240, 330), talent_button(1, 292, 330), talent_button(2, 344, 330),
        talent_button(3, 396, 330),
        label("TxtTilte6", 70, 70, "Next level", 15),
        image("ImgGold", 150, 70, "Common/icon_gold.png"),
        label("TxtMoney", 200, 70, "", 15),
        label("TxtMoney1", 300, 70, "", 15),
        button("Btnupgrade", 110, 28, 120, 38, "Level up"),
        button("BtnGhost", 330, 28, 130, 38, "Buy souls"),
    ] + rows, colour=(44, 34, 28), opacity=235)
    root = panel("PetList", 0, 0, 800, 480, [
        widget("ScrollView", "Petlist", 20, 50, width=300, height=362, innerWidth=300,
               innerHeight=362, direction=1, clipAble=True),
        label("TxtPetNumDes", 90, 30, "Pets", 15),
        label("TxtPetNum", 170, 30, "", 15),
        detail,
    ])
    write_layout("PetList", TEXTURES, root)


def pet_row():
    root = panel("PetGuiShen", 0, 0, 290, 78, [
        label("TxtProp", 150, 56, "", 16),
        label("TxtCap", 120, 26, "Power", 14),
        label("TxtCapNum", 190, 26, "", 14),
        label("TxtState", 240, 56, "", 12),
        button("BtnDecompose", 250, 26, 70, 30, "Free", 13),
    ], colour=(70, 54, 40), opacity=230)
    write_layout("PetGuiShen", TEXTURES, root)


def talent_tips():
    root = panel("PetAbilityTips", 0, 0, 800, 480, [
        panel("GrpTips", 250, 160, 300, 160, [
            label("TxtName", 150, 130, "", 18),
            label("TxtDes", 150, 70, "", 14),
        ], colour=(30, 24, 20), opacity=245),
    ], colour=(0, 0, 0), opacity=90)
    write_layout("PetAbilityTips", TEXTURES, root)


def pet_shop():
    tabs = [button("Btn%d" % n, 60, 370 - (n - 1) * 56, 100, 44, name)
            for n, name in enumerate(["Pets", "Eggs", "Rare", "Others"], start=1)]
    root = panel("PetBuyPanel", 0, 0, 800, 480, tabs + [
        widget("ScrollView", "Grp1", 130, 20, width=580, height=390, innerWidth=580,
               innerHeight=390, direction=1, clipAble=True),
        image("ImgSoul", 735, 380, "Icon/200007.png", scaleX=0.5, scaleY=0.5),
        label("TxtNum", 740, 345, "", 16),
        button("Btn5", 740, 300, 90, 40, "Souls", 14),
    ])
    write_layout("PetBuyPanel", TEXTURES + ["icon.plist"], root)


def shop_card():
    root = panel("PetBuySlot", 0, 0, 130, 190, [
        label("TxtName", 65, 170, "", 14),
        panel("GrpIcon", 28, 80, 73, 73),
        image("ImgPriceType", 35, 58, "Icon/200007.png", scaleX=0.35, scaleY=0.35),
        image("ImgPriceType1", 35, 58, "icon/gold.png"),
        image("ImgPriceType2", 35, 58, "icon/diamond.png"),
        label("TxtPrice", 80, 58, "", 15),
        button("BtnBuy", 65, 24, 90, 32, "Buy", 14),
        label("TxtCondition", 65, 24, "Clear level 3", 12),
    ], colour=(52, 42, 32), opacity=235)
    write_layout("PetBuySlot", TEXTURES + ["icon.plist"], root)


def formation():
    # The hero stands in "SlotPet"; places 0 and 2 above his shoulders, the
    # larger 1 and 3 beside him, 2 and 3 on his right facing him. A place is
    # an 80 x 100 holder centred on its spot; its view lies at (40, 50), the
    # holder's middle. "GrpGuiShen" comes last, over everything: the drag
    # hears every touch first and lets it through to the pets.
    places = [(420, 340, 0), (410, 175, 1), (700, 340, 2), (710, 175, 3)]
    slots = []
    for x, y, n in places:
        ring = 1.0 if n % 2 == 0 else 1.5
        slots.append(panel("SlotGem%d" % n, x, y, 80, 100, [
            image("ImgRing", 40, 50, "Pet/ring.png", scaleX=ring, scaleY=ring),
        ], anchorPointX=0.5, anchorPointY=0.5))
    props = []
    for k, name in enumerate(["Attack", "Defence", "Health", "Crit", "Power"]):
        y = 84 - k * 18
        props.append(label("TxtProp%d" % k, 500, y, name, 13))
        props.append(left_label("TxtPropNum" if k == 0 else "TxtPropNum%d" % k, 540, y, "", 13))
        if k < 4:
            props.append(left_label("TxtUp%d" % k, 610, y, "", 13))
    root = panel("GuiShenZhen", 0, 0, 800, 480, [
        widget("ScrollView", "RGrpGuiShen", 10, 20, width=300, height=390, innerWidth=300,
               innerHeight=390, direction=1, clipAble=True),
        panel("SlotPet", 490, 160, 140, 160),
    ] + slots + props + [panel("GrpGuiShen", 0, 0, 800, 420)])
    write_layout("GuiShenZhen", TEXTURES, root)


if __name__ == "__main__":
    sheet()
    glows()
    pet_list()
    pet_row()
    talent_tips()
    pet_shop()
    shop_card()
    formation()
