/*
 * Works in two stages: setString turns markup into a list of elements, and formatText turns the
 * elements into nodes inside container_. The tags write to one Style shared by all widgets, and
 * each text element takes its own copy of it, so a later tag does not change earlier text. Changes
 * to the list set needsLayout_, and the next formatText empties the container and builds it again.
 * The fixed layout first sorts nodes into lines_ and leaves their positions to place(), since a
 * row's height is known only once the row is complete.
 */
#include "gui/markup_text.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "engine/base/utf8.h"
#include "engine/core/engine.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "util/utils.h"

namespace zib {

namespace {

// The style the tags set, shared by every widget (see the header).
struct Style {
    std::string font;
    float size = 0;
    // Black lasts only until the first resetStyle(), which puts white here.
    eng::Color3B color = eng::Color3B::black();
    // 0 or less means no outline; createWithSet then copies neither size nor colour.
    int outline = -1;
    eng::Color3B outlineColor = eng::Color3B::black();
    bool shadow = false;
    std::string link;
    bool underline = false;
    eng::Color3B underlineColor = eng::Color3B::black();
};

Style& style() {
    // Made on first use and kept until the program ends, so the state passes from one widget's
    // parse to the next.
    static Style s;
    return s;
}

constexpr int kTag = 1;

// 0xRRGGBBAA (the "0x" is optional); the low byte is not a colour.
eng::Color3B parseColor(const std::string& text) {
    // The mask keeps 32 bits where unsigned long is wider. "0xFF8000FF" gives red 255, green 128,
    // blue 0. Text that is no number reads as 0, which is black.
    const unsigned long v = std::strtoul(text.c_str(), nullptr, 16) & 0xFFFFFFFFul;
    return {static_cast<uint8_t>((v >> 24) & 0xFF), static_cast<uint8_t>((v >> 16) & 0xFF),
            static_cast<uint8_t>((v >> 8) & 0xFF)};
}

// The text between the first two quote characters, else the whole value.
std::string unquote(const std::string& value) {
    // Single and double quotes count alike and need not match each other.
    const size_t a = value.find_first_of("\"'");
    if (a == std::string::npos) return value;
    const size_t b = value.find_first_of("\"'", a + 1);
    // One quote alone: everything after it is the value.
    if (b == std::string::npos) return value.substr(a + 1);
    return value.substr(a + 1, b - a - 1);
}

// Byte offset of the first n code points.
size_t utf8Prefix(const std::string& text, size_t n) {
    size_t pos = 0;
    // Steps by whole code points, so a cut at the result does not split a multi-byte character. A
    // text shorter than n gives its full size.
    for (size_t i = 0; i < n && pos < text.size(); ++i) eng::utf8::next(text, pos);
    return pos;
}

}  // namespace

// ---- Elements -----------------------------------------------------------------------------

namespace {

// An element of the kind with the fields every kind has.
MarkupElement* makeElement(MarkupElement::Kind kind, int tag, eng::Color3B color, uint8_t opacity) {
    MarkupElement* e = eng::createAuto<MarkupElement>();
    e->kind = kind;
    e->tag = tag;
    e->color = color;
    e->opacity = opacity;
    return e;
}

}  // namespace

MarkupElement* MarkupElement::createText(int tag, eng::Color3B color, uint8_t opacity,
                                         const std::string& text, const std::string& font,
                                         float size) {
    MarkupElement* e = makeElement(Kind::Text, tag, color, opacity);
    e->text = text;
    e->font = font;
    e->fontSize = size;
    return e;
}

MarkupElement* MarkupElement::createNode(int tag, eng::Color3B color, uint8_t opacity,
                                         eng::Node* node) {
    MarkupElement* e = makeElement(Kind::Node, tag, color, opacity);
    e->node = node;
    return e;
}

MarkupElement* MarkupElement::createImage(int tag, eng::Color3B color, uint8_t opacity,
                                          const std::string& file) {
    MarkupElement* e = makeElement(Kind::Image, tag, color, opacity);
    e->file = file;
    return e;
}

// ---- The widget ---------------------------------------------------------------------------

MarkupText* MarkupText::create(const std::string& markup, const std::string& font, float fontSize,
                               const eng::Size& size) {
    auto* widget = new (std::nothrow) MarkupText();
    if (widget && widget->initWithStr(markup, font, fontSize, size)) {
        widget->autorelease();
        return widget;
    }
    // Reached with null when the allocation failed, which delete accepts, or with a widget whose
    // init failed and which is not in the autorelease pool yet.
    delete widget;
    return nullptr;
}

bool MarkupText::initWithStr(const std::string& markup, const std::string& font, float fontSize,
                             const eng::Size& size) {
    if (!eng::ui::Widget::init()) return false;
    setName("MarkupText");
    container_ = eng::Node::create();
    container_->setCascadeOpacityEnabled(true);
    container_->setCascadeColorEnabled(true);
    addProtectedChild(container_, 0);
    eng::ui::Widget::ignoreContentAdaptWithSize(false);
    size_ = size;
    setContentSize(size);
    // Font and size go in before resetStyle(), which keeps those two, and setString() comes last
    // because it parses with them. As the style is shared, an older widget's next setString() also
    // starts from this font and size.
    Style& s = style();
    s.font = font;
    s.size = fontSize;
    resetStyle();
    setString(markup);
    return true;
}

MarkupText::~MarkupText() = default;

void MarkupText::resetStyle() {
    Style& s = style();
    // A fresh Style drops outline, shadow, link and underline. Its colour would be black, so white
    // is set by hand.
    Style fresh;
    fresh.font = s.font;
    fresh.size = s.size;
    fresh.color = eng::Color3B::white();
    s = fresh;
}

MarkupElement* MarkupText::createWithSet(const std::string& text) const {
    const Style& s = style();
    if (text.empty()) {
        // A line break is an empty node as wide as the widget and 1 high. In the fixed layout it
        // fills a line by itself: at width 200 after a text of 60, the gap does not fit in the 140
        // left, moves to a new line and leaves 0 there, so the next text starts a third line. This
        // needs a width above 0.
        eng::Node* gap = eng::Node::create();
        gap->setContentSize({size_.width, 1});
        return MarkupElement::createNode(kTag, s.color, 255, gap);
    }
    MarkupElement* e = MarkupElement::createText(kTag, s.color, 255, text, s.font, s.size);
    if (s.outline > 0) {
        e->outlineSize = s.outline;
        e->outlineColor = s.outlineColor;
    }
    e->shadow = s.shadow;
    if (!s.link.empty()) e->link = s.link;
    if (s.underline) {
        e->underline = true;
        e->underlineColor = s.underlineColor;
    }
    return e;
}

void MarkupText::setString(const std::string& markup) {
    // hasMarkup_ lets a first empty markup past the comparison. A repeat returns before the parse,
    // so its tags do not touch the shared style and elements added by hand stay in the list.
    if (hasMarkup_ && markup == markup_) return;
    hasMarkup_ = true;
    markup_ = markup;
    elements_.clear();
    needsLayout_ = true;
    Style& s = style();
    // What closing size and font tags go back to: the style as this call finds it, which may be
    // one an earlier markup left open. The cast drops the fraction, so from 22.5 a closing size
    // tag sets 22.
    const float openingSize = static_cast<float>(static_cast<int>(s.size));
    const std::string openingFont = s.font;

    // A run of plain text: a line break for every newline.
    auto addRun = [this](const std::string& run) {
        size_t from = 0;
        while (true) {
            const size_t nl = run.find('\n', from);
            // Empty pieces add nothing, so "a\n\nb" becomes a, gap, gap, b, and a run that ends in
            // a newline ends with the gap.
            const std::string piece = run.substr(from, nl == std::string::npos ? nl : nl - from);
            if (!piece.empty()) elements_.pushBack(createWithSet(piece));
            if (nl == std::string::npos) break;
            elements_.pushBack(createWithSet(""));
            from = nl + 1;
        }
    };

    // Compared as prefixes, and the first hit wins. A new name that begins with a listed one, such
    // as one starting with "u", has to stand before it.
    static const char* const kNames[] = {"size", "fontname", "outline", "shadow",
                                         "link", "img",      "color",   "u"};
    const size_t length = markup.size();
    size_t i = 0;
    while (i < length) {
        // Without another "<" the position becomes the length: the rest is added as one run and
        // the loop ends.
        const size_t p = std::min(markup.find('<', i), length);
        if (p > i) addRun(markup.substr(i, p - i));
        if (p >= length) break;
        size_t j = p + 1;
        const bool closing = j < length && markup[j] == '/';
        if (closing) j = p + 2;
        std::string name;
        for (const char* candidate : kNames) {
            const std::string c(candidate);
            // compare() throws when its start lies past the end. A start equal to the length is
            // allowed and matches nothing, as when "<" is the last character.
            if (j <= length && markup.compare(j, c.size(), c) == 0) {
                name = c;
                break;
            }
        }
        // After an unknown closing tag the slash stays in the text too.
        if (name.empty()) {
            // Not a tag of ours: the "<" goes, the rest reads as text.
            i = p + 1;
            continue;
        }
        const size_t e = markup.find('>', name == "outline" ? j + 1 : j);
        // Here the "<" is kept in the text, unlike with an unknown name.
        if (e == std::string::npos) {
            // No end to the tag: what is left is text, and the parse ends.
            addRun(markup.substr(p));
            break;
        }
        std::string value;
        // The search may run on into later text, so the "=" counts only when it lies before this
        // tag's end. A tag without one has an empty value.
        const size_t eq = markup.find('=', j);
        if (!closing && eq != std::string::npos && eq < e)
            value = markup.substr(eq + 1, e - eq - 1);

        if (name == "size") {
            s.size = closing ? openingSize : static_cast<float>(to_float(value));
        } else if (name == "fontname") {
            s.font = closing ? openingFont : unquote(value);
        } else if (name == "outline") {
            if (closing) {
                s.outline = -1;
                s.outlineColor = eng::Color3B::black();
            } else {
                // The value may hold a second "=": "2=0xFF0000FF" is size 2 in red. Without it the
                // whole value is the size and the outline colour stays as it was, black after a
                // closing tag.
                const size_t sep = value.find('=');
                s.outline = to_int(value.substr(0, sep));
                if (sep != std::string::npos) s.outlineColor = parseColor(value.substr(sep + 1));
            }
        } else if (name == "shadow") {
            s.shadow = !closing;
        } else if (name == "link") {
            s.link = closing ? std::string() : unquote(value);
        } else if (name == "img") {
            if (!closing) {
                // "a.png|0.5" is frame a.png at half size; without the bar the scale is 1. A frame
                // the store does not have adds nothing to the text. The sprite goes in as a Node
                // element, not as an Image one, and so is reused by every later layout.
                const std::string v = unquote(value);
                const size_t bar = v.find('|');
                const std::string frame = v.substr(0, bar);
                const float scale = bar == std::string::npos ? 1.0f : to_float(v.substr(bar + 1));
                if (eng::Engine::get().frames().find(frame)) {
                    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
                    sprite->setScale(scale);
                    elements_.pushBack(
                        MarkupElement::createNode(kTag, eng::Color3B::white(), 255, sprite));
                }
            }
        } else if (name == "color") {
            s.color = closing ? eng::Color3B::white() : parseColor(value);
        } else if (name == "u") {
            if (closing) {
                s.underline = false;
                s.underlineColor = eng::Color3B::black();
            } else {
                s.underline = true;
                // With no value the underline keeps the colour set before.
                if (!value.empty()) s.underlineColor = parseColor(value);
            }
        }
        i = e + 1;
    }
}

void MarkupText::pushBackElement(MarkupElement* element) {
    if (!element) return;
    elements_.pushBack(element);
    needsLayout_ = true;
}

void MarkupText::insertElement(MarkupElement* element, int index) {
    if (!element) return;
    // A negative index inserts at the front.
    elements_.insert(static_cast<size_t>(std::max(0, index)), element);
    needsLayout_ = true;
}

void MarkupText::removeElement(int index) {
    if (index < 0 || static_cast<size_t>(index) >= elements_.size()) return;
    elements_.erase(static_cast<size_t>(index));
    needsLayout_ = true;
}

void MarkupText::removeElement(MarkupElement* element) {
    if (elements_.eraseObject(element)) needsLayout_ = true;
}

void MarkupText::setVerticalSpace(float space) {
    verticalSpace_ = space;
    needsLayout_ = true;
}

void MarkupText::ignoreContentAdaptWithSize(bool adapt) {
    // Setting the same mode again must not cost a new layout.
    if (adapt == isIgnoreContentAdaptWithSize()) return;
    eng::ui::Widget::ignoreContentAdaptWithSize(adapt);
    needsLayout_ = true;
}

void MarkupText::adaptRenderers() {
    formatText();
}

void MarkupText::formatText() {
    if (!needsLayout_) return;
    needsLayout_ = false;
    ++layouts_;
    // lines_ holds bare pointers to these children, so both are emptied together. The nodes of
    // Node elements live on through the element's RefPtr and are added again below.
    container_->removeAllChildren();
    lines_.clear();
    if (isIgnoreContentAdaptWithSize())
        layoutAdapting();
    else
        layoutFixed();
}

eng::Label* MarkupText::makeLabel(const MarkupElement& element, const std::string& text,
                                  bool outlineOfOne) const {
    // A font file that is not there falls back to the system font of its name.
    eng::Label* label = eng::Label::createWithTTF(text, element.font, element.fontSize);
    // layoutAdapting asks for outlineOfOne, so there an outline of 3 is drawn as 1; the fixed
    // layout draws the element's own size.
    if (element.outlineSize > 0)
        label->enableOutline(eng::Color4B(element.outlineColor, 255),
                             outlineOfOne ? 1 : element.outlineSize);
    if (element.shadow) label->enableShadow({0, 0, 0, 255}, {2, -2}, 0);
    label->setColor(element.color);
    label->setOpacity(element.opacity);
    return label;
}

void MarkupText::newLine() {
    lines_.emplace_back();
    // left_ is the width still free on the last line.
    left_ = size_.width;
}

void MarkupText::addText(const MarkupElement& element, const std::string& whole) {
    std::string text = whole;
    while (!text.empty()) {
        // Measures all the remaining text in one label first. If it does not fit, that label is
        // dropped and a shorter one is made from the part that stays on this line.
        eng::Label* label = makeLabel(element, text, false);
        const float w = label->contentSize().width;
        // No width to wrap in: the line runs on.
        if (size_.width <= 0) {
            lines_.back().push_back(label);
            return;
        }
        left_ -= w;
        if (left_ >= 0) {
            lines_.back().push_back(label);
            return;
        }
        // Guesses how many characters fit by taking them all as equally wide. With 100 free and 40
        // characters 400 wide, the overflow is 300 and the share is 40 * (1 - 0.75) = 10. The
        // piece is not measured again, so with uneven letters it can end a little before or after
        // the edge.
        const double overflow = -left_;
        const size_t n = eng::utf8::length(text);
        const double share = static_cast<double>(n) * (1.0 - overflow / static_cast<double>(w));
        // The share is below 0 when a node wider than the line has already made left_ negative;
        // nothing is kept and the text starts on the next line.
        size_t keep = share > 0 ? static_cast<size_t>(share) : 0;
        // An empty line takes at least one character, so every pass moves on.
        if (keep == 0 && lines_.back().empty()) keep = 1;
        keep = std::min(keep, n);
        if (keep > 0) {
            const size_t cut = utf8Prefix(text, keep);
            lines_.back().push_back(makeLabel(element, text.substr(0, cut), false));
            // The rest goes round again on a new line and is measured afresh.
            text = text.substr(cut);
            if (text.empty()) {
                // The line is full.
                left_ = 0;
                return;
            }
        }
        newLine();
    }
}

void MarkupText::addNode(eng::Node* node) {
    // contentSize() is unscaled, so the scale is multiplied in. A node cannot be cut like text: it
    // fits or moves down whole.
    const float w = node->contentSize().width * node->scaleX();
    left_ -= w;
    if (left_ >= 0 || size_.width <= 0) {
        lines_.back().push_back(node);
        return;
    }
    // A node too wide for an empty line stays there, which avoids a blank row above it. At width
    // 200 a node of 260 leaves left_ at -60, so whatever has a width after it moves to the next
    // line.
    if (!lines_.back().empty()) newLine();
    lines_.back().push_back(node);
    left_ = size_.width - w;
}

void MarkupText::layoutFixed() {
    // addText and addNode use lines_.back(), so one line must exist before the first element.
    newLine();
    for (MarkupElement* e : elements_) {
        switch (e->kind) {
            case MarkupElement::Kind::Text:
                addText(*e, e->text);
                break;
            case MarkupElement::Kind::Node:
                if (e->node) addNode(e->node.get());
                break;
            case MarkupElement::Kind::Image:
                // A picture that cannot be made is left out and takes no room.
                if (eng::Sprite* sprite = eng::Sprite::create(e->file)) {
                    sprite->setColor(e->color);
                    sprite->setOpacity(e->opacity);
                    addNode(sprite);
                }
                break;
        }
    }
    place();
    // The size stays the given one even when the rows reach below the bottom edge.
    container_->setContentSize(size_);
    setContentSize(size_);
}

void MarkupText::place() {
    // Rows go down from the top edge, each as high as its tallest node, with the vertical space
    // above it. At height 100 and space 5, rows of 20 and 30 get y = 100 - 25 = 75 and 75 - 35 =
    // 40. Anchors at the lower left make the nodes of a row share their bottom line.
    float y = size_.height;
    for (const std::vector<eng::Node*>& row : lines_) {
        float height = 0;
        for (eng::Node* node : row)
            height = std::max(height, node->contentSize().height * node->scaleY());
        y -= height + verticalSpace_;
        float x = 0;
        for (eng::Node* node : row) {
            node->setAnchorPoint({0, 0});
            node->setPosition(x, y);
            x += node->contentSize().width * node->scaleX();
            // A Node element's node can still hang under another parent, which it has to leave
            // before it is added here. The element's RefPtr keeps it alive in between.
            if (node->parent()) node->removeFromParent();
            container_->addChild(node, 1);
        }
    }
}

void MarkupText::layoutAdapting() {
    // Everything goes into one row without wrapping, and the widget takes the size of that row.
    // size_ is left alone, so a return to the fixed layout wraps at the original width.
    lines_.emplace_back();
    float width = 0;
    float height = 0;
    for (MarkupElement* e : elements_) {
        eng::Node* node = nullptr;
        if (e->kind == MarkupElement::Kind::Text)
            node = makeLabel(*e, e->text, true);
        else if (e->kind == MarkupElement::Kind::Node)
            node = e->node.get();
        else
            node = eng::Sprite::create(e->file);
        // An empty Node element or a picture that cannot be made is skipped.
        if (!node) continue;
        node->setAnchorPoint({0, 0});
        node->setPosition(width, 0);
        width += node->contentSize().width * node->scaleX();
        height = std::max(height, node->contentSize().height * node->scaleY());
        if (node->parent()) node->removeFromParent();
        container_->addChild(node, 1);
        lines_.back().push_back(node);
    }
    container_->setContentSize({width, height});
    setContentSize({width, height});
}

}  // namespace zib
