/*
 * Plays a fixed chain of actions over a picture. init builds the nodes but leaves the waves and
 * the arrow outside the tree; the first onEnter adds the waves and starts them. Each finished wave
 * calls waveEnded, whose counter drives the rest: the first one starts the white blink, the third
 * one sends up the arrow, and the arrow's last action removes the whole node.
 */
#include "gui/single_flash.h"

#include "engine/nodes/clip.h"
#include "engine/nodes/shape.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"

namespace zib {

SingleFlash* SingleFlash::createWithSpriteName(const std::string& frameName, float scale) {
    return eng::createAuto<SingleFlash>(frameName, scale);
}

bool SingleFlash::init(const std::string& frameName, float scale) {
    // A zero scale is refused because the arrow's scale below divides by it.
    if (!eng::Node::init() || scale == 0) return false;
    setName("SingleFlash");
    eng::Sprite* stencil = eng::Sprite::createWithSpriteFrameName(frameName);
    const eng::Size size = stencil->contentSize();
    clip_ = eng::ClipNode::create(stencil);
    clip_->setCascadeOpacityEnabled(true);
    clip_->setAlphaThreshold(0);
    eng::ShapeNode* white = eng::ShapeNode::create();
    // The rectangle is centred on the clip's origin: a picture of 80 x 60 gives corners (-40, -30)
    // and (40, 30).
    white->drawSolidRect(eng::Vec2(-size.width / 2, -size.height / 2),
                         eng::Vec2(size.width / 2, size.height / 2), eng::Color4F(1, 1, 1, 1));
    clip_->addChild(white);
    clip_->setVisible(false);
    addChild(clip_, 1);
    base_ = eng::Sprite::createWithSpriteFrameName(frameName);
    addChild(base_, 0);

    for (int i = 0; i < 3; ++i) {
        eng::Sprite* wave = eng::Sprite::createWithSpriteFrameName(frameName);
        wave->setScale(3.0f);
        wave->setOpacity(0);
        waves_.pushBack(wave);
    }
    scaleAction_ = eng::ExponentialIn::create(eng::ScaleTo::create(0.5, 1.0f));

    arrow_ = eng::Sprite::createWithSpriteFrameName("Common/upArrow.png");
    // Cancels the scale of the whole node, so the arrow keeps its own size: at scale 2 it gets
    // 0.5, and 2 x 0.5 is 1.
    arrow_->setScale(1 / scale);
    arrow_->setPosition(size.width / 2, -size.height / 2);
    setScale(scale);
    return true;
}

void SingleFlash::onEnter() {
    eng::Node::onEnter();
    // A second entry must not add the waves again or count them twice.
    if (started_) return;
    started_ = true;
    for (int i = 0; i < static_cast<int>(waves_.size()); ++i) {
        eng::Sprite* wave = waves_.at(static_cast<size_t>(i));
        addChild(wave, 2);
        // Wave i waits 0.08 s times i and then shrinks for 0.5 s, so the waves end at about 0.50,
        // 0.58 and 0.66 s. Each one runs its own clone, as an action keeps the state of a single
        // target.
        wave->runAction(eng::Sequence::create(
            eng::CallFunc::create([wave] { wave->setOpacity(100); }),
            eng::DelayTime::create(0.08 * i), scaleAction_->clone(),
            eng::CallFunc::create([this] { waveEnded(); }), eng::RemoveSelf::create()));
    }
}

void SingleFlash::waveEnded() {
    ++finished_;
    if (finished_ == 1 && clip_) {
        clip_->setVisible(true);
        clip_->runAction(
            eng::Sequence::create(eng::Blink::create(0.3, 1), eng::RemoveSelf::create()));
    }
    if (finished_ == 3 && arrow_) {
        // The arrow joins the tree only now; until then arrow_ alone keeps it alive.
        addChild(arrow_.get(), 3);
        arrow_->runAction(eng::Sequence::create(
            eng::MoveBy::create(0.5, eng::Vec2(0, 20)), eng::DelayTime::create(0.3),
            eng::CallFunc::create([this] { removeFromParent(); })));
    }
}

}  // namespace zib
