#!/usr/bin/env python3
"""Writes the demo's frame-sequence distortion "wave_ring" (the frames a
frame effect shows one per 1/30 s over a unit): files/effect/wave_ring/0.png
(the picture the screen under the effect is copied into), 1.png and 2.png (a
ring growing, its colour channels the offset the distortion samples by) and
their mirrored twins 1_.png and 2_.png. Run it from this folder after
changing it; the outputs are checked in.
"""
import math
import os

from drawing import pixels_of, write_png

FOLDER = os.path.join("files", "effect", "wave_ring")
SIZE = 64


def ring(radius, mirrored):
    centre = (SIZE - 1) / 2.0

    def pixel(x, y):
        if mirrored:
            x = SIZE - 1 - x
        dx = x - centre
        dy = y - centre
        d = math.hypot(dx, dy)
        a = max(0.0, 1.0 - abs(d - radius) / 6.0)
        if a <= 0:
            return (128, 128, 0, 0)
        # Half grey is no offset; the ring pushes outwards.
        ox = int(128 + 100 * a * dx / max(d, 1.0))
        oy = int(128 + 100 * a * dy / max(d, 1.0))
        return (ox, oy, 0, int(255 * a))
    return pixel


def main():
    os.makedirs(FOLDER, exist_ok=True)
    write_png(os.path.join(FOLDER, "0.png"), SIZE, SIZE,
              pixels_of(SIZE, SIZE, lambda x, y: (0, 0, 0, 0)))
    for n, radius in ((1, 12), (2, 24)):
        for suffix, mirrored in (("", False), ("_", True)):
            write_png(os.path.join(FOLDER, "%d%s.png" % (n, suffix)), SIZE, SIZE,
                      pixels_of(SIZE, SIZE, ring(radius, mirrored)))


if __name__ == "__main__":
    main()
