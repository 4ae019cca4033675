#!/usr/bin/env python3
"""Writes the demo content of the pet expeditions, the pet picker and the pet
gallery. Run it from this folder after changing it; the outputs are checked
in.

- packages/ui/PetPanel.zib/: the "PetPanel" sheet: the zone pictures
  "petpanel/zone1.png" and "petpanel/zone2.png", the empty place
  "petpanel/add.png" and the gallery's back "petpanel/back.png".
- packages/uicfg/uicfg.zib/: the layouts "Discover" (the expedition screen),
  "DiscoverList" (a place), "DiscoverPetChoosePanel" and
  "DiscoverPetChooseSlot" (the picker and its row), "DiscoverResultPanel"
  (the outcome), and the gallery's "PetPanel", "PetGropTips", "PetTips" and
  "PetSkillTips".
- packages/temp/temp.zib/: "DiscoverData" (zone 1 of 5 s, zone 2 of 2 h,
  whose draws add the tower's two bagua pieces of lottery 145),
  the expedition's lotteries 146-149 in "LottoData" and its texts in
  "LangData".
"""
import os

from drawing import Picture, write_sheet
from layout import button, document, image, label, panel, widget, write_layout
from tables import add_rows, write_plist

TEXTURES = ["Common.plist", "Button.plist", "Pet.plist", "PetPanel.plist", "icon.plist"]
BROWN = (52, 42, 32)
DARK = (36, 28, 22)


# ---- The sheet ---------------------------------------------------------------------

def sheet():
    pictures = {}
    for name, sky, ground in (("zone1", (120, 170, 120, 255), (60, 110, 50, 255)),
                              ("zone2", (120, 150, 200, 255), (70, 90, 130, 255))):
        # Rows run top down: the sky above, the ground below, trees on it.
        p = Picture(300, 150, sky)
        p.rect(0, 105, 300, 150, ground)
        for x in range(30, 300, 60):
            p.rect(x - 3, 85, x + 3, 108, (90, 60, 30, 255))
            p.disc(x, 72, 20, (40, 90, 40, 255))
        p.frame((236, 196, 90, 255), 2)
        pictures["petpanel/%s.png" % name] = p
    add = Picture(60, 60, (60, 48, 36, 220))
    add.rect(26, 10, 34, 50, (236, 196, 90, 255))
    add.rect(10, 26, 50, 34, (236, 196, 90, 255))
    add.frame((236, 196, 90, 255), 2)
    pictures["petpanel/add.png"] = add
    back = Picture(64, 64, (70, 56, 44, 255))
    back.frame((120, 96, 70, 255), 3)
    pictures["petpanel/back.png"] = back
    write_sheet(os.path.join("packages", "ui", "PetPanel.zib"), "PetPanel", pictures)


# ---- Layouts -----------------------------------------------------------------------

def discover():
    # The screen inside the common frame: the zone on the left with its
    # text, the four places below it, the chance, the time and the buttons
    # on the right, the reward preview at the bottom.
    places = [panel("GrpPet%d" % i, 80 + i * 130, 100, 10, 10) for i in range(4)]
    root = panel("DiscoverPanel", 0, 0, 800, 420, [
        panel("Discover", 20, 240, 300, 150),
        label("TxtExplain", 170, 228, "", 13),
        label("Txt0", 620, 370, "Expedition", 20),
        label("TxtDiscover", 620, 340, "Send up to four pets", 13),
        label("Txt2", 545, 300, "Chance", 16, left=True),
        label("Txt3", 620, 300, "0%", 16, left=True),
        label("Txt4", 545, 260, "Time", 16, left=True),
        label("Txt1", 600, 260, "", 15, left=True),
        panel("Grp1", 600, 180, 40, 40),
        button("BtnBattle", 640, 130, "Start", 130, 44),
        button("BtnDone", 640, 130, "Claim", 130, 44),
        button("BtnQuxiao", 640, 130, "Cancel", 130, 44),
        label("TxtReward", 60, 60, "Rewards", 14),
        widget("ScrollView", "GrpItem", 110, 30, width=420, height=60, innerWidth=420,
               innerHeight=60, direction=2, clipAble=True),
    ] + places)
    write_layout("Discover", {"textures": TEXTURES, "widgetTree": root})


def discover_place():
    root = panel("DiscoverList", 0, 0, 110, 120, [
        panel("Grp1", 15, 28, 80, 86),
        panel("GrpCenter", 15, 28, 80, 86),
        widget("Button", "Btn0", 55, 70, touchAble=True,
               normalData={"path": "petpanel/add.png", "resourceType": 1}),
        label("Txt0", 40, 14, "Value", 13),
        label("Txt1", 80, 14, "0", 13),
    ], colour=BROWN + (200,))
    write_layout("DiscoverList", {"textures": TEXTURES, "widgetTree": root})


def picker():
    root = panel("DiscoverPetChoosePanel", 0, 0, 420, 380, [
        label("TxtTitle_0_0", 210, 355, "Choose pets", 18),
        widget("ScrollView", "RGrpSet", 20, 70, width=380, height=262, innerWidth=380,
               innerHeight=262, direction=1, clipAble=True),
        button("BtnSell", 210, 36, "Close", 120, 40),
    ], colour=DARK + (245,))
    write_layout("DiscoverPetChoosePanel", {"textures": TEXTURES, "widgetTree": root})


def picker_row():
    root = panel("DiscoverPetChooseSlot", 0, 0, 370, 74, [
        label("TxtName", 100, 52, "", 16, left=True),
        label("Txt1", 200, 52, "", 12, left=True),
        label("TxtAblity", 100, 22, "Expedition", 13, left=True),
        label("TxtAblity_0", 190, 22, "", 13, left=True),
        button("BtnChoose", 310, 37, "Choose", 90, 34),
        button("BtnChoosed", 310, 37, "Remove", 90, 34),
    ], colour=BROWN + (230,))
    write_layout("DiscoverPetChooseSlot", {"textures": TEXTURES, "widgetTree": root})


def result():
    root = panel("DiscoverResultPanel", 0, 0, 460, 320, [
        label("TxtWin", 230, 290, "Success!", 22),
        label("TxtFail", 230, 290, "Failed", 22),
        label("Txt2", 230, 250, "", 14),
        label("Txt1", 230, 215, "Rewards", 15),
        widget("ScrollView", "RewardList", 20, 64, width=420, height=140, innerWidth=420,
               innerHeight=140, direction=1, clipAble=True),
        button("BtnSure", 230, 32, "OK", 110, 40),
    ], colour=DARK + (245,))
    write_layout("DiscoverResultPanel", {"textures": TEXTURES, "widgetTree": root})


def gallery():
    write_layout("PetPanel", document("PetPanel", TEXTURES, [
        image("ImgCenterBack", 400, 240, "petpanel/back.png", scaleX=8, scaleY=4),
        panel("GrpCenter", 40, 60, 720, 300),
        widget("ScrollView", "PetRoll", 40, 60, width=720, height=300, innerWidth=720,
               innerHeight=300, direction=2, clipAble=True),
        button("BtnPet", 700, 30, "Formation", 120, 40),
    ], h=420))
    write_layout("PetGropTips", document("PetGropTips", TEXTURES, [
        panel("GrpCenter", 0, 0, 800, 480),
        panel("GrpTips", 200, 100, 400, 280, [
            label("TxtTitle", 200, 250, "", 18),
            button("BtnLeft0", 70, 180, "Skill 1", 110, 34),
            button("BtnLeft1", 70, 130, "Skill 2", 110, 34),
            button("BtnLeft2", 70, 80, "Skill 3", 110, 34),
            button("BtnUp", 250, 40, "Level up", 110, 38),
            button("BtnJinJie", 340, 40, "Advance", 100, 38),
        ], colour=DARK + (245,)),
    ]))
    write_layout("PetTips", document("PetTips", TEXTURES, [
        label("TxtTitle", 80, 90, "", 15),
        label("TxtTitle0", 80, 70, "Level", 13),
        label("TxtLV", 130, 70, "", 13),
        panel("PetGrp", 10, 10, 140, 50),
    ], w=160, h=110))
    write_layout("PetSkillTips", document("PetSkillTips", TEXTURES, [
        panel("GrpPetSkillTips", 0, 0, 800, 480, [
            panel("GrpBox", 250, 140, 300, 200, [
                label("TxtTitle", 150, 175, "", 17),
                label("TxtSkill", 150, 130, "", 13),
                label("TxtSkillNow", 70, 80, "Now", 13),
                label("TxtSkillNext", 230, 80, "Next", 13),
                label("TxtProp_1", 90, 35, "Gathered", 13),
                label("TxtProp_2", 200, 35, "", 13),
            ], colour=DARK + (245,)),
        ]),
    ]))


# ---- Tables ------------------------------------------------------------------------

def lotto(lid, entries):
    row = {"id": lid, "type": 2}
    for n, (item, num, chance) in enumerate(entries):
        row.update({"itemId%d" % n: item, "itemNum%d" % n: num, "itemChance%d" % n: chance})
    return row


def tables():
    write_plist("DiscoverData", sort=True, rows={
        1: {"id": 1, "name": "Bamboo Grove", "des": "Pets search the grove for lost goods.",
            "zoomImg": "zone1", "abilityReq": 10, "timeReq": 5,
            "showReward": 149, "showReward1": 149, "showReward2": 149,
            "baseReward": "146", "winReward": "147", "equip1": "148", "equip2": "148",
            "equip3": "148", "addReward": "149", "pet": 500229},
        2: {"id": 2, "name": "River Ford", "des": "Pets wade the ford for what the river brought.",
            "zoomImg": "zone2", "abilityReq": 40, "timeReq": 7200,
            "showReward": 146, "baseReward": "146|145", "winReward": "147|145",
            "addReward": "0", "pet": 0},
    })
    add_rows("LottoData", {
        146: lotto(146, [(200001, 2, 100), (200009, 5, 100)]),
        147: lotto(147, [(200009, 20, 100), (200007, 1, 100)]),
        148: lotto(148, [(101001, 1, 100)]),
        149: lotto(149, [(200009, 10, 100), (200007, 1, 100), (200001, 3, 100),
                         (101001, 1, 100)]),
    })
    add_rows("LangData", {k: {"id": k, "name": v} for k, v in {
        56: "Four pets already go on this expedition.",
        60: "{name} led the pets through {zoom} and came back rich.",
        61: "{name} led the pets through {zoom}, and {name1} found even more.",
        62: "The pets came back from {zoom} with little.",
        67: "The pets are away: they cannot change now.",
        68: "h ",
        535: "Call the pets back? The time spent is lost.",
        538: "Asking the server time: the expedition starts when it answers.",
        540: "The server time cannot be reached.",
        543: "Waiting for the server time...",
    }.items()})


if __name__ == "__main__":
    sheet()
    discover()
    discover_place()
    picker()
    picker_row()
    result()
    gallery()
    tables()
