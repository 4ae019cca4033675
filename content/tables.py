"""Writing the demo's record tables, the property lists of temp.zib.

write_plist writes a table a script owns whole; add_rows appends to a table
that several scripts fill the rows it lacks, so a row another script (or a
hand) wrote first is kept and a second run changes nothing.
"""
import os
import plistlib

TEMP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "packages", "temp", "temp.zib")


def write_plist(name, rows, sort=False):
    """Writes the table name from rows (key -> row), in key order when sort."""
    items = sorted(rows.items()) if sort else rows.items()
    with open(os.path.join(TEMP, name + ".plist"), "wb") as f:
        plistlib.dump({str(k): v for k, v in items}, f, sort_keys=False)


def plist_value(v):
    if isinstance(v, bool):
        raise ValueError("no booleans in the tables")
    if isinstance(v, int):
        return "<integer>%d</integer>" % v
    if isinstance(v, float):
        return "<real>%r</real>" % v
    text = str(v).replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    return "<string>%s</string>" % text


def add_rows(name, rows, indent="  "):
    """Appends the rows (a dict key -> row, or (key, row) pairs) the table
    lacks, in the file's own layout: indent is its step ("\\t" or "  ")."""
    path = os.path.join(TEMP, name + ".plist")
    with open(path, "rb") as f:
        have = plistlib.load(f)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    extra = ""
    for key, row in (rows.items() if isinstance(rows, dict) else rows):
        if str(key) in have:
            continue
        extra += "%s<key>%s</key>\n%s<dict>\n" % (indent, key, indent)
        for k, v in row.items():
            extra += "%s<key>%s</key>\n%s%s\n" % (indent * 2, k, indent * 2, plist_value(v))
        extra += "%s</dict>\n" % indent
    if not extra:
        return
    end = text.rindex("</dict>")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text[:end] + extra + text[end:])
