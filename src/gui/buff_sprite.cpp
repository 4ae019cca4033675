/*
 * An icon for one buff, with a radial shade, a small text in the corner and a tip on click. The
 * shade is built once in init from a disc drawn off screen, and setProgress then only changes how
 * much of it shows. The text label is made when first needed. Both the shade and the label can be
 * absent, so the setters check for them.
 */
#include "gui/buff_sprite.h"

#include <algorithm>

#include "data/buff_data.h"
#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress.h"
#include "engine/nodes/shape.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/render/render_target.h"
#include "gui/action_caster.h"

namespace zib {

namespace {

constexpr const char* kTag = "buff icon";
// Above kCountZ, so the shade also darkens the text where they overlap.
constexpr int kShadeZ = 5;
constexpr int kCountZ = 2;
const eng::Color4F kShadeColour{0.0f, 0.0f, 0.0f, 0.6f};

}  // namespace

BuffSprite* BuffSprite::createWithSpriteFrameName(const std::string& frame) {
    // An unknown frame is turned down before any node is made, so callers must be ready for null.
    if (!eng::Engine::get().frames().find(frame)) return nullptr;
    return eng::createAuto<BuffSprite>(frame);
}

bool BuffSprite::init(const std::string& frame) {
    if (!eng::ui::Image::init()) return false;
    if (!loadTexture(frame, eng::ui::ResType::Frame)) return false;
    // Read after loadTexture, which gives the icon its size. A width of 40 gives 18.5, cut to 18,
    // and a 36-pixel disc; below 5 the radius is 0 and the icon goes without a shade.
    const int r = static_cast<int>((contentSize().width - 3.0f) / 2.0f);
    if (r > 0) {
        // A black disc of radius r, drawn once into a picture of its own.
        const float radius = static_cast<float>(r);
        disc_ = eng::ShapeNode::create();
        disc_->drawDot({radius, radius}, radius, kShadeColour);
        discPicture_ = eng::RenderTarget::create(2 * r, 2 * r);
        if (discPicture_) {
            discPicture_->beginWithClear(eng::Color4F(0.0f, 0.0f, 0.0f, 0.0f));
            discPicture_->visitInto(disc_.get());
            discPicture_->end();
            shade_ =
                eng::ProgressNode::create(eng::Sprite::createWithTexture(discPicture_->texture()));
        }
        if (shade_) {
            shade_->setType(eng::ProgressType::Radial);
            shade_->setContentSize({radius * 2.0f, radius * 2.0f});
            shade_->setAnchorPoint({0.5f, 0.5f});
            shade_->setPosition(contentSize().width / 2.0f, contentSize().height / 2.0f);
            shade_->setPercentage(0.0f);
            addChild(shade_, kShadeZ);
        }
    } else {
        ENG_LOGW(kTag, "\"%s\" is too small for a shade", frame.c_str());
    }
    setTouchEnabled(true);
    addClickEventListener([this](eng::Ref*) { showTip(); });
    return true;
}

void BuffSprite::setProgress(float fraction) {
    // Written as a negated test so that NaN also becomes 0, which a plain "less than zero" would
    // let through.
    if (!(fraction >= 0.0f)) fraction = 0.0f;
    fraction = std::min(fraction, 1.0f);
    if (shade_) shade_->setPercentage(fraction * 100.0f);
}

void BuffSprite::setText(const std::string& text) {
    if (count_) {
        // Unchanged text is skipped; an empty string blanks the existing label but keeps it for
        // reuse.
        if (count_->string() != text) count_->setString(text);
        return;
    }
    if (text.empty()) return;
    eng::TtfConfig font = ResourceManager::instance().getFontConfig();
    font.fontSize = 19;
    font.outlineSize = 1;
    count_ = eng::Label::createWithTTF(font, text, eng::TextHAlignment::Center);
    if (!count_) return;
    count_->setAnchorPoint({0.5f, 0.5f});
    count_->setPosition(contentSize().width - 7.0f, 7.0f);
    count_->enableOutline(eng::Color4B(0, 0, 0, 255), 1);
    addChild(count_, kCountZ);
}

void BuffSprite::showTip() {
    std::string text = tip_;
    if (text.empty()) {
        // Without a tip text of its own, the icon's node tag serves as the buff id, so it must be
        // set for the name to be found.
        const BuffData* data = ResourceManager::instance().getBuffData(tag());
        if (!data) return;
        text = data->name;
    }
    ActionCaster::instance()->showFlowTip(text, convertToWorldSpace({0.0f, 0.0f}));
}

}  // namespace zib
