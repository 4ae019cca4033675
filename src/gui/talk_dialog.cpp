#include "gui/talk_dialog.h"

#include <algorithm>

#include "data/resource_manager.h"
#include "engine/base/log.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"

namespace zib {

namespace {

constexpr const char* kTag = "talk";
constexpr eng::Color4B kNameColor(255, 215, 76, 255);
constexpr eng::Color4B kOutline(0, 0, 0, 255);
constexpr uint8_t kBackOpacity = 220;

eng::Label* makeLabel(float size) {
    eng::TtfConfig config = ResourceManager::instance().getFontConfig();
    config.fontSize = size;
    config.outlineSize = 1;
    eng::Label* label = eng::Label::createWithTTF(config, "");
    label->enableOutline(kOutline, 1);
    return label;
}

int lineCount(const std::string& text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TalkDialog* TalkDialog::create(const std::string& back) {
    return eng::createAuto<TalkDialog>(back);
}

bool TalkDialog::init(const std::string& back) {
    if (!eng::Node::init()) return false;
    setName("TalkDialog");
    back_ = back;
    const std::string frame = back.empty() ? "Talkback/talk.png" : "Talkback/" + back + ".png";
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameName(frame);
    picture->setName("Back");
    picture->setOpacity(kBackOpacity);
    addChild(picture);
    textLabel_ = makeLabel(18);
    textLabel_->setName("Text");
    textLabel_->setAnchorPoint({0.0f, 1.0f});
    textLabel_->setPosition(-200.0f, 20.0f);
    addChild(textLabel_.get());
    nameLabel_ = makeLabel(20);
    nameLabel_->setName("Name");
    nameLabel_->setTextColor(kNameColor);
    nameLabel_->setAnchorPoint({0.0f, 0.5f});
    nameLabel_->setPosition(-200.0f, 45.0f);
    nameLabel_->setVisible(false);
    addChild(nameLabel_.get());
    scheduleUpdate();
    return true;
}

void TalkDialog::show(int type, const std::string& text, const std::string& name,
                      const std::string& portrait, float scale, Callback callback) {
    callback_ = std::move(callback);
    side_ = type;
    text_ = text;
    speaker_ = name;
    portrait_ = portrait;
    scale_ = scale;
    running_ = false;
    textLabel_->setString("");
    nameLabel_->setString(name);
    nameLabel_->setVisible(false);
    slideLeft_ = kSlide;
}

void TalkDialog::introCharMoveEnd() {
    slideLeft_ = -1.0f;
    nameLabel_->setVisible(true);
    startText();
    if (callback_) {
        Callback once = std::move(callback_);
        callback_ = nullptr;
        once();
    }
}

void TalkDialog::startText() {
    textLabel_->setString(text_);
    running_ = true;
    textLeft_ = static_cast<float>(lineCount(text_));
}

void TalkDialog::talkEnd() {
    running_ = false;
    ENG_LOGD(kTag, "%s: the text is done", name().c_str());
}

bool TalkDialog::isTalking() const {
    return guard_ > 0.0f || running_;
}

bool TalkDialog::canBeEnd() const {
    return guard_ <= 0.0f && running_;
}

void TalkDialog::endDailog() {
    talkEnd();
}

void TalkDialog::update(float dt) {
    if (guard_ > 0.0f) guard_ = std::max(0.0f, guard_ - dt);
    if (slideLeft_ >= 0.0f) {
        slideLeft_ -= dt;
        if (slideLeft_ <= 0.0f) introCharMoveEnd();
        return;
    }
    if (!running_) return;
    textLeft_ -= dt;
    if (textLeft_ <= 0.0f) talkEnd();
}

TalkDialog2* TalkDialog2::create(const std::string& back) {
    TalkDialog2* dialog = eng::createAuto<TalkDialog2>(back);
    if (dialog) {
        dialog->setName("TalkDialog2");
        dialog->textLabel_->setPosition(-225.0f, 20.0f);
        dialog->nameLabel_->setPosition(-45.0f, 45.0f);
    }
    return dialog;
}

void TalkDialog2::show(const std::string& text, const std::string& name, Callback callback) {
    callback_ = std::move(callback);
    text_ = text;
    speaker_ = name;
    nameLabel_->setString(name);
    nameLabel_->setVisible(true);
    startText();
}

void TalkDialog2::talkEnd() {
    TalkDialog::talkEnd();
    if (callback_) {
        Callback once = std::move(callback_);
        callback_ = nullptr;
        once();
    }
}

}  // namespace zib
