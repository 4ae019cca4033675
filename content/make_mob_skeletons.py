#!/usr/bin/env python3
"""Writes the skeletons of the demo's archer and boss and the iron-body
break effect, with their atlases and pages. Run it from this folder after
changing it; the outputs are checked in.

- files/spine/bandit_archer: the bandit's build in other colours, with the
  bandit's state animations and "attack", which looses an arrow (a
  "projectile" event; the arrow itself is the skill's projectile 301).
- files/spine/taotie: the boss of chapter 1, in two forms. Every state
  animation comes in each form, named with the form's suffix ("stand_1_1",
  "walk_2", "die_1", ...), and "trans_1_2" / "trans_2_1" turn one form into
  the other. Its skills' steps: "attack1" (a smash), "attack3" (a flame,
  projectile 302) and "attack2_1" to "attack2_7" (the feast).
- files/spine/breakiron: the burst shown when an iron body breaks
  ("breakiron").
"""
import copy
import json
import os

from make_battle_effects import effect_document, flash, write_skeleton

SPINE = os.path.join("files", "spine")


def box(x0, y0, x1, y1):
    return {"type": "boundingbox", "vertexCount": 4, "vertices": [x0, y0, x1, y0, x1, y1, x0, y1]}


def keys(kind, frames):
    """A timeline: [(time, value...)] with value names by kind."""
    out = []
    for frame in frames:
        t, rest = frame[0], frame[1:]
        if kind == "rotate":
            out.append({"time": t, "angle": rest[0]})
        elif kind == "translate":
            out.append({"time": t, "x": rest[0], "y": rest[1]})
        elif kind == "scale":
            out.append({"time": t, "x": rest[0], "y": rest[1]})
        elif kind == "color":
            out.append({"time": t, "color": rest[0]})
    return out


# ---- The archer -------------------------------------------------------------

def bandit_archer():
    with open(os.path.join(SPINE, "bandit.json")) as f:
        document = json.load(f)
    document["skeleton"]["hash"] = "bandit_archer"
    # The bow arm is longer; the attack box is not used (arrows hit).
    document["skins"]["default"]["arm"]["arm"] = {"x": 18, "width": 36, "height": 8}
    for name in ("skin1", "skin2", "skin3"):
        document["skins"].pop(name, None)
    document["events"] = {"sound": {}, "projectile": {"int": 0}, "stun_end": {}}
    animations = document["animations"]
    animations.pop("attack1", None)
    animations["attack"] = {
        "bones": {"arm": {"rotate": keys("rotate", [(0, 0), (0.35, 20), (0.45, -5), (0.7, 0)])}},
        "events": [{"time": 0.05, "name": "sound", "string": "shoot"},
                   {"time": 0.4, "name": "projectile", "int": 0},
                   {"time": 0.65, "name": "stun_end"}],
    }
    write_skeleton("bandit_archer", (64, 32),
                   {"body": (0, 0, 24, 24, (90, 120, 70, 255)),
                    "arm": (24, 0, 8, 4, (140, 100, 60, 255))}, document)


# ---- The boss ---------------------------------------------------------------

# The colour of each form's body.
FORM_COLOUR = {1: "ffffffff", 2: "ff9090ff"}


def boss_states(form):
    """The state animations of one form; the second form moves faster."""
    k = 1.0 if form == 1 else 0.8
    tint = {"body": {"color": keys("color", [(0, FORM_COLOUR[form])])}}

    def anim(bones, events=None):
        a = {"bones": bones, "slots": copy.deepcopy(tint)}
        if events:
            a["events"] = events
        return a

    return {
        "stand_1": anim({"body": {"scale": keys("scale", [(0, 1, 1), (0.6 * k, 1.03, 0.97),
                                                          (1.2 * k, 1, 1)])}}),
        "walk": anim({"root": {"translate": keys("translate", [(0, 0, 0), (1.0 * k, 70, 0)])},
                      "body": {"rotate": keys("rotate", [(0, -2), (0.5 * k, 2), (1.0 * k, -2)])}}),
        "run_loop": anim({"root": {"translate": keys("translate",
                                                     [(0, 0, 0), (0.6 * k, 110, 0)])},
                          "body": {"rotate": keys("rotate", [(0, -6), (0.6 * k, -6)])}}),
        "hit0": anim({"body": {"rotate": keys("rotate", [(0, 0), (0.1, 8), (0.3, 0)])}}),
        "hit1": anim({"body": {"rotate": keys("rotate", [(0, 0), (0.1, -8), (0.3, 0)])}}),
        "fell": anim({"body": {"rotate": keys("rotate", [(0, 0), (0.2, 30), (0.35, 45)])}}),
        "downlie": anim({"body": {"rotate": keys("rotate", [(0, 45), (0.2, 80), (0.7, 80)])}}),
        "rise": anim({"body": {"rotate": keys("rotate", [(0, 80), (0.5, 0)])}}),
        "die": anim({"body": {"rotate": keys("rotate", [(0, 0), (0.8, 85)])}},
                    [{"time": 0.05, "name": "sound", "string": "die_taotie"}]),
    }


def swing(duration, reach, begin, end, events=()):
    """A step that swings the jaw and opens the attack box "ba1"."""
    return {
        "bones": {"jaw": {"rotate": keys("rotate", [(0, 0), (begin, -reach),
                                                    (duration, 0)])}},
        "events": sorted([{"time": begin, "name": "attack_begin", "string": "ba1"},
                          {"time": end, "name": "attack_end"}] + list(events),
                         key=lambda e: e["time"]),
    }


def taotie():
    animations = {}
    # The plain names, for the moment before a form is chosen.
    for name, a in boss_states(1).items():
        animations[name] = a
    for form in (1, 2):
        for name, a in boss_states(form).items():
            animations["%s_%d" % (name, form)] = a
    for a, b in ((1, 2), (2, 1)):
        animations["trans_%d_%d" % (a, b)] = {
            "bones": {"body": {"scale": keys("scale", [(0, 1, 1), (0.4, 1.25, 1.25),
                                                       (0.8, 1, 1)])}},
            "slots": {"body": {"color": keys("color", [(0, FORM_COLOUR[a]), (0.4, "ffffffff"),
                                                       (0.8, FORM_COLOUR[b])])}},
            "events": [{"time": 0.1, "name": "sound", "string": "roar_taotie"}],
        }
    animations["attack1"] = swing(0.8, 50, 0.35, 0.5,
                                  [{"time": 0.1, "name": "sound", "string": "swing"},
                                   {"time": 0.7, "name": "stun_end"}])
    animations["attack3"] = {
        "bones": {"jaw": {"rotate": keys("rotate", [(0, 0), (0.3, -30), (0.9, 0)])}},
        "events": [{"time": 0.4, "name": "projectile", "int": 0},
                   {"time": 0.8, "name": "stun_end"}],
    }
    for n in range(1, 8):
        animations["attack2_%d" % n] = swing(0.3, 25 + 3 * n, 0.1, 0.2)
    document = {
        "skeleton": {"hash": "taotie", "width": 120, "height": 110},
        "bones": [{"name": "root"},
                  {"name": "body", "parent": "root", "y": 45.0, "length": 40.0},
                  {"name": "jaw", "parent": "body", "x": 30, "y": 20.0, "length": 40},
                  {"name": "htgr", "parent": "body", "y": 20.0},
                  {"name": "hptgr", "parent": "root", "y": 130}],
        "slots": [{"name": "body", "bone": "body", "attachment": "body"},
                  {"name": "jaw", "bone": "jaw", "attachment": "jaw"},
                  {"name": "bd", "bone": "root", "attachment": "bd"},
                  {"name": "ba", "bone": "root"}],
        "skins": {"default": {
            "body": {"body": {"y": 10.0, "width": 90, "height": 80}},
            "jaw": {"jaw": {"x": 20, "width": 44, "height": 18}},
            "bd": {"bd": box(-45, 0, 45, 100)},
            "ba": {"ba1": box(0, 0, 110, 70)},
        }},
        "events": {"attack_begin": {}, "attack_end": {}, "sound": {}, "stun_end": {},
                   "projectile": {"int": 0}},
        "animations": animations,
    }
    write_skeleton("taotie", (64, 64),
                   {"body": (0, 0, 30, 27, (120, 60, 40, 255)),
                    "jaw": (30, 0, 15, 6, (230, 220, 200, 255))}, document)


def breakiron():
    write_skeleton("breakiron", (64, 64), {"shard": (0, 0, 32, 32, (255, 255, 255, 255))},
                   effect_document("breakiron", "shard", 96, 96,
                                   {"breakiron": flash("fx", "fx", 0.4, 2.2, 90)}))


if __name__ == "__main__":
    bandit_archer()
    taotie()
    breakiron()
