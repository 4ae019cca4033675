/*
 * Turns the JSON text of a layout into a tree of widgets. build parses the text, adds the sprite
 * sheets it names to the frame store, then lets Builder walk the tree from the root. For each node
 * Builder makes the widget, applies the common options, then those of its kind, and last builds
 * and attaches the children. Values are read through small helpers that fall back to a default, so
 * one bad value does not stop the rest. The JSON values are read in place and must outlive the
 * walk.
 */
#include "engine/ui/layout_reader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/format/json.h"
#include "engine/render/frame_store.h"
#include "engine/ui/bar.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/image.h"
#include "engine/ui/list_pane.h"
#include "engine/ui/panel.h"
#include "engine/ui/scroll_pane.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/text_input.h"

namespace eng::ui {
namespace {

using Json = rapidjson::Value;

// A document may nest deeper than the widgets built from it: the builder
// stops at LayoutReader::kMaxDepth widgets (two levels of JSON each, with a
// log line), and nothing else walks the document recursively.
constexpr unsigned kMaxJsonDepth = 4096;

// ---- Tolerant readers: an absent or ill-typed value gives the default ----

const Json* member(const Json& obj, const char* key) {
    // FindMember may only be called on an object, so anything else counts as having no members.
    // The returned pointer points into the document and is valid only as long as that is.
    if (!obj.IsObject()) return nullptr;
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

bool has(const Json& obj, const char* key) {
    // Null, arrays and objects count as absent. Callers use this where a missing key must leave
    // the widget's own setting alone instead of writing a default over it.
    const Json* v = member(obj, key);
    return v && (v->IsNumber() || v->IsBool() || v->IsString());
}

double number(const Json& obj, const char* key, double def) {
    const Json* v = member(obj, key);
    if (!v) return def;
    if (v->IsNumber()) {
        const double d = v->GetDouble();
        // Infinities and NaN would spread through sizes and positions, so they give the default.
        return std::isfinite(d) ? d : def;
    }
    // Booleans are accepted as numbers, true as 1 and false as 0; strings are not converted.
    if (v->IsBool()) return v->GetBool() ? 1 : 0;
    return def;
}

float real(const Json& obj, const char* key, float def) {
    return static_cast<float>(number(obj, key, def));
}

int integer(const Json& obj, const char* key, int def) {
    const double d = number(obj, key, def);
    // Checked before the cast, because converting a double outside the int range is undefined.
    // Fractions are cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (d < -2147483648.0 || d > 2147483647.0) return def;
    return static_cast<int>(d);
}

bool flag(const Json& obj, const char* key, bool def) {
    const Json* v = member(obj, key);
    if (!v) return def;
    if (v->IsBool()) return v->GetBool();
    // Any number but 0 is true, so 1 and 0 work as flags. A string such as "true" gives the
    // default.
    if (v->IsNumber()) return v->GetDouble() != 0;
    return def;
}

std::string text(const Json& obj, const char* key, const std::string& def = {}) {
    const Json* v = member(obj, key);
    // The length is passed on, so text with a zero character inside is not cut short there.
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : def;
}

uint8_t byte(const Json& obj, const char* key, uint8_t def) {
    // Clamped before narrowing, so 300 becomes 255 and -5 becomes 0 instead of wrapping round.
    return static_cast<uint8_t>(std::clamp(integer(obj, key, def), 0, 255));
}

Color3B color(const Json& obj, const char* r, const char* g, const char* b, Color3B def) {
    // Each channel falls back on its own: with only red given, green and blue come from def.
    return {byte(obj, r, def.r), byte(obj, g, def.g), byte(obj, b, def.b)};
}

struct PictureRef {
    std::string path;
    ResType type = ResType::File;
};

// {"path", "plistFile", "resourceType"}: 0 a loose file, 1 a sprite frame.
std::optional<PictureRef> picture(const std::string& doc, const Json& obj, const char* key) {
    const Json* v = member(obj, key);
    // No value means there is nothing to load: the key is absent, is not an object or has no path.
    // Callers then leave the picture as it is. The "plistFile" entry is not read; a frame is
    // looked up by its path alone, so its sheet has to be in the frame store already.
    if (!v || !v->IsObject()) return std::nullopt;
    PictureRef ref;
    ref.path = text(*v, "path");
    if (ref.path.empty()) return std::nullopt;
    const int kind = integer(*v, "resourceType", 0);
    if (kind == 1) {
        ref.type = ResType::Frame;
    } else if (kind != 0) {
        ENG_LOGW("ui", "layout %s: %s has resource type %d; read as a file", doc.c_str(), key,
                 kind);
    }
    return ref;
}

Rect capInsets(const Json& o) {
    return {real(o, "capInsetsX", 0), real(o, "capInsetsY", 0), real(o, "capInsetsWidth", 0),
            real(o, "capInsetsHeight", 0)};
}

ScrollDirection scrollDirection(const Json& o, ScrollDirection def) {
    // Mapped case by case, so a number such as 4 or -1 gives def and never an enum value that does
    // not exist.
    switch (integer(o, "direction", static_cast<int>(def))) {
        case 0:
            return ScrollDirection::None;
        case 1:
            return ScrollDirection::Vertical;
        case 2:
            return ScrollDirection::Horizontal;
        case 3:
            return ScrollDirection::Both;
        default:
            return def;
    }
}

std::vector<std::string> sheetsOf(const Json& doc) {
    std::vector<std::string> out;
    // A document that is not an object has no member here and gives an empty list. Entries that
    // are not strings are skipped; order and duplicates are kept.
    const Json* list = member(doc, "textures");
    if (!list || !list->IsArray()) return out;
    for (const Json& v : list->GetArray())
        if (v.IsString()) out.emplace_back(v.GetString(), v.GetStringLength());
    return out;
}

// ---- Kinds ------------------------------------------------------------------

class Builder {
public:
    // The document's name is used only in log lines.
    explicit Builder(std::string doc) : doc_(std::move(doc)) {}

    // Builds the node and everything below it, or returns null when the widget could not be
    // created. The order matters: the options of a kind build on the size and settings from
    // common, and a pane or list is set up before its children go in.
    Widget* widget(const Json& node, int depth) {
        const std::string cls = text(node, "classname");
        // Stands in for missing options, so every reader below finds an object and gives its
        // defaults. It is static because o keeps a reference to it.
        static const Json kEmpty(rapidjson::kObjectType);
        const Json* optsPtr = member(node, "options");
        const Json& o = optsPtr && optsPtr->IsObject() ? *optsPtr : kEmpty;
        Widget* w = make(cls, o);
        if (!w) return nullptr;
        common(*w, o);
        special(*w, cls, o);
        const Json* kids = member(node, "children");
        if (kids && kids->IsArray() && kids->Size() > 0) {
            // The root has depth 0, so widgets at depth 64 are still built and their children are
            // not. This check bounds the recursion, since the parser lets documents nest far
            // deeper.
            if (depth + 1 > LayoutReader::kMaxDepth) {
                ENG_LOGW("ui",
                         "layout %s: '%s' nests deeper than %d levels; its children are left out",
                         doc_.c_str(), w->name().c_str(), LayoutReader::kMaxDepth);
            } else {
                for (const Json& kid : kids->GetArray()) {
                    if (!kid.IsObject()) continue;
                    Widget* child = widget(kid, depth + 1);
                    if (!child) continue;
                    // A pane puts it into its content; a list makes it an item.
                    w->addChild(child, child->localZOrder(), child->name());
                }
            }
        }
        return w;
    }

private:
    // Null only when a create call fails. An absent "classname" counts as unknown and is logged
    // too; "Widget" asks for a plain widget and is not.
    Widget* make(const std::string& cls, const Json& o) {
        if (cls == "Panel" || cls == "Layout") return Panel::create();
        if (cls == "Button") return Button::create();
        if (cls == "Label" || cls == "Text") return Text::create();
        if (cls == "ImageView") return Image::create();
        if (cls == "LoadingBar") return Bar::create();
        if (cls == "ScrollView") return ScrollPane::create();
        if (cls == "ListView") return ListPane::create();
        if (cls == "Slider") return Slider::create();
        if (cls == "CheckBox") return CheckBox::create();
        if (cls == "TextField") return TextInput::create();
        if (cls != "Widget") {
            ENG_LOGW("ui", "layout %s: unknown class '%s' for '%s': a plain widget", doc_.c_str(),
                     cls.c_str(), text(o, "name").c_str());
        }
        return Widget::create();
    }

    void common(Widget& w, const Json& o) {
        w.setName(text(o, "name"));
        w.setTag(integer(o, "tag", w.tag()));
        w.setLocalZOrder(integer(o, "ZOrder", 0));
        // Either key sets both sides, and the missing one becomes 0: a width of 200 alone gives
        // 200 by 0. Negative sizes are raised to 0.
        if (has(o, "width") || has(o, "height"))
            w.setContentSize(
                {std::max(0.0f, real(o, "width", 0)), std::max(0.0f, real(o, "height", 0))});
        // Written only when given, because classes such as Button and Image switch this on
        // themselves in init.
        if (has(o, "ignoreSize")) w.ignoreContentAdaptWithSize(flag(o, "ignoreSize", false));
        // The widget's present anchor is the default for each axis, so a class with its own anchor
        // keeps it.
        const Vec2 a = w.anchorPoint();
        w.setAnchorPoint({real(o, "anchorPointX", a.x), real(o, "anchorPointY", a.y)});
        w.setPosition(real(o, "x", 0), real(o, "y", 0));
        w.setScale(real(o, "scaleX", 1), real(o, "scaleY", 1));
        w.setRotation(real(o, "rotation", 0));
        w.setVisible(flag(o, "visible", true));
        w.setOpacity(byte(o, "opacity", 255));
        w.setColor(color(o, "colorR", "colorG", "colorB", Color3B::white()));
        // Touch defaults differ by class, on for a check box and off for an image, so an absent
        // key must not write one.
        if (has(o, "touchAble")) w.setTouchEnabled(flag(o, "touchAble", false));
        // Our own addition: a custom hit rect in the widget's coordinates.
        if (has(o, "hitRectWidth") && has(o, "hitRectHeight")) {
            const Rect r{real(o, "hitRectX", 0), real(o, "hitRectY", 0), real(o, "hitRectWidth", 0),
                         real(o, "hitRectHeight", 0)};
            // An empty rect could never be hit, so it is ignored and the widget keeps its usual
            // touch area.
            if (r.size.width > 0 && r.size.height > 0) w.setHitRect(r);
        }
    }

    void special(Widget& w, const std::string&, const Json& o) {
        // Picked by the widget's real type, so both names of a class lead to the same branch. The
        // most derived types come first: a list is also a scroll pane and a panel, and testing for
        // Panel earlier would lose its scrolling, margin and gravity. A plain widget matches no
        // branch.
        if (auto* list = dynamic_cast<ListPane*>(&w)) {
            panel(*list, o);
            scroll(*list, o);
            list->setItemsMargin(real(o, "itemMargin", 0));
            const int g = integer(o, "gravity", static_cast<int>(list->gravity()));
            // Only 0 to 5 are cast; other numbers leave the list's gravity unchanged.
            if (g >= 0 && g <= 5) list->setGravity(static_cast<ListGravity>(g));
        } else if (auto* pane = dynamic_cast<ScrollPane*>(&w)) {
            panel(*pane, o);
            scroll(*pane, o);
        } else if (auto* p = dynamic_cast<Panel*>(&w)) {
            panel(*p, o);
        } else if (auto* b = dynamic_cast<Button*>(&w)) {
            button(*b, o);
        } else if (auto* t = dynamic_cast<Text*>(&w)) {
            label(*t, o);
        } else if (auto* i = dynamic_cast<Image*>(&w)) {
            image(*i, o);
        } else if (auto* bar = dynamic_cast<Bar*>(&w)) {
            loadingBar(*bar, o);
        } else if (auto* s = dynamic_cast<Slider*>(&w)) {
            slider(*s, o);
        } else if (auto* c = dynamic_cast<CheckBox*>(&w)) {
            checkBox(*c, o);
        } else if (auto* f = dynamic_cast<TextInput*>(&w)) {
            textField(*f, o);
        }
    }

    void panel(Panel& p, const Json& o) {
        if (has(o, "clipAble")) p.setClippingEnabled(flag(o, "clipAble", false));
        // Types other than 1 and 2 leave the panel's background colour settings untouched, opacity
        // included.
        const int type = integer(o, "colorType", 0);
        const uint8_t opacity = byte(o, "bgColorOpacity", 255);
        if (type == 1) {
            p.setBackGroundColor(color(o, "bgColorR", "bgColorG", "bgColorB", Color3B::white()));
            p.setBackGroundColorOpacity(opacity);
            p.setBackGroundColorType(BackgroundColorType::Solid);
        } else if (type == 2) {
            // The plain colour is the fallback for both ends, channel by channel. With a plain
            // colour of 10, 20, 30 and only a start red of 200, the gradient runs from 200, 20, 30
            // to 10, 20, 30.
            const Color3B plain = color(o, "bgColorR", "bgColorG", "bgColorB", Color3B::white());
            p.setBackGroundColor(color(o, "bgStartColorR", "bgStartColorG", "bgStartColorB", plain),
                                 color(o, "bgEndColorR", "bgEndColorG", "bgEndColorB", plain));
            p.setBackGroundColorOpacity(opacity);
            p.setBackGroundColorType(BackgroundColorType::Gradient);
        }
        p.setBackGroundImageScale9Enabled(flag(o, "backGroundScale9Enable", false));
        p.setBackGroundImageCapInsets(capInsets(o));
        if (auto ref = picture(doc_, o, "backGroundImageData"))
            p.setBackGroundImage(ref->path, ref->type);
    }

    void scroll(ScrollPane& s, const Json& o) {
        s.setDirection(scrollDirection(o, ScrollDirection::Vertical));
        // Written even when absent, so a pane from a layout bounces only if the document says so.
        s.setBounceEnabled(flag(o, "bounceEnable", false));
        if (has(o, "innerWidth") || has(o, "innerHeight")) {
            // A missing side takes the view's own, which common has already set: a 300 by 200 view
            // with only an inner height of 900 gets a 300 by 900 content.
            const Size view = s.contentSize();
            s.setInnerContainerSize(
                {real(o, "innerWidth", view.width), real(o, "innerHeight", view.height)});
        }
    }

    void button(Button& b, const Json& o) {
        // Enabling nine-slice stops content adaptation, so it overrides an "ignoreSize" of true
        // that common applied before. A false value changes nothing.
        if (flag(o, "scale9Enable", false)) b.setScale9Enabled(true);
        b.setCapInsets(capInsets(o));
        if (auto ref = picture(doc_, o, "normalData")) b.loadTextureNormal(ref->path, ref->type);
        if (auto ref = picture(doc_, o, "pressedData")) b.loadTexturePressed(ref->path, ref->type);
        if (auto ref = picture(doc_, o, "disabledData"))
            b.loadTextureDisabled(ref->path, ref->type);
        // The 14 is used only when the key holds something that is not a number; without the key
        // the button keeps its own size.
        if (has(o, "fontSize")) b.setTitleFontSize(real(o, "fontSize", 14));
        if (has(o, "fontName")) b.setTitleFontName(text(o, "fontName"));
        // Colour and text are written in any case: a button without these keys gets a white, empty
        // title.
        b.setTitleColor(color(o, "textColorR", "textColorG", "textColorB", Color3B::white()));
        b.setTitleText(text(o, "text"));
    }

    void label(Text& t, const Json& o) {
        if (has(o, "fontSize")) t.setFontSize(real(o, "fontSize", 10));
        if (has(o, "fontName")) t.setFontName(text(o, "fontName"));
        // Absent alignments read as 0 and are applied; numbers outside 0 to 2 are skipped, so no
        // invalid enum value is made.
        const int h = integer(o, "hAlignment", 0), v = integer(o, "vAlignment", 0);
        if (h >= 0 && h <= 2) t.setTextHorizontalAlignment(static_cast<TextHAlignment>(h));
        if (v >= 0 && v <= 2) t.setTextVerticalAlignment(static_cast<TextVAlignment>(v));
        const float aw = real(o, "areaWidth", 0), ah = real(o, "areaHeight", 0);
        // One positive side is enough to set an area. The other is raised to at least 0, so 200
        // and -1 give 200 by 0.
        if (aw > 0 || ah > 0) t.setTextAreaSize({std::max(0.0f, aw), std::max(0.0f, ah)});
        t.setString(text(o, "text"));
    }

    void image(Image& i, const Json& o) {
        if (flag(o, "scale9Enable", false)) i.setScale9Enabled(true);
        i.setCapInsets(capInsets(o));
        if (auto ref = picture(doc_, o, "fileNameData")) i.loadTexture(ref->path, ref->type);
        // Flips belong to the picture, not the widget, so they go to the renderer.
        i.renderer()->setFlippedX(flag(o, "flipX", false));
        i.renderer()->setFlippedY(flag(o, "flipY", false));
    }

    void loadingBar(Bar& b, const Json& o) {
        if (flag(o, "scale9Enable", false)) b.setScale9Enabled(true);
        b.setCapInsets(capInsets(o));
        if (auto ref = picture(doc_, o, "textureData")) b.loadTexture(ref->path, ref->type);
        // Only 1 fills from the right; every other number means left.
        b.setDirection(integer(o, "direction", 0) == 1 ? BarDirection::Right : BarDirection::Left);
        // A bar without a percent is full, while a slider without one starts at 0.
        b.setPercent(real(o, "percent", 100));
    }

    void slider(Slider& s, const Json& o) {
        if (auto ref = picture(doc_, o, "barFileNameData")) s.loadBarTexture(ref->path, ref->type);
        if (auto ref = picture(doc_, o, "progressBarData"))
            s.loadProgressBarTexture(ref->path, ref->type);
        if (auto ref = picture(doc_, o, "ballNormalData"))
            s.loadSlidBallTextureNormal(ref->path, ref->type);
        if (auto ref = picture(doc_, o, "ballPressedData"))
            s.loadSlidBallTexturePressed(ref->path, ref->type);
        if (auto ref = picture(doc_, o, "ballDisabledData"))
            s.loadSlidBallTextureDisabled(ref->path, ref->type);
        // Read as a whole number, so 37.9 becomes 37.
        s.setPercent(integer(o, "percent", 0));
    }

    void checkBox(CheckBox& c, const Json& o) {
        if (auto ref = picture(doc_, o, "backGroundBoxData"))
            c.loadTextureBackGround(ref->path, ref->type);
        if (auto ref = picture(doc_, o, "backGroundBoxSelectedData"))
            c.loadTextureBackGroundSelected(ref->path, ref->type);
        if (auto ref = picture(doc_, o, "frontCrossData"))
            c.loadTextureFrontCross(ref->path, ref->type);
        if (auto ref = picture(doc_, o, "backGroundBoxDisabledData"))
            c.loadTextureBackGroundDisabled(ref->path, ref->type);
        if (auto ref = picture(doc_, o, "frontCrossDisabledData"))
            c.loadTextureFrontCrossDisabled(ref->path, ref->type);
        // setSelected calls no listener, so building a layout never looks like a user's tap.
        c.setSelected(flag(o, "selectedState", false));
    }

    void textField(TextInput& f, const Json& o) {
        if (has(o, "fontSize")) f.setFontSize(real(o, "fontSize", 20));
        if (has(o, "fontName")) f.setFontName(text(o, "fontName"));
        f.setPlaceHolder(text(o, "placeHolder"));
        // Length and switch are separate keys: a "maxLength" without "maxLengthEnable" leaves the
        // limit switched off.
        f.setMaxLength(integer(o, "maxLength", 0));
        f.setMaxLengthEnabled(flag(o, "maxLengthEnable", false));
        f.setPasswordEnabled(flag(o, "passwordEnable", false));
        if (has(o, "passwordStyleText")) f.setPasswordStyleText(text(o, "passwordStyleText", "*"));
        // The text goes in last, once the length limit and password mode are set.
        f.setString(text(o, "text"));
    }

    std::string doc_;
};

}  // namespace

Widget* LayoutReader::build(const std::string& name, const std::string& jsonText) {
    rapidjson::Document doc;
    std::string why;
    if (!json::parse(jsonText, doc, json::kMaxContentBytes, &why, kMaxJsonDepth)) {
        ENG_LOGW("ui", "layout %s: not JSON (%s)", name.c_str(), why.c_str());
        return nullptr;
    }
    // member gives null for a document that is not an object, so asking before the IsObject check
    // is fine.
    const Json* tree = member(doc, "widgetTree");
    if (!doc.IsObject() || !tree || !tree->IsObject()) {
        ENG_LOGW("ui", "layout %s: no widget tree", name.c_str());
        return nullptr;
    }
    // Done before the tree is built, so that pictures naming frames can find them. Without a
    // running engine the step is skipped and the tree is still built.
    if (Engine* e = Engine::current()) {
        for (const std::string& sheet : sheetsOf(doc)) {
            // Sheets already loaded are not added twice, and those not found as files are passed
            // over without a log line.
            if (!e->frames().isLoaded(sheet) && e->files().exists(sheet))
                e->frames().addSheetFile(sheet);
        }
    }
    // The builder reads from doc, which lives until this call returns; nothing may keep a JSON
    // pointer beyond it.
    return Builder(name).widget(*tree, 0);
}

std::vector<std::string> LayoutReader::textureList(const std::string& jsonText) {
    rapidjson::Document doc;
    // No reason is asked for, as nothing is logged. A "widgetTree" is not needed here, so a
    // document that build rejects can still list its sheets.
    if (!json::parse(jsonText, doc, json::kMaxContentBytes, nullptr, kMaxJsonDepth)) return {};
    return sheetsOf(doc);
}

}  // namespace eng::ui
