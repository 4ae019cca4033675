/*
 * Frames a rectangle centred on the node's origin with four copies of one arrow picture and keeps
 * them bobbing. init places the arrows as children, and onEnter starts their endless actions,
 * taking the top arrow's running action as the sign that all four already move.
 */
#include "gui/selected_mark.h"

#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"

namespace zib {

namespace {

constexpr const char* kArrow = "Common/selected.png";

// Out by the offset over 1 s and back, for ever.
void bob(eng::Node* arrow, eng::Vec2 offset) {
    eng::MoveBy* out = eng::MoveBy::create(1, offset);
    arrow->runAction(eng::RepeatForever::create(eng::Sequence::create(out, out->reverse())));
}

}  // namespace

SelectedMark* SelectedMark::createWithParam(int width, int height) {
    return eng::createAuto<SelectedMark>(width, height);
}

bool SelectedMark::init(int width, int height) {
    if (!eng::Node::init()) return false;
    // The halving is done in whole numbers before the cast, so an odd size rounds down: a width of
    // 75 puts the side arrows at 37, not 37.5.
    const float halfW = static_cast<float>(width / 2);
    const float halfH = static_cast<float>(height / 2);
    top_ = eng::Sprite::createWithSpriteFrameName(kArrow);
    top_->setPosition(0, halfH);
    bottom_ = eng::Sprite::createWithSpriteFrameName(kArrow);
    bottom_->setFlippedY(true);
    bottom_->setPosition(0, -halfH);
    left_ = eng::Sprite::createWithSpriteFrameName(kArrow);
    left_->setRotation(-90);
    left_->setPosition(-halfW, 0);
    right_ = eng::Sprite::createWithSpriteFrameName(kArrow);
    right_->setRotation(90);
    right_->setPosition(halfW, 0);
    for (eng::Sprite* arrow : {top_, bottom_, left_, right_}) addChild(arrow, 1);
    return true;
}

void SelectedMark::onEnter() {
    eng::Node::onEnter();
    // Leaving the stage only pauses the bobbing; a cleanup ends it.
    if (top_->runningActionCount() > 0) return;
    // Each offset points away from the centre, matching the side its arrow stands on.
    bob(top_, {0, 10});
    bob(bottom_, {0, -10});
    bob(left_, {-10, 0});
    bob(right_, {10, 0});
}

}  // namespace zib
