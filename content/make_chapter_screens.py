#!/usr/bin/env python3
"""Writes the chapter screens of the demo: the chapter maps
"Chapter1.ExportJson" (chapter 1's three levels, 1001-1003) and
"Chapter7.ExportJson" (seven level groups, then a gap and an eighth group
that is never reached), the chapter rewards ("ChapterReward.ExportJson") and
the settings screen ("SetPanel.ExportJson"); their pictures in the "Chapter"
sheet (the small grade pictures, the level plates, the chests, the tab
frames and the red dot), and the arrow skeleton "jian" ("jian", looped)
that marks the level to play next. Plain shapes in a few colours, made
without any imaging library. Run it from this folder after changing them."""
import os

from drawing import Picture, write_sheet
from layout import button, document, image, label, panel, widget, write_layout
from make_stage_content import one_slot
from make_battle_effects import write_skeleton

GOLD = (240, 200, 80, 255)
BROWN = (90, 60, 40, 255)
PLATE = (36, 40, 56, 235)


# A picture button with a text on it.
def frame_button(name, x, y, picture, text="", **options):
    return widget("Button", name, x, y, touchAble=True, text=text, fontSize=16,
                  normalData={"path": picture, "resourceType": 1}, **options)


SHEETS = ["Common.plist", "Button.plist", "BattleEnd.plist", "Chapter.plist"]

# ---- The Chapter sheet -------------------------------------------------------------


def grade(fill):
    p = Picture(28, 28)
    p.disc(14, 14, 13, BROWN)
    p.disc(14, 14, 10, fill)
    return p


def chest(lid, body):
    p = Picture(48, 40)
    p.rect(4, 0, 44, 14, lid)
    p.rect(2, 14, 46, 40, body)
    p.rect(20, 12, 28, 22, GOLD)
    return p


pics = {
    "Battle/good.png": grade((240, 190, 40, 255)),
    "Battle/fine.png": grade((70, 170, 230, 255)),
    "Battle/zhong.png": grade((90, 180, 90, 255)),
    "Battle/guo.png": grade((150, 150, 150, 255)),
    "Chapter/box_open.png": chest((200, 150, 60, 255), (150, 100, 40, 255)),
    "Chapter/box_close.png": chest((80, 70, 60, 255), (60, 50, 40, 255)),
}
level = Picture(160, 50, (120, 80, 40, 255))
level.frame(GOLD, 2)
pics["Chapter/level.png"] = level
road = Picture(16, 16)
road.disc(8, 8, 6, (220, 200, 150, 255))
pics["Chapter/road.png"] = road
for name, fill in (("Common/40.png", (70, 60, 50, 255)), ("Common/41.png", (200, 150, 60, 255))):
    tab = Picture(120, 40, fill)
    tab.frame(BROWN, 2)
    pics[name] = tab
dot = Picture(16, 16)
dot.disc(8, 8, 7, (230, 30, 30, 255))
pics["Common/point.png"] = dot
os.makedirs("packages/ui/Chapter.zib", exist_ok=True)
write_sheet("packages/ui/Chapter.zib", "Chapter", pics)

# ---- The arrow ---------------------------------------------------------------------

arrow = one_slot("jian", "arrow", 24, 36, 18, {
    "jian": {"bones": {"arrow": {"translate": [{"time": 0, "x": 0, "y": 0},
                                               {"time": 0.4, "x": 0, "y": -10},
                                               {"time": 0.8, "x": 0, "y": 0}]}}},
})
write_skeleton("jian", (32, 64), {"arrow": (0, 0, 24, 36, (255, 80, 40, 255))}, arrow)

# ---- The chapter maps --------------------------------------------------------------


def level_group(i, x, y, text):
    return panel("Grp%d" % i, x, y, 200, 120, [
        frame_button("BtnLevel", 100, 25, "Chapter/level.png", text),
        image("Img1", 60, 68, "Battle/guo.png"),
        image("Img2", 100, 68, "Battle/guo.png"),
        image("Img3", 140, 68, "Battle/guo.png"),
        panel("Gp%d" % i, 100, 104, 0, 0),
    ])


def chapter_map(name, title, places, chests, extra=()):
    groups = [level_group(i + 1, x, y, text) for i, (x, y, text) in enumerate(places)]
    groups += list(extra)
    roads = []
    for (x0, y0, _t), (x1, y1, _u) in zip(places, places[1:]):
        for k in range(1, 5):
            roads.append(image("Road%d_%d" % (len(roads), k), x0 + 100 + (x1 - x0) * k / 5,
                               y0 + 25 + (y1 - y0) * k / 5, "Chapter/road.png"))
    chest_nodes = []
    for scene, x, y in chests:
        chest_nodes.append(image("box_%d_open" % scene, x, y, "Chapter/box_open.png"))
        chest_nodes.append(image("box_%d_close" % scene, x, y, "Chapter/box_close.png"))
    write_layout(name, document(name, SHEETS, [
        panel("Map", 20, 20, 760, 440, colour=(60, 110, 70, 255)),
        label("TxtTitle", 400, 430, title, 24),
        button("BtnClose", 740, 430, "X", 48, 40),
    ] + roads + groups + [panel("GrpBaoXiang", 0, 0, 800, 480, chest_nodes)]))


chapter_map("Chapter1", "Forest Road",
            [(60, 60, "1-1 Forest"), (300, 200, "1-2 Cave"), (540, 300, "1-3 Temple")],
            [(10012, 250, 120), (10032, 680, 230)])
chapter_map("Chapter7", "The Seven Steps",
            [(20 + 105 * i, 40 + 45 * i, "7-%d" % (i + 1)) for i in range(7)], [],
            # Past the gap: never reached, the search stops at "Grp8".
            [level_group(9, 580, 20, "7-9")])

# ---- The chapter rewards -----------------------------------------------------------

tabs = [frame_button("Btn%d" % n, 110, 390 - 46 * (n - 1), "Common/40.png") for n in range(1, 9)]
write_layout("ChapterReward", document("ChapterReward", SHEETS, [
    panel("GrpChapterReward", 0, 0, 800, 480, [
        panel("Back", 30, 20, 740, 440, colour=PLATE),
        label("TxtTitle", 400, 435, "Chapter rewards", 24),
        button("BtnClose", 745, 435, "X", 44, 40),
    ] + tabs + [
        widget("ListView", "RewardList", 190, 30, width=560, height=380, direction=1, gravity=2,
               itemMargin=4, touchAble=True),
        panel("Grp2", 190, 420, 560, 40, [
            label("TxtHead", 280, 20, "Earn the best grade on the chapter's levels", 16),
        ]),
        panel("Grp1", 190, 300, 560, 70, [
            panel("Back", 0, 0, 560, 70, colour=(60, 50, 40, 230)),
            label("Txt1_1", 110, 50, "", 16),
            label("Txt1", 110, 22, "", 18),
            label("Txt2", 300, 35, "", 18),
            label("Txt1_0", 480, 35, "", 16),
            button("Btn1", 480, 35, "Claim", 100, 40),
        ]),
    ]),
]))

# ---- The settings screen -----------------------------------------------------------


def switch_group(group, title, y):
    return panel(group, 40, y, 400, 44, [
        label(group + "Name", 90, 22, title, 18),
        frame_button("BtnOn", 240, 22, "open.png"),
    ])


write_layout("SetPanel", document("SetPanel", SHEETS, [
    panel("GrpCenter", 160, 40, 480, 400, [
        panel("Back", 0, 0, 480, 400, colour=PLATE),
        label("TxtTitle", 240, 370, "Settings", 24),
        # Where the settings guide's hole is: 215 right of the centre, 155 up.
        button("BtnClose", 455, 355, "X", 44, 40),
        panel("GrpTop", 0, 120, 480, 230, [
            switch_group("GrpAudio", "Sound effects", 176),
            switch_group("GrpMusic", "Music", 124),
            switch_group("GrpEff", "Screen effects", 72),
            switch_group("GrpElec", "Power saving", 20),
            label("TxtAudio", 400, 198, "", 16),
            label("TxtMusic", 400, 146, "", 16),
            label("TxtEff", 400, 94, "", 16),
            label("TxtElec", 400, 42, "", 16),
        ]),
        panel("GrpBottom", 0, 20, 480, 90, [
            button("BtnOption", 90, 45, "Controls", 130, 48),
            button("BtnAbout", 240, 45, "About", 130, 48),
            button("BtnExit", 390, 45, "To title", 130, 48),
        ]),
    ]),
]))
