#!/usr/bin/env python3
"""Writes the battle's end and pause screens of the demo: the layouts of the
battle entry card ("LevelInfoPanel"), the pause menu ("GamePausePanel"), the
revive offer ("BattleFailPanel"), the victory panel ("BattleWinPanel") and
the three power-trial panels ("PowerTrial", "PowerTrialWinPanel",
"PowerTrialFailPanel"); their pictures in the "BattleEnd" sheet (the grade
pictures, the switch knobs, the chivalry stars, the magic-item bar's slot
back), the boss views and pillars of the "Trial" sheet, and the loose
"Number/TimeOver.png" banner. Plain shapes in a few colours, made without
any imaging library. Run it from this folder after changing them."""
import os

from drawing import Picture, write_sheet
from layout import button, document, frame_button, image, label, panel, widget, write_layout

GOLD = (240, 200, 80, 255)
BROWN = (90, 60, 40, 255)
PLATE = (36, 40, 56, 235)


SHEETS = ["Common.plist", "Button.plist", "BattleEnd.plist"]

# ---- The battle entry card ---------------------------------------------------------

write_layout("LevelInfoPanel", document("LevelInfoPanel", SHEETS, [
    panel("Back", 60, 40, 680, 400, colour=PLATE),
    label("TxtTitle", 400, 410, "Level", 26),
    button("BtnClose", 700, 410, "X", 48, 40),
    panel("GrpRight", 80, 50, 640, 340, [
        label("TxtEnemyShow", 120, 300, "Enemies", 18),
        label("TxtEnemy1", 120, 268, "", 16),
        label("TxtEnemy3", 120, 242, "", 16),
        label("TxtEnemy2", 120, 216, "", 16),
        label("Txt1", 120, 176, "Drops", 18),
        widget("ScrollView", "itemDrop", 20, 80, width=600, height=80, direction=2,
               innerWidth=600, innerHeight=80),
        label("TxtTips", 320, 50, "", 14),
        button("BtnEasy", 420, 290, "Easy"),
        button("BtnHard", 420, 236, "Hard"),
        image("ImgBase_1", 500, 236, "Common/lock.png"),
        label("TxtLock", 420, 212, "Locked", 12),
        button("BtnHero", 420, 182, "Hero"),
        image("ImgBase", 500, 182, "Common/lock.png"),
        label("TxtLock1", 420, 158, "Locked", 12),
        button("BtnGo", 560, 100, "Go", 120, 56),
    ]),
]))

# ---- The pause menu ------------------------------------------------------------------

def switch_group(group, text_name, button_name, title, y):
    return panel(group, 40, y, 440, 50, [
        label(title.replace(" ", ""), 90, 25, title, 18),
        frame_button(button_name, 240, 25, "open.png"),
    ])


write_layout("GamePausePanel", document("GamePausePanel", SHEETS, [
    panel("GrpCenter", 160, 60, 480, 360, [
        panel("Back", 0, 0, 480, 360, colour=PLATE),
        label("TxtPause", 240, 330, "Paused", 24),
        panel("GrpTop", 0, 130, 480, 180, [
            switch_group("GrpAudio", "TxtEffectMic", "BtnEffectMusic", "Sound effects", 120),
            switch_group("GrpMusic", "TxtBackMic", "BtnBackMusic", "Music", 65),
            switch_group("GrpEff", "TxtEff", "BtnOn", "Screen effects", 10),
            label("TxtEffectMic", 400, 145, "", 16),
            label("TxtBackMic", 400, 90, "", 16),
            label("TxtEff", 400, 35, "", 16),
        ]),
        panel("GrpBottom", 0, 20, 480, 90, [
            button("BtnContinue", 140, 45, "Continue", 160, 52),
            button("BtnReturn", 340, 45, "Leave", 160, 52),
        ]),
    ]),
]))

# ---- The revive offer ----------------------------------------------------------------

write_layout("BattleFailPanel", document("BattleFailPanel", SHEETS, [
    panel("GrpCenter", 200, 90, 400, 300, [
        panel("Back", 0, 0, 400, 300, colour=PLATE),
        label("Txt1", 200, 262, "The hero has fallen", 24),
        panel("GrpItem", 164, 150, 72, 72),
        label("TxtRevive", 200, 124, "Revive here for 10 diamonds", 16),
        button("BtnRevive", 290, 60, "Revive", 140, 52),
        button("BtnBack", 110, 60, "Leave", 140, 52),
        button("BtnAds", 200, 0, "Advert", 100, 36),
        label("TxtAdsNum", 270, 0, "", 12),
    ]),
]))

# ---- The victory panel ---------------------------------------------------------------

grp1_lines = [label("Txt%d" % i, 200, 260 - 28 * i, "", 14) for i in range(1, 8)]
write_layout("BattleWinPanel", document("BattleWinPanel", SHEETS, [
    panel("GrpLeft", 30, 60, 360, 380, [
        panel("Back", 0, 0, 360, 380, colour=PLATE),
        label("TxtYou", 60, 340, "", 16),
        label("TxtLiang", 140, 340, "", 16),
        label("TxtZhong", 220, 340, "", 16),
        label("TxtCha", 300, 340, "", 16),
        label("TxtScore_1", 180, 280, "0", 36),
        panel("GrpScoreShow", 0, 60, 360, 160, [label("TxtScore", 180, 20, "", 16)]),
        image("Img1", 180, 170, "Battle/guo1.png"),
        button("BtnScore", 180, 30, "Score", 120, 40),
    ]),
    panel("GrpLeftXiaYi", 30, 60, 360, 380, [
        panel("Back", 0, 0, 360, 380, colour=PLATE),
        label("TxtTask", 180, 320, "", 16),
        label("TxtTaskResult", 180, 290, "", 16),
        label("TxtTask_0", 180, 250, "", 14),
        image("Img1", 110, 180, "Common/37.png"),
        image("Img2", 180, 180, "Common/37.png"),
        image("Img3", 250, 180, "Common/37.png"),
    ]),
    panel("GrpRight", 410, 130, 360, 310, [
        panel("Back", 0, 0, 360, 310, colour=PLATE),
        label("Txt1", 180, 285, "Level", 18),
        label("Txt2", 180, 255, "", 14),
        label("Txt1_4", 80, 215, "Time", 16),
        label("Txt2_4", 240, 215, "", 16),
        label("Txt1_3", 80, 185, "Gold", 16),
        label("Txt2_3", 240, 185, "", 16),
        label("Txt1_2", 80, 155, "Experience", 16),
        label("Txt2_2", 240, 155, "", 16),
        label("Txt1_1", 180, 120, "Award", 16),
        widget("ScrollView", "ItemGet", 10, 20, width=340, height=80, direction=2,
               innerWidth=340, innerHeight=80),
    ]),
    button("BtnBack", 470, 80, "Back", 110, 48),
    button("BtnAgain", 590, 80, "Again", 110, 48),
    button("BtnNext", 710, 80, "Next", 110, 48),
    panel("Grp1", 0, 0, 800, 480, [
        image("ImgFrame", 400, 240, "Common/dlg_back.png"),
        panel("GrpLines", 200, 80, 400, 300, grp1_lines),
        button("Btn1", 300, 90, "Help", 100, 40),
        button("BtnSure", 500, 90, "OK", 100, 40),
    ], colour=(0, 0, 0, 120)),
]))

# ---- The power-trial panels -----------------------------------------------------------

TRIAL_SHEETS = SHEETS + ["Trial.plist"]
pillars = [image("ImgZhuzi%d" % i, 80 + 110 * (i - 1), 60, "Trial/zhuzi.png")
           for i in range(1, 6)]
write_layout("PowerTrial", document("PowerTrial", TRIAL_SHEETS, [
    panel("Back", 40, 20, 720, 440, colour=PLATE),
    label("TxtTitle", 400, 430, "Power trial", 24),
    button("BtnClose", 730, 430, "X", 48, 40),
    label("TxtLevel", 120, 390, "Trial level", 16),
    label("TxtLevelNum", 220, 390, "1", 16),
    label("TxtDifficulty1", 120, 360, "Colour", 16),
    label("TxtDifficulty", 220, 360, "", 16),
    panel("GrpView", 80, 220, 480, 120, [
        panel("GrpView1", 0, 0, 150, 120),
        panel("GrpView2", 165, 0, 150, 120),
        panel("GrpView3", 330, 0, 150, 120),
    ]),
    panel("GrpZhuzi", 80, 90, 560, 120, pillars + [image("ImgMarker", 80, 60, "Trial/marker.png")]),
    label("TxtNum_0", 600, 390, "Crystals", 16),
    label("TxtRewardNum", 690, 390, "0", 16),
    label("TxtCysNum", 690, 360, "0", 16),
    panel("GrpBtn", 560, 40, 200, 180, [
        button("BtnBattle", 100, 140, "Battle", 150, 48),
        button("BtnFlush", 100, 85, "Refresh", 150, 44),
        label("TxtNum", 150, 55, "0", 14),
        button("BtnRule", 100, 20, "Rules", 150, 36),
    ]),
    label("TxtFinish", 400, 70, "Today's trial is done.", 18, visible=False),
    label("TxtFinish_1", 400, 44, "Come back tomorrow.", 14, visible=False),
    panel("Grp1", 200, 120, 400, 240, [
        label("TxtRule", 200, 150, "Five bosses a day. Each win pays crystals.", 14),
        button("BtnSure", 200, 40, "OK", 100, 40),
    ], colour=(20, 20, 30, 240), visible=False),
]))

write_layout("PowerTrialWinPanel", document("PowerTrialWinPanel", SHEETS, [
    panel("Back", 200, 110, 400, 260, colour=PLATE),
    label("Txt1", 400, 330, "Boss defeated", 24),
    label("Txt1_0_1", 360, 260, "Crystals", 18),
    label("TxtNum", 460, 260, "0", 18),
    button("BtnExit", 400, 160, "Leave", 150, 48),
]))

write_layout("PowerTrialFailPanel", document("PowerTrialFailPanel", SHEETS, [
    panel("Back", 200, 110, 400, 260, colour=PLATE),
    label("TxtTime", 400, 320, "The boss stands", 24),
    button("BtnRevive", 320, 180, "Again", 140, 48),
    button("BtnExit", 480, 180, "Leave", 140, 48),
]))

# ---- The BattleEnd sheet ---------------------------------------------------------------


def grade(fill, mark):
    p = Picture(120, 120)
    p.disc(60, 60, 56, BROWN)
    p.disc(60, 60, 50, fill)
    p.rect(60 - 30, 60 - 6, 60 + 30, 60 + 6, mark)
    return p


pics = {
    "Battle/excellent.png": grade((240, 190, 40, 255), (255, 255, 255, 255)),
    "Battle/fine1.png": grade((70, 170, 230, 255), (255, 255, 255, 255)),
    "Battle/zhong1.png": grade((90, 180, 90, 255), (255, 255, 255, 255)),
    "Battle/guo1.png": grade((150, 150, 150, 255), (255, 255, 255, 255)),
}
on = Picture(60, 30, (60, 150, 60, 255))
on.frame(GOLD, 2)
pics["open.png"] = on
off = Picture(60, 30, (150, 50, 40, 255))
off.frame(BROWN, 2)
pics["close.png"] = off
star = Picture(40, 40)
star.disc(20, 20, 17, GOLD)
pics["Common/36.png"] = star
dark = Picture(40, 40)
dark.disc(20, 20, 17, (90, 90, 90, 255))
pics["Common/37.png"] = dark
back = Picture(72, 72, (30, 30, 40, 200))
back.frame(GOLD, 2)
pics["Input/back.png"] = back
os.makedirs("packages/ui/BattleEnd.zib", exist_ok=True)
write_sheet("packages/ui/BattleEnd.zib", "BattleEnd", pics)

# ---- The Trial sheet: the boss views, the pillars and the marker ------------------------

trial = {}
view = Picture(140, 110, (70, 40, 40, 255))
view.disc(70, 60, 40, (200, 80, 60, 255))
view.frame(GOLD, 2)
trial["Trial/m_taotie_view.png"] = view
pillar = Picture(60, 110, (180, 160, 120, 255))
pillar.frame(BROWN, 3)
trial["Trial/zhuzi.png"] = pillar
marker = Picture(30, 30)
marker.triangle_up((240, 80, 60, 255))
trial["Trial/marker.png"] = marker
os.makedirs("packages/ui/Trial.zib", exist_ok=True)
write_sheet("packages/ui/Trial.zib", "Trial", trial)

# ---- The time-over banner -----------------------------------------------------------------

banner = Picture(360, 90, (150, 30, 30, 230))
banner.frame(GOLD, 4)
for i in range(6):
    banner.rect(40 + 48 * i, 30, 72 + 48 * i, 60, (255, 230, 200, 255))
os.makedirs("files/ui/Number", exist_ok=True)
banner.save("files/ui/Number/TimeOver.png")
