/*
 * Shows one frame through a child node that is either a Sprite or a NineSlice. The fields hold the
 * wanted look and the child is disposable: load, copyFrom and a change of slice mode go through
 * rebuild, which replaces the child and then reapplies program and layout. The other setters store
 * a value and update the existing child, so they also work while the picture is empty.
 */
#include "engine/ui/picture.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/render/shader.h"
#include "engine/render/texture_store.h"

namespace eng::ui {

Picture* Picture::create() {
    return createAuto<Picture>();
}

bool Picture::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    // Opacity and colour set on the picture have to reach the child, which does the drawing.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

bool Picture::load(const std::string& name, ResType type) {
    name_ = name;
    type_ = type;
    // Cleared first, so a failed load leaves the picture empty instead of showing the old frame.
    frame_ = nullptr;
    bool ok = true;
    if (!name.empty()) {
        Engine* e = Engine::current();
        if (!e) {
            ENG_LOGW("ui", "picture %s: no engine", name.c_str());
            ok = false;
        } else if (type == ResType::Frame) {
            frame_ = e->frames().find(name);
            if (!frame_) {
                ENG_LOGW("ui", "sprite frame %s missing: the picture is empty", name.c_str());
                ok = false;
            }
        } else if (Texture* t = e->textures().addImage(name)) {
            // A loose file is wrapped in a frame covering the whole texture, so the rest of the
            // class deals with frames only.
            frame_ = SpriteFrame::create(t, {{0, 0}, t->contentSize()});
        } else {
            ok = false;  // the texture store logged the missing file
        }
    }
    // Runs on failure too, to take the old child away and shrink the content size to match.
    rebuild();
    return ok;
}

void Picture::clear() {
    load(std::string(), type_);
}

void Picture::setScale9Enabled(bool on) {
    if (on == scale9_) return;
    scale9_ = on;
    rebuild();
}

void Picture::setCapInsets(const Rect& insets) {
    insets_ = insets;
    // A plain sprite has no insets; the stored value is used when a nine-slice is next built.
    if (auto* slice = dynamic_cast<NineSlice*>(drawn_.get())) slice->setCapInsets(insets);
}

Size Picture::originalSize() const {
    return frame_ ? frame_->originalSize() : Size{};
}

void Picture::setPreferredSize(const Size& size) {
    preferred_ = size;
    layout();
}

void Picture::setState(NineSlice::State state) {
    state_ = state;
    applyProgram();
}

void Picture::setFlippedX(bool on) {
    flipX_ = on;
    layout();
}

void Picture::setFlippedY(bool on) {
    flipY_ = on;
    layout();
}

void Picture::setProgram(ShaderProgram* program) {
    Node::setProgram(program);
    // Keeps the state the base class now holds for this program, so it can be given to later
    // children and restored after grey.
    userState_ = programState();
    applyProgram();
}

void Picture::setProgramState(ProgramState* state) {
    Node::setProgramState(state);
    userState_ = state;
    applyProgram();
}

void Picture::rebuild() {
    if (drawn_) {
        // drawn_ still holds a reference during the removal, so the node stays valid until the
        // next line lets it go.
        removeChild(drawn_.get(), true);
        drawn_ = nullptr;
    }
    if (frame_) {
        Node* n = scale9_
                      ? static_cast<Node*>(NineSlice::createWithSpriteFrame(frame_.get(), insets_))
                      : static_cast<Node*>(Sprite::createWithSpriteFrame(frame_.get()));
        if (n) {
            drawn_ = n;
            addChild(n);
        }
    }
    applyProgram();
    layout();
}

// Each axis falls back to the original size separately: for a 50 by 20 frame, a preferred size of
// (100, 0) shows as 100 by 20. A sprite gets there by scale, here (2, 1); a nine-slice takes the
// size itself, which leaves its scale free to carry the flips.
void Picture::layout() {
    const Size orig = originalSize();
    const Size shown{preferred_.width > 0 ? preferred_.width : orig.width,
                     preferred_.height > 0 ? preferred_.height : orig.height};
    Node::setContentSize(shown);
    if (!drawn_) return;
    drawn_->setAnchorPoint({0.5f, 0.5f});
    drawn_->setPosition(shown.width / 2, shown.height / 2);
    if (auto* slice = dynamic_cast<NineSlice*>(drawn_.get())) {
        slice->setContentSize(shown);
        slice->setScale(flipX_ ? -1.0f : 1.0f, flipY_ ? -1.0f : 1.0f);
    } else if (auto* sprite = dynamic_cast<Sprite*>(drawn_.get())) {
        sprite->setFlippedX(flipX_);
        sprite->setFlippedY(flipY_);
        // An empty original side would divide by zero, so the scale stays 1 there.
        const float sx = orig.width > 0 ? shown.width / orig.width : 1.0f;
        const float sy = orig.height > 0 ? shown.height / orig.height : 1.0f;
        sprite->setScale(sx, sy);
    }
}

void Picture::applyProgram() {
    if (!drawn_) return;
    if (auto* slice = dynamic_cast<NineSlice*>(drawn_.get())) {
        // The nine-slice handles grey itself, so it gets both the user's state and the grey state.
        slice->setProgramState(userState_.get());
        slice->setState(state_);
        return;
    }
    ShaderProgram* grey = nullptr;
    if (state_ == NineSlice::State::Grey) {
        // Without an engine there is no grey program, and the sprite falls back to the user's
        // state.
        if (Engine* e = Engine::current()) grey = e->programs().grey();
    }
    if (grey)
        drawn_->setProgram(grey);
    else
        drawn_->setProgramState(userState_.get());
}

void Picture::copyFrom(const Picture& o) {
    name_ = o.name_;
    type_ = o.type_;
    frame_ = o.frame_;
    scale9_ = o.scale9_;
    insets_ = o.insets_;
    preferred_ = o.preferred_;
    state_ = o.state_;
    flipX_ = o.flipX_;
    flipY_ = o.flipY_;
    // A state of its own: uniform values set later on one must not show on
    // the other.
    userState_ = o.userState_ ? ProgramState::create(o.userState_->program()) : nullptr;
    Node::setProgramState(userState_.get());
    setVisible(o.isVisible());
    setScale(o.scaleX(), o.scaleY());
    // Comes last, because it builds the child from all the fields copied above.
    rebuild();
}

}  // namespace eng::ui
