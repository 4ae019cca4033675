"""Pictures drawn in code for the demo content, shared by the make_*.py
scripts: PNG writing and reading (8-bit RGB or RGBA, no interlace), an RGBA
picture with a few drawing operations, and format-2 sprite sheets packed in
name order. No imaging library is needed."""
import math
import os
import re
import struct
import zlib


# ---- PNG ----------------------------------------------------------------------


def png_bytes(width, height, pixels, alpha=True):
    """pixels: width * height * 4 bytes of RGBA (3 of RGB without alpha),
    row by row from the top."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    stride = width * (4 if alpha else 3)
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        rows.extend(pixels[y * stride:(y + 1) * stride])
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def write_png(path, width, height, pixels, alpha=True):
    """Writes png_bytes to path, making its folder."""
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as f:
        f.write(png_bytes(width, height, pixels, alpha))


def pixels_of(width, height, pixel):
    """The bytes of a picture given pixel(x, y) -> a colour tuple, y from the
    top."""
    out = bytearray()
    for y in range(height):
        for x in range(width):
            out.extend(bytes(pixel(x, y)))
    return out


def read_png(path):
    """(width, height, RGBA bytes) of an 8-bit RGBA PNG."""
    data = open(path, "rb").read()
    pos = 8
    idat = b""
    width = height = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 6, "only 8-bit RGBA sheets are read back"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 4
    out = bytearray(width * height * 4)
    prev = bytearray(stride)
    i = 0
    for y in range(height):
        kind = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0
            b = prev[x]
            c = prev[x - 4] if x >= 4 else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        out[y * stride:(y + 1) * stride] = line
        prev = line
    return width, height, out


# ---- Pictures -----------------------------------------------------------------


class Picture:
    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.w, self.h = width, height
        self.px = bytearray(bytes(fill) * (width * height))

    def get(self, x, y):
        i = (y * self.w + x) * 4
        return tuple(self.px[i:i + 4])

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 4
            self.px[i:i + 4] = bytes(c)

    def blend(self, x, y, c):
        """c over the pixel, by c's alpha."""
        if not (0 <= x < self.w and 0 <= y < self.h):
            return
        r, g, b, a = self.get(x, y)
        k = c[3] / 255.0
        out_a = c[3] + a * (1 - k)
        if out_a <= 0:
            return
        mix = [int((c[i] * c[3] + (r, g, b)[i] * a * (1 - k)) / out_a) for i in range(3)]
        self.set(x, y, (mix[0], mix[1], mix[2], int(out_a)))

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            for x in range(max(0, x0), min(self.w, x1)):
                self.set(x, y, c)

    def frame(self, c, t=1):
        self.rect(0, 0, self.w, t, c)
        self.rect(0, self.h - t, self.w, self.h, c)
        self.rect(0, 0, t, self.h, c)
        self.rect(self.w - t, 0, self.w, self.h, c)

    def triangle_up(self, c):
        for y in range(self.h):
            half = (y * self.w) // (2 * self.h)
            self.rect(self.w // 2 - half, y, self.w // 2 + half + 1, y + 1, c)

    def rounded(self, fill, edge, radius, border=2):
        """A plate with rounded corners filling the picture."""
        for y in range(self.h):
            for x in range(self.w):
                dx = max(radius - x, 0, x - (self.w - 1 - radius))
                dy = max(radius - y, 0, y - (self.h - 1 - radius))
                d = math.hypot(dx, dy)
                if d > radius:
                    continue
                self.set(x, y, edge if d > radius - border or
                         x < border or y < border or
                         x >= self.w - border or y >= self.h - border else fill)

    def disc(self, cx, cy, r, c):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d <= r:
                    a = min(1.0, r - d + 0.5)
                    self.blend(x, y, (c[0], c[1], c[2], int(c[3] * a)))

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                c = other.get(x, y)
                if c[3]:
                    self.blend(ox + x, oy + y, c)

    def save(self, path):
        write_png(path, self.w, self.h, self.px)


# ---- Sheets -------------------------------------------------------------------


def pack(pictures, max_width=512):
    """Shelf packing in name order, one pixel apart: name -> (x, y)."""
    x = y = shelf = width = 0
    places = {}
    for name in sorted(pictures):
        p = pictures[name]
        if x and x + p.w > max_width:
            x, y, shelf = 0, y + shelf + 1, 0
        places[name] = (x, y)
        x += p.w + 1
        shelf = max(shelf, p.h)
        width = max(width, x - 1)
    return places, width, y + shelf


def write_sheet(folder, sheet, pictures):
    """The page folder/sheet.png and its format-2 frame list sheet.plist."""
    places, w, h = pack(pictures)
    page = Picture(w, h)
    for name, (x, y) in places.items():
        p = pictures[name]
        for row in range(p.h):
            start = (row * p.w) * 4
            dst = ((y + row) * w + x) * 4
            page.px[dst:dst + p.w * 4] = p.px[start:start + p.w * 4]
    page.save(os.path.join(folder, sheet + ".png"))
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
             '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
             '<plist version="1.0">', '<dict>', '\t<key>frames</key>', '\t<dict>']
    for name in sorted(pictures):
        p = pictures[name]
        x, y = places[name]
        lines += ['\t\t<key>%s</key>' % name, '\t\t<dict>',
                  '\t\t\t<key>frame</key>', '\t\t\t<string>{{%d,%d},{%d,%d}}</string>' % (x, y, p.w, p.h),
                  '\t\t\t<key>offset</key>', '\t\t\t<string>{0,0}</string>',
                  '\t\t\t<key>rotated</key>', '\t\t\t<false/>',
                  '\t\t\t<key>sourceColorRect</key>',
                  '\t\t\t<string>{{0,0},{%d,%d}}</string>' % (p.w, p.h),
                  '\t\t\t<key>sourceSize</key>', '\t\t\t<string>{%d,%d}</string>' % (p.w, p.h),
                  '\t\t</dict>']
    lines += ['\t</dict>', '\t<key>metadata</key>', '\t<dict>',
              '\t\t<key>format</key>', '\t\t<integer>2</integer>',
              '\t\t<key>size</key>', '\t\t<string>{%d,%d}</string>' % (w, h),
              '\t\t<key>textureFileName</key>', '\t\t<string>%s.png</string>' % sheet,
              '\t</dict>', '</dict>', '</plist>', '']
    with open(os.path.join(folder, sheet + ".plist"), "w") as f:
        f.write("\n".join(lines))


def read_sheet(folder, sheet):
    """The frames of a sheet written by write_sheet or sheetpack (format 2,
    not rotated, untrimmed)."""
    text = open(os.path.join(folder, sheet + ".plist")).read()
    w, h, px = read_png(os.path.join(folder, sheet + ".png"))
    frames = {}
    for name, x, y, fw, fh in re.findall(
            r"<key>([^<]+\.png)</key>\s*<dict>\s*<key>frame</key>\s*"
            r"<string>\{\{(\d+),(\d+)\},\{(\d+),(\d+)\}\}</string>", text):
        x, y, fw, fh = int(x), int(y), int(fw), int(fh)
        p = Picture(fw, fh)
        for row in range(fh):
            src = ((y + row) * w + x) * 4
            p.px[row * fw * 4:(row + 1) * fw * 4] = px[src:src + fw * 4]
        frames[name] = p
    return frames
