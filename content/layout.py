"""Helpers the content scripts share for writing layout documents
(".ExportJson" widget trees): widgets, panels, labels, buttons, images, a
whole document and its file under packages/uicfg/uicfg.zib."""
import json
import os


def widget(kind, name, x=0, y=0, children=None, **options):
    o = {"name": name, "x": x, "y": y}
    o.update(options)
    w = {"classname": kind, "options": o}
    if kind in ("Panel", "ScrollView", "ListView", "Widget"):
        w["children"] = children or []
    return w


def panel(name, x, y, w, h, children=None, colour=None, **options):
    extra = {"width": w, "height": h}
    if colour:
        extra.update({"colorType": 1, "bgColorR": colour[0], "bgColorG": colour[1],
                      "bgColorB": colour[2], "bgColorOpacity": colour[3]})
    extra.update(options)
    return widget("Panel", name, x, y, children, **extra)


# A label centred on (x, y), or with left=True starting at x.
def label(name, x, y, text="", size=16, left=False, **options):
    if left:
        return widget("Label", name, x, y, text=text, fontSize=size, anchorPointX=0,
                      anchorPointY=0.5, **options)
    return widget("Label", name, x, y, text=text, fontSize=size, anchorPointX=0.5,
                  anchorPointY=0.5, hAlignment=1, **options)


def button(name, x, y, text, w=120, h=44, **options):
    return widget("Button", name, x, y, width=w, height=h, ignoreSize=False, touchAble=True,
                  scale9Enable=True, text=text, fontSize=18,
                  normalData={"path": "Button/btn_normal.png", "resourceType": 1},
                  pressedData={"path": "Button/btn_pressed.png", "resourceType": 1},
                  **options)


# A button drawn by one sheet picture.
def frame_button(name, x, y, picture, **options):
    return widget("Button", name, x, y, touchAble=True,
                  normalData={"path": picture, "resourceType": 1}, **options)


def image(name, x, y, picture, **options):
    return widget("ImageView", name, x, y, fileNameData={"path": picture, "resourceType": 1},
                  **options)


def document(name, textures, children, w=800, h=480):
    return {"textures": textures, "widgetTree": panel(name, 0, 0, w, h, children)}


def write_layout(name, doc):
    path = os.path.join("packages/uicfg/uicfg.zib", name + ".ExportJson")
    with open(path, "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")
