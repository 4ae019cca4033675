#!/usr/bin/env python3
"""Writes the mail screens' layouts (the list "MailPanel.ExportJson", its row
"letter.ExportJson" and the opened letter "LetterPanel.ExportJson"), their
pictures in the "Mail" sheet (the row's backs and its three icons: unread,
read, attachments waiting), the rolling notice banner's back "BattleWin6.png"
in the "AdNotice" sheet, and the mail screens' texts 336, 342 and 343. Plain
shapes, made without any imaging library. Run it from this folder after
changing it; the output is checked in."""
import os

from drawing import Picture, write_sheet
from layout import button, image, label, panel, widget, write_layout
from tables import add_rows

GOLD = (240, 200, 80, 255)
PLATE = (36, 40, 56, 235)
PAPER = (232, 222, 196, 255)
INK = (70, 50, 30, 255)

SHEETS = ["Common.plist", "Button.plist", "Mail.plist"]

# ---- The Mail sheet -----------------------------------------------------------------


def envelope(fill, flap, open_flap=False):
    p = Picture(40, 30, fill)
    p.frame(INK, 2)
    for x in range(2, 38):
        # The flap's two edges meet in the middle.
        y = 28 - abs(x - 20) * 13 // 18 if not open_flap else 2 + abs(x - 20) * 13 // 18
        p.rect(x, y, x + 1, y + 2, flap)
    return p


pics = {}
row = Picture(300, 54, (70, 58, 44, 235))
row.frame((120, 100, 70, 255), 2)
pics["Mail/row.png"] = row
sel = Picture(300, 54, (120, 92, 52, 240))
sel.frame(GOLD, 3)
pics["Mail/row_sel.png"] = sel
pics["Mail/unread.png"] = envelope((250, 246, 230, 255), INK)
pics["Mail/read.png"] = envelope((170, 166, 150, 255), INK, open_flap=True)
gift = envelope((250, 246, 230, 255), INK)
gift.rect(16, 8, 24, 22, (200, 40, 40, 255))
gift.rect(10, 13, 30, 17, (200, 40, 40, 255))
pics["Mail/gift.png"] = gift
os.makedirs("packages/ui/Mail.zib", exist_ok=True)
write_sheet("packages/ui/Mail.zib", "Mail", pics)

banner = Picture(600, 47, (30, 22, 16, 210))
banner.frame(GOLD, 2)
banner.rect(2, 2, 598, 4, (120, 90, 40, 255))
os.makedirs("packages/ui/AdNotice.zib", exist_ok=True)
write_sheet("packages/ui/AdNotice.zib", "AdNotice", {"BattleWin6.png": banner})

# ---- The mail list ------------------------------------------------------------------

write_layout("MailPanel", {"textures": SHEETS, "widgetTree": panel("MailPanel", 0, 0, 340, 420, [
    panel("Back", 0, 0, 340, 420, colour=PLATE),
    label("TxtTitle", 170, 395, "Mail", 24),
    button("BtnClose", 315, 395, "X", 44, 40),
    widget("ScrollView", "RGrpList", 20, 70, width=300, height=300, innerWidth=300,
           innerHeight=300, direction=1, clipAble=True),
    button("BtnDelete", 170, 35, "Delete", 150, 44),
])})

write_layout("letter", {"textures": SHEETS, "widgetTree": panel("letter", 0, 0, 300, 54, [
    panel("GrpBack", 0, 0, 300, 54, [
        image("ImgBack0", 150, 27, "Mail/row.png"),
        image("ImgBack1", 150, 27, "Mail/row_sel.png"),
    ]),
    panel("GrpIcon", 0, 0, 54, 54, [
        image("ImgIcon0", 28, 27, "Mail/unread.png"),
        image("ImgIcon1", 28, 27, "Mail/read.png"),
        image("ImgIcon2", 28, 27, "Mail/gift.png"),
    ]),
    label("TxtTitle", 58, 36, "", 17, left=True),
    label("TxtFrom", 58, 14, "", 13, left=True),
    panel("GrpCenter", 0, 0, 300, 54, [
        button("BtnClose", 272, 27, "X", 36, 36),
    ], touchAble=True),
])})

# ---- The opened letter --------------------------------------------------------------


def box(n):
    return panel("GrpBox%d" % n, 16 + (n - 1) * 63, 90, 60, 60, colour=(200, 186, 150, 255))


write_layout("LetterPanel", {"textures": SHEETS, "widgetTree": panel(
    "LetterPanel", 0, 0, 340, 420, [
        panel("Back", 0, 0, 340, 420, colour=PAPER),
        label("TxtTitle", 45, 385, "", 20, left=True),
        label("TxtFrom", 45, 355, "", 15, left=True),
        label("TxtTime", 45, 330, "", 14, left=True),
        label("TxtContent", 25, 240, "", 15, left=True, areaWidth=290, areaHeight=120),
        box(1), box(2), box(3), box(4), box(5),
        button("BtnClose", 315, 395, "X", 44, 40),
        button("BtnExtract", 170, 40, "Take all", 150, 44),
    ])})

add_rows("LangData", {k: {"id": k, "name": v} for k, v in (
    (336, "This mail still holds attachments. Delete it anyway?"),
    (342, "Done"),
    (343, "Delete"))})
