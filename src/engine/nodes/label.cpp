/*
 * Turns a text, a font choice and effects into measured lines and one draw command. A setter whose
 * value can change the size runs relayout(), which wraps the text again, sets the content size and
 * drops the cached TextLayout. Alignment and shadow setters leave the size alone and only drop the
 * cache. draw() asks textLayout() for the cached layout, rebuilt there if it was dropped, and
 * shares it with the command. The text colour is read at each draw, so it needs neither step.
 */
#include "engine/nodes/label.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/render/renderer.h"

namespace eng {
namespace {

// Whether a font file can be used: found and starting like a TrueType /
// OpenType font or collection. Cached per full path, as labels are made
// often (main thread only).
bool usableFont(const std::string& file, std::string* why) {
    // Without a running engine no path can be resolved, so the font counts as not found and the
    // label falls back to a system font.
    Engine* e = Engine::current();
    std::string full = e ? e->files().fullPathFor(file) : std::string();
    if (full.empty()) {
        *why = "not found";
        return false;
    }
    // Failures are cached as well as successes: a file replaced under the same path keeps its
    // first verdict for the life of the process.
    static std::map<std::string, bool> known;
    auto it = known.find(full);
    if (it == known.end()) {
        bool ok = false;
        // The length test comes first so that the four-byte compares below cannot read past the
        // end of a short file.
        if (auto bytes = Files::readFile(full); bytes && bytes->size() >= 12) {
            const char* p = bytes->data();
            // The first tag holds zero bytes, where a string compare would stop early, hence
            // memcmp with an explicit length.
            ok = std::memcmp(p, "\x00\x01\x00\x00", 4) == 0 || std::memcmp(p, "true", 4) == 0 ||
                 std::memcmp(p, "OTTO", 4) == 0 || std::memcmp(p, "ttcf", 4) == 0;
        }
        it = known.emplace(full, ok).first;
    }
    // The reason is written only on failure; after a true result the caller's string is unchanged.
    if (!it->second) *why = "not a font";
    return it->second;
}

}  // namespace

Label* Label::create() {
    return createAuto<Label>();
}

// An unusable font does not make this fail: the result of setTTFConfig() is ignored and the label
// comes back with the system font.
Label* Label::createWithTTF(const TtfConfig& config, const std::string& text, TextHAlignment align,
                            int maxLineWidth) {
    Label* l = create();
    if (!l) return nullptr;
    l->setTTFConfig(config);
    l->setHorizontalAlignment(align);
    // Written straight to the field, without a relayout, so it must stay before setString(), whose
    // relayout applies it. A negative width becomes 0, which means no wrapping.
    l->maxLineWidth_ = static_cast<float>(std::max(0, maxLineWidth));
    l->setString(text);
    return l;
}

// The text is first laid out unwrapped by the other overload; setDimensions() then lays it out
// again. With dimensions 200 x 0 the text wraps at 200 and the height is measured.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    TtfConfig config;
    config.fontFilePath = fontFile;
    config.fontSize = size;
    Label* l = createWithTTF(config, text, h, 0);
    if (!l) return nullptr;
    l->setVerticalAlignment(v);
    l->setDimensions(dimensions.width, dimensions.height);
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Label* l = create();
    if (!l) return nullptr;
    // These fields are set directly because the closing setString() does the one layout they need.
    l->systemFont_ = font;
    l->systemSize_ = size;
    l->setAlignment(h, v);
    l->dimensions_ = dimensions;
    l->setString(text);
    return l;
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

// Copies the fields instead of calling the setters, so the font file is not checked again and
// layout runs once. The lines and content size are derived by relayout() and the cached layout is
// left to the first draw. A new setting has to be added here or clones lose it.
Node* Label::createCloneNode() const {
    Label* copy = Label::create();
    if (!copy) return nullptr;
    copy->text_ = text_;
    copy->ttf_ = ttf_;
    copy->systemFont_ = systemFont_;
    copy->systemSize_ = systemSize_;
    copy->systemFontInUse_ = systemFontInUse_;
    copy->hAlign_ = hAlign_;
    copy->vAlign_ = vAlign_;
    copy->dimensions_ = dimensions_;
    copy->maxLineWidth_ = maxLineWidth_;
    copy->outline_ = outline_;
    copy->outlineColor_ = outlineColor_;
    copy->shadow_ = shadow_;
    copy->shadowColor_ = shadowColor_;
    copy->shadowOffset_ = shadowOffset_;
    copy->shadowBlur_ = shadowBlur_;
    copy->textColor_ = textColor_;
    copy->relayout();
    return copy;
}

void Label::setString(const std::string& text) {
    text_ = text;
    relayout();
}

bool Label::setTTFConfig(const TtfConfig& config) {
    ttf_ = config;
    // Only a positive size is taken over; 0 in the config keeps an outline set earlier through
    // enableOutline().
    if (config.outlineSize > 0) outline_ = config.outlineSize;
    std::string why;
    if (usableFont(config.fontFilePath, &why)) {
        systemFontInUse_ = false;
        relayout();
        return true;
    }
    ENG_LOGW("label", "font %s %s: using the system font of that name", config.fontFilePath.c_str(),
             why.c_str());
    // The path itself serves as the system font name. ttf_ keeps the request, so ttfConfig() still
    // returns it, while fontSize() now reads systemSize_.
    systemFont_ = config.fontFilePath;
    systemSize_ = config.fontSize;
    systemFontInUse_ = true;
    relayout();
    return false;
}

void Label::setSystemFontName(const std::string& name) {
    systemFont_ = name;
    systemFontInUse_ = true;
    relayout();
}

void Label::setSystemFontSize(float size) {
    systemSize_ = size;
    // While a TTF font is in use fontSize() reads the config, so the size is stored there too;
    // otherwise the call would have no visible effect.
    if (!systemFontInUse_) ttf_.fontSize = size;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // A negative side becomes 0, which relayout() takes as "measure this side".
    dimensions_ = {std::max(0.0f, width), std::max(0.0f, height)};
    relayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    relayout();
}

void Label::enableOutline(const Color4B& color, int size) {
    outlineColor_ = color;
    outline_ = std::max(0, size);
    // The outline adds to the measured size on each side, so dropping the cached layout would not
    // be enough.
    relayout();
}

// The shadow is no part of the measured size, so the lines stay valid and only the cached layout
// is dropped.
void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    layout_.reset();
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
}

// Colours, shadow offset and blur keep their values; only the switches are cleared. Losing the
// outline shrinks the measured size, hence the relayout.
void Label::disableEffects() {
    shadow_ = false;
    outline_ = 0;
    relayout();
}

float Label::lineHeight() const {
    return FontMetrics::current().lineHeight(fontSize());
}

// A fixed width takes precedence over the maximum line width for wrapping. With FixedMetrics at
// size 20, two lines, the widest 60, and an outline of 2, the measured size is 64 x 54: 60 + 4 by
// 2 * 25 + 4. An empty text has no lines and measures 0 x 0, but fixed dimensions still apply.
void Label::relayout() {
    layout_.reset();
    const FontMetrics& m = FontMetrics::current();
    float wrap = dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
    lines_ = layoutText(text_, fontSize(), wrap, m);
    Size measured;
    if (!lines_.empty()) {
        float widest = 0;
        for (const auto& l : lines_) widest = std::max(widest, l.width);
        measured = {widest + 2.0f * outline_,
                    static_cast<float>(lines_.size()) * m.lineHeight(fontSize()) + 2.0f * outline_};
    }
    setContentSize({dimensions_.width > 0 ? dimensions_.width : measured.width,
                    dimensions_.height > 0 ? dimensions_.height : measured.height});
}

// A change leads to a new object, never to an edit of the old one, because commands already
// emitted may still share it.
std::shared_ptr<const TextLayout> Label::textLayout() const {
    if (layout_) return layout_;
    auto l = std::make_shared<TextLayout>();
    l->lines.reserve(lines_.size());
    for (const auto& line : lines_) l->lines.push_back({line.text, line.width});
    l->lineHeight = lineHeight();
    l->hAlign = hAlign_ == TextHAlignment::Left     ? TextLayout::HAlign::Left
                : hAlign_ == TextHAlignment::Center ? TextLayout::HAlign::Center
                                                    : TextLayout::HAlign::Right;
    l->vAlign = vAlign_ == TextVAlignment::Top      ? TextLayout::VAlign::Top
                : vAlign_ == TextVAlignment::Center ? TextLayout::VAlign::Center
                                                    : TextLayout::VAlign::Bottom;
    // For a system font the path is left as constructed, since no file stands behind the name.
    if (!systemFontInUse_) {
        Engine* e = Engine::current();
        if (e) l->fontPath = e->files().fullPathFor(ttf_.fontFilePath);
    }
    l->outline = static_cast<float>(outline_);
    l->outlineColor = outlineColor_;
    l->shadow = shadow_;
    l->shadowColor = shadowColor_;
    l->shadowOffset = {shadowOffset_.width, shadowOffset_.height};
    layout_ = std::move(l);
    return layout_;
}

void Label::draw(Renderer& renderer, const Affine& transform) {
    if (text_.empty()) return;
    RenderCommand c;
    fillCommand(c, CommandKind::QuadList, transform);
    c.rect = {0, 0, contentSize().width, contentSize().height};
    Color4B dc = c.color;
    // Has to follow fillCommand(), whose colour is the second factor. The product is computed in
    // int and rounded down: 200 with 128 gives 25600 / 255 = 100.
    c.color = {static_cast<uint8_t>(textColor_.r * dc.r / 255),
               static_cast<uint8_t>(textColor_.g * dc.g / 255),
               static_cast<uint8_t>(textColor_.b * dc.b / 255),
               static_cast<uint8_t>(textColor_.a * dc.a / 255)};
    c.blend = BlendFunc::alphaPremultiplied();
    c.text = text_;
    c.fontSize = fontSize();
    c.textLayout = textLayout();
    renderer.emit(std::move(c));
}

}  // namespace eng
