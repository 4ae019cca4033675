#!/usr/bin/env python3
"""Writes the demo content of the world map, its entrances and its
announcements. Run it from this folder after changing it; the outputs are
checked in.

- files/spine/: the hero marker "girl" ("idle", "fly"), the expedition sign
  "explore" ("play", looped, on the world map; "play2", quicker, on the
  expedition screen), the chapter-name banner "map_name"
  ("chapter1" ... "chapter9", 1.2 s each), the corner clouds "zuoshang",
  "zuoxia", "youshang" and "youxia" ("stand"), the light pillar
  "guangzhu_fx" ("guangzhu"), the snowfall "snow" ("snow") and the ripples
  "shuihua" ("shuihua_1", "shuihua_2").
- packages/ui/WorldMap.zib/: the "WorldMap" sheet: the chapter towers
  "WorldMap/city.png" (40 x 130), the boat "WorldMap/boat.png", the trial
  gate "WorldMap/gate.png", the marks "Common/gantanhao.png", the town
  button "zhucheng.png" with its cloud "zhuchengyun.png" and the quit button
  "cancel.png".
- packages/uicfg/uicfg.zib/: the layouts "WorldMap" and "DiscoverEnter".
"""
import os

from drawing import Picture, write_sheet
from make_battle_effects import effect_document, fade, pulse, write_skeleton
from make_lottery_content import button, label, panel, widget, write_layout

SHEET = os.path.join("packages", "ui", "WorldMap.zib")

GOLD = (255, 225, 169, 255)
RED = (200, 50, 40, 255)
STONE = (150, 140, 125, 255)
ROOF = (150, 40, 36, 255)


# ---- Skeletons ----------------------------------------------------------------

def girl():
    def bob(duration, lift, tilt):
        return {"bones": {"body": {
            "translate": [{"time": 0, "x": 0, "y": 0}, {"time": duration / 2, "x": 0, "y": lift},
                          {"time": duration, "x": 0, "y": 0}],
            "rotate": [{"time": 0, "angle": 0}, {"time": duration / 2, "angle": tilt},
                       {"time": duration, "angle": 0}]}}}
    document = {
        "skeleton": {"hash": "girl", "width": 34, "height": 56},
        "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": 18},
                  {"name": "head", "parent": "body", "y": 26}],
        "slots": [{"name": "robe", "bone": "body", "attachment": "robe"},
                  {"name": "head", "bone": "head", "attachment": "head"}],
        "skins": {"default": {
            "robe": {"robe": {"width": 30, "height": 36}},
            "head": {"head": {"width": 20, "height": 20}},
        }},
        "animations": {"idle": bob(1.6, 2, 0), "fly": bob(0.5, 6, -8)},
    }
    write_skeleton("girl", (64, 64), {"robe": (0, 0, 15, 18, (210, 70, 90, 255)),
                                      "head": (16, 0, 10, 10, (250, 220, 190, 255))},
                   document)


def explore():
    write_skeleton("explore", (64, 64), {"sign": (0, 0, 24, 24, (90, 200, 250, 255))},
                   effect_document("explore", "sign", 36, 36, {"play": pulse(1.0, 0.8, 1.2),
                                                                "play2": pulse(0.6, 0.7, 1.3)},
                                   blend="normal"))


def banner(duration):
    return {
        "bones": {"fx": {"scale": [{"time": 0, "x": 0.3, "y": 0.3},
                                   {"time": 0.3, "x": 1.0, "y": 1.0},
                                   {"time": duration, "x": 1.1, "y": 1.1}]}},
        "slots": {"fx": {"color": fade([(0, "ffffff00"), (0.3, "ffffffff"),
                                        (duration - 0.3, "ffffffff"), (duration, "ffffff00")])}},
    }


def map_name():
    animations = {"chapter%d" % n: banner(1.2) for n in range(1, 10)}
    write_skeleton("map_name", (128, 64), {"plate": (0, 0, 110, 25, (240, 200, 90, 255))},
                   effect_document("map_name", "plate", 220, 50, animations, blend="normal"))


def corners():
    for name in ("zuoshang", "zuoxia", "youshang", "youxia"):
        write_skeleton(name, (128, 64), {"cloud": (0, 0, 60, 30, (245, 245, 255, 140))},
                       effect_document(name, "cloud", 240, 120,
                                       {"stand": pulse(4.0, 0.95, 1.05)}, blend="normal"))


def decorations():
    write_skeleton("guangzhu_fx", (64, 128), {"pillar": (0, 0, 12, 60, (255, 240, 170, 200))},
                   effect_document("guangzhu_fx", "pillar", 40, 200,
                                   {"guangzhu": pulse(2.0, 0.9, 1.1)}))
    write_skeleton("snow", (64, 64), {"flakes": (0, 0, 30, 30, (255, 255, 255, 180))},
                   effect_document("snow", "flakes", 120, 120, {"snow": pulse(3.0, 0.9, 1.1)},
                                   blend="normal"))
    write_skeleton("shuihua", (64, 64), {"ripple": (0, 0, 30, 10, (200, 235, 255, 200))},
                   effect_document("shuihua", "ripple", 60, 20, {
                       "shuihua_1": pulse(1.5, 0.8, 1.2),
                       "shuihua_2": pulse(2.5, 0.7, 1.3),
                   }, blend="normal"))


# ---- The sheet ----------------------------------------------------------------

def tower():
    pic = Picture(40, 130)
    pic.rect(6, 70, 34, 130, STONE)
    pic.rect(14, 100, 26, 130, (70, 50, 40, 255))
    for i, y in enumerate((8, 32, 56)):
        w = 14 + i * 5
        pic.rect(20 - w, y + 10, 20 + w, y + 16, ROOF)
        pic.rect(20 - w + 6, y + 16, 20 + w - 6, y + 24, (200, 180, 150, 255))
    pic.rect(18, 0, 22, 18, GOLD)
    return pic


def sheet():
    pictures = {"WorldMap/city.png": tower()}
    boat = Picture(60, 40)
    sail = Picture(26, 22)
    sail.triangle_up((240, 240, 230, 255))
    boat.paste(sail, 17, 3)
    boat.rect(29, 2, 31, 26, (90, 60, 30, 255))
    boat.rect(4, 26, 56, 36, (120, 80, 40, 255))
    boat.rect(10, 36, 50, 39, (90, 60, 30, 255))
    pictures["WorldMap/boat.png"] = boat
    gate = Picture(60, 80)
    gate.rect(6, 14, 16, 80, RED)
    gate.rect(44, 14, 54, 80, RED)
    gate.rect(0, 6, 60, 16, (60, 40, 30, 255))
    gate.rect(4, 24, 56, 30, RED)
    pictures["WorldMap/gate.png"] = gate
    mark = Picture(14, 34)
    mark.rect(3, 0, 11, 22, (255, 210, 40, 255))
    mark.rect(3, 26, 11, 34, (255, 210, 40, 255))
    pictures["Common/gantanhao.png"] = mark
    town = Picture(110, 64)
    town.rounded((150, 40, 36, 255), GOLD, 10, 3)
    town.rect(30, 14, 80, 50, (230, 200, 150, 255))
    town.rect(48, 30, 62, 50, (70, 50, 40, 255))
    pictures["zhucheng.png"] = town
    cloud = Picture(150, 28)
    for cx, r in ((30, 13), (60, 14), (92, 13), (120, 12)):
        cloud.disc(cx, 14, r, (245, 245, 255, 220))
    pictures["zhuchengyun.png"] = cloud
    cancel = Picture(40, 40)
    cancel.rounded((60, 40, 30, 255), GOLD, 8, 2)
    for i in range(10, 30):
        cancel.rect(i - 1, i - 1, i + 2, i + 2, GOLD)
        cancel.rect(39 - i - 2, i - 1, 39 - i + 1, i + 2, GOLD)
    pictures["cancel.png"] = cancel
    os.makedirs(SHEET, exist_ok=True)
    write_sheet(SHEET, "WorldMap", pictures)


# ---- Layouts ------------------------------------------------------------------

# The chapter groups' places on the 1600 x 960 map, along one road.
CHAPTERS = [(330, 260), (600, 340), (860, 250), (1110, 360), (1350, 270), (1280, 560),
            (980, 640), (660, 720)]
NAMES = ["Forest Road", "Misty Pass", "Glutton's Temple", "Chapter 4", "Chapter 5",
         "Chapter 6", "Chapter 7", "Chapter 8"]


def picture_button(name, x, y, frame):
    return widget("Button", name, x, y, touchAble=True,
                  normalData={"path": frame, "resourceType": 1})


def group(name, x, y, w, h, children):
    return panel(name, x, y, w, h, children, anchorPointX=0.5, anchorPointY=0.5)


def world_map():
    land = []
    # The sea along the left and bottom, a lake, hills and the snowy north
    # east, then the road between the chapters.
    land.append(panel("ImgSea", 0, 0, 200, 960, colour=(50, 100, 170), opacity=255))
    land.append(panel("ImgBay", 0, 0, 520, 120, colour=(50, 100, 170), opacity=255))
    land.append(panel("ImgLake", 740, 440, 150, 90, colour=(70, 130, 190), opacity=255))
    land.append(panel("ImgHills", 420, 820, 360, 140, colour=(70, 110, 60), opacity=255))
    land.append(panel("ImgDunes", 1180, 60, 300, 130, colour=(180, 160, 100), opacity=255))
    land.append(panel("GrpSnow", 1300, 700, 300, 260, colour=(235, 240, 245), opacity=255))
    for i, (x, y) in enumerate(CHAPTERS[:-1]):
        nx, ny = CHAPTERS[i + 1]
        left, bottom = min(x, nx), min(y, ny)
        land.append(panel("ImgRoad%d" % (i + 1), left, bottom - 4, abs(nx - x) + 8, 8,
                          colour=(170, 140, 90), opacity=255))
        land.append(panel("ImgRoadUp%d" % (i + 1), nx - 4, bottom, 8, abs(ny - y) + 4,
                          colour=(170, 140, 90), opacity=255))
    for n, (x, y) in enumerate([(90, 300), (120, 620), (60, 860), (300, 60), (815, 485)],
                               start=1):
        land.append(panel("GrpWater_%d" % n, x, y, 0, 0))
    groups = []
    for n, (x, y) in enumerate(CHAPTERS, start=1):
        groups.append(group("Grp%d" % n, x, y, 120, 150, [
            panel("GrpRole", 16, 14, 0, 0),
            picture_button("Btn1", 60, 80, "WorldMap/city.png"),
            label("TxtName", 60, 6, NAMES[n - 1], 14),
        ]))
    groups.append(group("GrpFish", 130, 400, 120, 110, [
        panel("GrpRole", 20, 10, 0, 0),
        picture_button("Btn1", 60, 50, "WorldMap/boat.png"),
        label("TxtName", 60, 6, "Fishing", 14),
    ]))
    groups.append(group("GrpTrial", 1440, 820, 120, 130, [
        panel("GrpRole", 18, 10, 0, 0),
        picture_button("Btn1", 60, 70, "WorldMap/gate.png"),
        label("TxtName", 60, 6, "Trials", 14),
    ]))
    root = panel("WorldMap", 0, 0, 800, 480, [
        panel("GrpMap", 400, 240, 1600, 960, land + groups, colour=(110, 160, 80),
              opacity=255, anchorPointX=0.5, anchorPointY=0.5),
    ])
    write_layout("WorldMap", ["WorldMap.plist", "Common.plist", "Button.plist"], root)


def discover_enter():
    root = panel("DiscoverEnter", 0, 0, 170, 56, [
        button("BtnDiscover", 44, 28, 80, 36, "Explore", 14),
        button("BtnEnter", 126, 28, 80, 36, "Enter", 14),
    ], colour=(40, 32, 24), opacity=200)
    write_layout("DiscoverEnter", ["WorldMap.plist", "Button.plist"], root)


if __name__ == "__main__":
    girl()
    explore()
    map_name()
    corners()
    decorations()
    sheet()
    world_map()
    discover_enter()
