#!/usr/bin/env python3
"""Writes the trial content of the demo: the layouts of the trial hub's
choice ("TrialSelect"), the trial door ("TheDoor"), the trial-times
purchase ("KeyBuyPanel") and the four trial result screens; the "TrialDoor"
sheet (the row picture, the lock, the piece frame and the "Icon/p<icon>.png"
pictures of the pieces not owned yet); and, when they are missing, the rows
of the trial levels 91-100, the trial hub 9003 and its two keepers, the
magic weapons 1003 and 1007-1009 with their pieces, and the trial texts in
the template tables. Run it from this folder after changing them; a second
run writes the same bytes."""
import os

from drawing import Picture, write_sheet
from layout import button, document, image, label, panel, widget, write_layout
from tables import add_rows as add_table_rows

GOLD = (240, 200, 80, 255)
PLATE = (36, 40, 56, 235)


SHEETS = ["Common.plist", "Button.plist", "TrialDoor.plist"]

# ---- The hub's choice ------------------------------------------------------------------

write_layout("TrialSelect", document("TrialSelect", SHEETS, [
    panel("Back", 200, 90, 400, 300, colour=PLATE),
    label("TxtTitle", 400, 360, "The trials", 24),
    button("Btn_1", 400, 300, "The door", 220, 44),
    button("Btn_2", 400, 245, "The pieces", 220, 44),
    button("Btn_3", 400, 190, "The times", 220, 44),
    button("Btn_4", 400, 125, "Close", 140, 44),
]))

# ---- The door ----------------------------------------------------------------------------


def door_row(n):
    frames = [image("Img%d" % k, 14 + 20 * (k - 1), 24, "TrialDoor/piece.png") for k in range(1, 6)]
    return panel("GrpLevel%d" % n, 110 * (n - 1), 15, 104, 250, [
        image("level1", 52, 150, "TrialDoor/level.png"),
        label("TxtName", 52, 226, "Trial %d" % n, 16),
        label("TxtDes", 52, 100, "Clear trial %d" % (n - 1) if n > 1 else "", 12),
        image("ImgLock", 52, 150, "Common/lock.png"),
        button("BtnEnter", 52, 62, "Enter", 90, 36),
    ] + frames)


write_layout("TheDoor", document("TheDoor", SHEETS, [
    panel("Back", 20, 20, 760, 440, colour=PLATE),
    label("TxtTitle", 400, 436, "The trial door", 24),
    label("TxtDes", 260, 400, "Trial times left", 16),
    label("TxtNum", 370, 400, "0", 18),
    button("BtnRule", 560, 400, "Rules", 100, 36),
    button("BtnClose", 730, 430, "X", 48, 40),
    widget("ScrollView", "GrpList", 40, 60, [door_row(n) for n in range(1, 11)],
           width=720, height=300, direction=2, innerWidth=1100, innerHeight=300),
    label("TxtRule", 400, 40, "One trial time a try; fifteen again every day.", 14),
    panel("Grp1", 200, 120, 400, 240, [
        label("TxtTitle", 200, 210, "Rules", 20),
        label("TxtRule1", 200, 150, "Clear a trial to open the next.", 14),
        button("BtnSure", 200, 40, "OK", 100, 40),
    ], colour=(20, 20, 30, 240), visible=False),
]))

# ---- The trial-times purchase -------------------------------------------------------------

write_layout("KeyBuyPanel", document("KeyBuyPanel", SHEETS, [
    panel("ImgBack", 220, 130, 360, 220, [
        label("TxtTitle", 180, 196, "Trial times", 20),
        label("txDes", 180, 166, "Two diamonds a time", 14),
        label("txNum", 130, 130, "1", 18),
        label("laGold", 210, 130, "Diamonds", 16),
        label("txGold", 290, 130, "2", 18),
        widget("Slider", "Slidernb", 180, 92, percent=0, touchAble=True,
               barFileNameData={"path": "Common/slider_bar.png", "resourceType": 1},
               progressBarData={"path": "Common/slider_progress.png", "resourceType": 1},
               ballNormalData={"path": "Common/slider_ball.png", "resourceType": 1}),
        button("BtnQuXiao", 100, 36, "Close", 120, 40),
        button("BtnSell", 260, 36, "Buy", 120, 40),
    ], colour=(40, 32, 24, 235)),
]))

# ---- The result screens ----------------------------------------------------------------------


def result(name, title, buttons, extra=()):
    write_layout(name, document(name, SHEETS, [
        panel("Back", 180, 90, 440, 300, colour=PLATE),
        label("Txt1", 400, 350, title, 24),
        label("Txt2", 330, 300, "Time", 16),
        label("TxtTime", 460, 300, "", 16),
        label("Txt3", 330, 270, "Trial times", 16),
        label("TxtLife", 460, 270, "0", 16),
    ] + list(extra) + buttons))


result("TrialFailPanel", "The trial is lost", [
    button("BtnRevive", 320, 130, "Revive", 140, 48),
    button("BtnExit", 480, 130, "Leave", 140, 48)])
result("FinalTrialFailPanel", "The last trial is lost", [
    button("BtnRevive", 320, 130, "Again", 140, 48),
    button("BtnExit", 480, 130, "Leave", 140, 48)])
result("TrialWinPanel", "The trial is won", [button("BtnExit", 400, 130, "Leave", 140, 48)],
       [label("Txt4", 400, 236, "Pieces", 16), panel("GrpSegment", 300, 180, 200, 50)])
result("FinalTrialWinPanel", "The last trial is won",
       [button("BtnExit", 400, 130, "Leave", 140, 48)],
       [panel("GrpSegment", 300, 180, 200, 50),
        label("Txt1_0_1", 330, 236, "Gold", 16), label("TxtGold", 460, 236, "0", 16),
        label("Txt1_0_2", 330, 206, "Experience", 16), label("TxtExp", 460, 206, "0", 16)])

# ---- The TrialDoor sheet ----------------------------------------------------------------------

WEAPONS = {1003: ("Thunder Drum", 3, 2), 1007: ("Jade Mirror", 7, 4),
           1008: ("Frost Bow", 8, 2), 1009: ("Star Lantern", 9, 2)}
PIECES = list(range(200101, 200111))
next_piece = 200111
weapon_pieces = {}
for weapon, (_, _, count) in sorted(WEAPONS.items()):
    weapon_pieces[weapon] = list(range(next_piece, next_piece + count))
    next_piece += count
    PIECES += weapon_pieces[weapon]

pics = {}
level = Picture(90, 110, (70, 60, 90, 255))
level.rect(20, 20, 70, 90, (140, 110, 170, 255))
level.frame(GOLD, 3)
pics["TrialDoor/level.png"] = level
frame = Picture(18, 18, (20, 16, 12, 200))
frame.frame(GOLD, 1)
pics["TrialDoor/piece.png"] = frame
for piece in PIECES:
    p = Picture(40, 40)
    p.disc(20, 20, 18, (80, 80, 90, 255))
    p.disc(20, 20, 12, (130, 130, 140, 255))
    pics["Icon/p%d.png" % piece] = p
os.makedirs("packages/ui/TrialDoor.zib", exist_ok=True)
write_sheet("packages/ui/TrialDoor.zib", "TrialDoor", pics)

# ---- Template rows ------------------------------------------------------------------------------


def scene_row(level, number, scene, final, game_map, mobs, npc="", bgm="battle_1", config=1):
    row = {"id": level * 100 + number, "level": level, "type": 0, "scene": scene,
           "final": final, "firstEnter": 0, "map": game_map, "sp": "", "cardLotto0": "",
           "cardLotto1": "", "bgm": bgm, "itemId": 0, "loop": 0, "mapConfig": config,
           "randomMob": "", "randomMobWave": 0, "randomMobNum": 0, "mobs": mobs}
    if npc:
        row["npc"] = npc
    return row


TRIAL_MOBS = ["1101,0,0\n1103,1,0", "1101,0,0\n1103,1,0", "1102,0,0\n1102,1,300",
              "1101,0,0\n1101,1,0\n1102,2,0", "1103,0,0\n1102,1,0", "1102,0,0\n1103,1,0\n1101,2,0",
              "1101,0,0\n1102,1,0\n1103,2,300", "1102,0,0\n1102,1,0\n1103,2,0",
              "1103,0,0\n1103,1,0\n1102,2,0"]
level_rows = []
for n, mobs in enumerate(TRIAL_MOBS, start=91):
    level_rows.append((str(n * 100 + 1),
                       scene_row(n, 1, n * 10 + 1, 1, "temple_a", mobs, config=3)))
level_rows.append(("10001", scene_row(100, 1, 1001, 1, "cave_a", "1101,0,0\n1102,1,0\n1131,2,0",
                                      config=2)))
level_rows.append(("900301", scene_row(9003, 1, 90031, 1, "home_town", "",
                                       "3014,0,0,1\n3015,1,0,1", "main", 0)))
def add_rows(table, rows, indent="\t"):
    """Most tables the trials add to are laid out with tabs."""
    add_table_rows(table, rows, indent)


add_rows("levelData", level_rows)
add_rows("randLevelData", [("10001", {"id": 10001, "level": 100, "type": 0, "scene": 1001,
                                      "final": 1, "lottoMap": "2", "bgm": "battle_1",
                                      "loop": 0, "sp": ""})])


def desc_row(level, name, desc, kind, level_type, previous):
    return {"id": level, "name": name, "desc": desc, "energy": 0, "exp": 100 if kind == 0 else 0,
            "gold": 150 if kind == 0 else 0, "type": kind, "lottoId": 0,
            "levelType": level_type, "levelArg1": 0, "levelArg2": 0, "levelArg3": previous,
            "finishTime": 0, "remainBlood": 0, "levelPower": 0, "chapter": 0, "score1": 300,
            "score2": 250, "score3": 200, "score4": 150, "items": "", "Lotto1": 0, "Lotto2": 0,
            "Lotto3": 0, "Lotto4": 0, "Lotto5": 0, "enemy1": "Mountain Bandit" if kind == 0 else "",
            "enemy2": "", "enemy3": "", "weather": 0}


desc_rows = [(str(n), desc_row(n, "Trial %d" % (n - 90), "Trial %d of the trial tower." % (n - 90),
                               0, 9, n - 1 if n > 91 else 0)) for n in range(91, 101)]
desc_rows.append(("9003", desc_row(9003, "Trial Hub", "Where the trials begin.", 4, 0, 0)))
add_rows("levelDescData", desc_rows)

add_rows("NpcData", [
    (str(npc), {"id": npc, "name": name, "avatar": "villager", "avatarParams": "",
                "isTouch": 1, "res": "", "btnRes": "Input/btn_talk", "type": 1, "condition": 0,
                "conditionParams": "", "interaction": 1, "interactionParams": "%d|0" % panel_id,
                "idleAni": "idle", "scale": 1.0, "pos": "0|110", "shadow": 1, "isUnique": 0,
                "isStatic": 1})
    for npc, name, panel_id in ((3014, "Door Keeper", 37), (3015, "Trial Guide", 42))])

item_rows = []
for weapon, pieces in sorted(weapon_pieces.items()):
    name = WEAPONS[weapon][0]
    for i, piece in enumerate(pieces, start=1):
        item_rows.append((str(piece), {
            "id": piece, "name": "%s Shard %d" % (name, i), "dec": "A piece of the %s." % name,
            "type": 20, "color": 3, "icon": str(piece), "icon2": "", "stack": 1,
            "sellGold": 40, "isUse": 1}))
add_rows("ItemData", item_rows)
add_rows("MagicWeapenData", [
    (str(weapon), {"id": weapon, "name": WEAPONS[weapon][0], "skillID": WEAPONS[weapon][1],
                   "time": "1|2|4|8|12", "growth": "1|1.2|1.5|1.8|2.2", "ATK": 4, "DEF": 3,
                   "HP": 30, "CRITRATE": 1,
                   "item": "|".join(str(p) for p in weapon_pieces[weapon]),
                   "pet0": "", "pet1": "500013", "pet2": "500013|500029",
                   "pet3": "500213|500229", "pet4": "", "var0": "0.2|0.25|0.3|0.35|0.4",
                   "var1": "0.3|0.35|0.4|0.45|0.5", "var2": "0.2|0.25|0.3|0.35|0.4",
                   "scale": 1.0, "avatar": "elves_wisp"})
    for weapon in sorted(WEAPONS)])
add_rows("LangData", [
    ("594", {"id": 594, "name": "{num} trial times bought."}),
    ("608", {"id": 608, "name": "Leave the trial for the hub?"}),
], indent="  ")
