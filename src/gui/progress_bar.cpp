/*
 * Shows a percentage by cropping a sprite inside a progress node, with the sprite taken from a
 * frame or from a texture filled with one colour. Both create functions end in an init overload
 * that makes the picture, hands it to makeBar and then adds the optional back. The two percent
 * setters share the stored percent and the node's single running action.
 */
#include "gui/progress_bar.h"

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/nodes/progress.h"
#include "engine/nodes/sprite.h"
#include "engine/render/frame_store.h"
#include "engine/render/render_target.h"

namespace zib {

namespace {

constexpr const char* kTag = "progress bar";
constexpr float kRunSeconds = 1.0f;

}  // namespace

ProgressBar* ProgressBar::createWithFile(const std::string& bar, const std::string& back, int dir,
                                         float changeRate) {
    return eng::createAuto<ProgressBar>(bar, back, dir, changeRate);
}

ProgressBar* ProgressBar::createWithColor(const eng::Color4B& colour, float width, float height,
                                          const std::string& back, int dir, float changeRate,
                                          eng::Vec2 position) {
    return eng::createAuto<ProgressBar>(colour, width, height, back, dir, changeRate, position);
}

// Shared by both init overloads; a null picture gives false, which makes init fail. The fill
// starts at 100, matching the initial percent_.
bool ProgressBar::makeBar(eng::Sprite* picture, int dir, float changeRate) {
    bar_ = picture ? eng::ProgressNode::create(picture) : nullptr;
    if (!bar_) return false;
    bar_->setType(eng::ProgressType::Bar);
    bar_->setContentSize(picture->contentSize());
    bar_->setAnchorPoint({0.5f, 0.5f});
    // With changeRate 1 and a fill of 25 percent, LEFT (0) shows the left quarter and RIGHT (1)
    // the right quarter. The zero y rate below keeps the full height.
    bar_->setMidpoint({static_cast<float>(dir), 0.0f});
    bar_->setBarChangeRate({changeRate, 0.0f});
    bar_->setPercentage(100.0f);
    addChild(bar_, 1);
    return true;
}

void ProgressBar::addBack(const std::string& back) {
    if (back.empty()) return;
    // Looking the frame up first makes a missing back a logged omission, not a failure of the bar.
    if (!eng::Engine::get().frames().find(back)) {
        ENG_LOGW(kTag, "no back picture \"%s\"; the bar goes without", back.c_str());
        return;
    }
    back_ = eng::Sprite::createWithSpriteFrameName(back);
    addChild(back_, 0);
}

bool ProgressBar::init(const std::string& bar, const std::string& back, int dir, float changeRate) {
    if (!eng::Node::init()) return false;
    if (!eng::Engine::get().frames().find(bar)) {
        ENG_LOGW(kTag, "no bar picture \"%s\"", bar.c_str());
        return false;
    }
    if (!makeBar(eng::Sprite::createWithSpriteFrameName(bar), dir, changeRate)) return false;
    addBack(back);
    return true;
}

bool ProgressBar::init(const eng::Color4B& colour, float width, float height,
                       const std::string& back, int dir, float changeRate, eng::Vec2 position) {
    if (!eng::Node::init()) return false;
    // Fractions are cut off: a width of 99.6 gives a target 99 pixels wide.
    colourPicture_ = eng::RenderTarget::create(static_cast<int>(width), static_cast<int>(height));
    if (!colourPicture_) {
        ENG_LOGW(kTag, "a colour bar of %.0f x %.0f cannot be drawn", width, height);
        return false;
    }
    // Nothing is drawn between begin and end, because the clear alone paints the texture. Channels
    // go from 0..255 to 0..1, so 51 becomes 0.2.
    colourPicture_->beginWithClear(
        eng::Color4F(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f));
    colourPicture_->end();
    if (!makeBar(eng::Sprite::createWithTexture(colourPicture_->texture()), dir, changeRate))
        return false;
    // Moves the bar only; the back keeps its own default position.
    bar_->setPosition(position);
    addBack(back);
    return true;
}

void ProgressBar::setActionPercent(float percent) {
    percent_ = percent;
    if (!bar_) return;
    // An older run left going would fight the new one over the fill. percent() already gives the
    // target: on a run from 100 to 30 it says 30 while the fill is still passing 65.
    bar_->stopAllActions();
    bar_->runAction(eng::ProgressTo::create(kRunSeconds, percent));
}

void ProgressBar::setStaticPercent(float percent) {
    percent_ = percent;
    if (!bar_) return;
    // A run still in progress would overwrite the fixed value on its next step.
    bar_->stopAllActions();
    bar_->setPercentage(percent);
}

}  // namespace zib
