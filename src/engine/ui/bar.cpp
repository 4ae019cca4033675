/*
 * Draws one picture up to a percentage, using a single child node that is either a progress node
 * or a nine-slice. Loading, switching the slice mode and copying replace that child through
 * rebuild(), and layoutRenderer() then gives it the size, direction and percentage, which a new
 * child does not have yet. Percentage and direction changes need only the layout step. Without a
 * frame there is no child, but the settings stay stored and apply once a picture loads.
 */
#include "engine/ui/bar.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/sprite.h"
#include "engine/render/texture_store.h"

namespace eng::ui {

Bar* Bar::create() {
    return createAuto<Bar>();
}

Bar* Bar::create(const std::string& name, ResType type, float percent) {
    Bar* b = create();
    if (!b) return nullptr;
    b->loadTexture(name, type);
    b->setPercent(percent);
    return b;
}

bool Bar::init() {
    if (!Widget::init()) return false;
    ignoreContentAdaptWithSize(true);
    return true;
}

bool Bar::loadTexture(const std::string& name, ResType type) {
    name_ = name;
    type_ = type;
    frame_ = nullptr;
    bool ok = true;
    Engine* e = Engine::current();
    if (!name.empty() && e) {
        if (type == ResType::Frame) {
            frame_ = e->frames().find(name);
            if (!frame_) {
                ENG_LOGW("ui", "sprite frame %s missing: the bar is empty", name.c_str());
                ok = false;
            }
        } else if (Texture* t = e->textures().addImage(name)) {
            // A frame over the whole texture lets both resource types share the same path from
            // here on.
            frame_ = SpriteFrame::create(t, {{0, 0}, t->contentSize()});
        } else {
            ok = false;  // the texture store logged it
        }
    }
    rebuild();
    updateSizeFromRenderer();
    layoutRenderer();
    return ok;
}

void Bar::setPercent(float percent) {
    // The finite test comes first because std::clamp hands a NaN back unchanged; infinities also
    // become 0, not 100.
    percent_ = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f;
    layoutRenderer();
}

void Bar::setDirection(BarDirection direction) {
    direction_ = direction;
    layoutRenderer();
}

void Bar::setScale9Enabled(bool on) {
    if (on == scale9_) return;
    scale9_ = on;
    if (on && isIgnoreContentAdaptWithSize()) {
        // The size shown now becomes the custom size before adaptation ends; one positive custom
        // dimension is enough to keep what was set.
        if (customSize().width <= 0 && customSize().height <= 0)
            Widget::setContentSize(contentSize());
        ignoreContentAdaptWithSize(false);
    }
    rebuild();
    layoutRenderer();
}

void Bar::setCapInsets(const Rect& insets) {
    insets_ = insets;
    // In progress mode the insets are only stored, and rebuild() passes them to the next slice.
    if (auto* slice = dynamic_cast<NineSlice*>(drawn_.get())) slice->setCapInsets(insets);
}

Size Bar::virtualRendererSize() const {
    return frame_ ? frame_->originalSize() : Size{};
}

void Bar::onSizeChanged() {
    layoutRenderer();
}

void Bar::rebuild() {
    if (drawn_) removeProtectedChild(drawn_.get());
    drawn_ = nullptr;
    if (!frame_) return;
    Node* n = nullptr;
    if (scale9_) {
        n = NineSlice::createWithSpriteFrame(frame_.get(), insets_);
    } else if (Sprite* s = Sprite::createWithSpriteFrame(frame_.get())) {
        ProgressNode* p = ProgressNode::create(s);
        if (p) {
            p->setType(ProgressType::Bar);
            p->setBarChangeRate({1, 0});
        }
        n = p;
    }
    if (!n) return;
    drawn_ = n;
    addProtectedChild(n, -1);
}

void Bar::layoutRenderer() {
    if (!drawn_) return;
    const Size& s = contentSize();
    const bool fromRight = direction_ == BarDirection::Right;
    if (auto* slice = dynamic_cast<NineSlice*>(drawn_.get())) {
        // At 25 percent from the right, a 200 wide bar gets a 50 wide slice whose right edge sits
        // at x = 200, so it covers 150 to 200.
        slice->setContentSize({s.width * percent_ / 100.0f, s.height});
        slice->setAnchorPoint({fromRight ? 1.0f : 0.0f, 0.5f});
        slice->setPosition(fromRight ? s.width : 0.0f, s.height / 2);
        slice->setVisible(percent_ > 0);
        return;
    }
    // The cast holds because rebuild() creates only these two node kinds.
    auto* p = static_cast<ProgressNode*>(drawn_.get());
    p->setMidpoint({fromRight ? 1.0f : 0.0f, 0.0f});
    p->setPercentage(percent_);
    const Size orig = frame_->originalSize();
    p->setAnchorPoint({0.5f, 0.5f});
    p->setPosition(s.width / 2, s.height / 2);
    // A 100 x 10 picture in a 200 x 20 bar is scaled by 2 both ways; an empty dimension keeps
    // scale 1 to avoid dividing by zero.
    p->setScale(orig.width > 0 ? s.width / orig.width : 1.0f,
                orig.height > 0 ? s.height / orig.height : 1.0f);
}

Widget* Bar::createCloneInstance() const {
    return Bar::create();
}

void Bar::copySpecialProperties(const Widget* model) {
    const auto* m = dynamic_cast<const Bar*>(model);
    if (!m) return;
    // Fields are assigned directly, not through the setters, so the child is built once and the
    // frame is shared without another lookup.
    name_ = m->name_;
    type_ = m->type_;
    frame_ = m->frame_;
    percent_ = m->percent_;
    direction_ = m->direction_;
    scale9_ = m->scale9_;
    insets_ = m->insets_;
    rebuild();
    updateSizeFromRenderer();
    layoutRenderer();
}

}  // namespace eng::ui
