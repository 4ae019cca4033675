/*
 * Gathers the map's light and dark rectangles under one holder that has two uses: it is the
 * stencil of the clipping node, and it is drawn into the capture that shows inside that stencil.
 * addLightNode makes both nodes on the first usable record, visit refreshes the capture on each
 * draw, and battlePause and battleResume move the capture out of the clipping node and back. The
 * clipping node's visibility doubles as the paused flag, so it must change together with the
 * capture's parent.
 */
#include "gui/light_layer.h"

#include "app/visible_rect.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/view.h"
#include "engine/nodes/clip.h"
#include "engine/nodes/sprite.h"
#include "engine/render/render_target.h"

namespace zib {

namespace {

constexpr const char* kTag = "lights";
// The planes drawn again inside the rectangles, siblings of this layer.
constexpr const char* kBattlePlane = "BattleLayer";
constexpr const char* kFrontPlane = "FrontLayer";

bool hasNumber(const eng::ValueMap& record, const char* key) {
    return !record.at(key).isNull();
}

}  // namespace

bool LightLayer::init() {
    if (!eng::Node::init()) return false;
    setName("LightLayer");
    setCascadeOpacityEnabled(true);
    lightHolder_ = eng::Node::create();
    if (!lightHolder_) return false;
    lightHolder_->setName("LightHolder");
    return true;
}

LightLayer::~LightLayer() {
    if (lightHolder_) {
        lightHolder_->removeAllChildren();
        lightHolder_->removeFromParent();
    }
}

eng::Node* LightLayer::plane(const char* name) const {
    return parent() ? parent()->getChildByName(name) : nullptr;
}

void LightLayer::addLightNode(const eng::ValueMap& record) {
    if (!lightHolder_) return;
    for (const char* key : {"x", "y", "width", "height"}) {
        if (!hasNumber(record, key)) {
            ENG_LOGW(kTag, "a light without \"%s\" is left out", key);
            return;
        }
    }
    const float width = record.at("width").asFloat();
    const float height = record.at("height").asFloat();
    // Written as "not greater" so that a NaN side is turned away along with zero and negative
    // ones. The check stands before the nodes are made, so a bad record leaves nothing behind.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        ENG_LOGW(kTag, "a light of %.0f x %.0f is left out", width, height);
        return;
    }
    if (!clip_) {
        clip_ = eng::ClipNode::create(lightHolder_.get());
        clip_->setName("LightClip");
        clip_->setAnchorPoint({0.0f, 0.0f});
        clip_->setCascadeOpacityEnabled(true);
        addChild(clip_.get());
        const eng::Size window = eng::Engine::get().view().windowSize();
        capture_ = eng::RenderTarget::create(static_cast<int>(window.width),
                                             static_cast<int>(window.height));
        if (capture_) {
            capture_->setName("LightCapture");
            capture_->setCascadeOpacityEnabled(true);
            // Its picture already covers it from its lower-left corner.
            if (eng::Sprite* picture = capture_->sprite()) picture->setCascadeOpacityEnabled(true);
            clip_->addChild(capture_.get());
        }
    }
    // The dark blend multiplies black by the alpha already in the capture: where a plane drew
    // (alpha 1) the pixel turns opaque black, where none did (alpha 0) it stays clear.
    const bool dark = record.at("type").asInt() == 0;
    eng::ColorLayer* rect = eng::ColorLayer::create(
        dark ? eng::Color4B(0, 0, 0, 255) : eng::Color4B(255, 255, 255, 50), width, height);
    if (!rect) return;
    // A dark area keeps what was drawn there as a black silhouette; a light
    // one lays a faint white over it.
    rect->setBlendFunc(dark ? eng::BlendFunc{eng::BlendFunc::kDstAlpha, eng::BlendFunc::kZero}
                            : eng::BlendFunc{eng::BlendFunc::kSrcAlpha, eng::BlendFunc::kZero});
    rect->setPosition(record.at("x").asFloat(), record.at("y").asFloat());
    lightHolder_->addChild(rect);
}

void LightLayer::reset() {
    if (lightHolder_) lightHolder_->removeAllChildren();
    // The capture hangs under the clipping node or, while paused, under this layer; it leaves
    // whichever parent it has.
    if (capture_) capture_->removeFromParent();
    if (clip_) clip_->removeFromParent();
    capture_ = nullptr;
    clip_ = nullptr;
}

void LightLayer::battlePause() {
    if (!capture_ || !clip_) return;
    // capture_ keeps the node alive between its two parents. Hiding the clipping node below makes
    // visit skip the redraw, and that is what freezes the picture.
    capture_->removeFromParent(false);
    capture_->setPosition(-VisibleRect::getVisibleRect().origin);
    addChild(capture_.get());
    clip_->setVisible(false);
}

void LightLayer::battleResume() {
    // A visible clipping node means the layer is not paused, so a resume without a pause changes
    // nothing.
    if (!capture_ || !clip_ || clip_->isVisible()) return;
    capture_->removeFromParent(false);
    clip_->addChild(capture_.get());
    clip_->setVisible(true);
}

void LightLayer::visit(eng::Renderer& renderer, const eng::Affine& parentTransform) {
    if (!isVisible()) return;
    if (clip_ && clip_->isVisible() && capture_ && hasLights()) {
        eng::Node* battle = plane(kBattlePlane);
        eng::Node* front = plane(kFrontPlane);
        const eng::Vec2 scroll = battle ? battle->position() : eng::Vec2{};
        // In the capture the holder is drawn by itself and needs the battle plane's scroll. As the
        // stencil it sits in the clipping node, which carries the scroll already, so its position
        // is set again after the capture.
        lightHolder_->setPosition(scroll);
        capture_->beginWithClear(eng::Color4F(0.0f, 0.0f, 0.0f, 0.0f));
        if (battle) capture_->visitInto(battle);
        if (front) capture_->visitInto(front);
        capture_->visitInto(lightHolder_.get());
        capture_->end();
        clip_->setPosition(scroll);
        // Undoes the clipping node's scroll so the capture stays fixed to the window, and so has
        // to follow setPosition: with this layer at the world's origin, a scroll of (-300, 0) puts
        // the capture at (300, 0).
        capture_->setPosition(clip_->convertToNodeSpace({0.0f, 0.0f}));
        lightHolder_->setPosition(-VisibleRect::getVisibleRect().origin);
    }
    eng::Node::visit(renderer, parentTransform);
}

}  // namespace zib
