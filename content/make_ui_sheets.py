#!/usr/bin/env python3
"""Writes the UI pictures of the demo that are drawn in code: the frames the
panel frame, the alerts, the feedback caster, the item cells, the item tips
and the sell pop-ups use (with the items' "Icon/" pictures), added to the
"Common" sheet (its older frames are read back from the sheet and kept as they are),
the "Battle" sheet of the combo counter, the loose number pictures under
files/ui/Number/, the "slash" frame animation under files/effect/, the
page of the "guide_hand" skeleton and the reward panels' "Reward" sheet. Plain shapes in a few colours, made
without any imaging library. Run it from this folder after changing them."""
import os

from drawing import Picture, read_sheet, write_sheet


# Seven-segment digits, drawn in a cell.
SEGMENTS = {
    "0": "abcdef", "1": "bc", "2": "abged", "3": "abgcd", "4": "fgbc",
    "5": "afgcd", "6": "afgedc", "7": "abc", "8": "abcdefg", "9": "abcdfg",
}


def digit(pic, ox, w, h, ch, c):
    t = max(2, w // 7)
    m = h // 2
    seg = {
        "a": (ox + t, 2, ox + w - t, 2 + t),
        "g": (ox + t, m - t // 2, ox + w - t, m + t - t // 2),
        "d": (ox + t, h - 2 - t, ox + w - t, h - 2),
        "f": (ox + 2, 2, ox + 2 + t, m),
        "b": (ox + w - 2 - t, 2, ox + w - 2, m),
        "e": (ox + 2, m, ox + 2 + t, h - 2),
        "c": (ox + w - 2 - t, m, ox + w - 2, h - 2),
    }
    for s in SEGMENTS[ch]:
        pic.rect(*seg[s], c)


def digit_strip(cell_w, cell_h, colour):
    pic = Picture(cell_w * 10, cell_h)
    for i, ch in enumerate("0123456789"):
        digit(pic, i * cell_w, cell_w, cell_h, ch, colour)
    return pic


GOLD = (255, 225, 169, 255)
DARK = (28, 22, 16, 235)
BROWN = (120, 80, 40, 255)

# ---- Common: the older frames and the new ones --------------------------------

common_dir = "packages/ui/Common.zib"
common = read_sheet(common_dir, "Common")

plate = Picture(80, 15, (0, 0, 0, 200))
common["Common/lang.png"] = plate

toast = Picture(260, 48, (40, 28, 16, 230))
toast.frame(GOLD, 2)
common["Common/achAqutip.png"] = toast

dialog = Picture(300, 90, DARK)
dialog.frame(GOLD, 2)
common["Common/dlg_back.png"] = dialog

tip = Picture(27, 27, (20, 16, 12, 220))
tip.frame(BROWN, 2)
common["Common/back3.png"] = tip

box = Picture(48, 48, (50, 38, 26, 240))
box.frame(GOLD, 3)
common["Common/30.png"] = box

button = Picture(120, 44, BROWN)
button.frame(GOLD, 2)
common["Common/Button1.png"] = button

arrow = Picture(20, 14)
arrow.triangle_up(GOLD)
common["Common/selected.png"] = arrow

up = Picture(16, 20)
up.triangle_up((120, 230, 90, 255))
common["Common/upArrow.png"] = up

# The main shop's tab buttons: the current tab bright, the other dim.
tab_on = Picture(120, 44, (150, 96, 40, 255))
tab_on.frame(GOLD, 2)
common["Liudao/base1.png"] = tab_on
tab_off = Picture(120, 44, (70, 52, 36, 255))
tab_off.frame(BROWN, 2)
common["Liudao/base2.png"] = tab_off

# ---- Item cells, item tips and the sell pop-ups ----------------------------------

QUALITY = [(255, 255, 255, 255), (35, 226, 34, 255), (0, 162, 255, 255),
           (202, 51, 215, 255), (252, 199, 38, 255)]


def shade(c, f):
    return (int(c[0] * f), int(c[1] * f), int(c[2] * f), c[3])


# The cell backs: one family per back type (a thicker rim for each), one
# picture per quality colour.
for back in range(1, 5):
    for colour in range(1, 6):
        cell = Picture(72, 72, shade(QUALITY[colour - 1], 0.25))
        cell.frame(QUALITY[colour - 1], back + 1)
        common["Common/ditu%d_%d.png" % (back, colour)] = cell

chosen = Picture(76, 76)
chosen.frame(GOLD, 3)
common["Common/iselected.png"] = chosen

better = Picture(14, 18)
better.triangle_up((120, 230, 90, 255))
common["Common/arrow.png"] = better

worn = Picture(26, 16, (170, 40, 30, 255))
worn.frame(GOLD)
common["Common/yizhuangbei.png"] = worn

cut = Picture(250, 2, (160, 130, 90, 255))
common["Common/tips_cut.png"] = cut

box_off = Picture(28, 28, (30, 24, 18, 255))
box_off.frame(GOLD, 2)
common["Common/check_box.png"] = box_off
cross = Picture(28, 28)
cross.rect(7, 7, 21, 21, (120, 230, 90, 255))
common["Common/check_cross.png"] = cross

common["Common/slider_bar.png"] = Picture(240, 12, (60, 48, 36, 255))
common["Common/slider_progress.png"] = Picture(240, 12, (200, 160, 60, 255))
ball = Picture(24, 24, GOLD)
ball.frame(BROWN, 3)
common["Common/slider_ball.png"] = ball

# The tips' and pop-ups' button pictures, named as the screens load them.
for name, fill in (("equip.png", (60, 120, 60, 255)), ("xiexia.png", (120, 90, 40, 255)),
                   ("sell.png", (150, 110, 30, 255)), ("resolve.png", (110, 50, 120, 255)),
                   ("choose.png", (70, 70, 70, 255)), ("yixuanze.png", (60, 140, 60, 255)),
                   ("Gray3.png", (110, 110, 110, 255)), ("Red1.png", (170, 40, 30, 255))):
    b = Picture(80, 40, fill)
    b.frame(GOLD, 2)
    common[name] = b

# The hero screen's and the equipment workshop's tab pictures: the chosen tab bright, the others dim.
for name, fill in (("shuxing", (150, 70, 40, 255)), ("zhuangbei", (60, 100, 150, 255)),
                   ("daoju", (90, 130, 60, 255)), ("qianghua", (150, 100, 30, 255)),
                   ("xiangqian", (40, 120, 130, 255)), ("tunshi", (120, 60, 130, 255))):
    on = Picture(96, 36, fill)
    on.frame(GOLD, 2)
    common[name + ".png"] = on
    off = Picture(96, 36, shade(fill, 0.5))
    off.frame(BROWN, 2)
    common[name + "1.png"] = off

# The lock over a socket an equipment does not have.
lock = Picture(40, 40)
lock.rect(12, 18, 28, 36, (150, 150, 150, 255))
lock.rect(16, 22, 24, 36, (0, 0, 0, 0))
lock.rect(8, 4, 32, 22, (190, 160, 70, 255))
lock.rect(18, 10, 22, 16, (60, 40, 20, 255))
common["Common/lock.png"] = lock

# Item icons by their "icon" column, and the fallback "Icon/23.png": a
# shape per kind in the item's colour.
ICONS = {
    "23": ("plain", 1),
    "200001": ("plain", 1), "200002": ("plain", 2), "200003": ("plain", 2),
    "200004": ("plain", 1), "200005": ("plain", 3), "200006": ("plain", 3),
    "200007": ("plain", 5),
    "101001": ("blade", 2), "101002": ("blade", 3), "102001": ("armour", 1),
    "103001": ("armour", 2), "104001": ("armour", 1), "105001": ("ring", 2),
    "106001": ("ring", 3),
    "301001": ("gem", 1), "302001": ("gem", 1), "303001": ("gem", 2),
    "401001": ("potion", 1), "401002": ("potion", 1), "402001": ("potion", 3),
    "701001": ("ring", 4), "701002": ("ring", 3),
}
for icon, (shape, colour) in ICONS.items():
    c = QUALITY[colour - 1]
    p = Picture(60, 60)
    if shape == "blade":
        for k in range(40):
            p.rect(10 + k, 48 - k, 16 + k, 54 - k, c)
        p.rect(8, 44, 20, 56, BROWN)
    elif shape == "armour":
        p.rect(12, 10, 48, 50, c)
        p.rect(20, 18, 40, 42, shade(c, 0.6))
    elif shape == "ring":
        p.rect(14, 14, 46, 46, c)
        p.rect(22, 22, 38, 38, (0, 0, 0, 0))
    elif shape == "gem":
        p.triangle_up(c)
    elif shape == "potion":
        p.rect(22, 6, 38, 18, BROWN)
        p.rect(14, 18, 46, 54, c)
    else:
        p.rect(12, 12, 48, 48, c)
        p.frame(shade(c, 0.6), 2)
    common["Icon/%s.png" % icon] = p

# The skill screen: the book pictures (active books red, passive ones
# blue), the equip button's three faces (a plate in the middle of a wide
# transparent button, where its touches count), the tabs, the slot back, the
# upgrade button, the skills' icons and the diamond mark.
for name, fill in (("book1", (170, 60, 40, 255)), ("book", (50, 90, 160, 255))):
    b = Picture(70, 90, fill)
    b.rect(8, 8, 62, 82, shade(fill, 0.7))
    b.rect(14, 20, 56, 28, GOLD)
    b.frame(GOLD, 2)
    common["fightingSkill/%s.png" % name] = b
for name, fill in (("xiedai", (60, 130, 60, 255)), ("xiexia", (150, 90, 40, 255)),
                   ("weixue", (90, 90, 90, 255))):
    b = Picture(200, 100)
    b.rect(60, 20, 140, 80, fill)
    b.rect(60, 20, 140, 22, GOLD)
    b.rect(60, 78, 140, 80, GOLD)
    b.rect(60, 20, 62, 80, GOLD)
    b.rect(138, 20, 140, 80, GOLD)
    common["fightingSkill/%s.png" % name] = b
tab = Picture(60, 120, (80, 56, 36, 255))
tab.frame(GOLD, 2)
common["fightingSkill/tab.png"] = tab
slot = Picture(64, 64, (20, 16, 12, 230))
slot.frame(GOLD, 2)
common["fightingSkill/slot.png"] = slot
upgrade = Picture(100, 40, (160, 110, 30, 255))
upgrade.frame(GOLD, 2)
common["fightingSkill/shengji.png"] = upgrade
gem = Picture(20, 20)
gem.triangle_up((90, 200, 255, 255))
common["Common/icon_diamond.png"] = gem
SKILL_ICONS = {"skill_default": (70, 70, 70, 255), "s_whirlwind": (200, 200, 220, 255),
               "s_firewave": (230, 90, 30, 255), "s_battlecry": (220, 40, 40, 255),
               "s_ironskin": (140, 140, 150, 255), "s_secret": (150, 60, 190, 255)}
for name, fill in SKILL_ICONS.items():
    i = Picture(56, 56, shade(fill, 0.4))
    i.rect(12, 12, 44, 44, fill)
    i.frame(GOLD, 2)
    common["Input/%s.png" % name] = i

write_sheet(common_dir, "Common", common)

# ---- Battle: the mob's bar, its back and the ground shadow; the combo ---------
# ---- counter's back and word ---------------------------------------------------

battle = {}
bar_back = Picture(64, 10, (60, 40, 40, 255))
bar_back.frame((20, 20, 20, 255))
battle["Battle/mobBarBack.png"] = bar_back
battle["Battle/mobHpBar.png"] = Picture(60, 6, (210, 40, 30, 255))
shadow = Picture(64, 20)
for y in range(20):
    for x in range(64):
        dx = (x + 0.5 - 32) / 32
        dy = (y + 0.5 - 10) / 10
        d = dx * dx + dy * dy
        if d < 1:
            shadow.set(x, y, (0, 0, 0, int(110 * (1 - d))))
battle["Battle/shadow.png"] = shadow
back5 = Picture(260, 60, (0, 0, 0, 150))
battle["Battle/back5.png"] = back5
word = Picture(80, 40)
word.rect(4, 8, 76, 32, (255, 120, 40, 255))
battle["Battle/lianzhan.png"] = word
write_sheet("packages/ui/Battle.zib", "Battle", battle)

# ---- Loose number pictures ----------------------------------------------------

digit_strip(40, 48, (255, 200, 60, 255)).save("files/ui/Number/comNum.png")
digit_strip(30, 41, (255, 225, 169, 255)).save("files/ui/Number/powerNum.png")
digit_strip(24, 32, (255, 255, 255, 255)).save("files/ui/Number/damage.png")
digit_strip(32, 40, (255, 60, 40, 255)).save("files/ui/Number/critical.png")
plus = Picture(40, 40)
plus.rect(16, 4, 24, 36, GOLD)
plus.rect(4, 16, 36, 24, GOLD)
plus.save("files/ui/Number/powerPlus.png")

# ---- The "slash" frame animation: six frames of a widening stroke -------------

slash = {}
for i in range(6):
    p = Picture(64, 64)
    half = 4 + i * 5
    for k in range(-half, half):
        p.rect(32 + k, 32 - k - 2, 32 + k + 2, 32 - k + 2, (255, 255, 255, 255 - i * 30))
    slash["slash%d.png" % i] = p
write_sheet("files/effect", "slash", slash)

# ---- The guide hand's page ----------------------------------------------------

hand = Picture(32, 48)
hand.rect(10, 0, 22, 30, (250, 220, 190, 255))
hand.rect(4, 24, 28, 48, (250, 220, 190, 255))
hand.frame((90, 60, 40, 255), 1)
hand.save("files/spine/guide_hand.png")

# ---- Reward: the reward panels' buttons and marks -------------------------------
# The month card's buy and claim pictures, the achievement groups' chosen and
# plain buttons and the red dot of a group with a reward waiting.

reward_pics = {}
for name, fill, mark in (("buy.png", (170, 110, 30, 255), GOLD),
                         ("lingqu.png", (60, 130, 60, 255), GOLD)):
    b = Picture(140, 52, fill)
    b.frame(mark, 3)
    reward_pics[name] = b
on = Picture(120, 46, (150, 70, 40, 255))
on.frame(GOLD, 2)
reward_pics["Common/41.png"] = on
off = Picture(120, 46, (70, 50, 36, 255))
off.frame(BROWN, 2)
reward_pics["Common/40.png"] = off
dot = Picture(16, 16)
for y in range(16):
    for x in range(16):
        dx = x + 0.5 - 8
        dy = y + 0.5 - 8
        if dx * dx + dy * dy < 49:
            dot.set(x, y, (220, 30, 30, 255))
reward_pics["Common/point.png"] = dot
os.makedirs("packages/ui/Reward.zib", exist_ok=True)
write_sheet("packages/ui/Reward.zib", "Reward", reward_pics)
