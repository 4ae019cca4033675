#!/usr/bin/env python3
"""Writes the battle HUD's content, made without any imaging library. Run it
from this folder after changing it; the outputs are checked in.

- packages/ui/BattleUI.zib/: the HUD's frame sheet "BattleUI": the six boss
  bars "Battle/xian3.png" and "Battle/hp1.png"-"hp5.png", the SP pips
  "Battle/thing1.png" (lit) and "back7.png" (dark), the iron gauge
  "back8.png", the hero portrait "head.png", the hero's bar "heroHp.png" and
  its back "heroHpBack.png", the boss plate "bossBack.png" and portrait
  "bossIcon.png", the mini map's frame "miniMap.png", its hero marker
  "role.png" and mob markers "enemy1.png"-"enemy3.png", the pause button
  "stop.png", the gift buttons "gift.png", "card.png", "first.png",
  "sail.png", "grow.png", "ads.png", the badge "Common/gantanhao.png" and the
  buff icon "Icon/buff_burn_s.png".
- packages/uicfg/uicfg.zib/BattleUILayer.ExportJson: the HUD's layout.
- files/spine/: the iron gauge's skeleton "iron_quan" ("quan" the ring,
  "dian" the dot) and the level-up burst "shengji" ("shengji", once).
"""
import json

from drawing import Picture, write_sheet
from make_battle_effects import effect_document, flash, write_skeleton

GOLD = (255, 225, 169, 255)
DARK = (20, 16, 12, 220)


def bar(w, h, colour):
    p = Picture(w, h, colour)
    p.rect(0, 0, w, 2, tuple(min(255, c + 50) for c in colour[:3]) + (255,))
    return p


def button(w, h, fill, mark):
    p = Picture(w, h)
    p.rounded(fill, GOLD, 8)
    p.rect(w // 2 - 6, h // 2 - 6, w // 2 + 6, h // 2 + 6, mark)
    return p


def sheet():
    s = {}
    s["Battle/xian3.png"] = bar(200, 14, (200, 40, 30, 255))
    for i, c in enumerate([(230, 120, 30, 255), (220, 200, 40, 255), (60, 180, 60, 255),
                           (50, 120, 220, 255), (150, 60, 200, 255)]):
        s["Battle/hp%d.png" % (i + 1)] = bar(200, 14, c)
    pip = Picture(12, 12)
    pip.disc(6, 6, 5, (80, 200, 255, 255))
    s["Battle/thing1.png"] = pip
    dark = Picture(12, 12)
    dark.disc(6, 6, 5, (50, 50, 60, 255))
    s["Battle/back7.png"] = dark
    ring = Picture(48, 48)
    ring.disc(24, 24, 22, (230, 230, 240, 255))
    ring.disc(24, 24, 16, (0, 0, 0, 0))
    s["Battle/back8.png"] = ring
    head = Picture(80, 80)
    head.rounded((70, 60, 50, 255), GOLD, 10)
    head.disc(40, 46, 18, (230, 190, 150, 255))
    s["Battle/head.png"] = head
    s["Battle/heroHp.png"] = bar(160, 12, (210, 40, 30, 255))
    back = Picture(164, 16, DARK)
    back.frame(GOLD, 1)
    s["Battle/heroHpBack.png"] = back
    plate = Picture(260, 56, DARK)
    plate.frame(GOLD, 2)
    s["Battle/bossBack.png"] = plate
    icon = Picture(48, 48, (90, 30, 30, 255))
    icon.frame(GOLD, 2)
    icon.disc(24, 24, 12, (200, 60, 40, 255))
    s["Battle/bossIcon.png"] = icon
    mini = Picture(320, 30, (0, 0, 0, 150))
    mini.frame(GOLD, 1)
    s["Battle/miniMap.png"] = mini
    role = Picture(10, 14)
    role.triangle_up((80, 220, 80, 255))
    s["Battle/role.png"] = role
    for k, c in [(1, (220, 60, 40, 255)), (2, (240, 160, 30, 255)), (3, (170, 80, 220, 255))]:
        e = Picture(8, 10)
        e.rect(0, 0, 8, 10, c)
        s["Battle/enemy%d.png" % k] = e
    stop = Picture(44, 44)
    stop.rounded((40, 40, 40, 230), GOLD, 8)
    stop.rect(14, 12, 19, 32, GOLD)
    stop.rect(25, 12, 30, 32, GOLD)
    s["Battle/stop.png"] = stop
    for name, c in [("gift", (220, 60, 60, 255)), ("card", (60, 160, 220, 255)),
                    ("first", (240, 190, 40, 255)), ("sail", (60, 200, 200, 255)),
                    ("grow", (80, 200, 80, 255)), ("ads", (200, 80, 200, 255))]:
        s["Battle/%s.png" % name] = button(56, 56, (50, 40, 30, 230), c)
    badge = Picture(16, 16)
    badge.disc(8, 8, 7, (230, 30, 30, 255))
    badge.rect(7, 3, 9, 10, (255, 255, 255, 255))
    badge.rect(7, 11, 9, 13, (255, 255, 255, 255))
    s["Common/gantanhao.png"] = badge
    burn = Picture(28, 28, (120, 30, 10, 255))
    burn.frame(GOLD, 1)
    burn.disc(14, 14, 8, (255, 140, 30, 255))
    s["Icon/buff_burn_s.png"] = burn
    write_sheet("packages/ui/BattleUI.zib", "BattleUI", s)


def frame(path):
    return {"path": path, "plistFile": "BattleUI.plist", "resourceType": 1}


def w(classname, name, x, y, children=(), **options):
    o = {"name": name, "x": x, "y": y}
    o.update(options)
    return {"classname": classname, "options": o, "children": list(children)}


def group(name, x, y, width, height, children=(), **options):
    return w("Panel", name, x, y, children, width=width, height=height, touchAble=False,
             **options)


def text(name, x, y, value, size=16, **options):
    return w("Label", name, x, y, text=value, fontSize=size, **options)


def image(name, x, y, picture, **options):
    return w("ImageView", name, x, y, fileNameData=frame(picture), **options)


def btn(name, x, y, picture):
    return w("Button", name, x, y, normalData=frame(picture), touchAble=True)


def layout():
    hero = group("GrpHero", 10, 390, 300, 84, [
        image("HeroBack", 178, 30, "Battle/heroHpBack.png"),
        w("LoadingBar", "BarHeroHp", 178, 30, textureData=frame("Battle/heroHp.png"),
          percent=100),
        text("TxtLevel", 92, 56, "1", 16),
    ] + [image("ImgSp%d" % i, 100 + 16 * i, 54, "Battle/back7.png") for i in range(1, 6)])
    trial_hero = group("GrpHero_1", 10, 400, 200, 60, [
        text("TxtLifeTitle", 40, 30, "Tries", 14),
        text("TxtLife", 100, 30, "0", 18),
    ], visible=False)
    trial_clock = group("GrpCenterTxt_1", 330, 430, 140, 40, [
        text("TxtTime", 70, 20, "00'00\"00", 20),
    ], visible=False)
    segment = group("GrpSegment", 290, 380, 220, 40, visible=False)
    boss = group("GrpBoss", 270, 400, 300, 70, [
        image("BossPlate", 160, 35, "Battle/bossBack.png"),
        image("BarBossBack", 170, 30, "Battle/hp1.png"),
        w("Widget", "BarBoss", 170, 30),
        image("ImgBossIcon", 26, 35, "Battle/bossIcon.png"),
        text("TxtBossName", 170, 52, "", 14),
        text("TxtBarNum", 286, 30, "", 16),
    ], visible=False)
    center = group("GrpCenterTop", 680, 420, 120, 60, [
        btn("BtnStop", 90, 30, "Battle/stop.png"),
        group("GrpCenterTxt", -150, 0, 140, 60, [
            text("TxtTime", 70, 30, "00'00\"00", 22),
        ]),
    ])
    mini = group("GrpMiniMap", 240, 10, 320, 30, [
        image("ImgMiniMap", 160, 15, "Battle/miniMap.png"),
    ])
    iron = group("GrpIron", 590, 420, 48, 48, visible=False)
    gifts = [btn(name, 760, y, "Battle/%s.png" % pic) for name, y, pic in [
        ("BtnGift", 340, "gift"), ("BtnCard", 280, "card"), ("BtnFirstGift", 220, "first"),
        ("BtnSailGift", 160, "sail"), ("BtnGrowGift", 100, "grow"), ("BtnAds", 40, "ads")]]
    portrait = btn("BtnHero", 50, 430, "Battle/head.png")
    root = group("BattleUILayer", 0, 0, 800, 480,
                 [hero, trial_hero, trial_clock, segment, boss, center, mini, iron, portrait]
                 + gifts)
    # The trial's missing pieces show their "Icon/p<icon>.png" pictures of
    # the trial door's sheet.
    doc = {"textures": ["BattleUI.plist", "TrialDoor.plist"], "widgetTree": root}
    with open("packages/uicfg/uicfg.zib/BattleUILayer.ExportJson", "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def skeletons():
    ring = effect_document("iron_quan", "ring", 56, 56, {
        "quan": {"bones": {"fx": {"rotate": [{"time": 0, "angle": 0},
                                             {"time": 2, "angle": 360}]}}},
        "dian": {"bones": {"fx": {"scale": [{"time": 0, "x": 0.2, "y": 0.2},
                                            {"time": 0.5, "x": 0.25, "y": 0.25},
                                            {"time": 1, "x": 0.2, "y": 0.2}]}}},
    }, blend="normal")
    write_skeleton("iron_quan", (64, 64), {"ring": (0, 0, 56, 56, (200, 200, 220, 120))}, ring)
    burst = effect_document("shengji", "burst", 160, 160,
                            {"shengji": flash("fx", "fx", 1.2, 2.0, 45)})
    write_skeleton("shengji", (128, 128), {"burst": (0, 0, 96, 96, (255, 220, 90, 255))}, burst)


if __name__ == "__main__":
    sheet()
    layout()
    skeletons()
