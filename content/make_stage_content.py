#!/usr/bin/env python3
"""Writes the stages of the first chapter and what they show, made without any
imaging library. Run it from this folder after changing it; the outputs are
checked in.

- files/map/tile/: the maps the levels of chapter 1 name ("forest_a",
  "forest_b", "cave_a", "cave_b", "temple_a", "temple_b") and the home
  town's ("home_town") and chapter 1's camp ("forest_camp"), drawn from the
  tiles of demo_ground.png and two image-collection tile sets whose tiles are
  frames of the map-object sheets. Each has the act area, the hero's and the
  mobs' spawn points, item and NPC points, the portals its scene links
  ("door_right", "door_left", "exit"), the ground and a box the hero may jump
  through from below and from the right (isThrough 11), a slope, a platform
  that starts moving once the hero lands on it, a crushing one ("3|2|1"), a
  borderline and skeleton decorations; some add a vanishing platform, lights
  and an interaction area ("forest_a" a trap area with a skill and a teleport
  to its door). "forest_loop" is a looping stage 1600 pixels wide.
- files/map/mapobj/: the map-object sheets "yun" (clouds) and "forest" (a
  tree, a rock, a fence, a sign), format-2 frame sheets over one page each.
- files/spine/: the portal "portal_gate" ("open", "close", "break"), its go
  effect "portal_go" ("go"), the platforms "plat_board", "plat_crush"
  ("idle", "show", "fade") and "plat_vanish" ("idle_1", "trans_1_2",
  "trans_2_1"), and the decorations "deco_torch" and "deco_grass"; each plays
  an animation named like itself.
"""
import os

from drawing import pixels_of, write_png
from make_battle_effects import blocks, fade, write_skeleton

TILE = 32
ROWS = 15
HEIGHT = ROWS * TILE

# Gids: demo_ground.png (8 tiles), then the two image collections.
GRASS, EARTH, STONE, LEDGE, HILL_L, HILL_R, CLOUD, BUSH = range(1, 9)
CLOUD_A, CLOUD_B = 9, 10
TREE, ROCK, FENCE, SIGN = 11, 12, 13, 14

SHEETS = {
    "yun": {"yun/cloud_a.png": (0, 0, 96, 48, (240, 240, 250, 230)),
            "yun/cloud_b.png": (0, 50, 64, 32, (225, 230, 245, 220))},
    "forest": {"forest/tree.png": (0, 0, 64, 128, (40, 110, 50, 255)),
               "forest/rock.png": (66, 0, 48, 32, (120, 120, 128, 255)),
               "forest/fence.png": (66, 34, 64, 32, (150, 105, 60, 255)),
               "forest/sign.png": (66, 68, 32, 48, (170, 130, 80, 255))},
}


# ---- Frame sheets -----------------------------------------------------------

def write_sheet(name, frames):
    folder = os.path.join("files", "map", "mapobj")
    width = max(x + w for x, _y, w, _h, _c in frames.values())
    height = max(y + h for _x, y, _w, h, _c in frames.values())
    page = name + ".png"
    write_png(os.path.join(folder, page), width, height,
              pixels_of(width, height, blocks(width, height, list(frames.values()))))
    entries = []
    for frame, (x, y, w, h, _c) in sorted(frames.items()):
        entries.append(
            "\t\t<key>%s</key>\n\t\t<dict>\n"
            "\t\t\t<key>frame</key>\n\t\t\t<string>{{%d,%d},{%d,%d}}</string>\n"
            "\t\t\t<key>offset</key>\n\t\t\t<string>{0,0}</string>\n"
            "\t\t\t<key>rotated</key>\n\t\t\t<false/>\n"
            "\t\t\t<key>sourceColorRect</key>\n\t\t\t<string>{{0,0},{%d,%d}}</string>\n"
            "\t\t\t<key>sourceSize</key>\n\t\t\t<string>{%d,%d}</string>\n"
            "\t\t</dict>\n" % (frame, x, y, w, h, w, h, w, h))
    with open(os.path.join(folder, name + ".plist"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
                '<plist version="1.0">\n<dict>\n\t<key>frames</key>\n\t<dict>\n')
        f.write("".join(entries))
        f.write("\t</dict>\n\t<key>metadata</key>\n\t<dict>\n"
                "\t\t<key>format</key>\n\t\t<integer>2</integer>\n"
                "\t\t<key>realTextureFileName</key>\n\t\t<string>%s</string>\n"
                "\t\t<key>size</key>\n\t\t<string>{%d,%d}</string>\n"
                "\t\t<key>textureFileName</key>\n\t\t<string>%s</string>\n"
                "\t</dict>\n</dict>\n</plist>\n" % (page, width, height, page))


# ---- Skeletons ----------------------------------------------------------------

def one_slot(name, slot, width, height, y, animations, extra_bones=(), extra_slots=(),
             extra_skin=None):
    skin = {slot: {slot: {"width": width, "height": height}}}
    skin.update(extra_skin or {})
    return {
        "skeleton": {"hash": name, "width": width, "height": height},
        "bones": [{"name": "root"}, {"name": slot, "parent": "root", "y": y}] + list(extra_bones),
        "slots": [{"name": slot, "bone": slot, "attachment": slot}] + list(extra_slots),
        "skins": {"default": skin},
        "animations": animations,
    }


def colour(slot, keys):
    return {"slots": {slot: {"color": fade(keys)}}}


def board(name, width, height, rgb, animations):
    # The node's origin is the platform's lower-left corner.
    doc = one_slot(name, "board", width, height, height / 2, animations)
    doc["bones"][1]["x"] = width / 2
    write_skeleton(name, (256, 32), {"board": (0, 0, width, height, rgb + (255,))}, doc)


def platforms():
    steady = colour("board", [(0, "ffffffff"), (1.0, "ffffffff")])
    board("plat_board", 128, 24, (150, 105, 60), {"plat_board": steady})
    board("plat_crush", 128, 24, (160, 90, 80), {
        "plat_crush": steady,
        "idle": colour("board", [(0, "ffffffff"), (0.5, "e0d0d0ff"), (1.0, "ffffffff")]),
        "fade": colour("board", [(0, "ffffffff"), (0.4, "ffffff00")]),
        "show": colour("board", [(0, "ffffff00"), (0.4, "ffffffff")]),
    })
    board("plat_vanish", 96, 24, (90, 140, 170), {
        "plat_vanish": steady,
        "idle_1": colour("board", [(0, "ffffffff"), (0.6, "d0e8ffff"), (1.2, "ffffffff")]),
        "trans_1_2": colour("board", [(0, "ffffffff"), (0.4, "ffffff00")]),
        "trans_2_1": colour("board", [(0, "ffffff00"), (0.4, "ffffffff")]),
    })


def portal():
    gate = one_slot("portal_gate", "gate", 96, 176, 88, {
        "open": colour("gate", [(0, "a0e0ffff"), (0.5, "ffffffff"), (1.0, "a0e0ffff")]),
        "close": colour("gate", [(0, "505060ff"), (1.0, "505060ff")]),
        "break": {"bones": {"gate": {"scale": [{"time": 0, "x": 1, "y": 1},
                                               {"time": 0.25, "x": 1.15, "y": 1.05},
                                               {"time": 0.5, "x": 1, "y": 1}]}},
                  "slots": {"gate": {"color": fade([(0, "505060ff"), (0.25, "ffffffff"),
                                                    (0.5, "a0e0ffff")])}}},
    })
    write_skeleton("portal_gate", (128, 256), {"gate": (0, 0, 96, 176, (120, 170, 220, 200))}, gate)
    go = one_slot("portal_go", "arrow", 32, 32, 0, {
        "go": {"bones": {"arrow": {"translate": [{"time": 0, "x": 0, "y": 0},
                                                 {"time": 0.4, "x": 0, "y": 16},
                                                 {"time": 0.8, "x": 0, "y": 0}]}}},
    })
    write_skeleton("portal_go", (64, 64), {"arrow": (0, 0, 32, 32, (255, 220, 90, 255))}, go)


def decorations():
    torch = one_slot("deco_torch", "flame", 16, 24, 52, {
        "deco_torch": colour("flame", [(0, "ffd060ff"), (0.15, "ff9030ff"), (0.3, "ffd060ff")]),
    }, extra_bones=[{"name": "post", "parent": "root", "y": 20}],
        extra_slots=[{"name": "post", "bone": "post", "attachment": "post"}],
        extra_skin={"post": {"post": {"width": 6, "height": 40}}})
    write_skeleton("deco_torch", (64, 64), {"flame": (0, 0, 16, 24, (255, 200, 80, 255)),
                                            "post": (20, 0, 6, 40, (90, 60, 40, 255))}, torch)
    grass = one_slot("deco_grass", "tuft", 48, 24, 12, {
        "deco_grass": {"bones": {"tuft": {"rotate": [{"time": 0, "angle": -4},
                                                     {"time": 0.8, "angle": 4},
                                                     {"time": 1.6, "angle": -4}]}}},
    })
    write_skeleton("deco_grass", (64, 32), {"tuft": (0, 0, 48, 24, (60, 150, 60, 255))}, grass)


# ---- Maps ------------------------------------------------------------------------

def file_y(y, h=0):
    """Object y as the editor writes it (down from the top) from a y-up value."""
    return HEIGHT - y - h


def props(values):
    if not values:
        return ""
    rows = "".join('    <property name="%s" value="%s"/>\n' % (k, v) for k, v in values.items())
    return "   <properties>\n" + rows + "   </properties>\n"


class Stage:
    def __init__(self, name, columns, comment):
        self.name = name
        self.columns = columns
        self.comment = comment
        self.layers = {n: [[0] * columns for _ in range(ROWS)]
                       for n in ("layer1", "layer2", "layer3", "layer4", "layer5", "layer5_1",
                                 "layer6", "layer7")}
        self.groups = {}
        self.next_id = 1

    @property
    def width(self):
        return self.columns * TILE

    def tile(self, layer, column, row, gid):
        if 0 <= column < self.columns and 0 <= row < ROWS:
            self.layers[layer][row][column] = gid

    def fill(self, layer, x, y, w, h, gid):
        """Tiles over a y-up pixel rectangle."""
        for column in range(x // TILE, (x + w + TILE - 1) // TILE):
            for row in range(ROWS - (y + h + TILE - 1) // TILE, ROWS - y // TILE):
                self.tile(layer, column, row, gid)

    def obj(self, group, name, x, y, w=None, h=None, values=None, points=None):
        body = props(values)
        attrs = 'id="%d" name="%s" x="%g"' % (self.next_id, name, x)
        self.next_id += 1
        if points is not None:
            attrs += ' y="%g"' % file_y(y)
            body += '   <polyline points="%s"/>\n' % " ".join("%g,%g" % p for p in points)
        elif w is None:
            attrs += ' y="%g"' % file_y(y)
            body += "   <point/>\n"
        else:
            attrs += ' y="%g" width="%g" height="%g"' % (file_y(y, h), w, h)
        self.groups.setdefault(group, []).append(
            "  <object %s>\n%s  </object>\n" % (attrs, body) if body else
            "  <object %s/>\n" % attrs)

    def write(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
               "<!-- %s -->\n" % self.comment,
               '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" '
               'renderorder="right-down" width="%d" height="%d" tilewidth="%d" tileheight="%d" '
               'infinite="0">\n' % (self.columns, ROWS, TILE, TILE),
               ' <tileset firstgid="1" name="demo_ground" tilewidth="32" tileheight="32" '
               'tilecount="8" columns="4">\n'
               '  <image source="demo_ground.png" width="128" height="64"/>\n </tileset>\n']
        first = CLOUD_A
        for sheet in ("yun", "forest"):
            frames = sorted(SHEETS[sheet].items())
            wmax = max(f[2] for _n, f in frames)
            hmax = max(f[3] for _n, f in frames)
            out.append(' <tileset firstgid="%d" name="%s" tilewidth="%d" tileheight="%d" '
                       'tilecount="%d" columns="0">\n' % (first, sheet, wmax, hmax, len(frames)))
            out.append('  <grid orientation="orthogonal" width="1" height="1"/>\n')
            order = list(SHEETS[sheet].keys())
            for i, frame in enumerate(order):
                _x, _y, w, h, _c = SHEETS[sheet][frame]
                out.append('  <tile id="%d">\n   <image width="%d" height="%d" source="%s"/>\n'
                           '  </tile>\n' % (i, w, h, frame))
            out.append(" </tileset>\n")
            first += len(order)
        for i, (name, cells) in enumerate(self.layers.items()):
            out.append(' <layer id="%d" name="%s" width="%d" height="%d">\n'
                       '  <data encoding="csv">\n' % (i + 1, name, self.columns, ROWS))
            out.append(",\n".join(",".join(str(c) for c in row) for row in cells))
            out.append("\n</data>\n </layer>\n")
        for i, (group, objects) in enumerate(self.groups.items()):
            out.append(' <objectgroup id="%d" name="%s">\n' % (20 + i, group))
            out.extend(objects)
            out.append(" </objectgroup>\n")
        out.append("</map>\n")
        with open(os.path.join("files", "map", "tile", self.name + ".tmx"), "w") as f:
            f.write("".join(out))


def scenery(s, seed):
    """Hills, clouds, bushes, trees, fences and the ground's two rows."""
    for c in range(s.columns):
        if (c + seed) % 10 in (2, 3):
            s.tile("layer1", c, 12, HILL_L if (c + seed) % 10 == 2 else HILL_R)
        if (c * 7 + seed) % 13 == 0:
            s.tile("layer2", c, 2 + (c + seed) % 3, CLOUD)
        if (c * 5 + seed) % 11 == 0:
            s.tile("layer3", c, 12, BUSH)
        if (c * 3 + seed) % 17 == 0:
            s.tile("layer4", c, 12, TREE)
        s.tile("layer5", c, 13, GRASS)
        s.tile("layer5", c, 14, EARTH)
    s.tile("layer5_1", 4 + seed % 3, 12, FENCE)
    s.tile("layer6", 9 + seed % 4, 13, ROCK)
    s.tile("layer7", 15 + seed % 5, 3, CLOUD_A)
    s.tile("layer4", 2, 12, SIGN)


def common(s, portals, mobs=3, lights=False, vanish=False, interaction=False, trap=False,
           glow=False):
    """The groups every stage of the chapter has; portals: (name, x, values)."""
    w = s.width
    s.obj("actArea", "actArea", 0, 32, w, 208)
    s.obj("spawnInfo", "heroSpawn", 160, 100)
    for i in range(mobs):
        s.obj("spawnInfo", "mob%d" % (i + 1), 600 + 350 * i, 64,
              values={"spawnX": 0, "spawnY": 0, "type": 0})
    s.obj("spawnInfo", "mob_near", 0, 64, values={"spawnX": 300, "spawnY": 10, "type": 1})
    s.obj("item", "item1", 700, 64)
    s.obj("item", "item2", 1000, 64, values={"moveType": 1, "speed": 1, "distance": 80})
    s.obj("npc", "npc1", 360, 64)
    s.obj("npc", "npc2", 900, 64)
    for name, x, values in portals:
        s.obj("port", name, x, 32, 100, 192, values=values)

    s.obj("plat", "ground", 0, 0, w, 64, values={"type": 1})
    s.obj("plat", "box", 416, 64, 128, 64, values={"type": 4, "isThrough": 11})
    s.fill("layer5", 416, 64, 128, 64, STONE)
    # Up from the ground at 640 to 100 above it, then flat.
    s.obj("plat", "slope", 640, 64, values={"type": 9}, points=[(0, 0), (200, -100), (320, -100)])
    s.fill("layer5", 840, 132, 120, 32, LEDGE)
    s.obj("plat", "mover", 1080, 200, 128, 24,
          values={"type": 4, "moveType": 1, "speed": 2, "distance": 200, "heroTrigger": 1,
                  "res": "plat_board"})
    s.obj("plat", "crusher", 1420, 150, 128, 24,
          values={"type": 4, "behavior": 1, "behaviorParams": "3|2|1", "res": "plat_crush"})
    if vanish:
        s.obj("plat", "vanisher", 1240, 260, 96, 24,
              values={"type": 4, "behavior": 2, "behaviorParams": "1.5", "res": "plat_vanish"})
    s.obj("borderline", "left_wall", 40, 32, points=[(0, 0), (0, -100)])
    s.obj("layer5", "deco_torch", 380, 64)
    s.obj("layer6", "deco_grass", 1300, 20)
    if lights:
        s.obj("light", "dark", 0, 0, w, 480, values={"type": 0})
        s.obj("light", "glow", 500, 64, 200, 200, values={"type": 1})
    if glow:
        # A faint glow where the first fight starts.
        s.obj("light", "glow", 200, 64, 240, 200, values={"type": 1})
    if interaction:
        s.obj("interactionArea", "vent", 1700, 64, 80, 40, values={"skill": 50401})
    if trap:
        # Thorns by the left edge that hit the hero every 2 s while he stands
        # in them, and a shortcut that takes him to the door as he steps on it.
        s.obj("interactionArea", "thorns", 0, 64, 120, 100, values={"skill": 50402})
        s.obj("interactionArea", "shortcut", 1500, 64, 60, 120,
              values={"behavior": 1, "behaviorParams": "door_right"})


def loop_stage(s):
    """A stage that loops: one ground under the whole act area (its y and
    height as drawn), the box and the mover copied one map width along."""
    w = s.width
    s.obj("actArea", "actArea", 0, 0, w, 64)
    s.obj("spawnInfo", "heroSpawn", 160, 100)
    for i in range(3):
        s.obj("spawnInfo", "mob%d" % (i + 1), 500 + 400 * i, 64,
              values={"spawnX": 0, "spawnY": 0, "type": 0})
    s.obj("item", "item1", 700, 64)
    s.obj("plat", "ground", 0, 0, w, 64, values={"type": 1})
    s.obj("plat", "box", 416, 64, 128, 64, values={"type": 4, "isThrough": 11})
    s.fill("layer5", 416, 64, 128, 64, STONE)
    s.obj("plat", "mover", 1080, 200, 128, 24,
          values={"type": 4, "moveType": 1, "speed": 2, "distance": 200, "res": "plat_board"})
    s.obj("layer5", "deco_torch", 380, 64)
    s.obj("layer6", "deco_grass", 1300, 20)
    s.obj("light", "glow", 500, 64, 200, 200, values={"type": 1})
    # No portal: the way on is to fight.
    s.groups.setdefault("port", [])


def town(s):
    """The home town: ground, the hero's landing, two NPC points, no mobs."""
    w = s.width
    s.obj("actArea", "actArea", 0, 32, w, 208)
    s.obj("spawnInfo", "heroSpawn", 160, 100)
    s.obj("npc", "npc1", 480, 64)
    s.obj("npc", "npc2", 820, 64)
    s.obj("plat", "ground", 0, 0, w, 64, values={"type": 1})
    s.obj("layer5", "deco_torch", 380, 64)
    # Its item points and portals are groups without objects: the town has
    # none, and says so.
    s.groups.setdefault("item", [])
    s.groups.setdefault("port", [])


def camp(s, portal):
    """Chapter 1's camp, its map level: ground, the hero's landing, the
    warden who shows the chapter's levels, and the road back to the world
    map at the left edge (where the hero stands again after a level)."""
    w = s.width
    s.obj("actArea", "actArea", 0, 32, w, 208)
    s.obj("spawnInfo", "heroSpawn", 160, 100)
    s.obj("npc", "npc1", 300, 64)
    s.obj("plat", "ground", 0, 0, w, 64, values={"type": 1})
    s.obj("layer5", "deco_torch", 520, 64)
    s.obj("port", "exit", 0, 32, 100, 192, values=portal)
    s.groups.setdefault("item", [])


def stages():
    gate = {"type": 1, "id": 1, "res": "portal_gate", "goRes": "portal_go|go"}
    back = {"type": 0, "id": 2}
    exit_ = {"type": 2, "id": 3, "res": "portal_gate", "goRes": "portal_go|go", "goPos": "0|180",
             "skillTarget": 1, "passFlag": 1}
    specs = [
        ("forest_a", 60, 0, [("door_right", 1780, gate)], {"trap": True, "glow": True}),
        ("forest_b", 56, 3, [("door_left", 20, back), ("exit", 1640, exit_)],
         {"vanish": True}),
        ("cave_a", 60, 5, [("door_right", 1780, dict(gate, limit=100))],
         {"lights": True, "interaction": True}),
        ("cave_b", 56, 7, [("door_left", 20, back), ("exit", 1640, exit_)],
         {"mobs": 4, "lights": True, "vanish": True}),
        ("temple_a", 60, 1, [("door_right", 1780, gate)], {"vanish": True}),
        ("temple_b", 50, 4, [("door_left", 20, back), ("exit", 1440, exit_)], {}),
    ]
    for name, columns, seed, portals, extra in specs:
        s = Stage(name, columns, "A stage of chapter 1, written by make_stage_content.py: "
                  "its tiles from demo_ground.png and the map-object sheets; object y "
                  "values are measured down from the top, as the editor writes them.")
        scenery(s, seed)
        common(s, portals, **extra)
        s.write()
    s = Stage("forest_loop", 50, "A looping stage, 1600 pixels wide, written by "
              "make_stage_content.py: its tiles from demo_ground.png and the map-object sheets; "
              "object y values are measured down from the top, as the editor writes them.")
    scenery(s, 6)
    loop_stage(s)
    s.write()
    s = Stage("home_town", 40, "The home town, written by make_stage_content.py: its tiles "
              "from demo_ground.png and the map-object sheets; object y values are measured "
              "down from the top, as the editor writes them.")
    scenery(s, 2)
    town(s)
    s.write()
    s = Stage("forest_camp", 30, "Chapter 1's camp, written by make_stage_content.py: its "
              "tiles from demo_ground.png and the map-object sheets; object y values are "
              "measured down from the top, as the editor writes them.")
    scenery(s, 8)
    camp(s, gate)
    s.write()


if __name__ == "__main__":
    for sheet_name, sheet_frames in SHEETS.items():
        write_sheet(sheet_name, sheet_frames)
    platforms()
    portal()
    decorations()
    stages()
