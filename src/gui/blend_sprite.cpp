/*
 * Renders a picture into an off-screen target, blends a flat colour over it and shows the outcome
 * as a single child sprite. All drawing happens once in init, so later frames only draw the
 * finished texture.
 */
#include "gui/blend_sprite.h"

#include <algorithm>

#include "engine/nodes/sprite.h"
#include "engine/render/render_target.h"

namespace zib {

BlendSprite* BlendSprite::createWithContent(const std::string& frameName,
                                            const eng::Color4F& color) {
    return eng::createAuto<BlendSprite>(frameName, color);
}

bool BlendSprite::init(const std::string& frameName, const eng::Color4F& color) {
    if (!eng::Node::init()) return false;
    source_ = eng::Sprite::createWithSpriteFrameName(frameName);
    source_->setAnchorPoint({0, 0});
    const eng::Size size = source_->contentSize();
    setContentSize(size);
    // A picture of no size (a missing frame) still gets one-pixel targets.
    const int w = std::max(1, static_cast<int>(size.width));
    const int h = std::max(1, static_cast<int>(size.height));
    composite_ = eng::RenderTarget::create(w, h);
    colorTarget_ = eng::RenderTarget::create(w, h);
    if (!composite_ || !colorTarget_) return false;
    addChild(composite_.get());

    colorTarget_->beginWithClear(color);
    colorTarget_->end();
    colorSprite_ = eng::Sprite::createWithTexture(colorTarget_->texture());
    colorSprite_->setAnchorPoint({0, 0});
    // Source times destination plus destination: a 0.4 channel under colour 0.5 becomes 0.4 * 0.5
    // + 0.4 = 0.6. Black stays black and empty pixels stay empty, so the picture's outline
    // survives.
    colorSprite_->setBlendFunc({eng::BlendFunc::kDstColor, eng::BlendFunc::kOne});

    composite_->beginWithClear(eng::Color4F(0, 0, 0, 0));
    // The picture must go first, since the colour's blend multiplies by what the target already
    // holds.
    composite_->visitInto(source_.get());
    composite_->visitInto(colorSprite_.get());
    composite_->end();

    result_ = eng::Sprite::createWithTexture(composite_->texture());
    // The target keeps its rows bottom-up.
    result_->setScaleY(-1);
    addChild(result_.get());
    // composite_ still holds a reference, so the target outlives its removal from the tree.
    removeChild(composite_.get());
    return true;
}

}  // namespace zib
