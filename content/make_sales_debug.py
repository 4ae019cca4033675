#!/usr/bin/env python3
"""Writes the offer card's pictures (the "Sales" sheet: the card's back, its
close button, the buy button and its back, the glow of the material offers),
the advertisement pictures "Ad/<id>.jpg" of the advert offers, the developer
panel's layout "Debug.ExportJson" and the price text 6. Plain shapes, made
without any imaging library (the advertisement pictures are baseline JPEGs
of flat 8 x 8 blocks, written by the small encoder below). Run it from this
folder after changing it; the output is checked in."""
import os
import struct

from drawing import Picture, write_sheet
from layout import button, document, label, panel, widget, write_layout
from tables import add_rows

GOLD = (240, 200, 80, 255)
DEEP_RED = (120, 30, 30, 245)
RED = (200, 60, 50, 255)
PLATE = (36, 40, 56, 235)

# ---- The Sales sheet -----------------------------------------------------------------

pics = {}
back = Picture(500, 280)
back.rounded(DEEP_RED, GOLD, 18, 4)
back.rect(40, 60, 460, 64, GOLD)
pics["Menu/Sales/mainBack.png"] = back

close = Picture(48, 48)
close.disc(24, 24, 22, (250, 240, 220, 255))
close.disc(24, 24, 18, RED)
for i in range(-10, 11):
    close.rect(24 + i - 2, 24 + i - 2, 24 + i + 2, 24 + i + 2, (255, 255, 255, 255))
    close.rect(24 + i - 2, 24 - i - 2, 24 + i + 2, 24 - i + 2, (255, 255, 255, 255))
pics["Menu/Sales/close.png"] = close

btn_back = Picture(220, 64)
btn_back.rounded((60, 20, 20, 200), (150, 100, 40, 255), 24, 2)
pics["Menu/Level/btnBack.png"] = btn_back

buy = Picture(120, 40)
buy.rounded((230, 150, 40, 255), (255, 230, 150, 255), 14, 2)
pics["Menu/Level/btnLevelUp.png"] = buy

glow = Picture(300, 300)
for r in range(140, 0, -20):
    glow.disc(150, 150, r, (255, 220, 120, 40))
pics["Result/tOpen.png"] = glow

os.makedirs("packages/ui/Sales.zib", exist_ok=True)
write_sheet("packages/ui/Sales.zib", "Sales", pics)

# ---- Advertisement pictures: baseline JPEG of flat 8 x 8 blocks ---------------------

# The standard luminance DC code lengths (ITU T.81, Annex K): categories 0..11.
DC_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]


def dc_codes():
    codes, code, k = {}, 0, 0
    for length, count in enumerate(DC_BITS, start=1):
        for _ in range(count):
            codes[k] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def segment(marker, body):
    return struct.pack(">BBH", 0xFF, marker, len(body) + 2) + body


def jpeg_bytes(w, h, colour_of_block):
    """A w x h picture (multiples of 8) where block (bx, by) is one flat
    RGB colour. Quantisation 1 everywhere; every block codes its DC only."""
    out = b"\xff\xd8"
    out += segment(0xE0, b"JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00")
    out += segment(0xDB, b"\x00" + b"\x01" * 64)
    out += segment(0xC0, struct.pack(">BHHB", 8, h, w, 3) + b"\x01\x11\x00\x02\x11\x00\x03\x11\x00")
    out += segment(0xC4, b"\x00" + bytes(DC_BITS) + bytes(range(12)))
    # One AC code: end of block, the one-bit code 0.
    out += segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    out += segment(0xDA, b"\x03\x01\x00\x02\x00\x03\x00\x00\x3f\x00")
    codes = dc_codes()
    bits = []

    def put(value, length):
        for i in range(length - 1, -1, -1):
            bits.append((value >> i) & 1)

    previous = [0, 0, 0]
    for by in range(h // 8):
        for bx in range(w // 8):
            r, g, b = colour_of_block(bx, by)
            ycc = (0.299 * r + 0.587 * g + 0.114 * b,
                   128 - 0.168736 * r - 0.331264 * g + 0.5 * b,
                   128 + 0.5 * r - 0.418688 * g - 0.081312 * b)
            for c in range(3):
                dc = int(round(8 * (ycc[c] - 128)))
                diff = dc - previous[c]
                previous[c] = dc
                size = abs(diff).bit_length()
                code, length = codes[size]
                put(code, length)
                if size:
                    put(diff if diff > 0 else diff + (1 << size) - 1, size)
                put(0, 1)  # end of block
    while len(bits) % 8:
        bits.append(1)
    data = bytearray()
    for i in range(0, len(bits), 8):
        byte = 0
        for bit in bits[i:i + 8]:
            byte = (byte << 1) | bit
        data.append(byte)
        if byte == 0xFF:
            data.append(0)
    return out + bytes(data) + b"\xff\xd9"


AD_COLOURS = {2: (40, 90, 160), 3: (150, 60, 140), 5: (30, 120, 90), 6: (160, 100, 30),
              7: (90, 50, 150), 10: (170, 130, 20), 11: (40, 130, 140), 12: (140, 40, 50)}


def advert(base):
    def colour(bx, by):
        # A frame of gold blocks, a light band across the middle, the base
        # colour darkening toward the bottom.
        if bx in (0, 61) or by in (0, 35):
            return GOLD[:3]
        if 14 <= by <= 20 and 6 <= bx <= 55:
            return (245, 235, 210)
        k = 1.0 - by / 70.0
        return tuple(int(v * k) for v in base)
    return jpeg_bytes(496, 288, colour)


os.makedirs("files/ui/Ad", exist_ok=True)
for ad_id, base in AD_COLOURS.items():
    with open("files/ui/Ad/%d.jpg" % ad_id, "wb") as f:
        f.write(advert(base))

# ---- The developer panel ------------------------------------------------------------


def field(name, x, placeholder, text):
    return widget("TextField", name, x, 400, width=200, height=40, placeHolder=placeholder,
                  text=text, fontSize=20, anchorPointX=0.5, anchorPointY=0.5, ignoreSize=False,
                  touchAble=True)


BUTTONS = ["btn_1"] + ["btn_1_%d" % i for i in range(7)]
write_layout("Debug", document("Debug", ["Common.plist", "Button.plist"], [
    panel("Back", 100, 60, 600, 380, colour=PLATE),
    label("TxtTitle", 400, 440, "Developer", 22),
    label("TxtId", 190, 430, "id", 14),
    label("TxtNum", 410, 430, "number", 14),
    field("Input_2", 190, "id", ""),
    field("Input_Debug", 410, "number", "1"),
    button("Button_14", 650, 400, "Hide", 80, 40),
] + [button(name, 220 + (i % 4) * 120, 300 - (i // 4) * 70, name, 110, 48)
     for i, name in enumerate(BUTTONS)]))

# Text 6 is the offer card's price line; "|0|" is the price.
add_rows("LangData", {6: {"id": 6, "name": "Only |0|"}})

# The advert offer 5 as a store product, so its card's buy button has
# something to ask the store for; hidden from the main shop.
add_rows("ShopData", {5: {"id": 5, "name": "Jade bundle", "type": 2, "cost": 6, "payCode": "pc5",
                          "money": 0, "diamond": 60, "firstBuy": 0, "firstBuyDes": "",
                          "isShow": 0, "icon": "200007"}}, indent="\t")
