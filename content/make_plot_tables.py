#!/usr/bin/env python3
"""Writes the demo's plot tables. Run it from this folder after changing
it; the outputs are checked in.

- packages/temp/temp.zib/PlotData.plist: the steps of chapter 900 (level
  1002's first scene: bars in, a talk, a bubble, a scene effect and its
  removal, a screen animation, the camera, the zoom; then a mob and an NPC
  enter, the hero walks, the mob stands, the player is asked to jump,
  music, a sound, the zoom back and the bars out), of chapter 901 (level
  1002's second scene: one line, then the plot's end, so its last step never
  runs), of chapter 902 (level 1002's end: one line) and of chapter 903
  (no trigger plays it: sections 1, 2 and 4, one instant step each).
  Chapter 904 is level 1001's opening: the bars slide in, the hero speaks
  (a touch goes on), the girl answers (a touch, or the skip), the dialog
  and the bars go.
- packages/temp/temp.zib/PlotTriggerData.plist: battle start in scene 10021
  plays 900 (recorded), the change into scene 10022 plays 901, the end of
  level 1002 plays 902 (neither recorded), battle start in scene 10011
  plays 904 (recorded).
- packages/temp/temp.zib/LangData.plist: the texts the dialogues show (the
  speakers' names of the cut-scene panel, its title, the plot layer's touch
  hint), added when missing.
- packages/temp/temp.zib/PlotEndTriggerData.plist: the portals go after 901.
"""
import os

from tables import add_rows

HERE = os.path.dirname(os.path.abspath(__file__))
TEMP = os.path.join(HERE, "packages", "temp", "temp.zib")

# (chapter, section, stepId, target, action, var, delay in ms)
STEPS = [
    # Chapter 900, section 1; the step ids are out of order on purpose.
    (900, 1, 30, "self", 24, "Then I go up first.|50|Talk/pop.png|0,80|18", 0),
    (900, 1, 10, "", 36, "", 0),
    (900, 1, 20, "", 1, "The wolves came down from the hills.|Villager|left|-1|1", 500),
    (900, 1, 40, "77", 12, "afi_smoke|normal|400|120|1000|1.0", 300),
    (900, 1, 50, "77", 42, "", 0),
    (900, 1, 60, "", 21, "guide_hand|idle_1|0|0|1000", 200),
    (900, 1, 70, "", 11, "300|0|1|600", 300),
    (900, 1, 80, "", 26, "1.2|300", 300),
    # Section 2.
    (900, 2, 10, "1101", 0, "300,0|1|0|-1", 0),
    (900, 2, 20, "3001", 30, "560|64|0|-1", 0),
    (900, 2, 30, "self", 38, "400|0", 0),
    (900, 2, 40, "1101", 22, "-1|1|0", 0),
    (900, 2, 50, "", 35, "6|-1", 0),
    (900, 2, 60, "", 27, "battle_2.mp3|-1", 0),
    (900, 2, 70, "", 29, "BtnClick", 0),
    (900, 2, 80, "", 26, "1.0|100", 100),
    (900, 2, 90, "", 37, "", 500),
    # Chapter 901: the end mid-section.
    (901, 1, 10, "", 1, "Something moves behind the door.|Villager|right|-1|1", 300),
    (901, 1, 20, "", 2, "", 0),
    (901, 1, 30, "", 7, "", 1000),
    # Chapter 902: the level's end.
    (902, 1, 10, "", 1, "The road is clear.|Villager|left|-1|1", 500),
    (902, 1, 20, "", 6, "", 0),
    # Chapter 903 (no trigger): sections 1, 2 and 4; the gap ends it after 2.
    (903, 1, 10, "", 7, "", 0),
    (903, 2, 10, "", 7, "", 0),
    (903, 4, 10, "", 7, "", 0),
    # Chapter 904: level 1001's opening.
    (904, 1, 10, "", 36, "", 500),
    (904, 1, 20, "", 1, "The camp is behind us.\\nThe forest road starts here.|Hero|left|hero|1",
     500),
    (904, 2, 10, "", 1, "Wolves were seen on it.\\n#rStay close#, and keep your blade ready.|Girl|"
     "right|girl|1", 500),
    (904, 3, 10, "", 6, "", 0),
    (904, 3, 20, "", 37, "", 500),
]

# (conditionPid, conditionVar, chapterId, isSave)
TRIGGERS = [
    (1, 10021, 900, 1),
    (2, 10022, 901, 0),
    (4, 1002, 902, 0),
    (1, 10011, 904, 1),
]

# (chapterId, type, var)
END_TRIGGERS = [
    (901, 2, ""),
]


def value(v):
    if isinstance(v, int):
        return "<integer>%d</integer>" % v
    text = v.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return "<string>%s</string>" % text if text else "<string></string>"


def plist(rows):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
           '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>"]
    for key, fields in rows:
        out.append("\t<key>%s</key>" % key)
        out.append("\t<dict>")
        for name, v in fields:
            out.append("\t\t<key>%s</key>" % name)
            out.append("\t\t" + value(v))
        out.append("\t</dict>")
    out += ["</dict>", "</plist>", ""]
    return "\n".join(out)


def write(name, text):
    with open(os.path.join(TEMP, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


# Texts of the dialogue boxes: speaker names by key (other keys show text 0,
# which the content leaves empty) and the touch hint. Three ids the cut-scene
# panel reads stand for other texts of this content, which the game shows
# where the panel shows nothing (the cut-scene records are never loaded): 54
# (the girl) is an award text, 56 (boss3) the expedition's full prompt and 68
# (the panel's title) the expedition clock's hour sign.
TEXTS = {
    53: "Hero",
    55: "Heroine",
    57: "Wolf King",
    58: "Mountain Witch",
    59: "Iron General",
    511: "Touch the screen to go on",
}


def add_texts():
    """Appends the texts LangData lacks."""
    add_rows("LangData", {k: {"id": k, "name": v} for k, v in TEXTS.items()})


def main():
    steps = []
    counts = {}
    for chapter, section, step, target, action, var, delay in STEPS:
        # Row ids count within the chapter: 90001, 90002 ...
        counts[chapter] = counts.get(chapter, 0) + 1
        rid = chapter * 100 + counts[chapter]
        steps.append((rid, [("id", rid), ("chapterId", chapter), ("sectionId", section),
                            ("stepId", step), ("target", target), ("action", action),
                            ("var", var), ("delay", delay)]))
    write("PlotData.plist", plist(steps))
    triggers = []
    for i, (pid, var, chapter, save) in enumerate(TRIGGERS):
        triggers.append((i + 1, [("id", i + 1), ("conditionPid", pid), ("conditionVar", var),
                                 ("chapterId", chapter), ("isSave", save)]))
    write("PlotTriggerData.plist", plist(triggers))
    ends = []
    for i, (chapter, kind, var) in enumerate(END_TRIGGERS):
        ends.append((i + 1, [("chapterId", chapter), ("type", kind), ("var", var)]))
    write("PlotEndTriggerData.plist", plist(ends))
    add_texts()


if __name__ == "__main__":
    main()
