#!/usr/bin/env python3
"""Writes the six-paths tower of the demo: its screen ("LunHui.ExportJson"),
the sweep's result pop-up ("LunHuiSaoDang.ExportJson"), the "Liudao" sheet
(platform, the two stairs, the backgrounds "back1" and "back2"), the floors
1-25 and 59-62 of "SixTransData", the sweep steps 1-3 of "SaoDangData", and
the tower's texts and piece lotteries 143-145 (added to "LangData" and
"LottoData" when missing). Run it from this folder after changing them."""
import os

from drawing import Picture, write_sheet
from layout import button, document, image, label, panel, widget, write_layout
from tables import add_rows, write_plist

GOLD = (240, 200, 80, 255)
STONE = (120, 110, 100, 255)


# The tower's layouts are a full-screen document each.
def write_tower_layout(name, textures, children):
    write_layout(name, document(name, textures, children))


# ---- The Liudao sheet ---------------------------------------------------------------

pics = {}
base = Picture(96, 28)
base.rect(0, 6, 96, 28, STONE)
base.rect(0, 0, 96, 6, (170, 160, 140, 255))
pics["Liudao/base.png"] = base
for name, w in (("Liudao/taijie1.png", 110), ("Liudao/taijie2.png", 110)):
    stair = Picture(w, 40)
    for k in range(4):
        x0 = k * w // 4 if name.endswith("2.png") else (3 - k) * w // 4
        stair.rect(x0, 30 - k * 10, x0 + w // 4, 40 - k * 10, (100, 90, 80, 255))
    pics[name] = stair
for name, fill in (("Liudao/back1.png", (60, 40, 70, 255)), ("Liudao/back2.png", (40, 60, 80, 255))):
    back = Picture(64, 64, fill)
    back.frame(GOLD, 2)
    pics[name] = back
os.makedirs("packages/ui/Liudao.zib", exist_ok=True)
write_sheet("packages/ui/Liudao.zib", "Liudao", pics)

SHEETS = ["Common.plist", "Button.plist", "Liudao.plist"]

# ---- The tower's screen ------------------------------------------------------------

ticket_texts = [label("Txt%d" % i, x, 20, t, 16) for i, (x, t) in
                enumerate([(100, "Talismans"), (150, "x"), (0, ""), (0, ""), (170, "0"),
                           (0, "")], start=1)]
write_tower_layout("LunHui", SHEETS, [
    panel("GrpCenter", 0, 0, 800, 480, [
        panel("GrpStage", 60, 20, 380, 400, [], colour=(30, 30, 45, 220), clipAble=True),
        image("ImgBack", 620, 375, "Liudao/back1.png"),
        label("Text6", 620, 320, "", 24),
        label("Text4", 620, 286, "", 16, tag=101),
        label("Text3", 620, 264, "", 16, tag=102),
        label("Text2", 620, 242, "", 16, tag=103),
        label("TxtBest", 620, 214, "Best floor", 14),
        label("TxtMaxLevel", 620, 194, "", 16),
        label("TextChongZhi", 520, 152, "Resets", 16),
        label("TextNum", 590, 152, "1/1", 16),
        label("TextSaoDang", 590, 40, "", 16),
        label("TextOver", 620, 102, "The tower is cleared", 20),
        button("BtnPk", 620, 102, "Challenge", 130, 44),
        button("BtnChongZhi", 710, 152, "Reset", 90, 36),
        button("BtnSaoDang", 730, 40, "Sweep", 90, 36),
    ]),
    panel("GrpFuMoLing", 450, 20, 230, 40, ticket_texts + [panel("Grp1", 10, 0, 40, 40)]),
    panel("GrpRefresh", 200, 100, 400, 280, [
        panel("Back", 0, 0, 400, 280, colour=(36, 40, 56, 240)),
        label("TxtTitle", 200, 255, "Reset the climb to", 20),
        button("Btn1", 70, 160, "Floor 1", 110, 44),
        button("Btn2", 200, 160, "Floor 61", 110, 44),
        button("Btn3", 330, 160, "Floor 121", 110, 44),
        image("ImgBase", 200, 110, "Liudao/base.png"),
        label("TxtLock", 200, 110, "Locked", 14),
        image("ImgBase1", 330, 110, "Liudao/base.png"),
        label("TxtLock1", 330, 110, "Locked", 14),
        button("BtnOk", 120, 40, "OK", 110, 40),
        button("BtnClose", 280, 40, "Close", 110, 40),
    ]),
])

# ---- The sweep's pop-up ----------------------------------------------------------------

write_tower_layout("LunHuiSaoDang", SHEETS, [
    panel("GrpSaoDang", 200, 60, 400, 360, [
        panel("Back", 0, 0, 400, 360, colour=(36, 40, 56, 240)),
        label("TxtTitle", 200, 335, "Sweep", 22),
        label("Txt1", 60, 300, "Exp", 16),
        label("Txt2", 160, 300, "Gold", 16),
        label("Txt3", 260, 300, "Souls", 16),
        label("Txt4", 200, 250, "Pieces", 16),
        label("TxtExp", 60, 275, "0", 16),
        label("TxtGold", 160, 275, "0", 16),
        label("TxtGhost", 260, 275, "0", 16),
        widget("ScrollView", "RewardList_0", 60, 60, [], width=280, height=140, direction=1,
               touchAble=True, clipAble=True),
        button("BtnOk", 200, 30, "OK", 110, 40),
    ]),
])

# ---- Tables ------------------------------------------------------------------------------


floors = {}
for f in list(range(1, 26)) + list(range(59, 63)):
    # Floors past 25 name battles the demo does not have: the game refuses them.
    floors[f] = {"id": f, "level": 31000 + f, "openLevel": 1001,
                 "chapter": (f - 1) // 10 + 1, "name": "Path %d" % f,
                 "imgBack": "back%d" % (1 + (f - 1) // 10 % 2),
                 "reward": "Exp %d|Gold %d|Bagua pieces" % (100 * f, 50 * f)}
write_plist("SixTransData", floors)
write_plist("SaoDangData", {
    1: {"id": 1, "exp": 100, "gold": 200, "ghost": 2, "lotto": "143"},
    2: {"id": 2, "exp": 150, "gold": 300, "ghost": 3, "lotto": "144|145"},
    3: {"id": 3, "exp": 200, "gold": 400, "ghost": 4, "lotto": "143"},
})


texts = {
    89: "No reset left today.",
    90: "The climb already starts at {name}.",
    91: "Swept today",
    92: "Sweeping {name}...",
    93: "The tower was swept today already.",
    94: "Reset the climb to {name}?",
    95: "Use a Sweeping Talisman to sweep the floors climbed?",
    570: "You have no Sweeping Talisman.",
    574: "The first path is behind you: floors 61 to 120 open.",
    575: "The second path is behind you: floors 121 to 180 open.",
    579: "{name} opens once the floor before it is cleared.",
}
add_rows("LangData", {k: {"id": k, "name": v} for k, v in texts.items()}, "  ")
add_rows("LottoData", {
    143: {"id": 143, "type": 2, "itemId0": 600114, "itemNum0": 4, "itemChance0": 100},
    144: {"id": 144, "type": 2, "itemId0": 600115, "itemNum0": 3, "itemChance0": 100},
    145: {"id": 145, "type": 2, "itemId0": 600124, "itemNum0": 2, "itemChance0": 100},
}, "\t")
