#!/usr/bin/env python3
"""Writes the forge of the demo: its screen ("ForgePanel.ExportJson") and
the chooser's pet row ("ForgePetChoosePanel.ExportJson"), the "Forge" sheet
(the forge button's three pictures "mingke.png", "forge.png" and
"xuexi.png", the pet slots' ring and the slots' add button), the forge's
categories ("ForgeTypeData") and recipes ("ForgeData"), and, added to their
tables when missing: the materials, recipe books and pet charms
("ItemData"), two pets with forging and engraving talents ("PetData"), the
texts, the forge's achievements 13 and 14 ("AchievementData"), the forge's NPCs 3016-3018 ("NpcData", the home town's scene in
"levelData") and the porter's lottery 150 ("LottoData"). Run it from this
folder after changing them."""
import os

from drawing import Picture, write_sheet
from layout import button, document, image, label, panel, widget, write_layout
from tables import TEMP, add_rows, write_plist

GOLD = (240, 200, 80, 255)
EMBER = (200, 90, 40, 255)
PLATE = (44, 34, 28)
SHEETS = ["Common.plist", "Button.plist", "Chapter.plist", "Pet.plist", "Forge.plist"]

# Fill positions 0-3 of the pet slots: (name, tag, button tag, x); 2 and 3
# stand on the right and face left.
PET_SLOTS = [("1", 77109, 81980, 40), ("2", 77112, 81982, 140), ("3", 77110, 81984, 300),
             ("4", 77111, 81986, 400)]


# ---- The sheet -------------------------------------------------------------------

def forge_button(colour, mark):
    p = Picture(120, 44)
    p.rounded(colour, GOLD, 10)
    # A small mark on the left tells the three apart: an anvil, a hammer, a book.
    if mark == "anvil":
        p.rect(14, 14, 34, 22, (40, 30, 30, 255))
        p.rect(20, 22, 28, 32, (40, 30, 30, 255))
    elif mark == "hammer":
        p.rect(14, 12, 34, 20, (40, 30, 30, 255))
        p.rect(22, 20, 26, 34, (40, 30, 30, 255))
    else:
        p.rect(14, 12, 34, 32, (240, 230, 200, 255))
        p.rect(23, 12, 25, 32, (120, 80, 50, 255))
    return p


def sheet():
    pictures = {
        "mingke.png": forge_button((70, 110, 190, 255), "anvil"),
        "forge.png": forge_button(EMBER, "hammer"),
        "xuexi.png": forge_button((70, 140, 80, 255), "book"),
    }
    ring = Picture(90, 30)
    for y in range(30):
        for x in range(90):
            d = ((x + 0.5 - 45) / 45) ** 2 + ((y + 0.5 - 15) / 15) ** 2
            if d < 1:
                ring.set(x, y, (240, 200, 90, 200) if d > 0.7 else (60, 40, 30, 140))
    pictures["Forge/ring.png"] = ring
    add = Picture(44, 44)
    add.disc(22, 22, 20, (90, 70, 50, 255))
    add.rect(12, 20, 32, 24, GOLD)
    add.rect(20, 12, 24, 32, GOLD)
    pictures["Forge/add.png"] = add
    write_sheet("packages/ui/Forge.zib", "Forge", pictures)


# ---- Layouts -----------------------------------------------------------------------

def left_label(name, x, y, text="", size=14):
    return label(name, x, y, text, size, left=True)


def forge_panel():
    slots = []
    for name, tag, button_tag, x in PET_SLOTS:
        slots.append(panel("SlotPet" + name, x, 250, 80, 110, [
            image("ImgRing", 40, 8, "Forge/ring.png"),
        ], tag=tag))
        slots.append(widget("Button", "BtnPet" + name, x + 40, 300, tag=button_tag,
                            touchAble=True, normalData={"path": "Forge/add.png",
                                                        "resourceType": 1}))
    materials = [left_label("TxtReqMaterial", 110, 118, "Materials:")]
    for n in range(1, 4):
        y = 118 - n * 22
        materials.append(left_label("TxtReqMaterial%d" % n, 130, y))
        materials.append(left_label("TxtReqMaterialNum%d" % n, 300, y))
    right = panel("GrpForgeRight", 250, 20, 530, 400, slots + [
        panel("SlotForgeItem", 20, 150, 73, 73),
        # Gem engraving's result; its ability line is the panel's own.
        panel("GrpDiamondDes", 100, 130, 420, 100, [
            left_label("TxtItemName", 10, 80, "", 18),
            left_label("TxtProp1", 10, 56), left_label("TxtPropNum1", 120, 56),
            left_label("TxtProp2", 200, 56), left_label("TxtPropNum2", 310, 56),
            left_label("TxtReqAblity", 10, 30, "Engraving:"),
            left_label("TxtReqAblityNum", 120, 30),
        ]),
        # Magic-item forging's result with its own ability line.
        panel("GrpItemDes", 100, 130, 420, 100, [
            left_label("TxtItemName", 10, 80, "", 18),
            left_label("TxtProp1", 10, 56, "", 13),
            left_label("TxtReqAblity", 10, 30, "Forging:"),
            left_label("TxtReqAblityNum", 120, 30),
        ]),
        panel("GrpMaterial", 0, 0, 530, 130, materials),
        panel("GrpLearn", 0, 0, 530, 130, [
            left_label("TxtReqMaterial", 110, 118, "Recipe book:"),
            left_label("TxtReqMaterial1", 130, 96),
            left_label("TxtReqMaterialNum1", 300, 96),
        ]),
        image("ImgGold", 380, 40, "Common/icon_gold.png"),
        left_label("TxtItemName_0", 400, 40, "", 15),
        widget("Button", "BtnMingKe", 460, 90, touchAble=True,
               normalData={"path": "forge.png", "resourceType": 1}),
    ], colour=PLATE + (235,))
    chooser = panel("GrpPetChoose", 230, 40, 340, 380, [
        widget("ScrollView", "RGrpSet_0", 20, 60, width=300, height=308, innerWidth=300,
               innerHeight=308, direction=1, clipAble=True),
        button("BtnOk", 170, 30, "OK", 110, 40),
    ], colour=(30, 24, 20, 245))
    center = panel("GrpCenter", 0, 0, 800, 480, [right, chooser])
    left = panel("GrpLeft", 10, 20, 230, 400, [
        widget("ListView", "ForgeList", 5, 5, width=220, height=390, direction=1, gravity=2,
               clipAble=True, itemMargin=4),
    ], colour=PLATE + (235,))
    write_layout("ForgePanel", document("ForgePanel", SHEETS, [left, center]))


def chooser_row():
    root = panel("ForgePetChoosePanel", 0, 0, 290, 74, [
        image("ImgIcon", 40, 37, "Icon/500101.png"),
        left_label("TxtName", 80, 52, "", 16),
        left_label("TxtAblity", 80, 24, "", 14),
        label("TxtState", 200, 52, "", 12),
        widget("Button", "BtnChoose", 240, 37, touchAble=True,
               normalData={"path": "choose.png", "resourceType": 1}),
    ], colour=(70, 54, 40, 230))
    write_layout("ForgePetChoosePanel", {"textures": SHEETS, "widgetTree": root})


# ---- Tables ------------------------------------------------------------------------

CATEGORIES = {1: "Ruby Runes", 2: "Sapphire Runes", 3: "Topaz Runes", 4: "Jade Runes",
              5: "Star Runes", 6: "Potions", 7: "Charms"}
# Materials, recipe books and the forge's two pet charms.
ITEMS = {
    200401: ("Forge Coal", "Burns hot enough for any anvil.", 1, 1, "200002"),
    200402: ("Spirit Ink", "Engravers draw their runes with it.", 1, 2, "200004"),
    200403: ("Star Sand", "Glitters even in the dark.", 1, 3, "200007"),
    200411: ("Red Potion Recipe", "Teaches the forge to brew Red Potions.", 1, 2, "200008"),
    200412: ("Blue Potion Recipe", "Teaches the forge to brew Blue Potions.", 1, 2, "200008"),
    200413: ("Thunder Charm Recipe", "Teaches the forge to make Thunder Charms.", 1, 3, "200008"),
}
CHARMS = {200421: ("Anvil Toad Charm", 500301), 200422: ("Ink Moth Charm", 500302)}


def recipe(rid, category, result, materials, gold, gem_ability, magic_ability, book=0):
    r = {"id": rid, "smallType": category, "itemid": result}
    for n, (item, num) in enumerate(materials, start=1):
        r["material%d" % n] = item
        r["num%d" % n] = num
    r.update({"gold": gold, "petSpecialSkill1": gem_ability,
              "petSpecialSkill2": magic_ability, "skillLearn": book})
    return r


RECIPES = [
    recipe(101, 1, 301001, [(200401, 2), (200009, 5)], 200, 2, 0),
    recipe(102, 1, 303001, [(200402, 1)], 300, 4, 0),
    recipe(201, 2, 302001, [(200401, 1), (200402, 1), (200403, 1)], 250, 3, 0),
    recipe(601, 6, 401001, [(200401, 2), (200402, 1)], 100, 0, 2, 200411),
    recipe(602, 6, 401002, [(200401, 1), (200403, 1)], 150, 0, 3, 200412),
    recipe(701, 7, 402001, [(200403, 2)], 400, 0, 5, 200413),
]


def tables():
    write_plist("ForgeTypeData", {c: {"id": c, "type": t} for c, t in CATEGORIES.items()})
    write_plist("ForgeData", {r["id"]: r for r in RECIPES})
    items = {}
    for iid, (name, dec, kind, colour, icon) in ITEMS.items():
        items[iid] = {"id": iid, "name": name, "dec": dec, "type": kind, "color": colour,
                      "icon": icon, "icon2": "", "stack": 99, "sellGold": 5, "isUse": 0}
    for iid, (name, pet) in CHARMS.items():
        items[iid] = {"id": iid, "name": name, "dec": "A forge pet follows whoever wears it.",
                      "type": 15, "color": 3, "icon": "200005", "icon2": "", "stack": 1,
                      "sellGold": 0, "isUse": 1, "value": pet}
    add_rows("ItemData", items, "\t")
    pets = {
        500301: ("Anvil Toad", "1", (2, 10, 300, 1)),
        500302: ("Ink Moth", "2|1", (3, 8, 250, 2)),
    }
    rows = {}
    for pid, (name, custom, (atk, dfn, hp, crit)) in pets.items():
        rows[pid] = {"id": pid, "name": name, "avatar": "pet_bali", "icon": "500101",
                     "dec": name + " of the forge.", "levelUp": "1000|20", "atk": atk,
                     "def": dfn, "hp": hp, "crit": crit, "growth": 1.0, "color": 2,
                     "custom": custom, "atkAdd": 1, "defAdd": 1, "hpAdd": 10, "critAdd": 0,
                     "scale0": 1.6, "scale1": 3.0, "scale3": 1.5}
    add_rows("PetData", rows, "\t")
    texts = {
        47: "{item} forged!",
        72: "The pets' engraving is too low.",
        73: "The pets' forging is too low.",
        74: "not learned",
        76: "Engraving",
        77: "Forging",
        79: "Recipe learned: {name}",
        80: "The recipe book is missing.",
    }
    add_rows("LangData", {k: {"id": k, "name": v} for k, v in texts.items()}, "  ")
    add_rows("LottoData", {
        150: {"id": 150, "type": 2, "itemId0": 200411, "itemNum0": 1, "itemChance0": 100,
              "itemId1": 200401, "itemNum1": 3, "itemChance1": 100,
              "itemId2": 200402, "itemNum2": 2, "itemChance2": 100,
              "itemId3": 200421, "itemNum3": 1, "itemChance3": 100,
              "itemId4": 200422, "itemNum4": 1, "itemChance4": 100},
    }, "\t")
    npc = {"avatar": "villager", "avatarParams": "", "isTouch": 1, "res": "",
           "btnRes": "Input/btn_talk", "type": 1, "condition": 0, "conditionParams": ""}
    tail = {"idleAni": "idle", "scale": 1.0, "shadow": 1, "isUnique": 0, "isStatic": 1}
    add_rows("NpcData", {
        3016: dict({"id": 3016, "name": "Gem Engraver"}, **npc, interaction=1,
                   interactionParams="7|1", pos="-90|150", **tail),
        3017: dict({"id": 3017, "name": "Forge Master"}, **npc, interaction=1,
                   interactionParams="7|2", pos="90|150", **tail),
        3018: dict({"id": 3018, "name": "Forge Porter"}, **dict(npc, btnRes="Input/btn_collect",
                                                                 type=2),
                   interaction=5, interactionParams="150", pos="0|260", **tail),
    }, "\t")
    # The forge's achievements, in the equipment group.
    add_rows("AchievementData", {
        13: {"id": 13, "dec": "Forge {num} magic item", "type": 2, "smallType": 15, "value": 1,
             "name": "Smith's Apprentice", "gold": 500, "point": 5},
        14: {"id": 14, "dec": "Engrave a gem of colour {num}", "type": 2, "smallType": 14,
             "value": 2, "name": "Rune Carver", "gold": 500, "point": 5},
    }, "\t")
    # The home town's scene: the forge's NPCs stand at its second NPC point.
    path = os.path.join(TEMP, "levelData.plist")
    text = open(path, encoding="utf-8").read()
    old = "3011,0,0\n3012,1,0\n3013,1,0</string>"
    if old in text:
        text = text.replace(old, "3011,0,0\n3012,1,0\n3013,1,0\n3016,1,0\n3017,1,0\n3018,1,0"
                            "</string>")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    sheet()
    forge_panel()
    chooser_row()
    tables()
