/*
 * Plays one line of dialogue: a portrait slides in, the text fades in and runs, and an arrow
 * appears when it ends. build makes the nodes once and each show resets them, so one dialog can
 * serve many lines. In TalkDialog the end of the portrait's slide drives the rest through
 * introCharMoveEnd, which starts the text and then calls the callback. TalkDialog2 has no
 * portrait, starts the text straight from show and calls the callback from talkEnd instead.
 */
#include "gui/talk_dialog.h"

#include <algorithm>

#include "app/visible_rect.h"
#include "data/resource_manager.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/sched/actions.h"
#include "gui/scroll_dailog.h"

namespace zib {

namespace {

constexpr eng::Color3B kNameColor{255, 215, 76};
constexpr eng::Color4B kOutline(0, 0, 0, 255);
constexpr uint8_t kBackOpacity = 220;
constexpr float kTextSize = 18;
constexpr float kSlide = 0.2f;
constexpr float kPortraitY = 153;

eng::TtfConfig fontAt(float size) {
    eng::TtfConfig config = ResourceManager::instance().getFontConfig();
    config.fontSize = size;
    config.outlineSize = 1;
    return config;
}

}  // namespace

TalkDialog* TalkDialog::create(const std::string& back) {
    return eng::createAuto<TalkDialog>(back);
}

bool TalkDialog::init(const std::string& back) {
    return build(back, Layout{});
}

bool TalkDialog::build(const std::string& back, const Layout& layout) {
    if (!eng::Node::init()) return false;
    setName("TalkDialog");
    setCascadeOpacityEnabled(true);
    back_ = back;
    const std::string frame = back.empty() ? "Talkback/talk.png" : "Talkback/" + back + ".png";
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(frame);
    picture->setName("Back");
    picture->setOpacity(kBackOpacity);
    addChild(picture);
    if (layout.portrait) {
        portraitSprite_ = eng::Sprite::create();
        portraitSprite_->setName("Portrait");
        portraitSprite_->setVisible(false);
        addChild(portraitSprite_);
    }
    dailog_ = ScrollDailog::createWithParam(fontAt(kTextSize), layout.step);
    if (!dailog_) return false;
    dailog_->setName("Text");
    dailog_->setPosition(layout.text);
    addChild(dailog_);
    nameLabel_ = eng::Label::createWithTTF(fontAt(20), "");
    nameLabel_->enableOutline(kOutline, 1);
    nameLabel_->setName("Name");
    nameLabel_->setColor(kNameColor);
    nameLabel_->setAnchorPoint({0.0f, 0.5f});
    nameLabel_->setPosition(layout.name);
    nameLabel_->setVisible(false);
    addChild(nameLabel_);
    arrow_ = eng::Sprite::createWithSpriteFrameName("Talk/confirm.png");
    arrow_->setName("Arrow");
    arrow_->setPosition(layout.arrow);
    arrow_->setVisible(false);
    // The two moves cancel out, so the arrow returns to its place each second and does not drift.
    // The bob keeps running while the arrow is hidden; show and talkEnd only switch its
    // visibility.
    arrow_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(0.5, {0, -10}), eng::MoveBy::create(0.5, {0, 10}))));
    addChild(arrow_);
    scheduleUpdate();
    return true;
}

void TalkDialog::show(int type, const std::string& text, const std::string& name,
                      const std::string& portrait, float scale, Callback callback) {
    arrow_->setVisible(false);
    callback_ = std::move(callback);
    side_ = type;
    text_ = text;
    speaker_ = name;
    portrait_ = portrait;
    scale_ = scale;
    if (portrait != "-1") {
        portraitSprite_->setSpriteFrame("Talk/" + portrait + ".png");
        portraitSprite_->setVisible(true);
    } else {
        portraitSprite_->setVisible(false);
    }
    const float w = VisibleRect::getVisibleRect().size.width;
    // Measured after the frame change above, because the slide distance is the width of the new
    // picture.
    const float p = portraitSprite_->contentSize().width;
    eng::Vec2 slide;
    // With w 960 and p 200 the left portrait starts centred at -580, just beyond the edge at -480,
    // and moves 200 to -380, where it is fully in view. A type other than -1 or 1 leaves it where
    // it was, with a zero slide.
    if (type == -1) {
        portraitSprite_->setPosition(-w * 0.5f - p * 0.5f, kPortraitY);
        slide = {p, 0};
    } else if (type == 1) {
        portraitSprite_->setPosition(w * 0.5f + p, kPortraitY);
        slide = {-p, 0};
    }
    portraitSprite_->stopAllActions();
    // Runs even for portrait "-1", when the sprite is hidden, because the end of this sequence is
    // what starts the text.
    portraitSprite_->runAction(eng::Sequence::create(
        eng::MoveBy::create(kSlide, slide), eng::CallFunc::create([this] { introCharMoveEnd(); })));
    // A fade left from an earlier show would otherwise raise the opacity again while the new text
    // should still be hidden.
    dailog_->stopAllActions();
    dailog_->setOpacity(0);
    dailog_->resetDailog();
    dailog_->setContent(text, 0, kTextSize);
    dailog_->setCallBackFunc([this] { talkEnd(); });
    portraitSprite_->setScaleX(scale);
    nameLabel_->setString(name);
    nameLabel_->setVisible(false);
}

void TalkDialog::startText() {
    dailog_->stopAllActions();
    // The text starts running at once but stays invisible for 0.2 s and reaches full opacity after
    // 0.4 s.
    dailog_->runAction(
        eng::Sequence::create(eng::DelayTime::create(0.2), eng::FadeTo::create(0.2, 255)));
    dailog_->startDailog();
}

void TalkDialog::introCharMoveEnd() {
    nameLabel_->setVisible(true);
    startText();
    if (callback_) {
        // Moved out and cleared before the call, so the callback runs once and may itself call
        // show with a new callback without that one being wiped on return.
        Callback once = std::move(callback_);
        callback_ = nullptr;
        once();
    }
}

void TalkDialog::talkEnd() {
    arrow_->setVisible(true);
}

bool TalkDialog::isStarted() const {
    return dailog_->isRunning();
}

bool TalkDialog::isTalking() const {
    // While guard_ is above zero this is true and canBeEnd is false, whatever dailog_ reports;
    // update counts guard_ down to exactly 0.
    return guard_ > 0.0f || dailog_->isRunning();
}

bool TalkDialog::canBeEnd() const {
    return guard_ <= 0.0f && dailog_->isRunning();
}

void TalkDialog::endDailog() {
    talkEnd();
    dailog_->endDailog();
}

void TalkDialog::update(float dt) {
    if (guard_ > 0.0f) guard_ = std::max(0.0f, guard_ - dt);
}

TalkDialog2* TalkDialog2::create(const std::string& back) {
    return eng::createAuto<TalkDialog2>(back);
}

bool TalkDialog2::init(const std::string& back) {
    Layout layout;
    layout.portrait = false;
    layout.step = 30;
    layout.text = {-225, 20};
    layout.name = {-45, 45};
    layout.arrow = {240, -20};
    if (!build(back, layout)) return false;
    setName("TalkDialog2");
    return true;
}

void TalkDialog2::show(const std::string& text, const std::string& name, Callback callback) {
    arrow_->setVisible(false);
    callback_ = std::move(callback);
    text_ = text;
    speaker_ = name;
    dailog_->stopAllActions();
    dailog_->setOpacity(0);
    dailog_->resetDailog();
    dailog_->setContent(text, 0, kTextSize);
    dailog_->setCallBackFunc([this] { talkEnd(); });
    nameLabel_->setString(name);
    nameLabel_->setVisible(true);
    startText();
}

// Once the callback has been taken, a further call for the same line only shows the arrow again.
void TalkDialog2::talkEnd() {
    TalkDialog::talkEnd();
    if (callback_) {
        Callback once = std::move(callback_);
        callback_ = nullptr;
        once();
    }
}

}  // namespace zib
