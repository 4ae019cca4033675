#!/usr/bin/env python3
"""Writes the hero's skeleton "warriornew" (its JSON; the atlas and page
stay as they are) and the hero's state effects. Run it from this folder
after changing it; the outputs are checked in.

- files/spine/warriornew.json: the hero is shown at the physics constant
  playerScale (0.14), so the skeleton is drawn that much larger: every
  length below is in the units the hero shows at and is multiplied by
  1 / 0.14 when written. It carries every animation the hero states and
  the action graph ("ActionData") play:
  - states: "stand_1", "walk", "run_loop", "run_end", "turnround",
    "jump_up", "jump_over", "jump_down", "jump_end", "wall", "dodge",
    "hit0" to "hit2", "fell", "downlie", "rise", "die", "defend", "caiji"
    and the fishing animations "fish_1" to "fish_6";
  - the skills' steps: "attack_light_1" to "attack_light_4",
    "air_attack_light_1", "rise", "air_rush", "skill1_1", "skill1_2",
    "skill2", "skill3", and the older swings "attack1", "attack2".
  An attack opens its box ("attack_begin" with the box "ba1" or "ba2"),
  closes it ("attack_end") and lets the hero go ("stun_end"); the light
  attacks that chain open an input window ("buffer_begin" ... "buffer_end")
  across their stun end.
- files/spine/yan_jump_1, yan_jumpend, yan_end, yan_dodge, yan_attack4: the
  dust of a jump, a landing, a stop, a dodge and the fourth light attack,
  each one animation "play".
"""
import json
import os

from make_battle_effects import effect_document, flash, write_skeleton

SPINE = os.path.join("files", "spine")
# The hero is shown at playerScale; its skeleton is drawn 1 / 0.14 larger.
SIZE = 1.0 / 0.14


def big(v):
    return round(v * SIZE, 3)


def keys(kind, frames):
    out = []
    for frame in frames:
        t, rest = frame[0], frame[1:]
        if kind == "rotate":
            out.append({"time": t, "angle": rest[0]})
        else:
            out.append({"time": t, "x": rest[0], "y": rest[1]})
    return out


def rotate(bone, frames):
    return {bone: {"rotate": keys("rotate", frames)}}


def bones(*parts):
    out = {}
    for part in parts:
        for bone, timelines in part.items():
            out.setdefault(bone, {}).update(timelines)
    return out


def translate(bone, frames):
    return {bone: {"translate": keys("translate", frames)}}


def anim(parts, events=()):
    a = {"bones": bones(*parts)}
    if events:
        a["events"] = sorted(({"time": t, "name": n, **extra} for t, n, extra in events),
                             key=lambda e: e["time"])
    return a


def swing(length, box, begin, end, stun, window=None, reach=-70, extra=()):
    """An attack step: the arm swings, the box opens and closes, the hero is
    let go at stun; window (begin, end) is the input window."""
    events = [(0.02, "sound", {"string": "swing"}), (begin, "attack_begin", {"string": box}),
              (end, "attack_end", {}), (stun, "stun_end", {})]
    if window:
        events += [(window[0], "buffer_begin", {}), (window[1], "buffer_end", {})]
    events += list(extra)
    return anim([rotate("arm", [(0, 0), (begin, reach), (length, 0)])], events)


def hero_animations():
    a = {}
    # States.
    a["stand_1"] = anim([translate("body", [(0, 0, 0), (0.5, 0, -2), (1.0, 0, 0)])])
    a["walk"] = anim([rotate("body", [(0, -3), (0.4, 3), (0.8, -3)])])
    a["run_loop"] = anim([rotate("body", [(0, -8), (0.25, -6), (0.5, -8)])])
    a["run_end"] = anim([rotate("body", [(0, -8), (0.3, 0)])])
    a["turnround"] = anim([rotate("body", [(0, 0), (0.15, 10), (0.3, 0)])])
    a["jump_up"] = anim([rotate("body", [(0, -5), (0.3, -5)]), rotate("arm", [(0, 40), (0.3, 40)])])
    a["jump_over"] = anim([rotate("body", [(0, -5), (0.25, 15)])])
    a["jump_down"] = anim([rotate("body", [(0, 15), (0.3, 15)])])
    a["jump_end"] = anim([translate("body", [(0, 0, -8), (0.2, 0, 0)])])
    a["wall"] = anim([rotate("body", [(0, 10), (0.5, 12), (1.0, 10)]),
                      rotate("arm", [(0, 120), (1.0, 120)])])
    a["dodge"] = anim([rotate("body", [(0, 0), (0.1, 25), (0.3, 25), (0.4, 0)])])
    a["hit0"] = anim([rotate("body", [(0, 0), (0.1, 12), (0.3, 0)])])
    a["hit1"] = anim([rotate("body", [(0, 0), (0.1, -10), (0.3, 0)])])
    a["hit2"] = anim([rotate("body", [(0, 0), (0.08, 18), (0.35, 0)])])
    a["fell"] = anim([rotate("body", [(0, 0), (0.15, 35), (0.3, 50)])])
    a["downlie"] = anim([rotate("body", [(0, 50), (0.15, 85), (0.6, 85)]),
                         translate("body", [(0, 0, 0), (0.15, 0, -18), (0.6, 0, -18)])])
    a["defend"] = anim([rotate("arm", [(0, 0), (0.1, 60), (0.4, 60), (0.5, 0)])])
    # The hero screen's preview: a taunt with the arm raised.
    a["provoke"] = anim([rotate("arm", [(0, 0), (0.2, 120), (0.4, 90), (0.6, 120), (0.8, 0)]),
                         translate("body", [(0, 0, 0), (0.2, 0, 4 / SIZE), (0.8, 0, 0)])])
    a["caiji"] = anim([rotate("arm", [(0, 0), (0.25, -40), (0.5, 0), (0.75, -40), (1.0, 0)])])
    a["die"] = anim([rotate("body", [(0, 0), (0.6, 85)])],
                    [(0.05, "sound", {"string": "die_warriornew"})])
    a["die"]["slots"] = {"body": {"color": [{"time": 0, "color": "ffffffff"},
                                            {"time": 0.6, "color": "ffffff60"}]}}
    # Fishing: casting, waiting, the strike, holding up a catch or a miss,
    # and winding in.
    a["fish_1"] = anim([rotate("arm", [(0, 0), (0.25, 90), (0.5, 30)])])
    a["fish_2"] = anim([rotate("arm", [(0, 30), (0.5, 34), (1.0, 30)])])
    a["fish_3"] = anim([rotate("arm", [(0, 30), (0.2, 60), (0.4, 30)])])
    a["fish_4"] = anim([rotate("arm", [(0, 30), (0.4, 120), (0.8, 120)])],
                       [(0.1, "add_fish", {}), (0.7, "hide_fish", {})])
    a["fish_5"] = anim([rotate("arm", [(0, 30), (0.6, 0)])])
    a["fish_6"] = anim([rotate("arm", [(0, 0), (0.5, 0)])])
    # The skills' steps: the light chain (each opens the window of the next
    # across its stun end), the fourth (no window: it ends the chain).
    a["attack_light_1"] = swing(0.5, "ba1", 0.1, 0.2, 0.3, (0.15, 0.4))
    a["attack_light_2"] = swing(0.5, "ba1", 0.1, 0.2, 0.3, (0.15, 0.4), reach=-90)
    a["attack_light_3"] = swing(0.55, "ba2", 0.12, 0.25, 0.35, (0.18, 0.45), reach=-110)
    a["attack_light_4"] = swing(0.6, "ba2", 0.15, 0.3, 0.45, reach=-150)
    a["air_attack_light_1"] = swing(0.4, "ba1", 0.1, 0.2, 0.3)
    # Rising Blade; also the rise after a knock-down.
    a["rise"] = anim([rotate("body", [(0, 85), (0.4, 0)]),
                      translate("body", [(0, 0, -18), (0.4, 0, 0)]),
                      rotate("arm", [(0, 0), (0.2, 100), (0.5, 0)])],
                     [(0.15, "attack_begin", {"string": "ba2"}), (0.3, "attack_end", {}),
                      (0.4, "stun_end", {})])
    a["air_rush"] = swing(0.4, "ba2", 0.05, 0.3, 0.35, reach=-30)
    a["skill1_1"] = anim([rotate("body", [(0, 0), (0.15, 180), (0.3, 360)])],
                         [(0.05, "attack_begin", {"string": "ba2"}), (0.25, "attack_end", {})])
    a["skill1_2"] = swing(0.5, "ba2", 0.1, 0.3, 0.4, reach=-160)
    a["skill2"] = anim([rotate("arm", [(0, 0), (0.3, -90), (0.6, 0)])],
                       [(0.05, "sound", {"string": "swing"}), (0.3, "projectile", {"int": 0}),
                        (0.5, "stun_end", {})])
    a["skill3"] = anim([rotate("arm", [(0, 0), (0.2, 110), (0.5, 0)])],
                       [(0.05, "sound", {"string": "swing"}), (0.2, "add_buff", {"string": "2001_1"}),
                        (0.4, "stun_end", {})])
    # The older two swings (no skill of the hero's names them any more).
    a["attack1"] = anim([rotate("arm", [(0, 0), (0.2, -70), (0.55, 0)])],
                        [(0.05, "sound", {"string": "swing"}), (0.2, "attack_begin", {"string": "ba1"}),
                         (0.2, "camera_shake_light", {}), (0.35, "attack_end", {})])
    a["attack2"] = anim([rotate("arm", [(0, 0), (0.15, -70), (0.8, 0)]),
                         translate("root", [(0, 0, 0), (0.8, 60, 0)])],
                        [(0, "attack_move", {"float": 60.0}), (0.05, "sound", {"string": "swing"}),
                         (0.15, "attack_begin", {"string": "ba2"}), (0.3, "attack_end", {}),
                         (0.45, "attack_begin", {"string": "ba2"}), (0.6, "attack_end", {})])
    return a


def scale_animation(a):
    for timelines in a.get("bones", {}).values():
        for frame in timelines.get("translate", []):
            frame["x"] = big(frame["x"])
            frame["y"] = big(frame["y"])
    return a


def box(x0, y0, x1, y1):
    return {"type": "boundingbox", "vertexCount": 4,
            "vertices": [big(v) for v in (x0, y0, x1, y0, x1, y1, x0, y1)]}


def region(w, h, x=0.0, y=0.0, **extra):
    r = {"width": big(w), "height": big(h)}
    if x:
        r["x"] = big(x)
    if y:
        r["y"] = big(y)
    r.update(extra)
    return r


def warriornew():
    def bone(name, parent=None, x=0.0, y=0.0, length=0.0):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        if x:
            b["x"] = big(x)
        if y:
            b["y"] = big(y)
        if length:
            b["length"] = big(length)
        return b

    gems = {str(101 + i): {str(101 + i): region(6, 6, -9 + 6 * i, 10, path="gem")}
            for i in range(6)}
    document = {
        "skeleton": {"hash": "warriornew", "width": big(60), "height": big(140)},
        "bones": [bone("root"), bone("body", "root", y=56, length=56),
                  bone("arm", "body", x=10, y=28, length=30), bone("htgr", "body", y=14),
                  bone("hptgr", "root", y=160), bone("effect_pos", "root", x=40, y=70),
                  bone("bone_fish", "arm", x=30)],
        "slots": [{"name": "body", "bone": "body", "attachment": "body"},
                  {"name": "arm", "bone": "arm", "attachment": "arm"},
                  {"name": "bd", "bone": "root", "attachment": "bd"},
                  {"name": "ba", "bone": "root"},
                  {"name": "weapon2", "bone": "arm", "attachment": "1001"}]
                 + [{"name": str(101 + i), "bone": "body", "attachment": str(101 + i)}
                    for i in range(6)],
        "skins": {
            "default": dict({
                "body": {"body": region(40, 112, y=14)},
                "arm": {"arm": region(30, 10, x=15)},
                "bd": {"bd": box(-22, 0, 22, 140)},
                "ba": {"ba1": box(10, 20, 90, 110), "ba2": box(0, 10, 120, 100)},
                "weapon2": {"1001": region(40, 8, x=30, path="weapon"),
                            "1002": region(48, 10, x=30, path="weapon", color="ffd080ff")},
            }, **gems),
            "skin0": {"body": {"body": region(40, 112, y=14)}},
            "skin1": {"body": {"body": region(40, 112, y=14, path="body_alt")}},
        },
        "events": {"attack_begin": {}, "attack_end": {}, "stun_end": {}, "buffer_begin": {},
                   "buffer_end": {}, "sound": {}, "attack_move": {"float": 0},
                   "camera_shake_light": {}, "projectile": {"int": 0}, "add_buff": {},
                   "add_fish": {}, "hide_fish": {}},
        "animations": {name: scale_animation(a) for name, a in hero_animations().items()},
    }
    with open(os.path.join(SPINE, "warriornew.json"), "w") as f:
        json.dump(document, f, indent=1)
        f.write("\n")


def state_effects():
    # Dust under the hero: a puff that spreads and fades.
    puffs = {"yan_jump_1": (0.3, 1.6), "yan_jumpend": (0.35, 2.0), "yan_end": (0.3, 1.4),
             "yan_dodge": (0.35, 1.8), "yan_attack4": (0.4, 2.4)}
    for name, (duration, grow) in puffs.items():
        write_skeleton(name, (32, 32), {"dust": (0, 0, 24, 12, (200, 190, 170, 200))},
                       effect_document(name, "dust", 60, 20,
                                       {"play": flash("fx", "fx", duration, grow)}, blend="normal"))


if __name__ == "__main__":
    warriornew()
    state_effects()
