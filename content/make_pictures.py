#!/usr/bin/env python3
"""Writes the demo's plain pictures, made without any imaging library: the
start-up pictures (files/ui/splash.png, notice.png: 800 x 480 in two colours
with a band across) and the battle's corner overlays of the low-hp warning
and the charm flash (files/effect/Screen/warning.png, charming.png). Run it
from this folder after changing the colours."""
import struct
import zlib


def png(path, width, height, colour, band):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        c = band if height // 3 <= y < 2 * height // 3 else colour
        rows.extend(bytes(c) * width)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


png("files/ui/splash.png", 800, 480, (24, 28, 40), (200, 160, 60))
png("files/ui/notice.png", 800, 480, (240, 236, 226), (120, 40, 30))
png("files/effect/Screen/warning.png", 160, 120, (120, 0, 0), (200, 20, 20))
png("files/effect/Screen/charming.png", 160, 120, (120, 20, 110), (230, 90, 200))
