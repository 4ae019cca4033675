#!/usr/bin/env python3
"""Writes the demo's chivalry quests, packages/temp/temp.zib/JusticeData.plist:
one quest per level of chapter 1 (the quest id is the level's id), each with
its kind ("targetType": 1 time, 3 hit points kept, 4 highest combo), its
three thresholds ("targetArg", "|"-separated, hit points in per cent), its
texts and the lotteries of its three steps' rewards. Run it from this folder
after changing it; the output is checked in.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
TEMP = os.path.join(HERE, "packages", "temp", "temp.zib")

# (level, targetType, targetArg, targetTypeDes, targetDes, lotteries, name, dec,
#  hero level required)
QUESTS = [
    (1001, 1, "180|120|90", "Swift blade", "Clear the level within arg1, arg2 or arg3 seconds",
     (3, 1, 2), "Swift blade", "Bandits block the forest road: clear it fast.", 1),
    (1002, 3, "50%|80%|100%", "Unscathed",
     "Finish with arg1, arg2 or arg3 of your hit points", (3, 1, 2), "Unscathed",
     "The ford is watched: cross it without a scratch.", 1),
    (1004, 4, "10|20|30", "Flowing strikes", "Reach a combo of arg1, arg2 or arg3",
     (3, 102, 2), "Flowing strikes", "Show the road warden an unbroken flurry.", 30),
]


def value(v):
    if isinstance(v, int):
        return "<integer>%d</integer>" % v
    text = v.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return "<string>%s</string>" % text if text else "<string></string>"


def main():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>"]
    for level, kind, args, type_text, text, lotteries, name, dec, hero in QUESTS:
        fields = [("id", level), ("levelId", level), ("targetType", kind), ("targetArg", args),
                  ("targetTypeDes", type_text), ("targetDes", text), ("name", name),
                  ("dec", dec), ("level", hero)]
        fields += [("lotto%d" % (i + 1), lotto) for i, lotto in enumerate(lotteries)]
        out.append("\t<key>%d</key>" % level)
        out.append("\t<dict>")
        for name, v in fields:
            out.append("\t\t<key>%s</key>" % name)
            out.append("\t\t" + value(v))
        out.append("\t</dict>")
    out += ["</dict>", "</plist>", ""]
    with open(os.path.join(TEMP, "JusticeData.plist"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
