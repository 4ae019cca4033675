#!/usr/bin/env python3
"""Writes the skeletons of the demo's fishing pet and magic-weapon companion,
with their atlases and pages. Run it from this folder after changing it; the
outputs are checked in.

- files/spine/pet_bali: the automatic-fishing pet (PetData 500232). Its show
  is "fish_attack7_1_1" (it jumps in), "fish_attack7_1" (it casts),
  "fish_attack7_2" (it waits at the line, looped while it fishes),
  "fish_attack7_3" (it reels in) and "fish_attack7_1_2" (it leaves), with
  "stand_1" and "run_loop".
- files/spine/elves_wisp: the companion every demo magic weapon brings
  (MagicWeapenData "avatar"): the idle cycle "stand_1" to "stand_4" and
  "run_loop", and the bone "partical" its colour trail follows.
"""
from make_battle_effects import write_skeleton
from make_mob_skeletons import box, keys


def pet_bali():
    bounce = {"body": {"translate": keys("translate", [(0, 0, 0), (0.3, 0, 6), (0.6, 0, 0)])}}
    document = {
        "skeleton": {"hash": "pet_bali", "width": 50, "height": 50},
        "bones": [{"name": "root"},
                  {"name": "body", "parent": "root", "y": 20, "length": 20},
                  {"name": "rod", "parent": "body", "x": 10, "y": 12, "rotation": 60,
                   "length": 40},
                  {"name": "htgr", "parent": "body", "y": 5},
                  {"name": "hptgr", "parent": "root", "y": 60}],
        "slots": [{"name": "body", "bone": "body", "attachment": "body"},
                  {"name": "rod", "bone": "rod", "attachment": "rod"},
                  {"name": "bd", "bone": "root", "attachment": "bd"}],
        "skins": {"default": {
            "body": {"body": {"y": 5, "width": 36, "height": 40}},
            "rod": {"rod": {"x": 20, "width": 40, "height": 4}},
            "bd": {"bd": box(-18, 0, 18, 45)},
        }},
        "animations": {
            "stand_1": {"bones": bounce},
            "run_loop": {"bones": {"body": {"rotate": keys("rotate", [(0, -5), (0.4, 5),
                                                                      (0.8, -5)])}}},
            "fish_attack7_1_1": {"bones": {"body": {"translate": keys(
                "translate", [(0, -40, 60), (0.3, -20, 30), (0.5, 0, 0)])}}},
            "fish_attack7_1": {"bones": {"rod": {"rotate": keys(
                "rotate", [(0, 0), (0.2, 50), (0.5, -30)])}}},
            "fish_attack7_2": {"bones": {"rod": {"rotate": keys(
                "rotate", [(0, -30), (0.4, -26), (0.8, -30)])}}},
            "fish_attack7_3": {"bones": {"rod": {"rotate": keys(
                "rotate", [(0, -30), (0.3, 40), (0.6, 0)])}}},
            "fish_attack7_1_2": {"bones": {"body": {"translate": keys(
                "translate", [(0, 0, 0), (0.2, 20, 30), (0.5, 40, 60)])}}},
        },
    }
    write_skeleton("pet_bali", (64, 64),
                   {"body": (0, 0, 24, 24, (240, 190, 90, 255)),
                    "rod": (24, 0, 32, 4, (120, 80, 40, 255))}, document)


def elves_wisp():
    def hover(height, turn):
        return {"bones": {"body": {
            "translate": keys("translate", [(0, 0, 0), (0.5, 0, height), (1.0, 0, 0)]),
            "rotate": keys("rotate", [(0, 0), (0.5, turn), (1.0, 0)])}}}

    document = {
        "skeleton": {"hash": "elves_wisp", "width": 30, "height": 30},
        "bones": [{"name": "root"},
                  {"name": "body", "parent": "root", "y": 15, "length": 15},
                  {"name": "partical", "parent": "body", "x": -8},
                  {"name": "htgr", "parent": "body"},
                  {"name": "hptgr", "parent": "root", "y": 40}],
        "slots": [{"name": "body", "bone": "body", "attachment": "body", "blend": "additive"},
                  {"name": "bd", "bone": "root", "attachment": "bd"}],
        "skins": {"default": {
            "body": {"body": {"width": 24, "height": 24}},
            "bd": {"bd": box(-12, 0, 12, 30)},
        }},
        "animations": {
            "stand_1": hover(6, 0),
            "stand_2": hover(10, 10),
            "stand_3": hover(4, -10),
            "stand_4": hover(8, 20),
            "run_loop": {"bones": {"body": {"rotate": keys("rotate", [(0, -15), (0.3, -15)])}}},
        },
    }
    write_skeleton("elves_wisp", (32, 32), {"body": (0, 0, 16, 16, (190, 240, 255, 255))},
                   document)


if __name__ == "__main__":
    pet_bali()
    elves_wisp()
