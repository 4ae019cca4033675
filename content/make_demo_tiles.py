#!/usr/bin/env python3
"""Writes files/map/tile/demo_ground.png, the one-picture tile set of the demo
maps: eight 32x32 tiles, four across (grass top, earth, stone, ledge, the left
and right slopes of a hill, a cloud, a bush). Run by hand after changing it;
the build never runs it."""
from pathlib import Path

from drawing import pixels_of, write_png

TILE, ACROSS, DOWN = 32, 4, 2

GRASS = (70, 160, 60, 255)
EARTH = (120, 80, 45, 255)
PEBBLE = (95, 62, 35, 255)
STONE = (130, 130, 140, 255)
DARK = (80, 80, 90, 255)
HILL = (50, 110, 70, 255)
CLOUD = (245, 245, 250, 255)
BUSH = (40, 130, 50, 255)
CLEAR = (0, 0, 0, 0)


def grass_top(x, y):
    return GRASS if y < 8 or (y < 11 and x % 5 == 0) else earth(x, y)


def earth(x, y):
    return PEBBLE if (x * 7 + y * 13) % 23 == 0 else EARTH


def stone(x, y):
    return DARK if x in (0, 31) or y in (0, 31) or (y == 15 and x < 20) else STONE


def ledge(x, y):
    return DARK if y < 4 else STONE if y < 12 else CLEAR


def hill_left(x, y):
    return HILL if y >= 31 - x else CLEAR


def hill_right(x, y):
    return HILL if y >= x else CLEAR


def cloud(x, y):
    inside = any((x - cx) ** 2 + (y - cy) ** 2 <= r * r
                 for cx, cy, r in ((10, 18, 8), (20, 14, 10), (25, 20, 6)))
    return CLOUD if inside and y < 26 else CLEAR


def bush(x, y):
    return BUSH if (x - 16) ** 2 + (y - 24) ** 2 <= 12 * 12 and y < 32 else CLEAR


TILES = [grass_top, earth, stone, ledge, hill_left, hill_right, cloud, bush]


def pixel(x, y):
    tile = TILES[(y // TILE) * ACROSS + x // TILE]
    return tile(x % TILE, y % TILE)


write_png(str(Path(__file__).parent / "files" / "map" / "tile" / "demo_ground.png"),
          ACROSS * TILE, DOWN * TILE, pixels_of(ACROSS * TILE, DOWN * TILE, pixel))
