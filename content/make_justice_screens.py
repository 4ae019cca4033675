#!/usr/bin/env python3
"""Writes the chivalry quest screen ("XiaYi.ExportJson" and its row
"XiaYiList.ExportJson"), the key exchange dialog ("KeyExchangePanel.ExportJson"),
their pictures in the "Xiayi" sheet (the taken and locked reward covers, the
row's selection marks and the reward box) and the chivalry screen's texts 31
and 32. Plain shapes, made without any imaging library. Run it from this
folder after changing it; the output is checked in."""
import os

from drawing import Picture, write_sheet
from layout import button, document, image, label, panel, widget, write_layout
from tables import add_rows


GOLD = (240, 200, 80, 255)
BROWN = (90, 60, 40, 255)
PLATE = (36, 40, 56, 235)
ROW = (60, 50, 40, 230)

SHEETS = ["Common.plist", "Button.plist", "BattleEnd.plist", "Xiayi.plist"]

# ---- The Xiayi sheet ----------------------------------------------------------------

pics = {}
box = Picture(72, 72, (110, 80, 50, 255))
box.frame(GOLD, 3)
box.rect(30, 10, 42, 62, GOLD)
pics["Xiayi/box.png"] = box
taken = Picture(72, 72)
taken.disc(36, 36, 26, (60, 160, 70, 220))
taken.rect(22, 34, 50, 40, (255, 255, 255, 255))
pics["Xiayi/38.png"] = taken
locked = Picture(72, 72, (20, 20, 20, 170))
locked.rect(26, 30, 46, 52, (170, 170, 170, 255))
locked.rect(30, 20, 42, 30, (170, 170, 170, 255))
pics["Common/18.png"] = locked
on = Picture(24, 24)
on.disc(12, 12, 10, (240, 120, 40, 255))
pics["Common/39.png"] = on
off = Picture(24, 24)
off.disc(12, 12, 10, (90, 90, 90, 255))
pics["Common/33.png"] = off
os.makedirs("packages/ui/Xiayi.zib", exist_ok=True)
write_sheet("packages/ui/Xiayi.zib", "Xiayi", pics)

# ---- The chivalry quest screen ------------------------------------------------------


def reward_box(n, x):
    return image("ImgBack%d" % n, x, 120, "Xiayi/box.png", touchAble=True)


def step_mark(n, x):
    return image("ImgBack%d" % n, x, 172, "Common/37.png")


write_layout("XiaYi", document("XiaYi", SHEETS, [
    panel("Back", 30, 20, 740, 440, colour=PLATE),
    label("TxtTitle", 400, 435, "Chivalry quests", 24),
    button("BtnClose", 745, 435, "X", 44, 40),
    widget("ListView", "JusticeList", 50, 40, width=260, height=370, direction=1, gravity=2,
           itemMargin=4, touchAble=True),
    panel("Detail", 330, 200, 420, 210, [], colour=(230, 220, 190, 255)),
    label("Txt0Num", 345, 380, "", 16, left=True),
    label("Txt2Num", 345, 330, "", 16, left=True),
    label("Txt2", 345, 300, "", 16, left=True, width=130, height=60),
    reward_box(1, 420), reward_box(2, 540), reward_box(3, 660),
    image("ImgBack4", 300, 60, "Common/37.png", visible=False),
    step_mark(5, 420), step_mark(6, 540), step_mark(7, 660),
    button("BtnDo", 540, 50, "Challenge", 150, 48),
]))

write_layout("XiaYiList", {"textures": SHEETS, "widgetTree": panel("XiaYiList", 0, 0, 260, 64, [
    panel("Back", 0, 0, 260, 64, colour=ROW),
    image("Img0", 20, 32, "Common/33.png"),
    label("TxtXiaYi", 40, 44, "", 18, left=True),
    label("TxtTitle0", 40, 18, "", 14, left=True),
    image("Image1", 170, 20, "Common/37.png", scaleX=0.5, scaleY=0.5),
    image("Image2", 200, 20, "Common/37.png", scaleX=0.5, scaleY=0.5),
    image("Image3", 230, 20, "Common/37.png", scaleX=0.5, scaleY=0.5),
])})

# ---- The key exchange dialog --------------------------------------------------------

write_layout("KeyExchangePanel", {"textures": SHEETS, "widgetTree": panel(
    "KeyExchangePanel", 0, 0, 480, 300, [
        panel("Back", 0, 0, 480, 300, colour=PLATE),
        label("TxtDialog", 240, 250, "Keys open the sealed chests of the trials.", 18),
        label("TxtDes", 240, 170, "Keys are exchanged once a day.", 16),
        button("BtnClose", 455, 275, "X", 44, 40),
        button("BtnBuy", 240, 60, "Exchange", 150, 48),
    ])})

add_rows("LangData", {k: {"id": k, "name": v} for k, v in ((31, "A reward is waiting"),
                                                           (32, "Needs hero level {lv}"))})
