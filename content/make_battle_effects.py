#!/usr/bin/env python3
"""Writes the demo's battle effects and pictures, made without any imaging
library. Run it from this folder after changing it; the outputs are checked
in.

- files/spine/: the step effect "slash_fx" (one animation per hero attack
  that shows it), the hit effect "hit_slash" ("a0"), the fourth light
  slash's hit "hit_shock" ("a0", whose "scene_wave_shader_event" asks for
  the screen's shock wave) and its after-image "wave_fx" ("shock"), the blood splashes
  "blood" ("tiny0" ... "big1"), the ice "bing" ("bingdong" looping,
  "bingzha" shattering), the state NPC "lantern" ("0-action", "0-idle",
  "1-action", "1-idle": unlit and lit), the NPCs "villager" and "merchant"
  ("idle", a body box "bd" and a touch box "bb"), the puff "afi_smoke"
  ("normal", out of which a reactor appears) and the buff effects "fx_battlecry"
  ("loop", and "burst" once), "fx_burn" ("burn") and "fx_regen" ("loop"),
  each with its atlas and page; the missiles "fx_firewave" ("fly": a wave
  whose "attack_begin" events name the slot "wave", three strikes, a
  medium vertical camera shake) and "fx_fireball" (its body box "bd",
  "fly" looping, "explode" and the target "ring"), and the reactors "spikes" (a trap whose
  "0-action" strikes between "attack_begin" and "attack_end" with the box
  "ba" of slot "box0") and "chest" ("0-idle", "0-action", "1-idle").
- files/projectile/: the picture projectile "arrow.png".
(The battle's frame sheet and the digits pictures are make_ui_sheets.py's.)
- files/spine/: the soul pickups "hun_14" and "hun_15" (each looping its own
  name) and files/effect/Screen/hp3.png, the light trail behind them.
- files/particles/: the companion trails "green", "blue", "purple" and
  "orange" (".plist") over "trail_dot.png".
"""
import json
import math
import os

from drawing import pixels_of, write_png


# ---- Pictures -------------------------------------------------------------

def blocks(width, height, rects):
    """A picture of filled rectangles: [(x, y, w, h, colour)], later on top."""
    def pixel(x, y):
        for rx, ry, rw, rh, colour in reversed(rects):
            if rx <= x < rx + rw and ry <= y < ry + rh:
                return colour
        return (0, 0, 0, 0)
    return pixel


# ---- Skeletons --------------------------------------------------------------

def atlas_text(page, size, regions):
    lines = ["", page, "size: %d,%d" % size, "format: RGBA8888", "filter: Linear,Linear",
             "repeat: none"]
    for name, (x, y, w, h, _colour) in regions.items():
        lines += [name, "  rotate: false", "  xy: %d, %d" % (x, y), "  size: %d, %d" % (w, h),
                  "  orig: %d, %d" % (w, h), "  offset: 0, 0", "  index: -1"]
    return "\n".join(lines) + "\n"


def write_skeleton(name, size, regions, document):
    """regions: name -> (x, y, w, h, colour) on the page."""
    base = os.path.join("files", "spine", name)
    with open(base + ".json", "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")
    with open(base + ".atlas", "w") as f:
        f.write(atlas_text(name + ".png", size, regions))
    write_png(base + ".png", size[0], size[1],
              pixels_of(size[0], size[1],
                        blocks(size[0], size[1],
                               [(x, y, w, h, c) for x, y, w, h, c in regions.values()])))


def fade(times_colours):
    return [{"time": t, "color": c} for t, c in times_colours]


def flash(bone, slot, duration, grow, turn=0):
    """An effect that grows from small to grow and fades out over duration."""
    return {
        "bones": {bone: {
            "scale": [{"time": 0, "x": 0.3, "y": 0.3}, {"time": duration, "x": grow, "y": grow}],
            "rotate": [{"time": 0, "angle": 0}, {"time": duration, "angle": turn}],
        }},
        "slots": {slot: {"color": fade([(0, "ffffffff"), (duration * 0.6, "ffffffff"),
                                        (duration, "ffffff00")])}},
    }


def effect_document(name, slot_attachment, width, height, animations, blend="additive"):
    return {
        "skeleton": {"hash": name, "width": width, "height": height},
        "bones": [{"name": "root"}, {"name": "fx", "parent": "root", "y": height / 2}],
        "slots": [{"name": "fx", "bone": "fx", "attachment": slot_attachment, "blend": blend}],
        "skins": {"default": {"fx": {slot_attachment: {"width": width, "height": height}}}},
        "animations": animations,
    }


def slash_fx():
    # One arc per attack animation that names it as its step effect.
    names = ["attack_light_1", "attack_light_2", "attack_light_3", "attack_light_4",
             "air_attack_light_1", "rise"]
    animations = {}
    for i, anim in enumerate(names):
        animations[anim] = flash("fx", "fx", 0.25 + 0.05 * (i % 4), 1.2 + 0.1 * i, 30 + 15 * i)
    write_skeleton("slash_fx", (64, 64), {"arc": (0, 0, 48, 16, (230, 240, 255, 255))},
                   effect_document("slash_fx", "arc", 96, 32, animations))


def hit_slash():
    write_skeleton("hit_slash", (64, 64), {"spark": (0, 0, 24, 24, (255, 240, 160, 255))},
                   effect_document("hit_slash", "spark", 48, 48,
                                   {"a0": flash("fx", "fx", 0.2, 1.6, 45)}))


def shock_effects():
    # The hit of the fourth light slash: a spark whose event asks the battle
    # scene for its shock wave.
    a0 = flash("fx", "fx", 0.3, 2.0, 90)
    a0["events"] = [{"time": 0.05, "name": "scene_wave_shader_event"}]
    doc = effect_document("hit_shock", "spark", 56, 56, {"a0": a0})
    doc["events"] = {"scene_wave_shader_event": {}}
    write_skeleton("hit_shock", (64, 64), {"spark": (0, 0, 28, 28, (255, 250, 200, 255))}, doc)
    # The picture its after-image distorts the screen by: a ring, drawn
    # off screen only.
    write_skeleton("wave_fx", (128, 64), {"ring": (0, 0, 96, 48, (200, 160, 255, 200))},
                   effect_document("wave_fx", "ring", 96, 48,
                                   {"shock": flash("fx", "fx", 0.5, 1.8)}, blend="normal"))


def blood():
    sizes = {"tiny": 0.6, "small": 0.9, "mid": 1.3, "big": 1.8}
    animations = {}
    for kind, grow in sizes.items():
        for n in range(2):
            animations["%s%d" % (kind, n)] = flash("fx", "fx", 0.3 + 0.05 * n, grow, 20 * n - 10)
    write_skeleton("blood", (64, 64), {"drop": (0, 0, 16, 16, (170, 20, 20, 255))},
                   effect_document("blood", "drop", 32, 32, animations, blend="normal"))


def bing():
    document = effect_document("bing", "ice", 60, 90, {
        # Frozen: the ice shimmers.
        "bingdong": {"slots": {"fx": {"color": fade([(0, "c8f0ffe0"), (0.5, "ffffffff"),
                                                     (1.0, "c8f0ffe0")])}}},
        # Shattered: it bursts and fades within a third of a second.
        "bingzha": flash("fx", "fx", 0.33, 1.5, 0),
    }, blend="normal")
    write_skeleton("bing", (64, 128), {"ice": (0, 0, 30, 45, (170, 220, 255, 200))}, document)


def pulse(duration, low, high):
    """A looping glow that swells and fades back."""
    return {
        "bones": {"fx": {"scale": [{"time": 0, "x": low, "y": low},
                                   {"time": duration / 2, "x": high, "y": high},
                                   {"time": duration, "x": low, "y": low}]}},
        "slots": {"fx": {"color": fade([(0, "ffffff80"), (duration / 2, "ffffffff"),
                                        (duration, "ffffff80")])}},
    }


def buff_effects():
    # The looping marks the buffs show on a unit, and one burst.
    write_skeleton("fx_battlecry", (64, 64), {"aura": (0, 0, 40, 40, (255, 170, 60, 255))},
                   effect_document("fx_battlecry", "aura", 80, 80, {
                       "loop": pulse(1.0, 0.9, 1.1),
                       "burst": flash("fx", "fx", 0.4, 1.8, 0),
                   }))
    write_skeleton("fx_burn", (64, 64), {"flame": (0, 0, 24, 36, (255, 90, 20, 255))},
                   effect_document("fx_burn", "flame", 48, 72, {"burn": pulse(0.5, 0.8, 1.2)}))
    write_skeleton("fx_regen", (64, 64), {"leaf": (0, 0, 32, 32, (90, 230, 120, 255))},
                   effect_document("fx_regen", "leaf", 64, 64, {"loop": pulse(1.5, 0.8, 1.0)}))


def lantern():
    # A post with a lantern that is lit (state 1) or not (state 0); each
    # state swings once ("-action") and then hangs ("-idle").
    def swing(amount):
        return {"bones": {"lamp": {"rotate": [{"time": 0, "angle": 0},
                                              {"time": 0.2, "angle": amount},
                                              {"time": 0.4, "angle": -amount},
                                              {"time": 0.6, "angle": 0}]}}}

    def hang(colour):
        return {"slots": {"lamp": {"color": fade([(0, colour), (1.0, colour)])}},
                "bones": {"lamp": {"rotate": [{"time": 0, "angle": 0},
                                              {"time": 0.5, "angle": 2},
                                              {"time": 1.0, "angle": 0}]}}}

    on = dict(swing(25))
    on["slots"] = {"lamp": {"color": fade([(0, "606060ff"), (0.6, "ffffffff")])}}
    off = dict(swing(10))
    off["slots"] = {"lamp": {"color": fade([(0, "ffffffff"), (0.6, "606060ff")])}}
    document = {
        "skeleton": {"hash": "lantern", "width": 40, "height": 120},
        "bones": [{"name": "root"}, {"name": "post", "parent": "root", "y": 50},
                  {"name": "lamp", "parent": "root", "y": 100},
                  {"name": "htgr", "parent": "root", "y": 120}],
        "slots": [{"name": "post", "bone": "post", "attachment": "post"},
                  {"name": "lamp", "bone": "lamp", "attachment": "lamp"},
                  {"name": "bd", "bone": "root", "attachment": "bd"}],
        "skins": {"default": {
            "post": {"post": {"width": 8, "height": 100}},
            "lamp": {"lamp": {"y": -12, "width": 24, "height": 24}},
            "bd": {"bd": {"type": "boundingbox", "vertexCount": 4,
                          "vertices": [-14, 0, 14, 0, 14, 120, -14, 120]}},
        }},
        "animations": {"0-action": off, "0-idle": hang("606060ff"),
                       "1-action": on, "1-idle": hang("ffffffff")},
    }
    write_skeleton("lantern", (64, 128), {"post": (0, 0, 8, 100, (90, 60, 40, 255)),
                                          "lamp": (8, 0, 24, 24, (255, 200, 80, 255))}, document)


def npc(name, width, height, cloth, skin, extra=None, events=None, attack_box=None):
    # A standing figure that breathes ("idle"), with the extra animations
    # of its behaviour.
    document = {
        "skeleton": {"hash": name, "width": width, "height": height},
        "bones": [{"name": "root"}, {"name": "body", "parent": "root", "y": height * 0.4},
                  {"name": "head", "parent": "root", "y": height * 0.85},
                  {"name": "htgr", "parent": "root", "y": height}],
        "slots": [{"name": "body", "bone": "body", "attachment": "body"},
                  {"name": "head", "bone": "head", "attachment": "head"},
                  {"name": "bd", "bone": "root", "attachment": "bd"},
                  {"name": "bb", "bone": "root", "attachment": "bb"}],
        "skins": {"default": {
            "body": {"body": {"width": width, "height": height * 0.8}},
            "head": {"head": {"width": width * 0.5, "height": height * 0.3}},
            "bd": {"bd": bbox(-width / 2, 0, width / 2, height)},
            "bb": {"bb": bbox(-width, 0, width, height)},
        }},
        "animations": {"idle": {"bones": {"body": {"scale": [
            {"time": 0, "x": 1, "y": 1}, {"time": 0.8, "x": 1.03, "y": 0.97},
            {"time": 1.6, "x": 1, "y": 1}]}}}},
    }
    if extra:
        document["animations"].update(extra)
    if events:
        document["events"] = events
    if attack_box:
        document["slots"].append({"name": "ba", "bone": "root"})
        document["skins"]["default"]["ba"] = {"ba1": bbox(*attack_box)}
    w, h = int(width), int(height)
    write_skeleton(name, (64, 128), {"body": (0, 0, w, int(h * 0.8), cloth),
                                     "head": (w, 0, w // 2, int(h * 0.3), skin)}, document)


def sway(angle, duration):
    return {"bones": {"body": {"rotate": [{"time": 0, "angle": 0},
                                          {"time": duration / 2, "angle": angle},
                                          {"time": duration, "angle": 0}]}}}


def fading(duration):
    # Every slot of the figure fades out.
    colours = fade([(0, "ffffffff"), (duration, "ffffff00")])
    return {"slots": {"body": {"color": colours}, "head": {"color": colours}},
            "bones": {"body": {"scale": [{"time": 0, "x": 1, "y": 1},
                                         {"time": duration, "x": 1.3, "y": 1.3}]}}}


def npc_props():
    """The characters of the NPC behaviours: a herb bush to collect, a clay
    jar that breaks ("die"), a wayside shrine that gives and fades ("fade"),
    a revive stone that lights up ("stand_1", "stand_2" once, "stand_3"
    looped) and a sentry of two states ("0-action", "0-idle" at rest,
    "1-action" a strike that opens its attack box "ba1", "1-idle")."""
    npc("herb_bush", 40, 40, (60, 150, 60, 255), (200, 60, 80, 255),
        extra={"shake": sway(10, 0.4)})
    npc("clay_jar", 30, 44, (170, 110, 70, 255), (120, 80, 50, 255),
        extra={"die": {"bones": {"body": {"rotate": [{"time": 0, "angle": 0},
                                                     {"time": 0.5, "angle": 90}]}},
                       "slots": {"head": {"color": fade([(0, "ffffffff"),
                                                         (0.3, "ffffff00")])}}}})
    npc("shrine", 36, 70, (150, 150, 160, 255), (240, 200, 90, 255),
        extra={"fade": fading(0.6)})
    npc("revive_stone", 30, 60, (110, 110, 130, 255), (120, 200, 255, 255),
        extra={"stand_1": still(1.0, "body"),
               "stand_2": {"bones": {"head": {"scale": [{"time": 0, "x": 1, "y": 1},
                                                        {"time": 0.5, "x": 1.6, "y": 1.6}]}}},
               "stand_3": {"bones": {"head": {"scale": [{"time": 0, "x": 1.6, "y": 1.6},
                                                        {"time": 0.5, "x": 1.4, "y": 1.4},
                                                        {"time": 1.0, "x": 1.6, "y": 1.6}]}}}})
    strike = sway(-30, 0.6)
    strike["events"] = [{"time": 0.2, "name": "attack_begin", "string": "ba1"},
                        {"time": 0.4, "name": "attack_end"}]
    npc("sentry", 34, 90, (90, 60, 60, 255), (200, 170, 140, 255),
        extra={"0-action": still(0.3, "body"), "0-idle": sway(3, 1.0),
               "1-action": strike, "1-idle": still(0.5, "body")},
        events={"attack_begin": {}, "attack_end": {}}, attack_box=(0, 0, 80, 60))


def afi_smoke():
    # A grey puff that swells and clears once.
    write_skeleton("afi_smoke", (64, 64), {"puff": (0, 0, 40, 40, (200, 200, 200, 220))},
                   effect_document("afi_smoke", "puff", 80, 80,
                                   {"normal": flash("fx", "fx", 0.4, 1.8, 20)}, blend="normal"))


def bbox(x0, y0, x1, y1):
    return {"type": "boundingbox", "vertexCount": 4, "vertices": [x0, y0, x1, y0, x1, y1, x0, y1]}


def still(duration, bone="root"):
    return {"bones": {bone: {"rotate": [{"time": 0, "angle": 0}, {"time": duration, "angle": 0}]}}}


def missiles():
    wave = flash("fx", "fx", 0.8, 1.4)
    wave["events"] = sorted(
        [{"time": t, "name": "attack_begin", "string": "wave"} for t in (0.05, 0.3, 0.55)]
        + [{"time": 0.1, "name": "camera_shake_medium_y", "float": 0.3}], key=lambda e: e["time"])
    doc = effect_document("fx_firewave", "flame", 80, 60, {"fly": wave})
    doc["slots"].append({"name": "wave", "bone": "root", "attachment": "ba"})
    doc["skins"]["default"]["wave"] = {"ba": bbox(-40, 0, 40, 60)}
    doc["events"] = {"attack_begin": {}, "camera_shake_medium_y": {}}
    write_skeleton("fx_firewave", (128, 64), {"flame": (0, 0, 80, 60, (255, 120, 40, 220))}, doc)

    ball = effect_document("fx_fireball", "ball", 32, 32,
                           {"fly": still(0.4, "fx"), "explode": flash("fx", "fx", 0.3, 2.5),
                            "ring": flash("fx", "fx", 0.6, 1.8, 180)})
    ball["slots"].append({"name": "bd", "bone": "root", "attachment": "bd"})
    ball["skins"]["default"]["bd"] = {"bd": bbox(-16, 0, 16, 32)}
    write_skeleton("fx_fireball", (64, 64), {"ball": (0, 0, 32, 32, (255, 90, 20, 255))}, ball)


def reactors():
    strike = {"bones": {"spikes": {"translate": [{"time": 0, "y": -20}, {"time": 0.15, "y": 0},
                                                 {"time": 0.6, "y": 0}, {"time": 0.8, "y": -20}]}},
              "events": [{"time": 0.15, "name": "attack_begin"},
                         {"time": 0.6, "name": "attack_end"}]}
    document = {
        "skeleton": {"hash": "spikes", "width": 96, "height": 32},
        "bones": [{"name": "root"}, {"name": "spikes", "parent": "root", "y": 16}],
        "slots": [{"name": "spikes", "bone": "spikes", "attachment": "spikes"},
                  {"name": "bd", "bone": "root", "attachment": "bd"},
                  {"name": "box0", "bone": "root", "attachment": "ba"}],
        "skins": {"default": {"spikes": {"spikes": {"width": 96, "height": 32}},
                              "bd": {"bd": bbox(-48, 0, 48, 32)},
                              "box0": {"ba": bbox(-44, 0, 44, 30)}}},
        "events": {"attack_begin": {}, "attack_end": {}},
        "animations": {"0-idle": still(1.0), "0-action": strike},
    }
    write_skeleton("spikes", (128, 64), {"spikes": (0, 0, 96, 32, (170, 170, 190, 255))}, document)

    lid_open = {"bones": {"lid": {"rotate": [{"time": 0, "angle": 0}, {"time": 0.3, "angle": 70}]}}}
    document = {
        "skeleton": {"hash": "chest", "width": 56, "height": 48},
        "bones": [{"name": "root"}, {"name": "box", "parent": "root", "y": 18},
                  {"name": "lid", "parent": "root", "x": -26, "y": 38}],
        "slots": [{"name": "box", "bone": "box", "attachment": "box"},
                  {"name": "lid", "bone": "lid", "attachment": "lid"},
                  {"name": "bd", "bone": "root", "attachment": "bd"}],
        "skins": {"default": {"box": {"box": {"width": 52, "height": 36}},
                              "lid": {"lid": {"x": 26, "width": 56, "height": 12}},
                              "bd": {"bd": bbox(-28, 0, 28, 48)}}},
        "animations": {"0-idle": still(1.0), "0-action": lid_open,
                       "1-idle": {"bones": {"lid": {"rotate": [{"time": 0, "angle": 70}]}}}},
    }
    write_skeleton("chest", (128, 64), {"box": (0, 0, 52, 36, (150, 100, 40, 255)),
                                        "lid": (0, 40, 56, 12, (200, 160, 60, 255))}, document)


# ---- Souls ------------------------------------------------------------------------

def souls():
    """The two soul pickups: a glowing orb that pulses, each looping the
    animation named like itself; and the light trail they draw behind them
    (files/effect/Screen/hp3.png, white fading to the edges)."""
    for name, rgb in (("hun_14", (140, 220, 255, 255)), ("hun_15", (255, 170, 90, 255))):
        pulse = {
            "bones": {"fx": {"scale": [{"time": 0, "x": 1, "y": 1},
                                       {"time": 0.3, "x": 1.2, "y": 1.2},
                                       {"time": 0.6, "x": 1, "y": 1}]}},
            "slots": {"fx": {"color": fade([(0, "ffffffff"), (0.3, "ffffffc0"),
                                            (0.6, "ffffffff")])}},
        }
        document = effect_document(name, "orb", 24, 24, {name: pulse})
        # Anchored at its middle: the orb's bone stands on the origin.
        document["bones"][1]["y"] = 0
        write_skeleton(name, (32, 32), {"orb": (0, 0, 24, 24, rgb)}, document)

    def streak(x, y):
        a = 1.0 - abs(y + 0.5 - 4) / 4
        return (255, 255, 255, int(255 * max(0.0, a)))
    write_png(os.path.join("files", "effect", "Screen", "hp3.png"), 16, 8,
              pixels_of(16, 8, streak))


# ---- Trails -----------------------------------------------------------------------

TRAILS = {"green": (0.3, 1.0, 0.4), "blue": (0.3, 0.6, 1.0), "purple": (0.7, 0.3, 1.0),
          "orange": (1.0, 0.6, 0.2)}


def trail(name, colour):
    r, g, b = colour
    values = [
        ("maxParticles", "integer", 30), ("duration", "real", -1), ("emitterType", "integer", 0),
        ("angle", "real", 90), ("angleVariance", "real", 30), ("speed", "real", 10),
        ("speedVariance", "real", 5), ("particleLifespan", "real", 0.8),
        ("particleLifespanVariance", "real", 0.2), ("gravityx", "real", 0),
        ("gravityy", "real", 0), ("radialAcceleration", "real", 0),
        ("tangentialAcceleration", "real", 0), ("startParticleSize", "real", 6),
        ("startParticleSizeVariance", "real", 2), ("finishParticleSize", "real", 1),
        ("rotationStart", "real", 0), ("rotationEnd", "real", 0),
        ("startColorRed", "real", r), ("startColorGreen", "real", g),
        ("startColorBlue", "real", b), ("startColorAlpha", "real", 1),
        ("finishColorRed", "real", r), ("finishColorGreen", "real", g),
        ("finishColorBlue", "real", b), ("finishColorAlpha", "real", 0),
        ("sourcePositionx", "real", 0), ("sourcePositiony", "real", 0),
        ("sourcePositionVariancex", "real", 3), ("sourcePositionVariancey", "real", 3),
        ("blendFuncSource", "integer", 770), ("blendFuncDestination", "integer", 1),
        ("textureFileName", "string", "trail_dot.png"),
    ]
    body = "".join("    <key>%s</key><%s>%s</%s>\n" % (k, t, v, t) for k, t, v in values)
    with open(os.path.join("files", "particles", name + ".plist"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
                '<plist version="1.0">\n<dict>\n' + body + "</dict>\n</plist>\n")


def dot_pixel(x, y, size=8):
    d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
    return (255, 255, 255, int(255 * (1 - d))) if d < 1 else (0, 0, 0, 0)


if __name__ == "__main__":
    slash_fx()
    hit_slash()
    shock_effects()
    blood()
    bing()
    lantern()
    npc("villager", 30, 80, (120, 90, 60, 255), (230, 190, 150, 255))
    npc("merchant", 34, 84, (60, 90, 140, 255), (225, 185, 145, 255))
    npc_props()
    afi_smoke()
    buff_effects()
    missiles()
    reactors()
    souls()
    # The arrow a picture projectile shows ("projectile/<sprite>.png").
    write_png(os.path.join("files", "projectile", "arrow.png"), 32, 6,
              pixels_of(32, 6, blocks(32, 6, [(0, 2, 26, 2, (200, 170, 120, 255)),
                                              (26, 0, 6, 6, (220, 220, 230, 255))])))
    os.makedirs(os.path.join("files", "particles"), exist_ok=True)
    write_png(os.path.join("files", "particles", "trail_dot.png"), 8, 8, pixels_of(8, 8, dot_pixel))
    for trail_name, trail_colour in TRAILS.items():
        trail(trail_name, trail_colour)
